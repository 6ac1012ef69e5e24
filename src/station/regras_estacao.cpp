/*
 * Pure rules of the loading station: the ORDER BY text of the order list, number text with
 * Brazilian separators, the state of several option boxes, grid text colours, and a few flags and
 * code comparisons. Each function takes plain values or db::Value and returns a result without
 * touching the database or a window, so callers may use them in any order. The three colour
 * functions share one priority: a focused selected cell first, then an order blocked by either of
 * its two status fields, then the row's shipping figures.
 */
#include "station/regras_estacao.h"

#include <cmath>

namespace estacao {

QString ordemPedidos(const db::Value& ordem) {
    // Only a non-null value that reads as 1 gives descending; null and every other value fall
    // through to the ascending text.
    if (!ordem.isNull() && ordem.toDouble(-1) == 1)
        return QStringLiteral("PE.ORDEM_CARREGAMENTO DESC, PE.NUMERO_PEDIDO");
    return QStringLiteral("PE.ORDEM_CARREGAMENTO, PE.NUMERO_PEDIDO");
}

QString formataFloat(double valor, const QString& formato) {
    int decimais = 0;
    // Decimals are the run of '0' or '#' right after the first '.', stopping at any other
    // character: "######0.00" gives 2, ",0.000" gives 3, "0" gives 0.
    const int ponto = formato.indexOf(u'.');
    if (ponto >= 0) {
        for (int i = ponto + 1; i < formato.size() && (formato[i] == u'0' || formato[i] == u'#');
             ++i)
            ++decimais;
    }
    // A ',' anywhere in the format only switches grouping on; it is never read as a decimal mark
    // here.
    const bool milhares = formato.contains(u',');
    // Round half away from zero at the shown decimals, as the host's number formats do.
    const double escala = std::pow(10.0, decimais);
    // Rounding the magnitude keeps the sign out of std::round: 1.5 and -1.5 with 0 decimals both
    // become 2, and the sign is put back at the end.
    const double arredondado = std::round(std::abs(valor) * escala) / escala;
    QString texto = QString::number(arredondado, 'f', decimais);
    // The 'f' conversion writes '.' as its decimal mark, so splitting on '.' yields the integer
    // and fraction digits.
    QString inteiro = texto.section(u'.', 0, 0);
    const QString fracao = decimais > 0 ? texto.section(u'.', 1, 1) : QString();
    if (milhares) {
        // Dots go in from the right every three digits and stop before position 0, so "1234567"
        // becomes "1.234.567" with no leading dot.
        for (int i = inteiro.size() - 3; i > 0; i -= 3) inteiro.insert(i, u'.');
    }
    QString r = inteiro;
    if (decimais > 0) r += u',' + fracao;
    // The sign is added only when the rounded magnitude is non-zero, so -0.004 with two decimals
    // prints "0,00", not "-0,00".
    if (valor < 0 && arredondado != 0) r.prepend(u'-');
    return r;
}

EstadoOpcao configuraImpressaoAutomatica(bool modoLeitor, bool produtoSemEtiqueta,
                                         const QString& imprime, int emitirEtiqueta) {
    // Fields left unset stay nullopt: a labelled product in scale mode leaves the check state
    // alone, and the no-label branch never touches visibility.
    EstadoOpcao e;
    if (modoLeitor) {
        e.visivel = false;
        e.habilitado = false;
        e.marcado = false;
        return e;
    }
    if (!produtoSemEtiqueta) {
        e.visivel = true;
        e.habilitado = true;
        return e;
    }
    // Trimmed and upper-cased, so " u " counts as "U"; an unknown mode returns every field
    // nullopt.
    const QString modo = imprime.trimmed().toUpper();
    if (modo == u"N") {
        e.habilitado = false;
        e.marcado = false;
    } else if (modo == u"U") {
        e.habilitado = true;
        e.marcado = true;
    } else if (modo == u"P") {
        e.habilitado = false;
        e.marcado = emitirEtiqueta == 1;
    }
    return e;
}

EstadoOpcao etiquetaCliente(bool layoutVenda, const QString& imprime, bool clienteTemLayout) {
    const QString modo = imprime.trimmed().toUpper();
    EstadoOpcao e;
    // A customer layout alone makes the box visible and checked even under "N"; being enabled
    // still depends only on "U".
    e.visivel = (layoutVenda && modo != u"N") || clienteTemLayout;
    e.marcado = (layoutVenda && modo == u"U") || clienteTemLayout;
    e.habilitado = modo == u"U";
    return e;
}

bool pesaAutomatico(bool parametrosMesaAbertos, const db::Value& impressao) {
    // Without desk parameters the answer is true; with them, only a non-null value of 1 gives
    // true.
    if (!parametrosMesaAbertos) return true;
    return !impressao.isNull() && impressao.toDouble() == 1;
}

namespace {

bool bloqueadoSefaz(const LinhaPedidoCor& p) {
    // Either status equal to "B" after trimming blocks the order; the colour functions test this
    // right after selection, before any shipping figure.
    return p.situacaoSefazExpedicao.trimmed() == u"B" || p.situacaoSefazRemessa.trimmed() == u"B";
}

}  // namespace

CorGrade corPedido(const LinhaPedidoCor& p, bool selecionada) {
    if (selecionada) return CorGrade::Selecao;
    if (bloqueadoSefaz(p)) return CorGrade::Vermelho;
    // A shipped order is green only while liberado is 0; once released it takes the grid default.
    if (p.expedido == 1) return p.liberado == 0 ? CorGrade::Verde : CorGrade::Padrao;
    return p.temItemLote > 0 ? CorGrade::Azul : CorGrade::Preto;
}

CorGrade corItem(const LinhaPedidoCor& p, const LinhaItemCor& item, bool selecionada) {
    if (selecionada) return CorGrade::Selecao;
    if (bloqueadoSefaz(p)) return CorGrade::Vermelho;
    // For an item the release goes the other way: liberado above 0 gives brown, 0 gives green.
    if (item.expedido == 1) return item.liberado > 0 ? CorGrade::Marrom : CorGrade::Verde;
    return item.temItemLote > 0 ? CorGrade::Azul : CorGrade::Preto;
}

CorGrade corComposicao(const LinhaPedidoCor& p, const LinhaComposicaoCor& c, bool selecionada) {
    if (selecionada) return CorGrade::Selecao;
    if (bloqueadoSefaz(p)) return CorGrade::Vermelho;
    // Ordered 10 and shipped 4 gives blue; shipped 10 or 12 gives green; shipped 0 gives black.
    if (c.quantidadeExpedido > 0)
        return c.quantidadePedido > c.quantidadeExpedido ? CorGrade::Azul : CorGrade::Verde;
    return CorGrade::Preto;
}

QString formatoQuantidadeItem(const QString& tipoUnidade) {
    return tipoUnidade.trimmed() == u"Peso" ? QStringLiteral(",0.000") : QStringLiteral(",0.00");
}

int utilizaQuebraFrio(const db::Value& utilizaQuebraFrioExpedicao, int versao, double confirma) {
    // The station setting at 1 wins whatever the version; otherwise both version 2 and confirma 1
    // are needed, returned as 1 or 0.
    if (utilizaQuebraFrioExpedicao.toDouble() == 1) return 1;
    return versao == 2 && confirma == 1 ? 1 : 0;
}

bool mesmoCodigo(const QString& a, const QString& b) {
    double x = 0;
    double y = 0;
    // When both trimmed texts parse, they compare as values, so "0123" and " 123" match; if either
    // fails, the trimmed texts must be equal.
    if (db::parseDouble(a.trimmed(), x) && db::parseDouble(b.trimmed(), y)) return x == y;
    return a.trimmed() == b.trimmed();
}

}  // namespace estacao
