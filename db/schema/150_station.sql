-- The loading station: the settings and parameters it loads, the products, lines,
-- compositions and customers of the orders it lists, the stock boxes it reads with
-- their label layouts, and the production lines of the hanging-line weighing.
--
-- Tables that other features read too are created only when missing and extended
-- column by column, so that every feature can declare what it needs.

-- Settings read when the station opens.
ALTER TABLE quira.config_quira
    -- invoicing method of the host (METODO_E, METODO_J, ...)
    ADD COLUMN IF NOT EXISTS calculo_faturamento             text,
    -- 0: orders listed by loading order ascending; 1: descending
    ADD COLUMN IF NOT EXISTS ordem_carregamento_romaneio     numeric NOT NULL DEFAULT 0,
    -- how the sale order of a box is checked against the item's ('C' is not usable here)
    ADD COLUMN IF NOT EXISTS contrato_exportacao             text,
    ADD COLUMN IF NOT EXISTS utiliza_rastreabilidade         numeric NOT NULL DEFAULT 0,
    -- not 0: carcass quarters get their own labels
    ADD COLUMN IF NOT EXISTS imprimir_etq_quarteio           numeric NOT NULL DEFAULT 0,
    -- 1: the operator may keep the tare fixed between weighings
    ADD COLUMN IF NOT EXISTS fixar_tara_expedicao            numeric NOT NULL DEFAULT 0,
    -- 1: the station lists every loading item whatever the line's loading place
    ADD COLUMN IF NOT EXISTS filtra_tipo_embarque_expedicao  numeric NOT NULL DEFAULT 0;

-- Shipping rights of the operator (by database user name).
ALTER TABLE quira_rh.funcionario
    -- 1: "&Manual" (manual shipping dialog) is enabled
    ADD COLUMN IF NOT EXISTS permite_expedicao_manual  numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS encerrar_item_expedicao   numeric NOT NULL DEFAULT 0,
    -- 1: labels may be typed by hand
    ADD COLUMN IF NOT EXISTS codbar_manual_expedicao   numeric NOT NULL DEFAULT 0;

-- The workstation's readers.
ALTER TABLE quira_pcp.parametro_balanca
    -- 1: the serial hand scanner beeps back when a reading is refused
    ADD COLUMN IF NOT EXISTS enviar_feedback_leitor_serial  numeric NOT NULL DEFAULT 0;

-- Stock movement types.
CREATE TABLE IF NOT EXISTS quira_mat.tipo_movimentacao (
    tipo_movimento  numeric PRIMARY KEY
);
ALTER TABLE quira_mat.tipo_movimentacao
    ADD COLUMN IF NOT EXISTS descricao            text,
    ADD COLUMN IF NOT EXISTS especie_movimento    text,
    -- species of the related movement (for a production entry: 'PRD')
    ADD COLUMN IF NOT EXISTS especie_relacionada  text;

-- Export layouts: whether one is in use.
ALTER TABLE quira_ven.layout_exp
    ADD COLUMN IF NOT EXISTS ativo  numeric NOT NULL DEFAULT 1;

-- Production parameters the station loads per company.
CREATE TABLE IF NOT EXISTS quira_pcp.parametros (
    codigo_empresa  numeric PRIMARY KEY REFERENCES quira_fis.empresa
);
ALTER TABLE quira_pcp.parametros
    -- entry movement type of production
    ADD COLUMN IF NOT EXISTS producao                        numeric,
    ADD COLUMN IF NOT EXISTS miudos                          numeric,
    ADD COLUMN IF NOT EXISTS desossa                         numeric,
    -- the production day's first hour, 'HH24:MI'
    ADD COLUMN IF NOT EXISTS hora_inicio_dia                 text,
    ADD COLUMN IF NOT EXISTS sql_codigo_barras               text,
    ADD COLUMN IF NOT EXISTS sql_carne_com_osso              text,
    ADD COLUMN IF NOT EXISTS utiliza_estocagem_producao      numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS utiliza_estocagem_miudos        numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS tipo_mov_quarteio_entrada       numeric,
    ADD COLUMN IF NOT EXISTS tipo_mov_quarteio_saida         numeric,
    ADD COLUMN IF NOT EXISTS layout_quarteio                 numeric,
    ADD COLUMN IF NOT EXISTS tara_carretilha                 numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS tara_gancheira                  numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS estorno_entrada                 numeric,
    ADD COLUMN IF NOT EXISTS utiliza_quebra_frio_expedicao   numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS layout_gancheira                numeric,
    ADD COLUMN IF NOT EXISTS imprime_etiq_estoque_quartos    numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS utiliza_quarteio_expedicao      numeric NOT NULL DEFAULT 0;

