/*
 * Parses and checks 16-character carcass traceability labels, and turns facts the station read
 * about a carcass into continue-or-refuse steps. Every function is free and stateless, and each
 * works only on the text and values it is given. The label functions build on each other.
 * completaEtiquetaManual pads a typed label before it is checked. etiquetaCarcacaValida and
 * bandaValida gate decodificaEtiquetaCarcaca. pecaFamilia folds piece 9 into 2 for descricaoPeca.
 * The remaining functions each return a ResultadoPasso that either continues or refuses with a
 * message and a number.
 */
#include "station/etiqueta_carcaca.h"

#include "station/etiqueta.h"

namespace estacao {

namespace {

// Maps the side character to side 1 or 2. Any other character gives 0, which every caller reads as
// an unrecognised side.
int bandaDe(QChar c) {
    if (c == u'A' || c == u'1') return 1;
    if (c == u'B' || c == u'2') return 2;
    return 0;
}

}  // namespace

QString completaEtiquetaManual(const QString& texto) {
    // A 17-character text is also returned unchanged, so it still fails the length check later.
    // Example: "R123" becomes "R" followed by twelve "0" characters and then "123", which is 16
    // characters.
    if (texto.isEmpty() || texto.size() >= kTamanhoEtiquetaCarcaca) return texto;
    return texto.left(1) + QString(kTamanhoEtiquetaCarcaca - texto.size(), u'0') + texto.mid(1);
}

// Index 14 is the 15th character. A text shorter than that returns false instead of reaching at()
// out of range.
bool bandaValida(const QString& texto) { return texto.size() >= 15 && bandaDe(texto.at(14)) != 0; }

bool etiquetaCarcacaValida(const QString& texto) {
    if (texto.size() != kTamanhoEtiquetaCarcaca) return false;
    const QChar peca = texto.at(15);
    // The piece character is only checked for labels that do not start with "R". For example, a
    // 16-character "R" label ending in "7" passes this line, and only its side character is then
    // checked.
    if (!texto.startsWith(u'R') && peca != u'1' && peca != u'2' && peca != u'3') return false;
    return bandaValida(texto);
}

std::optional<EtiquetaCarcaca> decodificaEtiquetaCarcaca(const QString& texto) {
    if (!etiquetaCarcacaValida(texto)) return std::nullopt;
    EtiquetaCarcaca e;
    bool ok = false;
    // Characters at indexes 1 to 13 are the 13-digit slaughter record. A non-digit there makes
    // toLongLong fail, so a label that passed validation can still decode to nothing.
    e.idRegistroAbate = texto.mid(1, 13).toLongLong(&ok);
    if (!ok) return std::nullopt;
    e.banda = bandaDe(texto.at(14));
    // digitValue gives -1 for a non-digit, which an "R" label can carry at this position.
    e.tipoPeca = texto.at(15).digitValue();
    return e;
}

// Only 9 is remapped. Every other value passes through, so descricaoPeca names 3, 0, -1 or any
// unknown piece "Dianteiro".
int pecaFamilia(int tipoPeca) { return tipoPeca == 9 ? 2 : tipoPeca; }

QString descricaoPeca(int tipoPeca) {
    switch (pecaFamilia(tipoPeca)) {
        case 1:
            return QStringLiteral("Traseiro");
        case 2:
            return QStringLiteral("Ponta de Agulha");
        default:
            return QStringLiteral("Dianteiro");
    }
}

QString ajustaPadraoEtiqueta(const QString& etiqueta, bool validar, const QString& padrao) {
    if (!validar || etiqueta.size() < 15) return etiqueta;
    const int banda = bandaDe(etiqueta.at(14));
    if (banda == 0) return etiqueta;
    QString r = etiqueta;
    // The pattern is compared after trimming, so " A " counts as "A". Any other pattern returns an
    // unchanged copy. Example: side "1" with pattern "A" becomes "A", and side "B" with pattern
    // "N" becomes "2".
    if (padrao.trimmed() == u"A")
        r[14] = banda == 1 ? u'A' : u'B';
    else if (padrao.trimmed() == u"N")
        r[14] = banda == 1 ? u'1' : u'2';
    return r;
}

ResultadoPasso recusaEtiquetaInvalida() { return ResultadoPasso::recusa(recusaCodigoInvalido()); }

ResultadoPasso recusaDesossa(const QString& etiqueta) {
    return ResultadoPasso::recusa(QStringLiteral("Etiqueta inválida !!!\r") + etiqueta +
                                      QStringLiteral("\rEla já foi lida na \"Entrada da Desossa\""),
                                  25, true);
}

ResultadoPasso recusaSemPesagemCarcaca() {
    return ResultadoPasso::recusa(
        QStringLiteral("Não foi encontrada a pesagem da carcaça para essa etiqueta lida !"), 18);
}

ResultadoPasso verificaSexoCarcaca(bool validar, const QString& sexoCarcaca,
                                   const QString& sexoProduto) {
    // The sexes are compared after trimming, so "M " matches "M".
    if (!validar || sexoCarcaca.trimmed() == sexoProduto.trimmed())
        return ResultadoPasso::continua();
    return ResultadoPasso::recusa(
        QStringLiteral("Operação não permitida!  Esta etiqueta de rastreabilidade esta com o "
                       "sexo: ") +
            sexoCarcaca + QStringLiteral("\r") +
            QStringLiteral(" não confere com o sexo informado no cadastro do produto : ") +
            sexoProduto,
        18, true);
}

DecisaoRastreabilidade decideRastreabilidade(const std::vector<LinhaRastreabilidade>& linhas) {
    DecisaoRastreabilidade d;
    // With no rows the default decision is kept: continue, and no accepted row.
    if (linhas.empty()) return d;
    // Only the first row is considered; any later rows are ignored.
    const LinhaRastreabilidade& l = linhas.front();
    const QString origem = l.origem.trimmed();
    const bool estoque = origem == u"P" || origem == u"A" || origem == u"H" || origem == u"D";
    if (estoque && !l.expedido) {
        d.aceita = l;
        return d;
    }
    // "A" and "H" also match these prefixes. So a shipped stock row of origin A or H gets the
    // "expedida" refusal (28), while a shipped P or D row gets the quartering refusal (20). A
    // non-stock origin such as "AX" is also refused as shipped.
    if (origem == u"E" || origem.startsWith(u'A') || origem.startsWith(u'H'))
        d.passo = ResultadoPasso::recusa(QStringLiteral("Esta Carcaça já foi expedida!!"), 28);
    else
        d.passo = ResultadoPasso::recusa(
            QStringLiteral("Esta Carcaça já foi entrada pela Pesagem do Quarteio!!"), 20);
    return d;
}

ResultadoPasso recusaFamilia(int tipoPeca) {
    QString familia;
    // Piece 9 is listed next to 2 here rather than passed through pecaFamilia. Any piece outside
    // 1, 2, 3 and 9 is refused without a message.
    switch (tipoPeca) {
        case 1:
            familia = QStringLiteral("Traseiro");
            break;
        case 2:
        case 9:
            familia = QStringLiteral("PA");
            break;
        case 3:
            familia = QStringLiteral("Dianteiro");
            break;
        default:
            return ResultadoPasso::recusaSilenciosa();
    }
    return ResultadoPasso::recusa(QStringLiteral("Produto não pertence a família do ") + familia +
                                      QStringLiteral("!. Verifique no Parâmetros de Rendimento!!"),
                                  12);
}

ResultadoPasso decideQuartoTraseiro(int tipoPeca, bool produtoQuartoTraseiro,
                                    bool ladoTemQuartoTraseiro, bool ladoTemPA) {
    // For P.A. pieces only the side's hindquarter matters, and produtoQuartoTraseiro is not
    // consulted. Every other piece is refused only when the product is a hindquarter and the
    // side's P.A. was taken.
    if (tipoPeca == 2 || tipoPeca == 9) {
        if (ladoTemQuartoTraseiro)
            return ResultadoPasso::recusa(
                QStringLiteral("Operação não permitida! Etiqueta de P.A. já baixada, foi "
                               "produzido o quarto traseiro dessa carcaça."),
                15, true);
        return ResultadoPasso::continua();
    }
    if (produtoQuartoTraseiro && ladoTemPA)
        return ResultadoPasso::recusa(
            QStringLiteral("Operação não permitida! Não é possivel produzir quarto traseiro "
                           "dessa carcaça pois a etiqueta de P.A já foi baixada"),
            15, true);
    return ResultadoPasso::continua();
}

ResultadoPasso verificaParametrosQuarteio(const ParametrosQuarteio& p) {
    // The checks run in this order and the first empty value wins. Only the warehouse code refuses
    // with 20; the others refuse with 12.
    if (p.tipoMovimentoEntrada.isNullOrEmpty())
        return ResultadoPasso::recusa(
            QStringLiteral("Informe o Tipo de Movimento de Entrada do Quarteio no Cadastro de "
                           "Parâmetros de Produção!! !"),
            12);
    if (p.tipoMovimentoSaida.isNullOrEmpty())
        return ResultadoPasso::recusa(
            QStringLiteral("Informe o Tipo de Movimento de Saída do Quarteio no Cadastro de "
                           "Parâmetros de Produção!!"),
            12);
    if (p.idEnderecoAlmoxarifado.isNullOrEmpty())
        return ResultadoPasso::recusa(
            QStringLiteral(
                "É necessário informar o Endereço do Almoxarifado na Linha de Produção!!"),
            12);
    if (p.codigoAlmoxarifado.isNullOrEmpty())
        return ResultadoPasso::recusa(QStringLiteral("Endereço do Almoxarifado Inválido!!"), 20);
    return ResultadoPasso::continua();
}

}  // namespace estacao
