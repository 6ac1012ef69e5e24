// The desk window on the offscreen platform: its controls by component name, start-up,
// the buttons and colours that follow the current row, the filter errors, printing's
// selection and the title sort.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "planta_teste.h"
#include "support/fixed_clock.h"
#include "support/scripted_interaction.h"
#include "ui/desk/modelo_romaneios.h"
#include "ui/desk/tf_expedicao_novo.h"

namespace {

const QDate kHoje(2024, 3, 15);

class JanelaExpedicao : public testing::Test {
protected:
    void SetUp() override {
        // SetUp builds in dependency order: a fresh database from the schema template, a session
        // connected to it, then the PlantaTeste seeder on that session's main connection.
        database_ = std::make_unique<TestDatabase>(TestDatabase::Template::Schema);
        session_ = std::make_unique<db::Session>(database_->connect());
        planta_ = std::make_unique<PlantaTeste>(conn());
        // Makes company 1 current for the session; the start-up test expects the company combo and
        // the list to open on it, so a manifest of company 2 stays unlisted.
        conn().exec("select pkg_quira.set_empresa(1)");
    }
    // The window was built from *session_ and interaction_. interaction_ and dir_ are declared
    // after janela_ and would be destroyed before it, so the window is reset first. The session
    // then goes before the database it connected to.
    void TearDown() override {
        janela_.reset();
        planta_.reset();
        session_.reset();
        database_.reset();
    }

    db::Connection& conn() { return session_->main(); }

    // Handed to the window as its clock. The default period is computed from kHoje: 15 days back
    // gives 2024-02-29 to 2024-03-15.
    FixedClock relogio_{kHoje};

    // Seed data before calling this, because start-up reads the list at once. The terminal name
    // "DOCA-TESTE" is what the scale warning must quote. Each call replaces any earlier window.
    TF_ExpedicaoNovo& abre() {
        desk::AmbienteMesa ambiente;
        ambiente.nomeTerminal = [] { return QStringLiteral("DOCA-TESTE"); };
        ambiente.relogio = &relogio_;
        ambiente.diretorioTrabalho = dir_.path();
        janela_ = std::make_unique<TF_ExpedicaoNovo>(*session_, interaction_, ambiente);
        janela_->show();
        return *janela_;
    }

    // Finds a control by its objectName. A miss is a non-fatal failure that returns nullptr, so
    // callers that dereference the result assert on it first.
    template <class T>
    T* componente(const char* nome) {
        T* w = janela_->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    QTableView* grade() { return componente<QTableView>("DBGrid1"); }
    QAction* acao(const char* nome) { return componente<QAction>(nome); }

    // A manifest with one order and nothing loaded yet: listed by the default filter.
    double pendente(PlantaTeste::Romaneio r) {
        const double seq = planta_->romaneio(r);
        planta_->item(planta_->pedido(seq), 0);
        return seq;
    }

    // Row numbers shift with refreshes and sorting, so tests look a manifest up by sequential
    // rather than assume a row. Returns -1 when it is not listed.
    int linhaDe(double sequencial) {
        for (int i = 0; i < grade()->model()->rowCount(); ++i)
            if (janela_->mesa().campo(i, "SEQUENCIAL_ROMANEIO").toDouble() == sequencial) return i;
        return -1;
    }
    // NoUpdate moves only the current index and leaves the selection untouched. Tests rely on the
    // current row and the selected rows being different things, as printing and ending do.
    void vaiPara(int linha) {
        grade()->selectionModel()->setCurrentIndex(grade()->model()->index(linha, 0),
                                                   QItemSelectionModel::NoUpdate);
    }

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<db::Session> session_;
    std::unique_ptr<PlantaTeste> planta_;
    std::unique_ptr<TF_ExpedicaoNovo> janela_;
    // Records each message the window shows, in order; the tests inspect it through shown.
    ScriptedInteraction interaction_;
    QTemporaryDir dir_;
};

TEST_F(JanelaExpedicao, ControlsCarryTheirComponentNamesAndTexts) {
    TF_ExpedicaoNovo& j = abre();
    EXPECT_EQ(j.objectName(), QStringLiteral("F_ExpedicaoNovo"));
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Expedição"));

    struct Botao {
        const char* nome;
        const char* caption;
        const char* menu;
        const char* hint;
    };
    // Each entry is checked three ways: the toolbar caption (iconText, keeping the & accelerator),
    // the menu text and the tooltip. Only B_Sair keeps its & in the menu text.
    const Botao botoes[] = {
        {"B_Sair", "&Sair", "&Sair", "Fechar a janela"},
        {"b_contar", "&Detalhes", "Detalhes", "Detalhes da Expedição"},
        {"b_imprimir", "&Imprimir", "Imprimir", "Imprime Relatório Expedição"},
        {"B_EncerrarRomaneio", "Encerrar &Romaneio", "Encerrar Romaneio",
         "Encerra o Romaneio Selecionado"},
        {"b_fechamento", "&Fechamento", "Fechamento", "Fechamento da Carga"},
        {"B_EstornarFechamento", "&Estornar Fechamento", "Estornar Fechamento",
         "Estornar Fechamento da Carga"},
        {"B_LiberarCarga", "&Liberar Carga", "Liberar Carga", "Liberação de Carga Máxima Romaneio"},
    };
    for (const Botao& b : botoes) {
        SCOPED_TRACE(b.nome);
        QAction* a = acao(b.nome);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->iconText(), QString::fromUtf8(b.caption));
        EXPECT_EQ(a->text(), QString::fromUtf8(b.menu));
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(b.hint));
    }