-- Warehouses. A warehouse belongs to a company; one related to an entity holds that
-- customer's (or supplier's) goods.
CREATE TABLE IF NOT EXISTS quira_mat.almoxarifado (
    codigo_almoxarifado  numeric PRIMARY KEY
);
ALTER TABLE quira_mat.almoxarifado
    ADD COLUMN IF NOT EXISTS descricao                 text,
    ADD COLUMN IF NOT EXISTS codigo_empresa            numeric REFERENCES quira_fis.empresa,
    ADD COLUMN IF NOT EXISTS id_entidade_relacionada   numeric,
    ADD COLUMN IF NOT EXISTS id_endereco_almoxarifado  numeric,
    ADD COLUMN IF NOT EXISTS ativo                     numeric NOT NULL DEFAULT 1,
    -- greater than 0: the warehouse keeps third parties' goods
    ADD COLUMN IF NOT EXISTS terceiros                 numeric NOT NULL DEFAULT 0;
CREATE INDEX IF NOT EXISTS almoxarifado_empresa ON quira_mat.almoxarifado (codigo_empresa);
CREATE INDEX IF NOT EXISTS almoxarifado_entidade ON quira_mat.almoxarifado (id_entidade_relacionada);

-- Cold chambers and the warehouse addresses inside them; a chamber may be closed to
-- sales.
CREATE TABLE IF NOT EXISTS quira_mat.camara (
    id_camara  numeric PRIMARY KEY
);
ALTER TABLE quira_mat.camara
    ADD COLUMN IF NOT EXISTS descricao         text,
    -- 0: "Não disponível para venda"
    ADD COLUMN IF NOT EXISTS disponivel_venda  numeric NOT NULL DEFAULT 1;

CREATE TABLE IF NOT EXISTS quira_mat.endereco_almoxarifado (
    id_endereco_almoxarifado  numeric PRIMARY KEY
);
ALTER TABLE quira_mat.endereco_almoxarifado
    ADD COLUMN IF NOT EXISTS codigo_almoxarifado  numeric,
    ADD COLUMN IF NOT EXISTS descricao            text,
    ADD COLUMN IF NOT EXISTS id_camara            numeric REFERENCES quira_mat.camara;

-- Sale parameters the station loads per company.
ALTER TABLE quira_ven.parametros
    ADD COLUMN IF NOT EXISTS exibe_opcao_nao_aceita_encerra  numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS peso_minimo_expedicao           numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS peso_maximo_expedicao           numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS peso_limite_expedicao           numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS trava_data_validade_expedicao   numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS limite_dias_entrega             numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS validar_producao_expedicao      numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS utiliza_etiqueta_rast           numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS dias_alerta_peps                numeric,
    ADD COLUMN IF NOT EXISTS dias_bloqueio_peps              numeric,
    ADD COLUMN IF NOT EXISTS validar_sexo_produto_expedicao  numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS desab_estabilizacao_pesagem     numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS solicita_data_abate             numeric NOT NULL DEFAULT 0,
    -- customer-label layout and when it is printed: 'N' never, 'U' operator's choice,
    -- 'P' by the product, anything else always
    ADD COLUMN IF NOT EXISTS layout_etq_cliente_expedicao    numeric,
    ADD COLUMN IF NOT EXISTS imprime_etq_cliente_expedicao   text    NOT NULL DEFAULT 'N',
    ADD COLUMN IF NOT EXISTS almoxarifado_devolucao          numeric,
    ADD COLUMN IF NOT EXISTS devolucao                       numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS novo_layout                     numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS almoxarifado_padrao             numeric,
    ADD COLUMN IF NOT EXISTS manter_marcado_f4_expedicao     numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS expedir_com_uma_dev_pendente    numeric NOT NULL DEFAULT 0,
    -- 1: every label read is logged in quira.log_leitura_etiqueta
    ADD COLUMN IF NOT EXISTS ativa_controle_log_etiqueta     numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS layout_cliente_carne_osso       numeric,
    ADD COLUMN IF NOT EXISTS utiliza_layout_carne_osso_exp   numeric NOT NULL DEFAULT 0,
    -- the warehouse whose compositions shipping uses
    ADD COLUMN IF NOT EXISTS codigo_almoxarifado_expedicao   numeric;

