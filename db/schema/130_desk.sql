-- The manifest desk: what a manifest carries for shipping, its orders, their items and
-- shipped boxes, the people and places named on it, the maximum-load releases, the
-- workstations' scale parameters and the settings the desk reads.

-- Settings of the desk.
ALTER TABLE quira.config_quira
    -- path of the weight file a file-fed scale writes; empty: no such scale
    ADD COLUMN IF NOT EXISTS arquivo_balanca_expedicao      text,
    -- 1: the load of a manifest is checked against the vehicle's capacity
    ADD COLUMN IF NOT EXISTS utiliza_validacao_carga_exped  numeric NOT NULL DEFAULT 0,
    -- 1 or 2; version 2 ships without choosing the kind of load
    ADD COLUMN IF NOT EXISTS versao_controle_estoque        numeric NOT NULL DEFAULT 1,
    -- 'R': invoiced by manifest (a sealed manifest is closed); 'P': by order
    ADD COLUMN IF NOT EXISTS forma_faturamento              text    NOT NULL DEFAULT 'R';

-- E-mail and notice templates.
CREATE TABLE quira.auto_texto (
    id_auto_texto  numeric PRIMARY KEY,
    descricao      text,
    assunto        text,
    mensagem       text
);

-- Sale parameters the desk and the loading station read per company.
ALTER TABLE quira_ven.parametros
    ADD COLUMN IF NOT EXISTS tipo_expedicao                  text,
    ADD COLUMN IF NOT EXISTS utiliza_peso_minimo             numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS tipo_balanca_expedicao          text,
    ADD COLUMN IF NOT EXISTS impressao_etiqueta_automatico   numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS sleep_toledo                    numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS imprime_peso_bruto_romaneio     numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS solicita_placa_expedicao        numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS diretorio_arquivo_armazenagem   text,
    ADD COLUMN IF NOT EXISTS utiliza_remessa_armazenagem     numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS imprimir_data_abate_etiqueta    numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS incluir_devolucao_peps          numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS utiliza_selo_fiscal             numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS confirma_peso_expedicao_tendal  numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS id_auto_texto_exped_logistica   numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS email_dest_exped_logistica      text,
    ADD COLUMN IF NOT EXISTS percentual_tolerancia_carga     numeric NOT NULL DEFAULT 0,
    -- the company's usual carrier, proposed when a manifest is closed
    ADD COLUMN IF NOT EXISTS sequencial_transportadora       numeric;

-- Employees (drivers and deliverers among them).
CREATE TABLE IF NOT EXISTS quira_rh.funcionario (
    codigo_funcionario  numeric PRIMARY KEY
);
ALTER TABLE quira_rh.funcionario
    ADD COLUMN IF NOT EXISTS nome         text,
    ADD COLUMN IF NOT EXISTS username     text,
    ADD COLUMN IF NOT EXISTS id_entidade  numeric;

CREATE TABLE quira_ven.regiao_venda (
    sequencial_regiao_venda  numeric PRIMARY KEY,
    nome                     text    NOT NULL
);

CREATE TABLE quira_ven.transportadora (
    sequencial_transportadora      numeric PRIMARY KEY,
    razao_social                   text    NOT NULL,
    id_entidade                    numeric REFERENCES quira_ven.entidade,
    -- 1: the carrier's freight needs a transport document (CT-e)
    gerar_conhecimento_transporte  numeric NOT NULL DEFAULT 0
);

CREATE TABLE quira_ven.setor_entrega (
    id_setor_entrega      numeric PRIMARY KEY,
    codigo_setor_entrega  text    NOT NULL UNIQUE,
    descricao             text    NOT NULL
);

-- Sales representatives.
CREATE TABLE quira_fin.representante (
    codigo_representante  numeric PRIMARY KEY,
    nome                  text    NOT NULL,
    nome_fantasia         text
);