    // Pop-up menu: "&Sair" first; separators after it, after "Fechamento" and after
    // "Estornar Fechamento".
    QStringList menu;
    // Separators become "-", so their positions are compared together with the order of the
    // actions.
    for (QAction* a : j.PopupMenu3()->actions())
        menu << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(menu,
              QStringList({"B_Sair", "-", "b_contar", "b_imprimir", "B_EncerrarRomaneio",
                           "b_fechamento", "-", "B_EstornarFechamento", "-", "B_LiberarCarga"}));
    EXPECT_EQ(j.toolBar()->actions().first()->objectName(), QStringLiteral("B_Sair"));

    struct Caixa {
        const char* nome;
        const char* texto;
        bool marcada;
    };
    // Concluded is unchecked by default. That is why later tests click cbConcluido before they
    // expect concluded manifests to be listed.
    for (const Caixa& c :
         {Caixa{"cbPendente", "Pendente", true}, Caixa{"cbProcesso", "Em processo", true},
          Caixa{"cbConcluido", "Concluído", false}}) {
        QCheckBox* cb = componente<QCheckBox>(c.nome);
        EXPECT_EQ(cb->text(), QString::fromUtf8(c.texto));
        EXPECT_EQ(cb->isChecked(), c.marcada) << c.nome;
    }

    QGroupBox* especie = componente<QGroupBox>("rdgEspecieEmbarque");
    EXPECT_EQ(especie->title(), QStringLiteral("Espécie de Embarque"));
    QStringList itens;
    // The expected order Misto, Caixas, Tendal follows the order in which findChildren returns the
    // radio buttons. Index 0 is Misto.
    for (QRadioButton* r : especie->findChildren<QRadioButton*>()) itens << r->text();
    EXPECT_EQ(itens, QStringList({"Misto", "Caixas", "Tendal"}));
    EXPECT_EQ(j.rdgEspecieEmbarqueItemIndex(), 0);
    j.setRdgEspecieEmbarqueItemIndex(2);
    EXPECT_EQ(j.rdgEspecieEmbarqueItemIndex(), 2);

    EXPECT_EQ(componente<QDateEdit>("AdrockDateTimeEdit1")->displayFormat(),
              QStringLiteral("dd/MM/yyyy"));
    EXPECT_NE(componente<QComboBox>("combo_empresas"), nullptr);