-- Export parameters of a company (the export-layout formatting extends them).
CREATE TABLE IF NOT EXISTS quira_ven.parametro_exportacao (
    codigo_empresa  numeric PRIMARY KEY REFERENCES quira_fis.empresa
);

-- Product lines.
CREATE TABLE IF NOT EXISTS quira_ven.linha (
    sequencial_linha  numeric PRIMARY KEY
);
ALTER TABLE quira_ven.linha
    ADD COLUMN IF NOT EXISTS descricao                      text,
    -- 1 (or null) loaded at the reader, 2 at the scale
    ADD COLUMN IF NOT EXISTS local_embarque                 numeric,
    ADD COLUMN IF NOT EXISTS origem                         text,
    ADD COLUMN IF NOT EXISTS origem_linha_tendal            text,
    -- FIFO: 1 by production date, 2 by validity date, other values off
    ADD COLUMN IF NOT EXISTS habilita_peps                  numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS dias_alerta_peps               numeric,
    ADD COLUMN IF NOT EXISTS dias_bloqueio_peps             numeric,
    ADD COLUMN IF NOT EXISTS valida_producao_expedicao      numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS valida_palletizacao_expedicao  numeric NOT NULL DEFAULT 0;

-- Products.
CREATE TABLE IF NOT EXISTS quira_ven.produto (
    sequencial_produto  numeric PRIMARY KEY
);
ALTER TABLE quira_ven.produto
    -- numeric text; the station compares codes as numbers
    ADD COLUMN IF NOT EXISTS codigo_produto                 text,
    ADD COLUMN IF NOT EXISTS descricao                      text,
    ADD COLUMN IF NOT EXISTS sequencial_linha               numeric REFERENCES quira_ven.linha,
    ADD COLUMN IF NOT EXISTS codigo_material                numeric,
    -- 'CCO' marks carcass products
    ADD COLUMN IF NOT EXISTS tipo_classificacao             text,
    ADD COLUMN IF NOT EXISTS quantidade_embalagem           numeric,
    ADD COLUMN IF NOT EXISTS embalagem_individual           text,
    ADD COLUMN IF NOT EXISTS embalagem_coletiva             text,
    ADD COLUMN IF NOT EXISTS especie_volume                 text,
    -- tare of one box's packaging (quira_ven.peso_bruto_produto)
    ADD COLUMN IF NOT EXISTS tara_embalagem                 numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS utiliza_gancheira              numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS tara_gancheira                 numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS tara_carretilha                numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS permite_tendal                 numeric NOT NULL DEFAULT 0,
    -- standard box weight and net weight of one unit
    ADD COLUMN IF NOT EXISTS peso_bruto                     numeric,
    ADD COLUMN IF NOT EXISTS peso_liquido                   numeric,
    ADD COLUMN IF NOT EXISTS percentual_limite_peso         numeric,
    ADD COLUMN IF NOT EXISTS exige_expedir_todas_etiquetas  numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS multiplas_etq_expedicao        numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS dias_validade                  numeric,
    ADD COLUMN IF NOT EXISTS sexo                           text,
    ADD COLUMN IF NOT EXISTS movimentacao_producao          text,
    ADD COLUMN IF NOT EXISTS forma_movimentacao             text,
    ADD COLUMN IF NOT EXISTS emitir_etiqueta                numeric NOT NULL DEFAULT 0,
    -- 1: an item of the product is shipped as its components
    ADD COLUMN IF NOT EXISTS romaneio_composicao            numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS tipo_peca                      numeric,
    ADD COLUMN IF NOT EXISTS permite_peso_padrao            numeric NOT NULL DEFAULT 0,
    -- 1: a box counts its pieces (lot quantidade) instead of 1
    ADD COLUMN IF NOT EXISTS apuracao_quantidade_expedida   numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS validar_limite_peso            numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS tipo_limite_peso               text,
    ADD COLUMN IF NOT EXISTS peso_exped_minimo              numeric,
    ADD COLUMN IF NOT EXISTS peso_exped_maximo              numeric,
    -- hours after production before a box may be sold (production block)
    ADD COLUMN IF NOT EXISTS horas_liberacao_venda          numeric NOT NULL DEFAULT 0;
CREATE INDEX IF NOT EXISTS produto_codigo ON quira_ven.produto (codigo_produto);