-- What a manifest carries for shipping (the columns the desk lists and the manifest
-- editor writes).
ALTER TABLE quira_ven.romaneio
    ADD COLUMN IF NOT EXISTS data                        timestamp,
    ADD COLUMN IF NOT EXISTS placa_veiculo               text,
    ADD COLUMN IF NOT EXISTS observacoes                 text,
    -- 1: shipping of the manifest ended
    ADD COLUMN IF NOT EXISTS expedido                    numeric NOT NULL DEFAULT 0,
    -- set when the load is closed; invoicing by manifest treats a sealed manifest as closed
    ADD COLUMN IF NOT EXISTS numero_lacre                text,
    -- 'L' loaded at the plant's dock, 'M' at the store, others are not shipped here
    ADD COLUMN IF NOT EXISTS local_expedicao             text    NOT NULL DEFAULT 'L',
    ADD COLUMN IF NOT EXISTS data_saida                  timestamp,
    ADD COLUMN IF NOT EXISTS id_setor_entrega            numeric REFERENCES quira_ven.setor_entrega,
    ADD COLUMN IF NOT EXISTS sequencial_regiao_venda     numeric REFERENCES quira_ven.regiao_venda,
    ADD COLUMN IF NOT EXISTS sequencial_transportadora   numeric REFERENCES quira_ven.transportadora,
    ADD COLUMN IF NOT EXISTS codigo_motorista            numeric,
    ADD COLUMN IF NOT EXISTS codigo_entregador           numeric,
    ADD COLUMN IF NOT EXISTS codigo_entregador2          numeric,
    ADD COLUMN IF NOT EXISTS quantidade_gancho           numeric,
    ADD COLUMN IF NOT EXISTS quantidade_gancheira        numeric,
    ADD COLUMN IF NOT EXISTS quantidade_pallet           numeric,
    ADD COLUMN IF NOT EXISTS exportacao                  numeric,
    ADD COLUMN IF NOT EXISTS frete                       text,
    ADD COLUMN IF NOT EXISTS embarcacao                  text,
    ADD COLUMN IF NOT EXISTS data_remessa                timestamp,
    ADD COLUMN IF NOT EXISTS tipo_transporte             text,
    ADD COLUMN IF NOT EXISTS numero_certificado          text,
    ADD COLUMN IF NOT EXISTS marca_veiculo               text,
    ADD COLUMN IF NOT EXISTS numero_container            text,
    ADD COLUMN IF NOT EXISTS numero_lacre_agencia        text,
    ADD COLUMN IF NOT EXISTS placa_carreta               text,
    ADD COLUMN IF NOT EXISTS placa_carreta2              text,
    ADD COLUMN IF NOT EXISTS carregamento                text,
    ADD COLUMN IF NOT EXISTS id_cte_pedido               numeric,
    ADD COLUMN IF NOT EXISTS codigo_veiculo              numeric,
    ADD COLUMN IF NOT EXISTS selo_fiscal_numero          text,
    ADD COLUMN IF NOT EXISTS selo_fiscal_digito          text,
    ADD COLUMN IF NOT EXISTS selo_fiscal_serie           text,
    ADD COLUMN IF NOT EXISTS lacre_navio                 text,
    ADD COLUMN IF NOT EXISTS lacre_inspecao              text,
    ADD COLUMN IF NOT EXISTS codigo_modalidade_frete     text;
-- The desk lists a company's manifests of a period.
CREATE INDEX romaneio_empresa_data ON quira_ven.romaneio (codigo_empresa, data);