    // The grid is read-only and selects whole rows. ExtendedSelection lets several rows be chosen,
    // which printing uses.
    QTableView* g = grade();
    EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(g->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(g->selectionMode(), QAbstractItemView::ExtendedSelection);
    QStringList titulos;
    for (int i = 0; i < g->model()->columnCount(); ++i)
        titulos << g->model()->headerData(i, Qt::Horizontal).toString();
    // Column 2, "Placa Veículo", is the one the sort test clicks. Column 3 is the cell the
    // highlight test asks the delegate about.
    EXPECT_EQ(titulos, QStringList({"Data", "Romaneio", "Placa Veículo", "Região Venda", "Vendedor",
                                    "Observação", "Pedidos", "Expedidos"}));
}

TEST_F(JanelaExpedicao, StartUpFillsTheFiltersAndListsTheCurrentCompany) {
    // Three manifests are created, but only this one is in the listed period and company with a
    // pending order. The one 16 days back (2024-02-28) falls outside the period, and the other
    // belongs to company 2.
    const double pendente = planta_->romaneio({QDateTime(kHoje, QTime(6, 0))});
    planta_->item(planta_->pedido(pendente), 0);
    planta_->romaneio({QDateTime(kHoje.addDays(-16), QTime(6, 0))});  // before the period
    PlantaTeste::Romaneio outra{QDateTime(kHoje, QTime(6, 0))};
    outra.empresa = 2;
    planta_->romaneio(outra);
    // Under this configuration the window starts with the shipment-kind group and the closing and
    // load-release buttons hidden.
    conn().exec(
        "update quira.config_quira set forma_faturamento = 'P', utiliza_validacao_carga_exped = 0,"
        " versao_controle_estoque = 2");

    TF_ExpedicaoNovo& j = abre();
    EXPECT_TRUE(interaction_.shown.empty());
    EXPECT_EQ(componente<QComboBox>("combo_empresas")->currentText(),
              QStringLiteral("(01) FRIGORIFICO TESTE LTDA"));
    EXPECT_EQ(j.codigoEmpresa().toInt(), 1);
    EXPECT_EQ(j.AdrockDateTimeEdit1()->date(), kHoje.addDays(-15));
    EXPECT_EQ(j.AdrockDateTimeEdit2()->date(), kHoje);
    EXPECT_FALSE(j.rdgEspecieEmbarque()->isVisibleTo(&j));
    EXPECT_FALSE(j.b_fechamento()->isVisible());
    EXPECT_FALSE(j.B_LiberarCarga()->isVisible());
    EXPECT_EQ(j.mesa().Q_Parametros.result().rowCount(), 1);

    ASSERT_EQ(grade()->model()->rowCount(), 1);
    // Start-up makes the first row current, so the current sequential is the pending manifest.
    EXPECT_EQ(j.linhaAtual(), 0);
    EXPECT_EQ(j.sequencialRomaneioAtual().toDouble(), pendente);
    // Moving to a row does not select it.
    EXPECT_TRUE(j.linhasSelecionadas().isEmpty());
}

// The desk opens on its list: the grid has the focus (the arrows move through the
// manifests, not through the companies) and draws its current manifest highlighted,
// which does not select it for printing.
TEST_F(JanelaExpedicao, OpensOnTheListWithTheCurrentManifestHighlighted) {
    pendente({QDateTime(kHoje, QTime(8, 0))});
    pendente({QDateTime(kHoje, QTime(9, 0))});
    TF_ExpedicaoNovo& j = abre();
    // The focus checks below are only meaningful once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
    ASSERT_EQ(grade()->model()->rowCount(), 2);
    EXPECT_EQ(j.focusWidget(), grade());
    EXPECT_TRUE(j.linhasSelecionadas().isEmpty());

    // destacada reproduces the style option the view would build for one cell of the row. It
    // reports whether the delegate would draw that cell in the selected state.
    desk::DelegateRomaneios delegate;
    const auto destacada = [&](int linha) {
        QStyleOptionViewItem opcao;
        opcao.initFrom(grade());
        opcao.widget = grade();
        delegate.initStyleOption(&opcao, grade()->model()->index(linha, 3));
        return bool(opcao.state & QStyle::State_Selected);
    };
    // Row 0 is drawn highlighted because it is current and the grid has focus, even though
    // linhasSelecionadas is empty.
    EXPECT_TRUE(destacada(0));
    EXPECT_FALSE(destacada(1));

    // The arrow key moves through the manifests. The company stays 1, showing the key never
    // reached the company combo.
    QTest::keyClick(grade(), Qt::Key_Down);
    EXPECT_EQ(j.linhaAtual(), 1);
    EXPECT_EQ(j.codigoEmpresa().toInt(), 1);
    EXPECT_TRUE(destacada(1));
    EXPECT_FALSE(destacada(0));
    // Without the focus only the selected rows stand out.
    grade()->clearSelection();
    j.combo_empresas()->setFocus();
    EXPECT_FALSE(destacada(1));
}

TEST_F(JanelaExpedicao, ButtonsAndColoursFollowTheCurrentRow) {
    // Turns on load validation, which makes B_LiberarCarga visible. Each manifest gets its own
    // weighing because a load release needs one.
    conn().exec("update quira.config_quira set utiliza_validacao_carga_exped = 1");
    const QDateTime dia(kHoje, QTime(8, 0));
    // pending, from the store (each manifest with its truck weighing: a load release
    // needs one)
    PlantaTeste::Romaneio loja{dia};
    loja.local = "M";
    loja.pesagem = planta_->pesagem();
    const double pendente = planta_->romaneio(loja);
    planta_->item(planta_->pedido(pendente), 0);
    // in process: one of two orders shipped
    PlantaTeste::Romaneio emProcesso{dia};
    emProcesso.pesagem = planta_->pesagem();
    const double processo = planta_->romaneio(emProcesso);
    planta_->item(planta_->pedido(processo), 1, 2);
    planta_->item(planta_->pedido(processo), 0);
    // concluded, shipping ended, weighing released
    PlantaTeste::Romaneio pesado{dia};
    pesado.pesagem = planta_->pesagem();
    const double concluido = planta_->romaneio(pesado);
    planta_->item(planta_->pedido(concluido), 1, 1);
    // Releasing the weighing of the concluded manifest should leave its release button disabled.
    planta_->liberacao(concluido, pesado.pesagem.toDouble());

    TF_ExpedicaoNovo& j = abre();
    j.cbConcluido()->click();
    ASSERT_EQ(grade()->model()->rowCount(), 3);
    EXPECT_TRUE(j.B_LiberarCarga()->isVisible());

    struct Caso {
        const char* nome;
        double romaneio;
        bool fechamento, encerrar, liberar;
        const char* caption;
        QColor cor;
    };
    // Expected state per row. Closing is enabled only for the concluded manifest, ending is
    // disabled for the pending one, and release is disabled once released. The text colour is
    // black for pending, (0,0,255) for in process and (0,128,0) for concluded.
    const Caso casos[] = {
        {"pending at the store", pendente, false, false, true, desk::kCaptionEncerrar,
         QColor(Qt::black)},
        {"in process", processo, false, true, true, desk::kCaptionEncerrar, QColor(0, 0, 255)},
        {"concluded and released", concluido, true, true, false, desk::kCaptionDesfazer,
         QColor(0, 128, 0)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int linha = linhaDe(c.romaneio);
        ASSERT_GE(linha, 0);
        vaiPara(linha);
        EXPECT_EQ(j.sequencialRomaneioAtual().toDouble(), c.romaneio);
        EXPECT_EQ(j.b_fechamento()->isEnabled(), c.fechamento);
        EXPECT_EQ(j.B_EncerrarRomaneio()->isEnabled(), c.encerrar);
        EXPECT_EQ(j.B_LiberarCarga()->isEnabled(), c.liberar);
        // The ending caption follows the row (Encerrar or Desfazer), while the action's menu text
        // stays "Encerrar Romaneio".
        EXPECT_EQ(j.captionEncerrarRomaneio(), QString::fromUtf8(c.caption));
        EXPECT_EQ(j.B_EncerrarRomaneio()->text(), QStringLiteral("Encerrar Romaneio"));
        // The state colour is checked on every column, not only the first.
        for (int col = 0; col < grade()->model()->columnCount(); ++col) {
            const QModelIndex i = grade()->model()->index(linha, col);
            EXPECT_EQ(i.data(Qt::ForegroundRole).value<QBrush>().color(), c.cor) << col;
        }
    }

    // A selected row is drawn in white.
    grade()->selectRow(linhaDe(pendente));
    QStyleOptionViewItem opcao;
    opcao.initFrom(grade());
    // Forces the selected state, as the view would for a selected row. The inactive palette's
    // highlighted text is then expected to be white.
    opcao.state |= QStyle::State_Selected;
    desk::DelegateRomaneios delegate;
    delegate.initStyleOption(&opcao, grade()->model()->index(linhaDe(pendente), 0));
    EXPECT_EQ(opcao.palette.color(QPalette::Inactive, QPalette::HighlightedText),
              QColor(Qt::white));
}

TEST_F(JanelaExpedicao, FilterErrorsAreShownAndEmptyTheList) {
    // With no orders this manifest counts as concluded, so the default filter hides it until
    // cbConcluido is checked.
    planta_->romaneio({QDateTime(kHoje, QTime(8, 0))});  // concluded: no orders
    TF_ExpedicaoNovo& j = abre();
    EXPECT_EQ(grade()->model()->rowCount(), 0);
    j.cbConcluido()->click();
    ASSERT_EQ(grade()->model()->rowCount(), 1);
    EXPECT_TRUE(j.b_contar()->isEnabled());

    j.cbPendente()->click();
    j.cbProcesso()->click();
    ASSERT_TRUE(interaction_.shown.empty());
    // Unchecking the last of the three boxes shows an Error message and empties the list. The
    // current row becomes -1 and Detalhes is disabled.
    j.cbConcluido()->click();  // nothing checked
    ASSERT_EQ(interaction_.shown.size(), 1u);
    EXPECT_EQ(interaction_.shown[0].icon, app::Interaction::Icon::Error);
    EXPECT_EQ(interaction_.shown[0].text,
              QStringLiteral("Selecione uma opção (Pendente,Em Processo,Concluído)!"));
    EXPECT_EQ(grade()->model()->rowCount(), 0);
    EXPECT_EQ(j.linhaAtual(), -1);
    EXPECT_FALSE(j.b_contar()->isEnabled());

    j.cbConcluido()->click();
    EXPECT_EQ(grade()->model()->rowCount(), 1);
    // A start date after the end date is reported by the time the next filter change runs. Exactly
    // one more message is shown and the list empties again.
    j.AdrockDateTimeEdit1()->setDate(kHoje.addDays(1));
    j.cbProcesso()->click();
    ASSERT_EQ(interaction_.shown.size(), 2u);
    EXPECT_EQ(interaction_.shown[1].text,
              QStringLiteral("Data inicial não pode ser maior que a final !"));
    EXPECT_EQ(grade()->model()->rowCount(), 0);
}

TEST_F(JanelaExpedicao, LeavingTheEndDateRefreshesTheList) {
    // Twenty days back lies outside the default 15-day period, so the list opens empty.
    pendente({QDateTime(kHoje.addDays(-20), QTime(8, 0))});
    TF_ExpedicaoNovo& j = abre();
    ASSERT_EQ(grade()->model()->rowCount(), 0);
    j.AdrockDateTimeEdit1()->setDate(kHoje.addDays(-30));
    // Focus changes only raise focus events in the active window. processEvents delivers them
    // before the check, so the refresh observed is the one caused by focus leaving the end date.
    j.activateWindow();
    j.AdrockDateTimeEdit2()->setFocus();
    QApplication::processEvents();
    grade()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(grade()->model()->rowCount(), 1);
}

TEST_F(JanelaExpedicao, PrintingTakesTheSelectedRows) {
    // These three manifests have no orders, so they count as concluded and need cbConcluido
    // checked.
    const double a = planta_->romaneio({QDateTime(kHoje, QTime(8, 0))});
    const double b = planta_->romaneio({QDateTime(kHoje, QTime(9, 0))});
    planta_->romaneio({QDateTime(kHoje, QTime(10, 0))});
    TF_ExpedicaoNovo& j = abre();
    j.cbConcluido()->click();
    ASSERT_EQ(grade()->model()->rowCount(), 3);

    // With nothing selected, printing shows an Information message and leaves clausula_in empty.
    j.b_imprimir()->trigger();
    ASSERT_EQ(interaction_.shown.size(), 1u);
    EXPECT_EQ(interaction_.shown[0].icon, app::Interaction::Icon::Information);
    EXPECT_EQ(interaction_.shown[0].text,
              QStringLiteral("ATENÇÃO: É necessário selecionar o(s) romaneio(s) !"));
    EXPECT_TRUE(j.clausula_in.isEmpty());

    grade()->selectionModel()->select(grade()->model()->index(linhaDe(a), 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grade()->selectionModel()->select(grade()->model()->index(linhaDe(b), 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    j.b_imprimir()->trigger();
    EXPECT_EQ(interaction_.shown.size(), 1u);
    // Newest first, as listed.
    EXPECT_EQ(j.clausula_in, QString::number(b) + ',' + QString::number(a));
}

TEST_F(JanelaExpedicao, TitleClickSortsAndReopeningKeepsTheManifest) {
    PlantaTeste::Romaneio r{QDateTime(kHoje, QTime(8, 0))};
    const double a = pendente(r);
    const double b = pendente(r);
    const double c = pendente(r);
    // Plates: a gets BBB1111, b gets CCC2222 and c gets AAA0000. An ascending sort therefore lists
    // c, a, b.
    conn().exec(
        "update quira_ven.romaneio set placa_veiculo = case sequencial_romaneio"
        " when :a then 'BBB1111' when :b then 'CCC2222' else 'AAA0000' end",
        {{"a", a}, {"b", b}});
    TF_ExpedicaoNovo& j = abre();
    ASSERT_EQ(grade()->model()->rowCount(), 3);

    // Emitting sectionClicked stands in for a click on the header title.
    grade()->horizontalHeader()->sectionClicked(2);  // "Placa Veículo"
    EXPECT_TRUE(interaction_.shown.empty());
    QStringList placas;
    for (int i = 0; i < 3; ++i) placas << grade()->model()->index(i, 2).data().toString();
    EXPECT_EQ(placas, QStringList({"AAA0000", "BBB1111", "CCC2222"}));
    EXPECT_EQ(j.linhaAtual(), 0);

    vaiPara(linhaDe(b));
    // 'AAA' sorts before 'AAA0000', so after reopening, b must move from row 2 to row 0. It must
    // also stay current, which shows the reopen repositions by sequential while keeping the sort.
    conn().exec(
        "update quira_ven.romaneio set placa_veiculo = 'AAA' where sequencial_romaneio = :b",
        {{"b", b}});
    j.ReabreRomaneios();
    EXPECT_EQ(j.sequencialRomaneioAtual().toDouble(), b);
    EXPECT_EQ(j.linhaAtual(), 0);  // still sorted by plate
    EXPECT_EQ(grade()->selectionModel()->currentIndex().row(), 0);
    (void)c;
}

TEST_F(JanelaExpedicao, OpeningAManifestNeedsTheStationsScale) {
    TF_ExpedicaoNovo& j = abre();
    // With no scale file set for the terminal, the check warns, naming the terminal in quotes, and
    // throws SilentAbort. Once arquivo_balanca is set it passes.
    EXPECT_THROW(j.PossuiBalancaParametrizada(), app::SilentAbort);
    ASSERT_EQ(interaction_.shown.size(), 1u);
    EXPECT_EQ(interaction_.shown[0].icon, app::Interaction::Icon::Warning);
    EXPECT_TRUE(interaction_.shown[0].text.contains(QStringLiteral("\"DOCA-TESTE\"")));
    j.arquivo_balanca = QStringLiteral("/var/balanca/peso.txt");
    EXPECT_NO_THROW(j.PossuiBalancaParametrizada());
}

}  // namespace