-- EAN codes of products (labels of other producers name the product by its EAN).
CREATE TABLE IF NOT EXISTS quira_ven.produto_ean (
    sequencial_produto  numeric NOT NULL REFERENCES quira_ven.produto,
    codigo_ean          text    NOT NULL,
    PRIMARY KEY (sequencial_produto, codigo_ean)
);
CREATE INDEX IF NOT EXISTS produto_ean_codigo ON quira_ven.produto_ean (codigo_ean text_pattern_ops);

-- Compositions: a parent product shipped as its components, per warehouse.
CREATE TABLE IF NOT EXISTS quira_ven.composicao (
    sequencial_produto        numeric NOT NULL REFERENCES quira_ven.produto,
    sequencial_produto_filho  numeric NOT NULL REFERENCES quira_ven.produto,
    codigo_almoxarifado       numeric NOT NULL,
    PRIMARY KEY (sequencial_produto, sequencial_produto_filho, codigo_almoxarifado)
);
ALTER TABLE quira_ven.composicao
    ADD COLUMN IF NOT EXISTS quantidade       numeric NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS percentual_peso  numeric;
CREATE INDEX IF NOT EXISTS composicao_filho ON quira_ven.composicao (sequencial_produto_filho);

-- Substitutes: a box of produto_substituido may be shipped for sequencial_produto.
CREATE TABLE IF NOT EXISTS quira_ven.grupo_produto (
    sequencial_produto   numeric NOT NULL REFERENCES quira_ven.produto,
    produto_substituido  numeric NOT NULL REFERENCES quira_ven.produto,
    PRIMARY KEY (sequencial_produto, produto_substituido)
);

-- Slaughter destinations (export markets) and sale orders.
CREATE TABLE IF NOT EXISTS quira_pec.destino_abate (
    id_destino_abate  numeric PRIMARY KEY
);
ALTER TABLE quira_pec.destino_abate
    ADD COLUMN IF NOT EXISTS descricao  text,
    ADD COLUMN IF NOT EXISTS sigla      text;

CREATE TABLE IF NOT EXISTS quira_ven.ordem_venda (
    id_ordem_venda  numeric PRIMARY KEY
);
ALTER TABLE quira_ven.ordem_venda
    ADD COLUMN IF NOT EXISTS descricao         text,
    ADD COLUMN IF NOT EXISTS id_destino_abate  numeric REFERENCES quira_pec.destino_abate;

-- Customers.
CREATE TABLE IF NOT EXISTS quira_fin.cliente (
    codigo_cliente  numeric PRIMARY KEY
);
ALTER TABLE quira_fin.cliente
    ADD COLUMN IF NOT EXISTS nome_fantasia                 text,
    ADD COLUMN IF NOT EXISTS razao_social                  text,
    ADD COLUMN IF NOT EXISTS cgc                           text,
    ADD COLUMN IF NOT EXISTS id_entidade                   numeric,
    ADD COLUMN IF NOT EXISTS layout_etq_cliente_expedicao  numeric,
    ADD COLUMN IF NOT EXISTS isenta_peps                   numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS permite_expedir_prod_vencido  numeric NOT NULL DEFAULT 0;

-- Order categories as the station reads them.
CREATE TABLE IF NOT EXISTS quira_ven.categoria_pedido (
    sequencial_categoria_pedido  numeric PRIMARY KEY
);
ALTER TABLE quira_ven.categoria_pedido
    ADD COLUMN IF NOT EXISTS descricao                    text,
    -- 1: shipped to a storage warehouse (warehouse file)
    ADD COLUMN IF NOT EXISTS remessa_armazenagem          numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS retorno_benef_terceiro       numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS almoxarifado_exp_carne_osso  numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS codigo_almoxarifado          numeric,
    -- not 0: the customer must be one of the group's companies
    ADD COLUMN IF NOT EXISTS gera_consistencia_entrada    numeric NOT NULL DEFAULT 0;

-- What an order carries for the station.
ALTER TABLE quira_ven.pedido
    ADD COLUMN IF NOT EXISTS sequencial_categoria_pedido  numeric,
    ADD COLUMN IF NOT EXISTS situacao_sefaz_expedicao     text,
    ADD COLUMN IF NOT EXISTS situacao_sefaz_remessa       text,
    -- 0: the order is still being edited and cannot be loaded
    ADD COLUMN IF NOT EXISTS fechado                      numeric NOT NULL DEFAULT 1;