-- The manifests as the screens read them: the row with the names of its region,
-- carrier, driver and deliverers.
CREATE VIEW quira_ven.v_romaneio AS
SELECT r.sequencial_romaneio,
       r.codigo_empresa,
       r.data,
       r.situacao                    AS situacao_romaneio,
       r.sequencial_romaneio_mestre,
       r.id_pesagem,
       r.placa_veiculo,
       r.uf_placa,
       r.observacoes,
       r.expedido,
       r.numero_lacre,
       r.local_expedicao,
       r.data_saida,
       r.id_setor_entrega,
       r.sequencial_regiao_venda,
       rv.nome                       AS regiao_nome,
       r.sequencial_transportadora,
       t.razao_social                AS razao_social_transportadora,
       r.codigo_motorista,
       mot.nome                      AS motorista_nome,
       r.codigo_entregador,
       ent1.nome                     AS entregador_nome,
       r.codigo_entregador2,
       ent2.nome                     AS entregador_nome2,
       r.quantidade_gancho,
       r.quantidade_gancheira,
       r.quantidade_pallet,
       r.exportacao,
       r.frete,
       r.embarcacao,
       r.data_remessa,
       r.tipo_transporte,
       r.numero_certificado,
       r.marca_veiculo,
       r.numero_container,
       r.numero_lacre_agencia,
       r.placa_carreta,
       r.placa_carreta2,
       r.carregamento,
       r.id_cte_pedido,
       r.codigo_veiculo,
       r.selo_fiscal_numero,
       r.selo_fiscal_digito,
       r.selo_fiscal_serie,
       r.lacre_navio,
       r.lacre_inspecao,
       r.codigo_modalidade_frete
  FROM quira_ven.romaneio r
  LEFT JOIN quira_ven.regiao_venda rv ON rv.sequencial_regiao_venda = r.sequencial_regiao_venda
  LEFT JOIN quira_ven.transportadora t ON t.sequencial_transportadora = r.sequencial_transportadora
  LEFT JOIN quira_rh.funcionario mot ON mot.codigo_funcionario = r.codigo_motorista
  LEFT JOIN quira_rh.funcionario ent1 ON ent1.codigo_funcionario = r.codigo_entregador
  LEFT JOIN quira_rh.funcionario ent2 ON ent2.codigo_funcionario = r.codigo_entregador2;

-- Sale orders. An order rides on one manifest.
CREATE TABLE quira_ven.pedido (
    sequencial_pedido            numeric   PRIMARY KEY,
    numero_pedido                numeric   NOT NULL,
    codigo_empresa               numeric   NOT NULL REFERENCES quira_fis.empresa,
    sequencial_romaneio          numeric   REFERENCES quira_ven.romaneio,
    data_pedido                  timestamp,
    codigo_cliente               numeric,
    codigo_representante         numeric   REFERENCES quira_fin.representante,
    -- 'A' open, 'E' pending approval, 'F' invoiced, 'C' cancelled
    situacao                     text      NOT NULL DEFAULT 'A',
    -- tax registration of the customer: 'N' not registered, 'B' blocked
    situacao_sintegra            text,
    -- 1: every item shipped
    expedido                     numeric   NOT NULL DEFAULT 0,
    ordem_carregamento           numeric,
    local_expedicao              text      NOT NULL DEFAULT 'L',
    reentrega                    numeric,
    observacao                   text
);
CREATE INDEX pedido_romaneio ON quira_ven.pedido (sequencial_romaneio);

CREATE TABLE quira_ven.item_pedido (
    sequencial_item_pedido  numeric PRIMARY KEY,
    sequencial_pedido       numeric NOT NULL REFERENCES quira_ven.pedido,
    sequencial_produto      numeric,
    codigo_produto          numeric,
    quantidade              numeric NOT NULL DEFAULT 0,
    quantidade_original     numeric,
    quantidade_expedido     numeric NOT NULL DEFAULT 0,
    quantidade_peso         numeric NOT NULL DEFAULT 0,
    -- 1: the item is shipped (closed)
    expedido                numeric NOT NULL DEFAULT 0,
    modo_embarque           text    NOT NULL DEFAULT 'L'
);
-- Looked up by order, often with "not yet shipped"; the desk's list reads the items
-- of an order and their boxes from the index alone.
CREATE INDEX item_pedido_pedido ON quira_ven.item_pedido (sequencial_pedido, expedido)
    INCLUDE (sequencial_item_pedido);

