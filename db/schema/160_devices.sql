-- Scales and barcode readers of a workstation: the columns the peripheral
-- configuration reads beyond those the desk needs, and the routine that stores the
-- serial port a scale was found on.

ALTER TABLE quira_pcp.parametro_balanca
    ADD COLUMN IF NOT EXISTS mascara_string_peso             text,
    ADD COLUMN IF NOT EXISTS casas_decimais_arredonda_peso   numeric,
    ADD COLUMN IF NOT EXISTS intervalo_peso                  numeric,
    ADD COLUMN IF NOT EXISTS quantidade_verificacao_peso     numeric,
    ADD COLUMN IF NOT EXISTS variacao_verificacao_peso       numeric,
    ADD COLUMN IF NOT EXISTS armazena_buffer                 numeric,
    -- 1: the scale marks a stable reading with a character
    ADD COLUMN IF NOT EXISTS utiliza_estabilizacao_balanca   numeric,
    ADD COLUMN IF NOT EXISTS utiliza_estabilizacao_balancao  numeric,
    ADD COLUMN IF NOT EXISTS string_inicio_leitor            text,
    ADD COLUMN IF NOT EXISTS string_fim_leitor               text,
    ADD COLUMN IF NOT EXISTS bits_segundos_leitor            numeric,
    ADD COLUMN IF NOT EXISTS bits_dados_leitor               numeric,
    ADD COLUMN IF NOT EXISTS bits_parada_leitor              numeric,
    ADD COLUMN IF NOT EXISTS paridade_leitor                 text,
    ADD COLUMN IF NOT EXISTS controle_fluxo_leitor           text,
    ADD COLUMN IF NOT EXISTS enviar_feedback_leitor_serial   numeric NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ativa_leitor_2                  numeric,
    ADD COLUMN IF NOT EXISTS porta_leitor_2                  text,
    ADD COLUMN IF NOT EXISTS tipo_leitor_2                   text,
    ADD COLUMN IF NOT EXISTS string_inicio_leitor_2          text,
    ADD COLUMN IF NOT EXISTS string_fim_leitor_2             text,
    ADD COLUMN IF NOT EXISTS bits_segundos_leitor_2          numeric,
    ADD COLUMN IF NOT EXISTS bits_dados_leitor_2             numeric,
    ADD COLUMN IF NOT EXISTS bits_parada_leitor_2            numeric,
    ADD COLUMN IF NOT EXISTS paridade_leitor_2               text,
    ADD COLUMN IF NOT EXISTS controle_fluxo_leitor_2         text,
    ADD COLUMN IF NOT EXISTS tamanho_string_leitor_2         numeric,
    ADD COLUMN IF NOT EXISTS env_feedback_leitor_serial_2    numeric,
    ADD COLUMN IF NOT EXISTS porta_leitor_ph                 text,
    ADD COLUMN IF NOT EXISTS tipo_leitor_ph                  text,
    ADD COLUMN IF NOT EXISTS string_inicio_leitor_ph         text,
    ADD COLUMN IF NOT EXISTS string_fim_leitor_ph            text,
    ADD COLUMN IF NOT EXISTS bits_segundos_leitor_ph         numeric,
    ADD COLUMN IF NOT EXISTS bits_dados_leitor_ph            numeric,
    ADD COLUMN IF NOT EXISTS bits_parada_leitor_ph           numeric,
    ADD COLUMN IF NOT EXISTS paridade_leitor_ph              text,
    ADD COLUMN IF NOT EXISTS controle_fluxo_leitor_ph        text,
    ADD COLUMN IF NOT EXISTS tamanho_string_leitor_ph        numeric,
    ADD COLUMN IF NOT EXISTS numero_decimais_medicao_ph      numeric,
    ADD COLUMN IF NOT EXISTS posicao_inicio_medicao_ph       numeric,
    ADD COLUMN IF NOT EXISTS tamanho_medicao_ph              numeric,
    ADD COLUMN IF NOT EXISTS utiliza_leitor_ph               numeric,
    ADD COLUMN IF NOT EXISTS usa_spool_impressao_etiqueta    numeric,
    ADD COLUMN IF NOT EXISTS utiliza_rfid                    numeric,
    ADD COLUMN IF NOT EXISTS equip_clas_confirmacao_auto     numeric,
    ADD COLUMN IF NOT EXISTS equip_clas_carc_ini_str         text,
    ADD COLUMN IF NOT EXISTS equip_clas_carc_fim_str         text,
    ADD COLUMN IF NOT EXISTS equip_clas_utiliza              numeric,
    ADD COLUMN IF NOT EXISTS equip_clas_porta                text,
    ADD COLUMN IF NOT EXISTS equip_clas_bits_segundos        numeric,
    ADD COLUMN IF NOT EXISTS equip_clas_bits_dados           numeric,
    ADD COLUMN IF NOT EXISTS equip_clas_paridade             text,
    ADD COLUMN IF NOT EXISTS equip_clas_bits_parada          numeric,
    ADD COLUMN IF NOT EXISTS equip_clas_controle_fluxo       text,
    ADD COLUMN IF NOT EXISTS equip_clas_inicio_toucinho      numeric,
    ADD COLUMN IF NOT EXISTS equip_clas_tamanho_toucinho     numeric,
    ADD COLUMN IF NOT EXISTS equip_clas_inicio_lombo         numeric,
    ADD COLUMN IF NOT EXISTS equip_clas_tamanho_lombo        numeric,
    ADD COLUMN IF NOT EXISTS equip_clas_inicio_pcm           numeric,
    ADD COLUMN IF NOT EXISTS equip_clas_tamanho_pcm          numeric,
    ADD COLUMN IF NOT EXISTS trocar_prod_balanca_zerada      numeric,
    ADD COLUMN IF NOT EXISTS terminal_dif                    numeric;

