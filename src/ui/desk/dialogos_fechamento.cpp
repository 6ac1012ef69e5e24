/*
 * Builds the operation sets the desk's closing and load-release code call, each operation a lambda
 * that opens a modal dialog over mesa and returns what the operator gave, or nullopt when the
 * dialog did not succeed. The lambdas capture plain pointers to the session, connection and
 * interaction, so those must outlive the returned sets. The search lambda is shared by the closing
 * set and the manifest editor window.
 */
#include "ui/desk/dialogos_fechamento.h"

#include <QLineEdit>

#include "database/session.h"
#include "desk/fechamento/editor_romaneio.h"
#include "ui/desk/tf_expedicao_novo_justificativa_liberacao_carga.h"
#include "ui/desk/tf_expedicao_novo_romaneio_detalhe.h"
#include "ui/dialogs/tf_login_aprovacao.h"
#include "ui/dialogs/tf_verifica_senha.h"
#include "ui/search/pesquisa_sql.h"

namespace dialogs {

namespace {

// Binds CODIGO_EMPRESA and SEQUENCIAL_TRANSPORTADORA only when the SQL names them as parameters,
// so a query without them gets no extra bindings.
db::Value pesquisa(QWidget* dono, db::Connection& conn, const desk::Pesquisa& p) {
    PesquisaSql s;
    s.global5 = p.dialogo == desk::Pesquisa::Dialogo::Global5;
    s.sql = p.sql;
    s.colunaResultado = p.colunaResultado;
    s.operadorPadrao = p.operadorPadrao;
    s.campoPadrao = p.campoPadrao;
    s.colunaOrdem = p.ordem;
    if (p.sql.contains(QLatin1String(":CODIGO_EMPRESA")))
        s.params.set("CODIGO_EMPRESA", p.codigoEmpresa);
    if (p.sql.contains(QLatin1String(":SEQUENCIAL_TRANSPORTADORA")))
        s.params.set("SEQUENCIAL_TRANSPORTADORA", p.sequencialTransportadora);
    return abrePesquisaSql(dono, conn, s);
}

}  // namespace

desk::OperacoesFechamento operacoesFechamento(QWidget* mesa, db::Session& sessao,
                                              app::Interaction& interaction, bool solicitaPlaca) {
    desk::OperacoesFechamento op;
    db::Session* s = &sessao;
    app::Interaction* ui = &interaction;
    // The approving user is the login field trimmed. A dialog that did not connect yields nullopt.
    op.loginAprovacao = [mesa, s, ui]() -> std::optional<QString> {
        TF_Login_Aprovacao aprovacao(s->main(), *ui, mesa);
        aprovacao.exec();
        if (!aprovacao.Conectou) return std::nullopt;
        return aprovacao.Usuario()->text().trimmed();
    };
    op.pesquisa = [mesa, s](const desk::Pesquisa& p) { return pesquisa(mesa, s->main(), p); };
    // The editor and its window live only for the modal run. A manifest that cannot be read opens
    // nothing.
    op.editaRomaneio = [mesa, s, ui, solicitaPlaca](const db::Value& romaneio,
                                                    const QString& usuario) {
        std::optional<desk::RegistroRomaneio> registro =
            desk::RegistroRomaneio::le(s->main(), romaneio);
        if (!registro) return;
        desk::EditorRomaneio editor(*s, *ui, std::move(*registro), usuario, solicitaPlaca);
        // The window gets the same search as the closing operations, so its lookups behave alike.
        TF_ExpedicaoNovoRomaneioDetalhe janela(
            editor, [mesa, s](const desk::Pesquisa& p) { return pesquisa(mesa, s->main(), p); },
            mesa);
        janela.exec();
    };
    return op;
}

desk::OperacoesLiberacaoCarga operacoesLiberacaoCarga(QWidget* mesa, db::Connection& conn,
                                                      app::Interaction& interaction) {
    desk::OperacoesLiberacaoCarga op;
    db::Connection* c = &conn;
    app::Interaction* ui = &interaction;
    // The same contract as the approval: a trimmed user name, or nullopt without a successful
    // check.
    op.verificaSenha = [mesa, c, ui]() -> std::optional<QString> {
        TF_Verifica_Senha senha(*c, *ui, mesa);
        senha.exec();
        if (!senha.Conectou) return std::nullopt;
        return senha.Usuario()->text().trimmed();
    };
    // Only an accepted dialog gives a reason. Any other close yields nullopt.
    op.justificativa = [mesa,
                        ui](const desk::DadosLiberacaoCarga& dados) -> std::optional<QString> {
        TF_ExpedicaoNovoJustificativaLiberacaoCarga dialogo(dados, *ui, mesa);
        if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
        return dialogo.motivo();
    };
    return op;
}

}  // namespace dialogs
