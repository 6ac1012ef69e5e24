#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "database/value.h"
#include "desk/fechamento/pesquisas_fechamento.h"
#include "integrations/tconexao.h"

namespace app {
class Interaction;
}
namespace db {
class Session;
}

namespace desk {

// The window side of the closing actions: the operator's dialogs and the desk's list.
// Each dialog is created, shown modally and released inside its function.
struct OperacoesFechamento {
    // TF_Login_Aprovacao: the approver's user name (trimmed) when the password was
    // accepted; nullopt otherwise.
    std::function<std::optional<QString>()> loginAprovacao;
    // The manifest editor TF_ExpedicaoNovoRomaneioDetalhe over the manifest, its usuario
    // set to the approver; returns when it closes, saved or not.
    std::function<void(const db::Value& sequencialRomaneio, const QString& usuario)> editaRomaneio;
    // A shared search dialog: the value of the chosen row's result column; null when
    // nothing was chosen.
    std::function<db::Value(const Pesquisa& pesquisa)> pesquisa;
    // ReabreRomaneios of the desk.
    std::function<void()> reabreRomaneios;
};

// What "Encerrar &Romaneio" / "Desfazer Encerramento" did.
enum class ResultadoEncerramento {
    Nada,        // refused or not confirmed
    SemSelecao,  // no row selected: the window focuses the list and stops
    Feito,       // ended (or reopened) and the list re-read
};

// The desk's actions on a closed (or to be closed) manifest: "&Fechamento",
// "&Estornar Fechamento" and "Encerrar &Romaneio" / "Desfazer Encerramento". A refusal
// shows its message and stops with a silent abort unless said otherwise; database
// errors propagate. The manifest's webhook ('I' on the editor's save, 'D' on a
// reversal) goes inside the transaction that changes the seal, before its commit.
class FechamentoRomaneio {
public:
    FechamentoRomaneio(
        db::Session& sessao, app::Interaction& interaction, OperacoesFechamento operacoes,
        integracoes::OpcoesWebhook opcoes = integracoes::OpcoesWebhook::fromEnvironment());

    // Closes the load of a manifest: not closed yet, every order shipped, an approver,
    // the manifest editor (whose save validates, writes the seal, tells the Protheus
    // integration when one is configured and notifies the webhook, all in one
    // transaction: see GravaRomaneio), then the orders' similar products and the end of
    // the loading log. The list is re-read afterwards.
    void b_fechamentoClick(const db::Value& sequencialRomaneio);

    // Reverses the closing of a manifest chosen in a search dialog (closed, no order
    // invoiced): the user's right, an approver who may change output invoices, the
    // confirmation, the weighbridge audit and the truck's gross weighing, then in one
    // transaction the gross weighing reset when the operator agreed to it, the Protheus
    // integration ('D') when one is configured, the webhook 'D', the seal cleared, the
    // orders' similar products undone and the loading log's end undone. A failed
    // integration or webhook leaves everything as it was.
    void B_EstornarFechamentoClick();

    // "Encerrar &Romaneio" (the caption the button has) ends the shipping of the
    // selected manifests; "Desfazer Encerramento" reopens the current one only.
    ResultadoEncerramento B_EncerrarRomaneioClick(const QString& caption,
                                                  const QList<db::Value>& selecionados,
                                                  const db::Value& atual);

    // The first order of the manifest with an unshipped item that is not cancelled;
    // null when every order is shipped.
    db::Value pedidoNaoEncerrado(const db::Value& sequencialRomaneio);
    // The manifest's orders that are not cancelled (Q_PEDIDOS_ROMANEIO).
    QList<db::Value> pedidosRomaneio(const db::Value& sequencialRomaneio);

private:
    void finalizaFechamento(const db::Value& sequencialRomaneio);
    // The reversal's transaction; false when the Protheus integration refused it.
    bool estornaFechamento(const db::Value& sequencialRomaneio, bool zeraPesagem);
    bool permissao(const char* coluna, const QString& usuario);
    void reabre();

    db::Session& sessao_;
    app::Interaction& interaction_;
    OperacoesFechamento operacoes_;
    integracoes::OpcoesWebhook opcoes_;
};

}  // namespace desk
