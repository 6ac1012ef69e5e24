// The register of stoppage reasons on the offscreen platform: a new reason takes the
// next number of its sequence and is saved in upper case, the list shows it, and it is
// deleted after the question; without the right to change, the list's button reads
// "&Visualiza".
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "database/connection.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"
#include "ui/forms/editable_query.h"
#include "ui/station/tf_motivo_paralisacao.h"

namespace {

TEST(MotivoParalisacao, NovoComSequenciaEExclusao) {
    TestDatabase database(TestDatabase::Template::Schema);
    auto conn = database.connect();
    // Sets the sequence so its next value is 41, the number the detail form is expected to show
    // for the new reason.
    conn->exec("select setval('quira_pcp.sq_motivo_paralisacao', 40)");
    // One scripted interaction serves both forms; its recorded texts are compared after the
    // delete, so it must collect the question asked there.
    ScriptedInteraction caixas;
    TF_MotivoParalisacao lista(*conn, caixas);
    lista.show();
    EXPECT_EQ(lista.windowTitle(), "Motivos para Paralisação do Embarque");
    EXPECT_EQ(lista.B_Altera()->iconText(), "&Altera");
    EXPECT_EQ(lista.Q_MotivoParalisacao()->rowCount(), 0);

    QTimer espera;
    QObject::connect(&espera, &QTimer::timeout, [&] {
        auto* d = qobject_cast<TF_MotivoParalisacaoDetalhe*>(QApplication::activeModalWidget());
        // The first ticks can come before the dialog is shown; stopping the timer once it is found
        // keeps the fields from being filled twice.
        if (!d || !d->isVisible()) return;
        espera.stop();
        EXPECT_EQ(d->windowTitle(), "Motivo Paralisação Detalhe");
        EXPECT_EQ(d->DBText1()->text(), "41");
        // Emitting textEdited, as typing would, sends lower-case text; the saved row and the list
        // are expected to hold it in upper case.
        emit d->DBEdit1()->textEdited("falta de energia");
        emit d->DBEdit2()->textEdited("gerador");
        d->B_Grava()->trigger();
    });
    espera.start(5);
    lista.B_Novo()->trigger();
    const db::Result r = conn->exec(
        "select id_motivo_paralisacao, descricao_motivo, observacao"
        " from quira_pcp.motivo_paralisacao");
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.first("ID_MOTIVO_PARALISACAO").toInt(), 41);
    EXPECT_EQ(r.first("DESCRICAO_MOTIVO").toString(), "FALTA DE ENERGIA");
    EXPECT_EQ(r.first("OBSERVACAO").toString(), "GERADOR");
    ASSERT_EQ(lista.Q_MotivoParalisacao()->rowCount(), 1);
    EXPECT_EQ(
        lista.Q_MotivoParalisacao()->data(lista.Q_MotivoParalisacao()->index(0, 1)).toString(),
        "FALTA DE ENERGIA");

    lista.B_Exclui()->trigger();
    EXPECT_EQ(caixas.texts(), QStringList{"Deseja excluir registro?"});
    EXPECT_EQ(conn->scalar("select count(*) from quira_pcp.motivo_paralisacao").toInt(), 0);
    EXPECT_EQ(lista.Q_MotivoParalisacao()->rowCount(), 0);

    // The read-only caption is checked on a second form opened after the no_update row exists for
    // the session user.
    conn->exec(
        "insert into quira.permissao_usuario_tela (usuario, no_update) values (session_user, 1)");
    TF_MotivoParalisacao somenteLeitura(*conn, caixas);
    somenteLeitura.show();
    EXPECT_EQ(somenteLeitura.B_Altera()->iconText(), "&Visualiza");
}

}  // namespace
