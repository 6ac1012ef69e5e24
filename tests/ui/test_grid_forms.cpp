// The grid forms over a table of the test database: the list's buttons by the user's
// permissions, a detail form that inserts, changes and deletes rows of the list's own
// query, the read-only activation, the close questions, and a refused save shown by
// the database's translation with the typed values kept on screen, and an error in a
// bound edit's typing handler that reaches the error form.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include "app/error_guard.h"
#include "app/error_translation.h"
#include "database/connection.h"
#include "database/session.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"
#include "ui/forms/detail_grid.h"
#include "ui/forms/editable_query.h"
#include "ui/forms/entry_grid2.h"

namespace {

// The error form's part that matters here: the operator's text of each escaped error.
class TradutorErros : public app::ErrorReporter {
public:
    // Keeps a reference to the session, so the session must outlive this reporter.
    explicit TradutorErros(db::Session& s) : session_(s) {}
    void report(const std::exception& e) override {
        // Each error reported while the form runs is translated through the session, and the
        // operator's text is stored for the tests to compare.
        mostrados << app::translateErrorMessage(session_, QString::fromUtf8(e.what()));
    }
    QStringList mostrados;

private:
    db::Session& session_;
};

// Bound by name to the edited row. :OLD_ID is the key before the edit, so an update that changes
// id still finds its row.
const forms::UpdateStatements kComandos{
    "INSERT INTO cor (id, nome) VALUES (:ID, :NOME)",
    "UPDATE cor SET id = :ID, nome = :NOME WHERE id = :OLD_ID",
    "DELETE FROM cor WHERE id = :OLD_ID",
};

class Detalhe : public TF_DetailGrid2 {
public:
    Detalhe(db::Connection& conn, app::Interaction& i) : TF_DetailGrid2(conn, i) {
        auto* layout = new QVBoxLayout(clientArea());
        codigo = new QLineEdit(clientArea());
        nome = new QLineEdit(clientArea());
        grade = new QTableView(clientArea());
        for (QWidget* w : {static_cast<QWidget*>(codigo), static_cast<QWidget*>(nome),
                           static_cast<QWidget*>(grade)})
            layout->addWidget(w);
        // NOME is bound with the extra `true` argument; the tests expect text typed there to be
        // stored and shown in upper case ("roxo" becomes "ROXO").
        bindEdit(codigo, "ID");
        bindEdit(nome, "NOME", true);
        // The open form must focus nome first, as checked right after NovoRegistro opens it.
        FirstTabField = nome;
    }
    QLineEdit* codigo;
    QLineEdit* nome;
    QTableView* grade;
};

class GridForms : public testing::Test {
protected:
    // The error reporter is global, so TearDown removes it before the fixture destroys tradutor_.
    // The list query is owned here, and lista_ points to it.
    void SetUp() override {
        session_ = std::make_unique<db::Session>(database_.connect());
        conn().exec("CREATE TABLE cor (id numeric PRIMARY KEY, nome text NOT NULL)");
        conn().exec("INSERT INTO cor VALUES (1, 'AZUL'), (2, 'VERDE')");
        tradutor_ = std::make_unique<TradutorErros>(*session_);
        app::setErrorReporter(tradutor_.get());
        listaPropria_ = std::make_unique<forms::EditableQuery>(
            conn(), db::Query({"SELECT id, nome FROM cor ORDER BY id"}), kComandos);
        lista_ = listaPropria_.get();
        lista_->open();
    }
    void TearDown() override { app::setErrorReporter(nullptr); }

    db::Connection& conn() { return session_->main(); }
    // Adds one denial row for the session's user; 1 denies insert, update or delete. Tests that
    // deny twice delete the table's rows in between.
    void nega(int insert, int update, int del) {
        conn().exec(
            "INSERT INTO quira.permissao_usuario_tela (usuario, no_insert, no_update, no_delete)"
            " VALUES (session_user, :I, :U, :D)",
            {{"I", insert}, {"U", update}, {"D", del}});
    }
    // Reads the table rather than the list query, so the result shows only committed rows, as
    // "id:nome".
    QStringList nomes() {
        QStringList out;
        const db::Result r = conn().exec("SELECT id || ':' || nome AS n FROM cor ORDER BY id");
        for (int i = 0; i < r.rowCount(); ++i) out << r.value(i, 0).toString();
        return out;
    }
    // Runs `enquantoAberto` once the modal form is up, then `abre` returns.
    static void comFormAberto(Detalhe& d, const std::function<void()>& enquantoAberto,
                              const std::function<void()>& abre) {
        // The timer fires inside the modal loop started by `abre`. The form is closed afterwards
        // if the check left it open, so `abre` returns and the references captured here stay
        // valid.
        QTimer::singleShot(0, &d, [&] {
            enquantoAberto();
            if (d.isVisible()) d.close();
        });
        abre();
    }

