#include "station/estacao_expedicao.h"
#include "station/partes_capote.h"

namespace estacao {

namespace {

// The composition grid's rows as the parts of a capote, in grid order.
std::vector<ParteCapote> partesDaGrade(const db::Result& grade) {
    std::vector<ParteCapote> partes;
    for (int i = 0; i < grade.rowCount(); ++i)
        partes.push_back({grade.value(i, "CODIGO_PRODUTO").toString().trimmed(),
                          grade.value(i, "SEQUENCIAL_PRODUTO"),
                          milesimosDe(grade.value(i, "PERCENTUAL_PESO")),
                          {}});
    return partes;
}

}  // namespace

// The rows a reading on the composition path registers. A capote item read by its "R"
// label registers one row per part of the capote; an ordinary box whose component is
// itself a capote registers one row per part of that component; any other box its own
// single row (already in `partes`). Every part's label is checked before anything is
// registered: a refusal here registers nothing.
ResultadoPasso EstacaoExpedicao::partesDoCapote(std::vector<ParteRegistro>& partes,
                                                Milesimos peso) {
    const Leitura& l = leitura_;
    const QString etiqueta = l.texto.trimmed();
    // The parts share the weighed weight only when it came from the scale.
    const Milesimos pesoBalanca = ExpedicaoPesando ? peso : 0;

    std::vector<ParteCapote> capote;
    bool conferirEtiquetas = true;
    // The parts' labels start like the capote's label; a part without its label is
    // registered under it (an ordinary box: under its box number).
    QString codigo = etiqueta;
    if (vComposicaoCapote && etiqueta.startsWith(u'R')) {
        capote = partesDaGrade(Q_Composicao.result());
    } else {
        LocalizaCapoteDaCaixa(l.numeroCaixa);
        if (linhaComposicao_ < 0 || campoComposicao("CAPOTE").toDouble() != 1)
            return ResultadoPasso::continua();
        capote = CarregaPartesDoComponente(conexao(), campoComposicao("SEQUENCIAL_PRODUTO"),
                                           codigoEmpresa());
        conferirEtiquetas = controles_.visivel("panel_rastreabilidade") &&
                            controles_.marcado("CheckBox_LerEtiqueta");
        codigo = l.numeroCaixa;
    }
    if (capote.empty()) return ResultadoPasso::continua();
    if (conferirEtiquetas) {
        CarregaEtiquetasCapote(conexao(), capote, codigo, codigoEmpresa());
        const ResultadoPasso verificacao = VerificaEtiquetasCapote(capote);
        if (verificacao.recusou()) return verificacao;
    }
    const ParteRegistro caixa = partes.front();
    partes = partesCapote(capote, codigo, pesoBalanca, peso);
    // The box read is a stock box: the first part registered under the box itself takes
    // its lot, so that the box leaves the stock with the capote and cannot be shipped again.
    if (!caixa.idLoteEntrada.isNull()) {
        for (ParteRegistro& p : partes) {
            if (p.idLoteEntrada.isNull() && p.numeroCaixa == caixa.numeroCaixa) {
                p.idLoteEntrada = caixa.idLoteEntrada;
                break;
            }
        }
    }
    return ResultadoPasso::continua();
}

}  // namespace estacao
