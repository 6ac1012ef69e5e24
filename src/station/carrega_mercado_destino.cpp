/*
 * Runs the destination-market statement once and maps its result into DadosMercadoDestino. The
 * destination, carcass, procedence and flags are read from the first row only. The pH history is
 * gathered from every row that carries one. Sections whose key column is null stay unset.
 */
#include "station/carrega_mercado_destino.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "database/connection.h"
#include "station/consultas_mercado_destino.h"

namespace estacao {

namespace {

// A numeric column the statement never leaves null (COALESCE); 0 if it ever is.
DecimalExato numero(const db::Result& r, std::string_view coluna) {
    // DecimalExato::de's empty result becomes a default DecimalExato.
    return DecimalExato::de(r.value(0, coluna)).value_or(DecimalExato());
}

// Only exactly 1 counts as true, so 2 or 0.5 read as false.
bool sim(const db::Value& v) { return v.toDouble() == 1; }

DestinoAbate destino(const db::Result& r) {
    DestinoAbate d;
    d.sigla = r.value(0, "SIGLA").toString();
    d.descricao = r.value(0, "DESCRICAO").toString();
    d.ph = sim(r.value(0, "PH"));
    d.tempoMaturacao = sim(r.value(0, "TEMPO_MATURACAO"));
    d.classificadoAbate = sim(r.value(0, "CLASSIFICADO_ABATE"));
    d.exigenciaCronologia = sim(r.value(0, "EXIGENCIA_CRONOLOGIA"));
    d.modeloRastreabilidade = r.value(0, "MODELO_RASTREABILIDADE").toString();
    d.qtdeTempoMaturacao = numero(r, "QTDE_TEMPO_MATURACAO");
    d.mesMinimoCronologia = numero(r, "MES_MININO_CRONOLOGIA");
    d.mesMaximoCronologia = numero(r, "MES_MAXIMO_CRONOLOGIA");
    d.minimoPh = numero(r, "MINIMO_PH");
    d.limitePh = numero(r, "LIMITE_PH");
    d.minimoPhMaturado = numero(r, "MINIMO_PH_MATURADO");
    d.limitePhMaturado = numero(r, "LIMITE_PH_MATURADO");
    return d;
}

RegistroAbateCaixa carcaca(const db::Result& r) {
    RegistroAbateCaixa c;
    c.idRegistroAbate = r.value(0, "ID_REGISTRO_ABATE");
    c.idLoteAbate = r.value(0, "ID_LOTE_ABATE");
    c.idDestinoProcedencia = r.value(0, "ID_DESTINO_PROCEDENCIA");
    // The age band is set only when the row names an age record. Otherwise idade keeps its
    // default.
    if (!r.value(0, "ID_IDADE").isNull())
        c.idade = FaixaIdade{numero(r, "IDADE_MINIMA"), numero(r, "IDADE_MAXIMA")};
    c.classificacaoChileA = r.value(0, "CLASSIFICACAO_CHILE_A").toString();
    c.classificacaoChileB = r.value(0, "CLASSIFICACAO_CHILE_B").toString();
    c.bandaQuarteio = static_cast<int>(r.value(0, "BANDA_QUARTEIO").toInt());
    return c;
}

ProcedenciaDestino procedencia(const db::Result& r) {
    ProcedenciaDestino p;
    p.siglaProcedencia = r.value(0, "SIGLA_PROCEDENCIA").toString();
    p.descricaoProcedencia = r.value(0, "DESCRICAO_PROCEDENCIA").toString();
    // Any non-zero value permits, unlike sim. For example, 2 gives permitir true, while sim would
    // give false.
    p.permitir = r.value(0, "PERMITIR").toDouble() != 0;
    p.exigeClassificacaoChile = sim(r.value(0, "EXIGE_CLASSIFICACAO_CHILE"));
    p.classificacoesPermitidas = r.value(0, "CLASSIFICACOES_PERMITIDAS").toString();
    return p;
}

HistoricoPH historico(const db::Result& r, int linha) {
    HistoricoPH h;
    h.camara = r.value(linha, "CAMARA").toString();
    // horas and valorPh keep DecimalExato::de's possibly empty result instead of defaulting to 0,
    // as numero does.
    h.horas = DecimalExato::de(r.value(linha, "HORAS"));
    h.maturacao = sim(r.value(linha, "MATURACAO"));
    h.valorPh = DecimalExato::de(r.value(linha, "VALOR_PH"));
    h.resultadoClassificacao = r.value(linha, "RESULTADO_CLASSIFICACAO").toString();
    return h;
}

QStringList motivos(const db::Value& json) {
    QStringList lista;
    // Malformed JSON, or JSON that is not an array, gives an empty array and so an empty list.
    const QJsonArray array = QJsonDocument::fromJson(json.toString().toUtf8()).array();
    for (const QJsonValue& v : array) lista << v.toString();
    return lista;
}

}  // namespace

DadosMercadoDestino carregaMercadoDestino(db::Connection& conn,
                                          const ChavesMercadoDestino& chaves) {
    const db::Result r =
        conn.exec(sql::mercadoDestino().toStdString(), {{"ID_DESTINO_ABATE", chaves.idDestinoAbate},
                                                        {"ID_LOTE_ENTRADA", chaves.idLoteEntrada},
                                                        {"CODIGO_EMPRESA", chaves.codigoEmpresa}});
    DadosMercadoDestino dados;
    dados.habilitadoUE = sim(r.value(0, "HABILITADO_UE"));
    // The destination is filled only when the item's destination id is non-null.
    if (!r.value(0, "ID_DESTINO_ABATE").isNull()) dados.destino = destino(r);
    // With no slaughter record, the carcass, procedence, reasons and history all stay empty.
    if (r.value(0, "ID_REGISTRO_ABATE").isNull()) return dados;
    dados.carcaca = carcaca(r);
    dados.loteDesclassificado = r.value(0, "LOTE_DESCLASSIFICADO").toString();
    if (!r.value(0, "PROCEDENCIA_PARAMETRIZADA").isNull()) dados.procedencia = procedencia(r);
    dados.motivosDesclassificacao = motivos(r.value(0, "MOTIVOS_DESCLASSIFICACAO"));
    // Rows with a null ORIGEM_HISTORICO add nothing to the history.
    for (int linha = 0; linha < r.rowCount(); ++linha)
        if (!r.value(linha, "ORIGEM_HISTORICO").isNull())
            dados.historicoPH.push_back(historico(r, linha));
    return dados;
}

}  // namespace estacao