-- One shipped box of an order item.
CREATE TABLE quira_ven.item_pedido_lote (
    id_item_pedido_lote       numeric   PRIMARY KEY,
    sequencial_item_pedido    numeric   NOT NULL REFERENCES quira_ven.item_pedido,
    numero_caixa              text,
    peso                      numeric,
    quantidade                numeric   NOT NULL DEFAULT 1,
    data_producao             timestamp,
    id_item_recepcao_produto  numeric,
    usuario                   text      DEFAULT session_user,
    data                      timestamp DEFAULT statement_timestamp()::timestamp
);
CREATE INDEX item_pedido_lote_item ON quira_ven.item_pedido_lote (sequencial_item_pedido);
CREATE INDEX item_pedido_lote_caixa ON quira_ven.item_pedido_lote (numero_caixa);

-- Maximum-load releases: a load heavier than the vehicle's capacity let go by an
-- authorised user, once per manifest weighing.
CREATE SEQUENCE quira_ven.sq_log_permissao_carga_exp;
CREATE TABLE quira_ven.log_permissao_carga_exp (
    id_log_permissao_carga_exp  numeric   PRIMARY KEY DEFAULT nextval('quira_ven.sq_log_permissao_carga_exp'),
    id_pesagem                  numeric   REFERENCES quira_pec.pesagem,
    sequencial_romaneio         numeric   NOT NULL REFERENCES quira_ven.romaneio,
    usuario                     text,
    data_liberacao              timestamp,
    motivo_liberacao            text      CHECK (length(motivo_liberacao) >= 20)
);
CREATE INDEX log_permissao_carga_exp_romaneio
    ON quira_ven.log_permissao_carga_exp (sequencial_romaneio, id_pesagem);

-- Scale models.
CREATE TABLE quira_pcp.balanca (
    id_balanca                  numeric PRIMARY KEY,
    nome_modelo_balanca         text    NOT NULL,
    -- weighing routine: 'G' generic, 'F' fixed per model
    rotina                      text,
    forma_envio_peso            numeric,
    posicao_inicio_seq_pesagem  numeric,
    tamanho_seq_pesagem         numeric
);

-- Peripherals of a workstation for one company: the serial scale's defaults, the
-- barcode readers and the label printer ports.
CREATE SEQUENCE quira_pcp.sq_parametro_balanca;
CREATE TABLE quira_pcp.parametro_balanca (
    id_parametro_balanca           numeric PRIMARY KEY DEFAULT nextval('quira_pcp.sq_parametro_balanca'),
    codigo_empresa                 numeric NOT NULL REFERENCES quira_fis.empresa,
    estacao                        text    NOT NULL,
    balanca                        text,
    porta                          text,
    bits_segundos                  numeric,
    bits_dados                     numeric,
    bits_parada                    numeric,
    paridade                       text,
    controle_fluxo                 text,
    inicio_string                  numeric,
    fim_string                     numeric,
    tamanho_string                 numeric,
    posicoes_peso                  numeric,
    posicoes_estab                 numeric,
    caracter_estab                 text,
    caracter_zerada                text,
    numero_decimais                numeric,
    sleep                          numeric,
    terminal_sem_porta_serial      numeric NOT NULL DEFAULT 0,
    porta_leitor                   text,
    tipo_leitor                    text,
    porta_impressora_1             text,
    porta_impressora_2             text,
    UNIQUE (estacao, codigo_empresa)
);

-- The scales of a workstation; the default one has padrao null or 1.
CREATE SEQUENCE quira_pcp.sq_parametro_balanca_item;
CREATE TABLE quira_pcp.parametro_balanca_item (
    id_parametro_balanca_item  numeric PRIMARY KEY DEFAULT nextval('quira_pcp.sq_parametro_balanca_item'),
    id_parametro_balanca       numeric NOT NULL REFERENCES quira_pcp.parametro_balanca ON DELETE CASCADE,
    id_balanca                 numeric REFERENCES quira_pcp.balanca,
    descricao_balanca          text,
    padrao                     numeric,
    -- 'S' serial, 'I' network
    comunicacao                text    NOT NULL DEFAULT 'S',
    porta                      text,
    ip                         text,
    ip_porta                   numeric
);
CREATE INDEX parametro_balanca_item_pai ON quira_pcp.parametro_balanca_item (id_parametro_balanca);
