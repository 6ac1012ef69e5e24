// The station's "I&mpressora" on the offscreen platform: the printer port dialog shows
// the desk's port, the choice becomes the desk's and the station's port at once and is
// kept where the desk reads it when it starts.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QTableView>
#include <QTemporaryDir>

#include "database/session.h"
#include "desk/mesa_expedicao.h"
#include "no_modal.h"
#include "station/operador_roteirizado.h"
#include "support/qt_print.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"
#include "ui/desk/tf_expedicao_novo.h"
#include "ui/impressao/tf_expedicao_novo_detalhe_impressora.h"
#include "ui/station/tf_expedicao_novo_detalhe.h"

namespace {

// The port chosen in the station's printer dialog must update the desk, the station, and the
// stored parameters that a new desk reads on start.
TEST(ImpressoraDaEstacao, ThePortChosenIsTheDesksAndKeptForItsNextStart) {
    TestDatabase database(TestDatabase::Template::Demo);
    // Gives station DOCA-IMP the desk port LPT1. The terminal name set below must match this row.
    database.connect()->exec(
        "insert into quira_pcp.parametro_balanca (codigo_empresa, estacao, porta_impressora_1) "
        "values (1, 'DOCA-IMP', 'LPT1')");
    db::Session session(database.connect("expedicao"));
    session.main().exec("select pkg_quira.set_empresa(1)");
    session.main().exec(
        "update quira_ven.romaneio set id_pesagem = 1001 where sequencial_romaneio = 5012");
    QTemporaryDir dir;
    desk::AmbienteMesa ambiente;
    ambiente.nomeTerminal = [] { return QStringLiteral("DOCA-IMP"); };
    ambiente.diretorioTrabalho = dir.path();

    ScriptedInteraction caixas;
    OperadorRoteirizado operador;
    TF_ExpedicaoNovo mesa(session, caixas, ambiente);
    mesa.show();
    QTableView* grade = mesa.DBGrid1();
    // Makes romaneio 5012's row the grid's current row. NoUpdate moves the current index without
    // changing the selection.
    for (int i = 0; i < grade->model()->rowCount(); ++i)
        if (mesa.mesa().campo(i, "SEQUENCIAL_ROMANEIO").toDouble() == 5012)
            grade->selectionModel()->setCurrentIndex(grade->model()->index(i, 0),
                                                     QItemSelectionModel::NoUpdate);
    // The desk loaded LPT1 from parametro_balanca for DOCA-IMP.
    ASSERT_EQ(mesa.porta_impressora, "LPT1");
    TF_ExpedicaoNovoDetalhe estacao(session, fromDesk(mesa), operador, &mesa);
    estacao.Estorno = false;
    estacao.show();

    QString mostrada;
    // Registers the handler to run when the modal dialog opens, which happens at the trigger
    // below. The handler records the port shown, picks a socket address and closes with B_Sair.
    noModal<TF_ExpedicaoNovoDetalheImpressora>([&](TF_ExpedicaoNovoDetalheImpressora& dialogo) {
        mostrada = dialogo.ComboBox1()->currentText();
        dialogo.ComboBox1()->setCurrentText("socket://127.0.0.1:9100");
        dialogo.B_Sair()->trigger();
    });
    estacao.acao("B_Impressora")->trigger();

    // The dialog opened on the desk's port.
    EXPECT_EQ(mostrada, "LPT1");
    EXPECT_EQ(mesa.porta_impressora, "socket://127.0.0.1:9100");
    EXPECT_EQ(estacao.estacao().porta_impressora, "socket://127.0.0.1:9100");
    // A new desk on the same session and environment reads the stored port when inicia runs, which
    // shows that the choice was persisted.
    desk::MesaExpedicao outraMesa(session.main(), caixas, ambiente);
    outraMesa.inicia();
    EXPECT_EQ(outraMesa.porta_impressora, "socket://127.0.0.1:9100");
}

}  // namespace