    // Declaration order: the session comes from database_, and tradutor_ refers to the session.
    TestDatabase database_;
    std::unique_ptr<db::Session> session_;
    std::unique_ptr<TradutorErros> tradutor_;
    ScriptedInteraction operador_;
    std::unique_ptr<forms::EditableQuery> listaPropria_;
    forms::EditableQuery* lista_ = nullptr;
};

TEST_F(GridForms, ListaHabilitaOsBotoesPelasPermissoes) {
    struct Caso {
        int insert, update, del;
        bool novo, exclui;
        const char* altera;
    };
    // With no denial, Novo and Exclui are enabled and Altera reads "&Altera". Denying all three
    // disables them and turns Altera into "&Visualiza".
    const Caso casos[] = {{0, 0, 0, true, true, "&Altera"}, {1, 1, 1, false, false, "&Visualiza"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.altera);
        conn().exec("DELETE FROM quira.permissao_usuario_tela");
        nega(c.insert, c.update, c.del);
        TF_EntryGrid2 form(conn());
        forms::EditableQuery q(conn(), db::Query({"SELECT id, nome FROM cor"}), kComandos);
        form.MainTable = &q;
        form.show();
        EXPECT_EQ(form.B_Novo()->isEnabled(), c.novo);
        EXPECT_EQ(form.Novo1()->isEnabled(), c.novo);
        EXPECT_EQ(form.B_Exclui()->isEnabled(), c.exclui);
        EXPECT_EQ(form.B_Altera()->iconText(), c.altera);
        EXPECT_FALSE(form.B_Print()->isEnabled());
        EXPECT_EQ(q.rowCount(), 2);  // opened by the show
    }
}

// Three clicks on column 0 sort ascending, descending, then ascending again, so the first row's
// NOME goes AZUL, VERDE, AZUL.
TEST_F(GridForms, TituloOrdenaAscendenteDescendenteAscendente) {
    TF_EntryGrid2 form(conn());
    forms::EditableQuery q(conn(), db::Query({"SELECT id, nome FROM cor"}), kComandos);
    QTableView grade;
    grade.setModel(&q);
    form.MainTable = &q;
    form.show();
    for (const char* primeiro : {"AZUL", "VERDE", "AZUL"}) {
        form.OnCliqueTitulo(&grade, 0);
        EXPECT_EQ(q.value("NOME").toString(), primeiro);
    }
}

TEST_F(GridForms, InsereAlteraEExcluiNaConsultaDaLista) {
    Detalhe d(conn(), operador_);
    comFormAberto(
        d,
        [&] {
            EXPECT_EQ(d.focusWidget(), d.nome);
            // setText does not emit textEdited, so the signal is emitted by hand to reach the
            // binding, as user typing would.
            d.codigo->setText("3");
            emit d.codigo->textEdited("3");
            d.nome->setText("roxo");
            emit d.nome->textEdited("roxo");
            d.B_Grava()->trigger();
        },
        [&] { d.NovoRegistro(*lista_); });
    EXPECT_EQ(nomes(), (QStringList{"1:AZUL", "2:VERDE", "3:ROXO"}));
    EXPECT_EQ(lista_->rowCount(), 3);  // the list shows the new row without reading again
    EXPECT_FALSE(lista_->hasPendingUpdates());

    lista_->setCurrent(0);
    comFormAberto(
        d,
        [&] {
            EXPECT_EQ(d.nome->text(), "AZUL");
            // Only the signal is emitted; the bound field takes its value from the signal's
            // argument, not from the edit's text.
            emit d.nome->textEdited("anil");
            d.B_Grava()->trigger();
        },
        [&] { d.AlteraRegistro(*lista_); });
    EXPECT_EQ(nomes(), (QStringList{"1:ANIL", "2:VERDE", "3:ROXO"}));

    lista_->setCurrent(1);
    // The scripted answers are used in order: the first delete is refused and all three rows stay.
    operador_.answers = {app::Interaction::Answer::No};
    d.ExcluiRegistro(*lista_);
    EXPECT_EQ(nomes().size(), 3);
    d.ExcluiRegistro(*lista_);  // yes
    EXPECT_EQ(nomes(), (QStringList{"1:ANIL", "3:ROXO"}));
    EXPECT_EQ(lista_->rowCount(), 2);
    EXPECT_EQ(operador_.texts(),
              (QStringList{"Deseja excluir registro?", "Deseja excluir registro?"}));
}

// With update denied, AlteraRegistro opens read-only: Grava and Novo are off and grid editing is
// disabled. Closing asks no question.
TEST_F(GridForms, SemPermissaoDeAlterarAbreSomenteLeituraAteONovoRegistro) {
    nega(0, 1, 0);
    Detalhe d(conn(), operador_);
    d.grade->setEditTriggers(QAbstractItemView::DoubleClicked);
    comFormAberto(
        d,
        [&] {
            EXPECT_FALSE(d.B_Grava()->isEnabled());
            EXPECT_FALSE(d.B_Novo()->isEnabled());
            EXPECT_TRUE(d.B_Sair()->isEnabled());
            EXPECT_EQ(d.grade->editTriggers(), QAbstractItemView::NoEditTriggers);
        },
        [&] { d.AlteraRegistro(*lista_); });
    EXPECT_TRUE(operador_.shown.empty());  // closing asks nothing without the right

    conn().exec("DELETE FROM quira.permissao_usuario_tela");
    comFormAberto(
        d,
        [&] {
            EXPECT_TRUE(d.B_Grava()->isEnabled());
            EXPECT_TRUE(d.B_Novo()->isEnabled());
            // After the denial is removed, NovoRegistro brings back the DoubleClicked trigger set
            // before the read-only open.
            EXPECT_EQ(d.grade->editTriggers(), QAbstractItemView::DoubleClicked);
        },
        [&] { d.NovoRegistro(*lista_); });
    EXPECT_EQ(lista_->rowCount(), 2);  // the blank row left unsaved is dropped
}

// A refused save: the error reaches the error form translated, the form stays open
// with the typed values, "&Novo" inserts no second row, and a corrected save goes
// through once.
TEST_F(GridForms, ViolacaoDeChaveTraduzidaSemPerderODigitado) {
    // Code 2 already exists. "&Novo" first tries to save the pending row, which fails with the
    // translated unique violation. The typed row stays in the list, in edit mode, upper-cased. A
    // second save fails too. Changing the code to 4 saves once, and the form closes.
    Detalhe d(conn(), operador_);
    comFormAberto(
        d,
        [&] {
            emit d.codigo->textEdited("2");
            emit d.nome->textEdited("preto");
            d.B_Novo()->trigger();
            EXPECT_EQ(tradutor_->mostrados, QStringList{"Registro já cadastrado."});
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(lista_->rowCount(), 3);
            EXPECT_TRUE(lista_->isEditing());
            EXPECT_EQ(lista_->value("NOME").toString(), "PRETO");
            EXPECT_EQ(d.nome->text(), "PRETO");

            d.B_Grava()->trigger();
            EXPECT_EQ(tradutor_->mostrados.size(), 2);
            EXPECT_TRUE(d.isVisible());

            d.codigo->setText("4");
            emit d.codigo->textEdited("4");
            d.B_Grava()->trigger();
            EXPECT_FALSE(d.isVisible());
        },
        [&] { d.NovoRegistro(*lista_); });
    EXPECT_EQ(nomes(), (QStringList{"1:AZUL", "2:VERDE", "4:PRETO"}));
    EXPECT_EQ(lista_->rowCount(), 3);
}

// Typing into an edit bound to a field the table does not have fails in the table; the
// error reaches the error form and the form stays usable instead of the error escaping
// the edit's signal.
TEST_F(GridForms, ErroAoDigitarNoCampoVinculadoChegaAoFormularioDeErro) {
    Detalhe d(conn(), operador_);
    auto* ausente = new QLineEdit(d.clientArea());
    // COR is not a column of the query, so the bound edit's change handler fails. The guard must
    // report it as "campo desconhecido COR" instead of throwing out of the emit.
    d.bindEdit(ausente, "COR");
    comFormAberto(
        d,
        [&] {
            EXPECT_NO_THROW(emit ausente->textEdited("x"));
            ASSERT_EQ(tradutor_->mostrados.size(), 1);
            EXPECT_TRUE(tradutor_->mostrados.front().contains("campo desconhecido COR"))
                << tradutor_->mostrados.front().toStdString();
            d.codigo->setText("3");
            emit d.codigo->textEdited("3");
            emit d.nome->textEdited("roxo");
            d.B_Grava()->trigger();
        },
        [&] { d.NovoRegistro(*lista_); });
    EXPECT_EQ(nomes(), (QStringList{"1:AZUL", "2:VERDE", "3:ROXO"}));
}

// After a change, closing asks whether to save. Cancel keeps the form open, and No closes it and
// restores AZUL in both the list and the table. The second round saves CELESTE on close.
TEST_F(GridForms, FecharComAlteracoesPerguntaSeGrava) {
    Detalhe d(conn(), operador_);
    lista_->setCurrent(0);
    comFormAberto(
        d,
        [&] {
            emit d.nome->textEdited("celeste");
            operador_.answers = {app::Interaction::Answer::Cancel};
            d.close();
            EXPECT_TRUE(d.isVisible());
            operador_.answers = {app::Interaction::Answer::No};
            d.close();
            EXPECT_FALSE(d.isVisible());
        },
        [&] { d.AlteraRegistro(*lista_); });
    EXPECT_EQ(operador_.texts(), (QStringList{"Dados alterados. Deseja gravar o registro?",
                                              "Dados alterados. Deseja gravar o registro?"}));
    EXPECT_EQ(lista_->value("NOME").toString(), "AZUL");
    EXPECT_EQ(nomes().first(), "1:AZUL");

    operador_.shown.clear();
    comFormAberto(
        d,
        [&] {
            emit d.nome->textEdited("celeste");
            d.close();  // yes
        },
        [&] { d.AlteraRegistro(*lista_); });
    EXPECT_EQ(nomes().first(), "1:CELESTE");
}

}  // namespace
