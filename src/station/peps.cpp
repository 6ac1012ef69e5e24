/*
 * Runs the FIFO step of a reading. It decides which date to compare, compares the box's date with
 * the oldest in stock against the line's alert and block days, and then runs the campaign
 * reservation check unless FIFO refused. comparaDatas fills the details fields of the DecisaoPeps
 * it is given.
 */
#include "station/peps.h"

#include "station/campanha_fifo.h"

namespace estacao {

namespace {

const char* const kInicioPeps =
    "Etiqueta lida não atende o critério de PEPS.\r Existem "
    "etiquetas produzidas com data de ";

// Compares the box's date with the oldest one; fills the details' values when an
// older box exists.
ResultadoPasso comparaDatas(const ParametrosPeps& p, const CaixaPeps& caixa, const QDate& daCaixa,
                            const QDate& maisAntiga, const QString& texto,
                            const QString& textoAlerta, DecisaoPeps& decisao) {
    // Invalid dates, or an oldest date that is not before the box's, pass without filling the
    // details.
    if (!maisAntiga.isValid() || !daCaixa.isValid() || maisAntiga >= daCaixa)
        return ResultadoPasso::continua();
    decisao.codigo_produto_msg = caixa.codigoProduto;
    decisao.data_base_msg = daCaixa;
    const qint64 dias = maisAntiga.daysTo(daCaixa);
    // Block is checked before alert. With block 30 and alert 10, a box dated 35 days after the
    // oldest refuses, 12 days warns, and 5 days goes on with the details set.
    if (dias >= p.diasBloqueioPeps) return ResultadoPasso::recusa(texto, 16, true, true);
    if (dias >= p.diasAlertaPeps) return ResultadoPasso::aviso(textoAlerta, 16, true, true);
    return ResultadoPasso::continua();
}

}  // namespace

QString msgPepsValidade() {
    return QString::fromUtf8(kInicioPeps) +
           QStringLiteral("Validade mais antiga disponível no estoque.");
}

QString msgPepsProducao() {
    return QString::fromUtf8(kInicioPeps) +
           QStringLiteral("Produção mais antiga disponível no estoque.");
}

int datasComparadasPeps(const ParametrosPeps& p) {
    if (p.habilitaPeps != 1 && p.habilitaPeps != 2) return 0;
    if (p.modoBalanca || p.clienteIsento || p.liberacaoPeps) return 0;
    return p.habilitaPeps;
}

DecisaoPeps VerificaPeps(const ParametrosPeps& p, const CaixaPeps& caixa, const DadosPeps& dados) {
    DecisaoPeps decisao;
    // A box of a third party's warehouse returns the defaults, so verificouCampanha stays false.
    if (dados.almoxarifadoTerceiros) return decisao;
    const int datas = datasComparadasPeps(p);
    if (datas == 2) {
        decisao.peps = comparaDatas(p, caixa, caixa.dataValidade, dados.menorDataValidade,
                                    msgPepsValidade(), msgPepsValidade(), decisao);
    } else if (datas == 1) {
        decisao.peps =
            comparaDatas(p, caixa, caixa.dataProducao, dados.menorDataProducao, msgPepsProducao(),
                         msgPepsProducao() + QStringLiteral("\r\nAlerta!"), decisao);
    }
    // Only a refusal stops here; a warning still runs the campaign check.
    if (decisao.peps.recusou()) return decisao;
    decisao.verificouCampanha = true;
    decisao.campanha = ValidaReservaCampanhaFIFO(dados);
    return decisao;
}

}  // namespace estacao