-- What an order item carries for the station.
ALTER TABLE quira_ven.item_pedido
    ADD COLUMN IF NOT EXISTS quantidade_corte        numeric,
    ADD COLUMN IF NOT EXISTS quantidade_faturar      numeric,
    -- 'U' units, other values weight
    ADD COLUMN IF NOT EXISTS tipo_unidade_medida     text    NOT NULL DEFAULT 'U',
    -- earliest production date the item accepts
    ADD COLUMN IF NOT EXISTS data_validade           timestamp,
    ADD COLUMN IF NOT EXISTS id_contrato             numeric,
    ADD COLUMN IF NOT EXISTS id_tabela_pcp           numeric,
    ADD COLUMN IF NOT EXISTS id_ordem_venda          numeric,
    ADD COLUMN IF NOT EXISTS id_campanha_fifo        numeric,
    ADD COLUMN IF NOT EXISTS peso_minimo_expedicao   numeric,
    ADD COLUMN IF NOT EXISTS permite_carregar_producao_dia  numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS desativar_contrato      numeric NOT NULL DEFAULT 0;

-- The registration of a box against an order item.
ALTER TABLE quira_ven.item_pedido_lote
    ADD COLUMN IF NOT EXISTS id_lote                     text,
    ADD COLUMN IF NOT EXISTS sequencial_produto          numeric,
    ADD COLUMN IF NOT EXISTS data_movimentacao           timestamp,
    ADD COLUMN IF NOT EXISTS codigo_almoxarifado         numeric,
    ADD COLUMN IF NOT EXISTS importado                   numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS id_registro_abate_capote    numeric,
    ADD COLUMN IF NOT EXISTS nome_terminal               text,
    ADD COLUMN IF NOT EXISTS id_item_pedido_lote_capote  numeric,
    ADD COLUMN IF NOT EXISTS tara                        numeric;

-- Item events: closings, releases to invoicing (liberacao = 1), substitutions.
CREATE SEQUENCE IF NOT EXISTS quira_ven.sq_item_pedido_log;
CREATE TABLE IF NOT EXISTS quira_ven.item_pedido_log (
    id_item_pedido_log  numeric PRIMARY KEY DEFAULT nextval('quira_ven.sq_item_pedido_log')
);
ALTER TABLE quira_ven.item_pedido_log
    ADD COLUMN IF NOT EXISTS sequencial_item_pedido  numeric REFERENCES quira_ven.item_pedido,
    ADD COLUMN IF NOT EXISTS data                    timestamp,
    ADD COLUMN IF NOT EXISTS username                text,
    ADD COLUMN IF NOT EXISTS descricao               text,
    ADD COLUMN IF NOT EXISTS liberacao               numeric NOT NULL DEFAULT 0;
-- The host's index VEN0778_0004 (the start-up withdrawal of releases names it).
CREATE INDEX IF NOT EXISTS ven0778_0004 ON quira_ven.item_pedido_log (sequencial_item_pedido, liberacao);

-- Outgoing notes of orders and the return notes that name them.
CREATE TABLE IF NOT EXISTS quira_fis.nota_saida (
    sequencial_nota_saida  numeric PRIMARY KEY
);
ALTER TABLE quira_fis.nota_saida
    ADD COLUMN IF NOT EXISTS sequencial_pedido  numeric,
    ADD COLUMN IF NOT EXISTS numero_nota        numeric,
    ADD COLUMN IF NOT EXISTS serie              text;
CREATE INDEX IF NOT EXISTS nota_saida_pedido ON quira_fis.nota_saida (sequencial_pedido);

CREATE TABLE IF NOT EXISTS quira_fis.nota_devolucao (
    id_nota_devolucao  numeric PRIMARY KEY
);
ALTER TABLE quira_fis.nota_devolucao
    ADD COLUMN IF NOT EXISTS sequencial_nota_saida  numeric;
CREATE INDEX IF NOT EXISTS nota_devolucao_saida ON quira_fis.nota_devolucao (sequencial_nota_saida);

