-- Destination-market requirements: what an export market (slaughter destination) demands
-- of the carcass a box was cut from, and the slaughter, chilling and anomaly records the
-- station checks them against. The box reaches its carcass through the quarter
-- (quira_pcp.quarteio) linked to the box's lot.

-- The order item's destination market.
ALTER TABLE quira_ven.item_pedido
    ADD COLUMN IF NOT EXISTS id_destino_abate  numeric;

-- A box's own origin ("procedência", a destination row); overrides the carcass's.
ALTER TABLE quira_pcp.lote_entrada
    ADD COLUMN IF NOT EXISTS procedencia  numeric;

-- Requirements of a destination. Flags are 0/1; 'S', 'B', 'N' traceability models.
ALTER TABLE quira_pec.destino_abate
    ADD COLUMN IF NOT EXISTS ph                      numeric,
    ADD COLUMN IF NOT EXISTS tempo_maturacao         numeric,
    -- hours of maturation required in the chilling chamber
    ADD COLUMN IF NOT EXISTS quantidade_tempo        numeric,
    ADD COLUMN IF NOT EXISTS classificado_abate      numeric,
    ADD COLUMN IF NOT EXISTS modelo_rastreabilidade  text,
    ADD COLUMN IF NOT EXISTS exigencia_cronologia    numeric,
    -- (sic) the host's spelling
    ADD COLUMN IF NOT EXISTS mes_minino_cronologia   numeric,
    ADD COLUMN IF NOT EXISTS mes_maximo_cronologia   numeric,
    ADD COLUMN IF NOT EXISTS minimo_ph               numeric,
    ADD COLUMN IF NOT EXISTS limite_ph               numeric,
    ADD COLUMN IF NOT EXISTS minimo_ph_maturado      numeric,
    ADD COLUMN IF NOT EXISTS limite_ph_maturado      numeric;

-- Origins a destination accepts: one row per (destination, origin destination).
CREATE TABLE IF NOT EXISTS quira_pec.destino_abate_procedencia (
    id_destino_abate        numeric NOT NULL,
    id_destino_procedencia  numeric NOT NULL,
    PRIMARY KEY (id_destino_abate, id_destino_procedencia)
);
ALTER TABLE quira_pec.destino_abate_procedencia
    -- 0: carcasses of this origin are refused
    ADD COLUMN IF NOT EXISTS permitir                   numeric NOT NULL DEFAULT 1,
    ADD COLUMN IF NOT EXISTS exige_classificacao_chile  numeric NOT NULL DEFAULT 0,
    -- allowed Chile classifications, separated by ';' ('V;A')
    ADD COLUMN IF NOT EXISTS classificacoes_permitidas  text;

-- Livestock parameters of a company.
CREATE TABLE IF NOT EXISTS quira_pec.parametros (
    codigo_empresa  numeric PRIMARY KEY
);
ALTER TABLE quira_pec.parametros
    -- 1: the company is enabled for the European Union
    ADD COLUMN IF NOT EXISTS habilitado_ue  numeric NOT NULL DEFAULT 0;

-- Age classes of slaughtered animals, in months.
CREATE TABLE IF NOT EXISTS quira_pec.idade (
    id_idade  numeric PRIMARY KEY
);
ALTER TABLE quira_pec.idade
    ADD COLUMN IF NOT EXISTS descricao     text,
    ADD COLUMN IF NOT EXISTS meses_inicio  numeric,
    ADD COLUMN IF NOT EXISTS meses_fim     numeric;

-- Slaughter lots: the animals of one origin slaughtered together, with their destination.
CREATE TABLE IF NOT EXISTS quira_pec.lote_abate (
    id_lote_abate  numeric PRIMARY KEY
);
ALTER TABLE quira_pec.lote_abate
    ADD COLUMN IF NOT EXISTS id_destino_abate  numeric,
    ADD COLUMN IF NOT EXISTS data_abate        timestamp;

-- Slaughter records: one carcass. resultado_classificacao is the pH entry's result
-- ('EX' exportable, 'NR', 'NE' not exportable); Chile classifications per side.
CREATE TABLE IF NOT EXISTS quira_pec.registro_abate (
    id_registro_abate  numeric PRIMARY KEY
);
ALTER TABLE quira_pec.registro_abate
    ADD COLUMN IF NOT EXISTS id_lote_abate            numeric,
    ADD COLUMN IF NOT EXISTS id_idade                 numeric,
    ADD COLUMN IF NOT EXISTS data_abate               timestamp,
    ADD COLUMN IF NOT EXISTS procedencia_final        numeric,
    ADD COLUMN IF NOT EXISTS resultado_classificacao  text,
    ADD COLUMN IF NOT EXISTS classificacao_chile_a    text,
    ADD COLUMN IF NOT EXISTS classificacao_chile_b    text;

-- Quarters of carcasses weighed at quartering; id_lote_entrada is the box made of it.
CREATE TABLE IF NOT EXISTS quira_pcp.quarteio (
    id_quarteio  numeric PRIMARY KEY
);
ALTER TABLE quira_pcp.quarteio
    ADD COLUMN IF NOT EXISTS id_registro_abate  numeric,
    -- side of the carcass: 1 (A), 2 (B); null when not recorded
    ADD COLUMN IF NOT EXISTS banda              numeric,
    ADD COLUMN IF NOT EXISTS tipo_peca          numeric,
    ADD COLUMN IF NOT EXISTS id_lote_entrada    numeric;
CREATE INDEX IF NOT EXISTS quarteio_lote_entrada ON quira_pcp.quarteio (id_lote_entrada);

