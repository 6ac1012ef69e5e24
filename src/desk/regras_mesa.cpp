/*
 * Pure rules of the manifest desk: the button states and font colour that follow a row's figures,
 * the row to keep after the list is reopened, the report's list of manifest numbers and the desk's
 * message texts. The functions share no state and read only their arguments.
 */
#include "regras_mesa.h"

#include <algorithm>

namespace desk {

EstadoBotoes estadoBotoes(const LinhaAtual& linha, bool liberarCargaVisivel) {
    EstadoBotoes estado;
    // Without a row the caption is always "Encerrar &Romaneio", even if romaneioEncerrado was left
    // true.
    const bool encerrado = linha.existe && linha.romaneioEncerrado;
    estado.captionEncerrar = QString::fromUtf8(encerrado ? kCaptionDesfazer : kCaptionEncerrar);
    estado.hintEncerrar = QString::fromUtf8(encerrado ? kHintDesfazer : kHintEncerrar);
    // liberarCarga gets a value only when the button is visible, so a hidden button stays nullopt;
    // without a row it stays false.
    if (liberarCargaVisivel) estado.liberarCarga = false;
    if (!linha.existe) return estado;

    estado.detalhes = true;
    // Exact equality: 5 orders and 5 shipped enables it, and so do 0 and 0.
    estado.fechamento = linha.expedidos == linha.pedidos;
    estado.encerrar = linha.localExpedicao != u"M";
    if (liberarCargaVisivel)
        estado.liberarCarga = linha.possuiPesagem && !linha.possuiLiberacaoCarga;
    return estado;
}

CorLinha corLinha(const FigurasLinha& f, bool selecionada) {
    if (selecionada) return CorLinha::Selecionada;
    // Selection wins over every figure; e.g. 4 orders, 2 shipped, 4 invoiced is Concluido, and 0
    // orders with 0 shipped is Concluido too.
    if (f.pedidos == f.expedidos || f.pedidos == f.faturados) return CorLinha::Concluido;
    if (f.expedidos != 0 || f.temItemLote > 0) return CorLinha::Processo;
    return CorLinha::Pendente;
}

int linhaAposReabrir(const QList<db::Value>& sequenciais, const db::Value& sequencialAnterior,
                     int linhaAnterior) {
    if (sequenciais.isEmpty()) return -1;
    if (!sequencialAnterior.isNull()) {
        // Compared as doubles, so equal numbers held as different value types still match; null
        // entries are skipped.
        const double anterior = sequencialAnterior.toDouble();
        for (int i = 0; i < sequenciais.size(); ++i)
            if (!sequenciais[i].isNull() && sequenciais[i].toDouble() == anterior) return i;
    }
    // E.g. previous row 7 in a list now 5 long gives 4; a previous -1 gives 0.
    return std::clamp(linhaAnterior, 0, static_cast<int>(sequenciais.size()) - 1);
}

QString montaClausulaIn(const QList<db::Value>& sequenciaisSelecionados) {
    QStringList partes;
    partes.reserve(sequenciaisSelecionados.size());
    // An empty selection gives an empty string.
    for (const db::Value& v : sequenciaisSelecionados) partes << v.toString();
    return partes.join(u',');
}

QString mensagemSelecioneRomaneios() {
    return QStringLiteral("ATENÇÃO: É necessário selecionar o(s) romaneio(s) !");
}

QString mensagemBalancaNaoParametrizada(const QString& estacao) {
    return QStringLiteral("A balança não está parametrizada para a estação \"") + estacao +
           QStringLiteral("\".\r") +
           QStringLiteral(
               "Acesse o programa \"Parâmetros de Produção\" e cadastre a balança dessa estação "
               "para continuar.");
}

}  // namespace desk