-- Barcode layouts: one per label length (campo_chave); each item row gives the 1-based
-- position and the number of characters of one data item (posicao 0: the item is not
-- on the label).
CREATE SEQUENCE IF NOT EXISTS quira_pcp.sq_parametro_codigo_barras;
CREATE TABLE IF NOT EXISTS quira_pcp.parametro_codigo_barras (
    id_parametro_codigo_barras  numeric PRIMARY KEY DEFAULT nextval('quira_pcp.sq_parametro_codigo_barras')
);
ALTER TABLE quira_pcp.parametro_codigo_barras
    ADD COLUMN IF NOT EXISTS campo_chave  numeric,
    ADD COLUMN IF NOT EXISTS descricao    text;
CREATE INDEX IF NOT EXISTS parametro_codigo_barras_chave ON quira_pcp.parametro_codigo_barras (campo_chave);

CREATE SEQUENCE IF NOT EXISTS quira_pcp.sq_item_parametro_codigo_barras;
CREATE TABLE IF NOT EXISTS quira_pcp.item_parametro_codigo_barras (
    id_item_parametro_codigo_barras  numeric PRIMARY KEY DEFAULT nextval('quira_pcp.sq_item_parametro_codigo_barras')
);
ALTER TABLE quira_pcp.item_parametro_codigo_barras
    ADD COLUMN IF NOT EXISTS id_parametro_codigo_barras  numeric REFERENCES quira_pcp.parametro_codigo_barras ON DELETE CASCADE,
    -- NUMERO_CAIXA, CODIGO_FABRICA, QUANTIDADE, EAN13, NUMERO_DECIMAIS, PESO_LIQUIDO,
    -- DATA_PRODUCAO
    ADD COLUMN IF NOT EXISTS coluna_relacionada          text,
    ADD COLUMN IF NOT EXISTS posicao                     numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS qtd_digitos                 numeric NOT NULL DEFAULT 0;
CREATE INDEX IF NOT EXISTS item_parametro_codigo_barras_pai
    ON quira_pcp.item_parametro_codigo_barras (id_parametro_codigo_barras);

-- Label numbering per company: imprime_empresa 1 prints the factory code right after
-- the box number, and the box number read from a label includes it.
CREATE TABLE IF NOT EXISTS quira_pcp.parametro_numero_etiqueta (
    codigo_empresa  numeric PRIMARY KEY REFERENCES quira_fis.empresa
);
ALTER TABLE quira_pcp.parametro_numero_etiqueta
    ADD COLUMN IF NOT EXISTS imprime_empresa  numeric NOT NULL DEFAULT 0;

-- Production tables (orders) and their items; each may be made for a sale order.
CREATE TABLE IF NOT EXISTS quira_pcp.tabela_pcp (
    id_tabela_pcp  numeric PRIMARY KEY
);
ALTER TABLE quira_pcp.tabela_pcp
    ADD COLUMN IF NOT EXISTS descricao       text,
    -- origin of the production: 'T' hanging line, others
    ADD COLUMN IF NOT EXISTS origem          text,
    ADD COLUMN IF NOT EXISTS id_ordem_venda  numeric;

CREATE TABLE IF NOT EXISTS quira_pcp.item_tabela_pcp (
    id_item_tabela_pcp  numeric PRIMARY KEY
);
ALTER TABLE quira_pcp.item_tabela_pcp
    ADD COLUMN IF NOT EXISTS id_tabela_pcp   numeric,
    ADD COLUMN IF NOT EXISTS id_ordem_venda  numeric;

-- Lot parameters: leftover production and whether it may be shipped.
CREATE TABLE IF NOT EXISTS quira_pcp.parametro_lote (
    id_parametro_lote  numeric PRIMARY KEY
);
ALTER TABLE quira_pcp.parametro_lote
    ADD COLUMN IF NOT EXISTS descricao              text,
    ADD COLUMN IF NOT EXISTS sobra_producao         numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS permiti_expedir_sobra  numeric NOT NULL DEFAULT 0;

-- Receptions of products and their items; an item received as a composed product of a
-- third party names its source product.
CREATE TABLE IF NOT EXISTS quira_ven.item_recepcao_produto (
    id_item_recepcao_produto  numeric PRIMARY KEY
);
ALTER TABLE quira_ven.item_recepcao_produto
    ADD COLUMN IF NOT EXISTS id_recepcao_produto        numeric,
    ADD COLUMN IF NOT EXISTS sequencial_produto         numeric,
    ADD COLUMN IF NOT EXISTS sequencial_produto_origem  numeric;