-- Openings of chilling chambers with the pH read on each carcass inside ("Digitação de
-- PH"); maturacao = 1 marks the chamber as a maturation one.
CREATE TABLE IF NOT EXISTS quira_pec.historico_abertura_camara (
    id_historico_abertura_camara  numeric PRIMARY KEY
);
ALTER TABLE quira_pec.historico_abertura_camara
    ADD COLUMN IF NOT EXISTS id_camara        numeric,
    ADD COLUMN IF NOT EXISTS data_fechamento  timestamp,
    ADD COLUMN IF NOT EXISTS data_abertura    timestamp,
    ADD COLUMN IF NOT EXISTS maturacao        numeric NOT NULL DEFAULT 0;

CREATE TABLE IF NOT EXISTS quira_pec.item_historico_abertura_camara (
    id_item_historico_abertura_camara  numeric PRIMARY KEY
);
ALTER TABLE quira_pec.item_historico_abertura_camara
    ADD COLUMN IF NOT EXISTS id_historico_abertura_camara  numeric,
    ADD COLUMN IF NOT EXISTS id_registro_abate             numeric,
    ADD COLUMN IF NOT EXISTS valor_ph                      numeric;
CREATE INDEX IF NOT EXISTS item_historico_abertura_camara_registro
    ON quira_pec.item_historico_abertura_camara (id_registro_abate);

-- Traceability data of carcasses received from another plant.
CREATE TABLE IF NOT EXISTS quira_pcp.recepcao_item_rastreado (
    id_recepcao_item_rastreado  numeric PRIMARY KEY
);
ALTER TABLE quira_pcp.recepcao_item_rastreado
    ADD COLUMN IF NOT EXISTS id_registro_abate     numeric,
    -- hours of maturation the sender declared; null when none
    ADD COLUMN IF NOT EXISTS maturacao_sanitaria   numeric,
    ADD COLUMN IF NOT EXISTS valor_ph              numeric;
CREATE INDEX IF NOT EXISTS recepcao_item_rastreado_registro
    ON quira_pcp.recepcao_item_rastreado (id_registro_abate);

-- Anomaly reasons, the ones that disqualify a carcass for a destination, and the
-- anomalies found on each carcass.
CREATE TABLE IF NOT EXISTS quira_pec.motivo_anomalia (
    id_motivo_anomalia  numeric PRIMARY KEY
);
ALTER TABLE quira_pec.motivo_anomalia
    ADD COLUMN IF NOT EXISTS descricao  text;

CREATE TABLE IF NOT EXISTS quira_pec.destino_abate_motivo (
    id_destino_abate    numeric NOT NULL,
    id_motivo_anomalia  numeric NOT NULL,
    PRIMARY KEY (id_destino_abate, id_motivo_anomalia)
);
ALTER TABLE quira_pec.destino_abate_motivo
    ADD COLUMN IF NOT EXISTS desclassifica  numeric NOT NULL DEFAULT 0;

CREATE TABLE IF NOT EXISTS quira_pec.historico_anomalia (
    id_historico_anomalia  numeric PRIMARY KEY
);
ALTER TABLE quira_pec.historico_anomalia
    ADD COLUMN IF NOT EXISTS id_registro_abate   numeric,
    ADD COLUMN IF NOT EXISTS id_motivo_anomalia  numeric,
    ADD COLUMN IF NOT EXISTS data                timestamp;
CREATE INDEX IF NOT EXISTS historico_anomalia_registro
    ON quira_pec.historico_anomalia (id_registro_abate);

-- Slaughter lots (or single carcasses of them) disqualified for a destination.
CREATE TABLE IF NOT EXISTS quira_pec.lote_abate_desclassificado (
    id_lote_abate      numeric NOT NULL,
    id_destino_abate   numeric NOT NULL,
    -- 0: the whole lot; otherwise only that carcass
    id_registro_abate  numeric NOT NULL DEFAULT 0,
    motivo             text,
    PRIMARY KEY (id_lote_abate, id_destino_abate, id_registro_abate)
);

-- The destination a slaughter lot is disqualified for, as "SIGLA - DESCRICAO"; '' when
-- the lot is not disqualified for it. p_id_registro_abate 0 asks about the whole lot
-- only, another value also about that one carcass.
CREATE OR REPLACE FUNCTION quira_pec.desclassifica_destino_abate(p_id_lote_abate numeric,
                                                                 p_id_registro_abate numeric,
                                                                 p_id_destino_abate numeric)
    RETURNS text
    LANGUAGE sql STABLE
AS $$
    SELECT coalesce(max(coalesce(d.sigla, '') || ' - ' || coalesce(d.descricao, '')), '')
      FROM quira_pec.destino_abate d
     WHERE d.id_destino_abate = p_id_destino_abate
       AND EXISTS (SELECT 1
                     FROM quira_pec.lote_abate_desclassificado x
                    WHERE x.id_lote_abate = p_id_lote_abate
                      AND x.id_destino_abate = p_id_destino_abate
                      AND x.id_registro_abate IN (0, p_id_registro_abate))
$$;

-- The time from one moment to another.
CREATE OR REPLACE FUNCTION quira.diferenca_data_hora(p_inicio timestamp, p_fim timestamp)
    RETURNS interval
    LANGUAGE sql IMMUTABLE STRICT
AS $$
    SELECT p_fim - p_inicio
$$;

-- Whole hours of a span of time, rounded down.
CREATE OR REPLACE FUNCTION quira.horas(p_intervalo interval)
    RETURNS numeric
    LANGUAGE sql IMMUTABLE STRICT
AS $$
    SELECT floor(extract(epoch FROM p_intervalo) / 3600)
$$;
