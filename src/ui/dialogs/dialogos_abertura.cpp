/*
 * Fills the password and plate operations of desk::OperacoesAbertura with lambdas that each build
 * their dialog on the stack, run it modally and turn its public fields into the return value.
 */
#include "ui/dialogs/dialogos_abertura.h"

#include "ui/dialogs/tf_expedicao_login.h"
#include "ui/dialogs/tf_expedicao_placa.h"

namespace dialogs {

void ligaDialogosAbertura(desk::OperacoesAbertura& operacoes, QWidget* dono, db::Connection& conn,
                          app::Interaction& interaction) {
    db::Connection* c = &conn;
    app::Interaction* ui = &interaction;
    operacoes.senhaExpedicao = [c, ui] {
        // This login has no parent, unlike the plate dialog.
        TF_ExpedicaoLogin login(*c, *ui);
        login.exec();
        return login.Conectou;
    };
    operacoes.placa = [dono, c](const db::Value& sequencialRomaneio, const QString& placa) {
        TF_ExpedicaoPlaca dialogo(*c, dono);
        dialogo.sequencial_romaneio = sequencialRomaneio;
        // An empty plate leaves the dialog's plate field as it starts.
        if (!placa.isEmpty()) dialogo.setPlaca(placa);
        dialogo.exec();
        desk::ResultadoPlaca resultado;
        resultado.pesagem_ok = dialogo.pesagem_ok;
        resultado.cancelou = dialogo.cancelou;
        resultado.id_pesagem = dialogo.id_pesagem;
        return resultado;
    };
}

}  // namespace dialogs