-- Pallets.
CREATE TABLE IF NOT EXISTS quira_pcp.pallet (
    id_pallet  numeric PRIMARY KEY
);
ALTER TABLE quira_pcp.pallet
    ADD COLUMN IF NOT EXISTS codigo_empresa      numeric,
    -- 'N' one product, others mixed
    ADD COLUMN IF NOT EXISTS tipo_pallet         text    NOT NULL DEFAULT 'N',
    ADD COLUMN IF NOT EXISTS sequencial_produto  numeric,
    ADD COLUMN IF NOT EXISTS data_montagem       timestamp;

-- Stock boxes. A box is a lot row identified by its printed box number; a shipped box
-- has expedido = 1.
CREATE SEQUENCE IF NOT EXISTS quira_pcp.sq_lote_entrada;
CREATE TABLE IF NOT EXISTS quira_pcp.lote_entrada (
    id_lote_entrada  numeric PRIMARY KEY DEFAULT nextval('quira_pcp.sq_lote_entrada')
);
ALTER TABLE quira_pcp.lote_entrada
    ADD COLUMN IF NOT EXISTS numero_caixa              text,
    ADD COLUMN IF NOT EXISTS sequencial_produto        numeric REFERENCES quira_ven.produto,
    ADD COLUMN IF NOT EXISTS data_producao             timestamp,
    -- the date printed on the label (falls back to data_producao)
    ADD COLUMN IF NOT EXISTS data_impressa             timestamp,
    ADD COLUMN IF NOT EXISTS data_validade             timestamp,
    ADD COLUMN IF NOT EXISTS data_etiqueta             timestamp,
    ADD COLUMN IF NOT EXISTS data_abate                timestamp,
    ADD COLUMN IF NOT EXISTS peso                      numeric,
    -- the weight confirmed on a scale at shipping
    ADD COLUMN IF NOT EXISTS peso_expedido             numeric,
    ADD COLUMN IF NOT EXISTS quantidade                numeric NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS tipo_movimento            numeric,
    ADD COLUMN IF NOT EXISTS especie_movimento         text,
    ADD COLUMN IF NOT EXISTS estorno                   numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS segunda_via               numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS reprocessamento           numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS reimpressao               numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS tipo_embalagem            text,
    ADD COLUMN IF NOT EXISTS tara_total                numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS tara_embalagem            numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS tara_caixa                numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS exclui_estoque            numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS producao                  numeric,
    ADD COLUMN IF NOT EXISTS codigo_almoxarifado       numeric,
    ADD COLUMN IF NOT EXISTS id_endereco_almoxarifado  numeric,
    ADD COLUMN IF NOT EXISTS liberado                  numeric NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS id_parametro_lote         numeric,
    ADD COLUMN IF NOT EXISTS id_tabela_pcp             numeric,
    ADD COLUMN IF NOT EXISTS id_item_tabela_pcp        numeric,
    ADD COLUMN IF NOT EXISTS id_item_pedido_lote       numeric,
    ADD COLUMN IF NOT EXISTS id_pallet                 numeric,
    ADD COLUMN IF NOT EXISTS data_montagem_pallet      timestamp,
    ADD COLUMN IF NOT EXISTS id_item_recepcao_produto  numeric,
    ADD COLUMN IF NOT EXISTS usuario_criacao           text,
    ADD COLUMN IF NOT EXISTS id_idioma                 numeric,
    ADD COLUMN IF NOT EXISTS id_contrato               numeric,
    ADD COLUMN IF NOT EXISTS id_ordem_venda            numeric,
    ADD COLUMN IF NOT EXISTS cancelado                 numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS bloqueado                 numeric,
    ADD COLUMN IF NOT EXISTS expedido                  numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS numero_lote               text,
    ADD COLUMN IF NOT EXISTS codigo_sif                numeric,
    ADD COLUMN IF NOT EXISTS id_item_lote_devolucao    numeric,
    -- 'E' printed at shipping; null read as 'X'
    ADD COLUMN IF NOT EXISTS origem_etiqueta           text,
    ADD COLUMN IF NOT EXISTS id_gancheira              numeric;
CREATE INDEX IF NOT EXISTS lote_entrada_caixa ON quira_pcp.lote_entrada (numero_caixa);
CREATE INDEX IF NOT EXISTS lote_entrada_produto ON quira_pcp.lote_entrada (sequencial_produto, expedido);

