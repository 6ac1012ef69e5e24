/*
 * Weighing rules as standalone functions over exact thousandths, sharing no state. They cover the
 * product's tare, with trolley and rack falling back to the station's values, and a typed tare
 * compared at hundredths. They also build a box number padded to the company format and a
 * production date that moves back a day before the day's start hour. The rest give a
 * confirmation's refusals in a fixed order and split a net weight over labels. The anonymous
 * helpers round to hundredths, pad digits and turn thousandths into the comma-decimal text the
 * messages show.
 */
#include "station/pesagem.h"

#include <cmath>

namespace estacao {

namespace {

// Thousandths rounded half away from zero to hundredths.
Milesimos centesimos(Milesimos m) { return m >= 0 ? (m + 5) / 10 : -((-m + 5) / 10); }

// Pads with zeros to at least largura digits and never cuts: 42 at width 5 gives "00042", while
// 123456 at width 3 keeps "123456".
QString formataDigitos(qint64 valor, int largura) {
    return QStringLiteral("%1").arg(valor, largura, 10, QLatin1Char('0'));
}

// A weight as the plant writes a number: decimal comma, no trailing zeros.
QString valorExibido(Milesimos m) {
    // Three fixed decimals always leave a dot, so the loops below strip only fraction zeros: 12500
    // gives "12.500", "12.5", then "12,5"; 10000 gives "10.000", "10.", then "10".
    QString t = QString::number(emUnidades(m), 'f', 3);
    while (t.endsWith(u'0')) t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
    return t.replace(u'.', u',');
}

}  // namespace

// Trolley and rack count only for the trimmed "CCO" classification, each taking the product's tare
// when positive and the station's otherwise, the rack only when the product uses one. Box and
// packaging tares are reported but not added to tara: taraTotal 1500 with station trolley 800 and
// product rack 300 gives 2600. Packaging is per piece plus collective: 20 × 10 pieces + 150 = 350.
TaraCalculada calculaTaraProduto(const DadosTaraProduto& d, int pecas) {
    TaraCalculada t;
    if (d.tipoClassificacao.trimmed() == u"CCO") {
        t.pesoCarretilha =
            d.taraCarretilhaProduto > 0 ? d.taraCarretilhaProduto : d.taraCarretilhaEstacao;
        if (d.utilizaGancheira)
            t.pesoGancheira =
                d.taraGancheiraProduto > 0 ? d.taraGancheiraProduto : d.taraGancheiraEstacao;
    }
    t.taraCaixa = d.pesoEmbalagem;
    t.taraEmbalagem = d.embalagemIndividual * pecas + d.embalagemColetiva;
    t.taraProduto = d.taraTotal;
    t.tara = d.taraTotal + t.pesoCarretilha + t.pesoGancheira;
    return t;
}

// The factor is in thousandths, so 1.235 per unit times 2.5 is 1235 × 2500 / 1000 = 3087.5,
// rounded half away from zero to 3088.
Milesimos calculaValorTara(Milesimos taraUnidade, Milesimos fator) {
    return multiplicaDivide(taraUnidade, fator, kMil);
}

bool taraInformadaConfere(Milesimos informada, Milesimos correta) {
    // Both sides go to hundredths first: 12345 and 12354 both give 1235 and match, while 12344
    // gives 1234 and does not.
    return centesimos(informada) == centesimos(correta);
}

QString msgTaraIncorreta(Milesimos correta) {
    return QStringLiteral(
               "Atenção! A Tara informada para o Produto esta incorreta! "
               "A Tara correta é: ") +
           valorExibido(correta);
}

QString formataNumeroCaixa(qint64 sequencia, const QString& formato,
                           std::optional<int> codigoFabrica) {
    // Only the count of '0' characters in the format sets the width, other characters being
    // ignored; a blank format means width 8. Sequence 42 with "000000" and factory 7 gives
    // "000042" + "007" = "000042007".
    const QString f = formato.trimmed().isEmpty() ? QStringLiteral("00000000") : formato;
    QString numero = formataDigitos(sequencia, static_cast<int>(f.count(u'0')));
    if (codigoFabrica) numero += formataDigitos(*codigoFabrica, 3);
    return numero;
}

QDate dataProducaoPesagem(const QDateTime& servidor, const QString& horaInicioDia) {
    const QString inicio = horaInicioDia.trimmed();
    const QString agora = servidor.time().toString(QStringLiteral("HH:mm"));
    // Compares "HH:mm" texts, which sort like times when zero-padded: start "05:00" with the
    // server at 03:40 gives the day before; an empty start always gives the server's date.
    if (!inicio.isEmpty() && agora < inicio) return servidor.date().addDays(-1);
    return servidor.date();
}

// Checks run in a fixed order and the first failure is returned, so later fields are not looked at
// once one refuses; lot, product and pieces count as missing only when exactly zero.
std::optional<Recusa> recusaConfirmacao(const ConfirmacaoPesagem& c) {
    if (!c.movimentoProducao)
        return Recusa{QStringLiteral("Informe o Tipo de Movimento de Produção no Cadastro de "
                                     "Parâmetros de Produção!! !"),
                      12};
    if (c.situacaoSefazExpedicao.trimmed() == u"B")
        return Recusa{QStringLiteral("Cliente com Restrição na Sefaz! Não é possível expedir "
                                     "este pedido!"),
                      14};
    if (c.situacaoSefazRemessa.trimmed() == u"B")
        return Recusa{QStringLiteral("Cliente da Nota de Remessa com Restrição na Sefaz! Não é "
                                     "possível expedir este pedido!"),
                      12};
    if (!c.pedidoFechado)
        return Recusa{QStringLiteral("Atenção o pedido não esta fechado, varifique o Cadastro do "
                                     "Pedido!"),
                      14};
    // The production date is required only while its field is visible.
    if (c.dataVisivel && !c.dataProducao.isValid())
        return Recusa{QStringLiteral("Informe a Data de Produção !"), 28};
    if (c.valorTara == 0) return Recusa{QStringLiteral("Informe a Tara !"), 28};
    if (c.taraProduto < 0)
        return Recusa{QStringLiteral("Valor da tara do produto não pode ser menor que zero! "
                                     "Verifique no cadastro do produto as embalagens "
                                     "cadastradas, embalagem individual e coletiva."),
                      28};
    if (c.lote == 0) return Recusa{QStringLiteral("Informe o Lote !"), 28};
    if (c.produto == 0) return Recusa{QStringLiteral("Informe o produto !"), 28};
    if (c.pecas == 0) return Recusa{QStringLiteral("Informe a quantidade !"), 28};
    // The gross weight is checked before the net, so a zero scale reading gets its own message; a
    // net weight at or below zero, as when the tare reaches the gross weight, is refused next.
    if (c.pesoBruto <= 0) return Recusa{QStringLiteral("Informe o Peso da Balança !"), 26};
    if (c.pesoLiquido <= 0) return Recusa{msgPesoZero(), 28};
    return std::nullopt;
}

void dividePesoLiquido(ListaEtiquetaRastreabilidade& lista, Milesimos liquido) {
    // Besides skipping empty lists, this keeps size() - 1 from wrapping around in the unsigned
    // loop index.
    if (lista.empty()) return;
    Milesimos soma = 0;
    // Labels after the first take their percentage, rounded down to the gram; the first label's
    // own percentage is never read and it takes what is left. Net 10000 over 33.33, 33.33 and
    // 33.34: the last gets 3334, the middle 3333, the first 10000 - 6667 = 3333. A single label
    // skips the loop and gets it all.
    for (size_t i = lista.size() - 1; i > 0; --i) {
        // The share in hundredths of a percent, so 33.33 % is exact.
        const auto centesimosPercentual =
            static_cast<std::int64_t>(std::llround(lista[i].percentualComposicao * 100));
        lista[i].pesoLiquido = multiplicaDivideAbaixo(liquido, centesimosPercentual, 10000);
        soma += lista[i].pesoLiquido;
    }
    lista[0].pesoLiquido = liquido - soma;
}

}  // namespace estacao
