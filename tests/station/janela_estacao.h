#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QTableView>
#include <memory>

#include "database/session.h"
#include "operador_roteirizado.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"
#include "ui/desk/tf_expedicao_novo.h"
#include "ui/station/tf_expedicao_novo_detalhe.h"

// The station window's tests over the demo plant: the desk of a workstation and the
// station opened from it on a manifest, the way the desk opens it. A fixture makes the
// database (a demo copy, with its own rows when it needs them) and calls conecta().
class JanelaEstacaoTeste : public testing::Test {
protected:
    void TearDown() override {
        estacao_.reset();
        mesa_.reset();
        session_.reset();
        database_.reset();
    }

    // The module's session on the database, company 1.
    void conecta() {
        session_ = std::make_unique<db::Session>(database_->connect("expedicao"));
        session_->main().exec("select pkg_quira.set_empresa(1)");
    }

    // The desk of workstation `terminal` on manifest `romaneio`, and the station opened
    // from it (a station open before is closed first).
    TF_ExpedicaoNovoDetalhe& abreNaMesa(double romaneio,
                                        const QString& terminal = QStringLiteral("DOCA-TESTE")) {
        estacao_.reset();
        desk::AmbienteMesa ambiente;
        ambiente.nomeTerminal = [terminal] { return terminal; };
        mesa_ = std::make_unique<TF_ExpedicaoNovo>(*session_, caixas_, ambiente);
        mesa_->show();
        QTableView* grade = mesa_->DBGrid1();
        for (int i = 0; i < grade->model()->rowCount(); ++i) {
            if (mesa_->mesa().campo(i, "SEQUENCIAL_ROMANEIO").toDouble() == romaneio)
                grade->selectionModel()->setCurrentIndex(grade->model()->index(i, 0),
                                                         QItemSelectionModel::NoUpdate);
        }
        EXPECT_EQ(mesa_->sequencialRomaneioAtual().toDouble(), romaneio);
        estacao_ =
            std::make_unique<TF_ExpedicaoNovoDetalhe>(*session_, fromDesk(*mesa_), operador_);
        estacao_->Estorno = false;
        estacao_->show();
        estacao_->activateWindow();
        QApplication::processEvents();
        return *estacao_;
    }

    // The product code of the item the station's grid is on.
    static QString produtoDoItem(TF_ExpedicaoNovoDetalhe& e) {
        const QModelIndex atual = e.DBGrid1()->currentIndex();
        return e.DBGrid1()->model()->index(atual.row(), 0).data().toString();
    }

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<db::Session> session_;
    ScriptedInteraction caixas_;
    OperadorRoteirizado operador_;
    std::unique_ptr<TF_ExpedicaoNovo> mesa_;
    std::unique_ptr<TF_ExpedicaoNovoDetalhe> estacao_;
};