-- Boxes whose shipping was reversed.
CREATE TABLE IF NOT EXISTS quira_pcp.lote_entrada_estorno (
    id_lote_entrada_estorno  numeric PRIMARY KEY
);
ALTER TABLE quira_pcp.lote_entrada_estorno
    ADD COLUMN IF NOT EXISTS numero_caixa     text,
    ADD COLUMN IF NOT EXISTS id_lote_entrada  numeric,
    ADD COLUMN IF NOT EXISTS data_estorno     timestamp,
    ADD COLUMN IF NOT EXISTS usuario_estorno  text;
CREATE INDEX IF NOT EXISTS lote_entrada_estorno_caixa ON quira_pcp.lote_entrada_estorno (numero_caixa);

-- Block history of a lot; the latest row tells whether it is blocked now.
CREATE SEQUENCE IF NOT EXISTS quira_pcp.sq_hist_bloqueio_lote_entrada;
CREATE TABLE IF NOT EXISTS quira_pcp.hist_bloqueio_lote_entrada (
    id_hist_bloqueio_lote_entrada  numeric PRIMARY KEY DEFAULT nextval('quira_pcp.sq_hist_bloqueio_lote_entrada')
);
ALTER TABLE quira_pcp.hist_bloqueio_lote_entrada
    ADD COLUMN IF NOT EXISTS id_lote_entrada  numeric,
    ADD COLUMN IF NOT EXISTS bloqueado        numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS data             timestamp DEFAULT statement_timestamp()::timestamp,
    ADD COLUMN IF NOT EXISTS usuario          text,
    ADD COLUMN IF NOT EXISTS codigo_setor     numeric,
    ADD COLUMN IF NOT EXISTS codigo_motivo    numeric;
CREATE INDEX IF NOT EXISTS hist_bloqueio_lote_entrada_lote
    ON quira_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, id_hist_bloqueio_lote_entrada);

-- Products of a company whose hanging-line weight needs no confirmation on the scale.
CREATE TABLE IF NOT EXISTS quira_ven.parametro_expedicao_tendal (
    codigo_empresa      numeric NOT NULL,
    sequencial_produto  numeric NOT NULL,
    PRIMARY KEY (codigo_empresa, sequencial_produto)
);

-- Production lines ('T': hanging line) and the users who work on them.
CREATE TABLE IF NOT EXISTS quira_pcp.linha_producao (
    id_linha_producao  numeric PRIMARY KEY
);
ALTER TABLE quira_pcp.linha_producao
    ADD COLUMN IF NOT EXISTS codigo_empresa                numeric REFERENCES quira_fis.empresa,
    ADD COLUMN IF NOT EXISTS descricao                     text,
    ADD COLUMN IF NOT EXISTS tipo_processo                 text,
    ADD COLUMN IF NOT EXISTS ativo                         numeric NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS codigo_fabrica                numeric,
    ADD COLUMN IF NOT EXISTS codigo_almoxarifado_mp        numeric,
    ADD COLUMN IF NOT EXISTS codigo_almoxarifado_producao  numeric,
    ADD COLUMN IF NOT EXISTS id_endereco_almoxarifado      numeric;

CREATE TABLE IF NOT EXISTS quira_pcp.usuario_linha_producao (
    id_linha_producao  numeric NOT NULL REFERENCES quira_pcp.linha_producao,
    usuario            text    NOT NULL,
    PRIMARY KEY (id_linha_producao, usuario)
);
ALTER TABLE quira_pcp.usuario_linha_producao
    -- 1: the user's default line
    ADD COLUMN IF NOT EXISTS padrao  numeric NOT NULL DEFAULT 0;

-- Shipping criteria of an order item: 'P' production date, 'V' validity date, 'L' lot
-- number, with the range (or lot) and the number of boxes it allows.
CREATE TABLE IF NOT EXISTS quira_ven.criterio_expedicao (
    id_criterio_expedicao  numeric PRIMARY KEY
);
ALTER TABLE quira_ven.criterio_expedicao
    ADD COLUMN IF NOT EXISTS sequencial_item_pedido  numeric,
    ADD COLUMN IF NOT EXISTS criterio                text,
    ADD COLUMN IF NOT EXISTS data_inicial            timestamp,
    ADD COLUMN IF NOT EXISTS data_final              timestamp,
    ADD COLUMN IF NOT EXISTS numero_lote             text,
    ADD COLUMN IF NOT EXISTS quantidade              numeric;
CREATE INDEX IF NOT EXISTS criterio_expedicao_item ON quira_ven.criterio_expedicao (sequencial_item_pedido);