-- A scale's own serial settings override the workstation's.
ALTER TABLE quira_pcp.parametro_balanca_item
    ADD COLUMN IF NOT EXISTS bits_segundos                   numeric,
    ADD COLUMN IF NOT EXISTS bits_dados                      numeric,
    ADD COLUMN IF NOT EXISTS bits_parada                     numeric,
    ADD COLUMN IF NOT EXISTS paridade                        text,
    ADD COLUMN IF NOT EXISTS controle_fluxo                  text,
    ADD COLUMN IF NOT EXISTS inicio_string                   numeric,
    ADD COLUMN IF NOT EXISTS fim_string                      numeric,
    ADD COLUMN IF NOT EXISTS tamanho_string                  numeric,
    ADD COLUMN IF NOT EXISTS posicoes_peso                   numeric,
    ADD COLUMN IF NOT EXISTS posicoes_estab                  numeric,
    ADD COLUMN IF NOT EXISTS caracter_estab                  text,
    ADD COLUMN IF NOT EXISTS caracter_zerada                 text,
    ADD COLUMN IF NOT EXISTS mascara_string_peso             text,
    ADD COLUMN IF NOT EXISTS numero_decimais                 numeric,
    ADD COLUMN IF NOT EXISTS casas_decimais_arredonda_peso   numeric,
    ADD COLUMN IF NOT EXISTS intervalo_peso                  numeric,
    ADD COLUMN IF NOT EXISTS quantidade_verificacao_peso     numeric,
    ADD COLUMN IF NOT EXISTS variacao_verificacao_peso       numeric,
    ADD COLUMN IF NOT EXISTS sleep                           numeric,
    ADD COLUMN IF NOT EXISTS armazena_buffer                 numeric,
    ADD COLUMN IF NOT EXISTS utiliza_estabilizacao_balanca   numeric,
    ADD COLUMN IF NOT EXISTS tamanho_buffer                  numeric,
    ADD COLUMN IF NOT EXISTS comando_leitura_balanca         numeric,
    ADD COLUMN IF NOT EXISTS protocolo_captura_peso          numeric,
    -- 1: probe the serial ports for the scale when connecting
    ADD COLUMN IF NOT EXISTS detectar_porta_serial           numeric,
    ADD COLUMN IF NOT EXISTS forma_envio_peso                numeric,
    ADD COLUMN IF NOT EXISTS posicao_inicio_seq_pesagem      numeric,
    ADD COLUMN IF NOT EXISTS tamanho_seq_pesagem             numeric;

CREATE SCHEMA IF NOT EXISTS pkg_parametro_balanca_item;

-- Stores the serial port a scale item was found on.
CREATE OR REPLACE FUNCTION pkg_parametro_balanca_item.setar_porta_serial_balanca(
    p_id_parametro_balanca_item numeric, p_porta text)
RETURNS void LANGUAGE sql AS $$
    UPDATE quira_pcp.parametro_balanca_item
       SET porta = p_porta
     WHERE id_parametro_balanca_item = p_id_parametro_balanca_item;
$$;
