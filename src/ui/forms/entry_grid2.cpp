/*
 * Drives the list form of record maintenance. The constructor builds the tool bar actions and
 * binds them to the virtual handlers. FormShow reads the user's permissions, adjusts the buttons,
 * snapshots the filter query's initial statement and opens the list. Every filter wraps that
 * snapshot through the TF_FiltroGlobal dialog and puts the previous statement back if reopening
 * fails. A click on a column title rewrites the ORDER BY of the grid's query and, for the filter
 * query, records that ordering as the filter's last criterion.
 */
#include "ui/forms/entry_grid2.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTableView>

#include "app/interaction.h"
#include "database/errors.h"
#include "ui/forms/busy_cursor.h"
#include "ui/forms/editable_query.h"
#include "ui/forms/enter_key_navigator.h"
#include "ui/forms/grid_permissions.h"
#include "ui/forms/relatorio_listagem.h"
#include "ui/forms/tf_filtro_global.h"

namespace forms {
namespace {

// The filter's messages when the descendant gave no operator: plain message boxes.
class CaixasPadrao : public app::Interaction {
public:
    explicit CaixasPadrao(QWidget* parent) : parent_(parent) {}
    // The requested buttons are ignored and the answer is always Ok. An Error icon gives a
    // critical box; any other icon gives an information box.
    Answer ask(Icon icon, const QString& text, const QString& caption, Buttons) override {
        const QString titulo = caption.isEmpty() ? QStringLiteral("Expedição") : caption;
        if (icon == Icon::Error) {
            QMessageBox::critical(parent_, titulo, text);
        } else {
            QMessageBox::information(parent_, titulo, text);
        }
        return Answer::Ok;
    }

private:
    QWidget* parent_;
};

}  // namespace

TF_EntryGrid2::TF_EntryGrid2(db::Connection& conn, QWidget* parent)
    : TF_Global_Form(parent), conn_(conn) {
    createPopupMenu(QStringLiteral("PopupMenu1"));
    // Each button is one action, created and added to the tool bar in call order, so the order of
    // these calls is the order of the buttons.
    const auto botao = [this](const char* name, const char* caption, const char* tip,
                              const QKeySequence& key) {
        return addToolbarAction(createAction(QString::fromLatin1(name), QString::fromUtf8(caption),
                                             QString::fromUtf8(tip), key));
    };
    novo_ = botao("B_Novo", "&Novo", "Cria um novo registro", QKeySequence(Qt::Key_Insert));
    altera_ = botao("B_Altera", "&Altera", "Altera o registro corrente",
                    QKeySequence(Qt::ALT | Qt::Key_Return));
    exclui_ = botao("B_Exclui", "&Exclui", "Exclui o registro corrente",
                    QKeySequence(Qt::CTRL | Qt::Key_Delete));
    addToolbarSeparator()->setObjectName(QStringLiteral("ToolButton5"));
    filtro_ = botao("B_Filtro", "&Filtro", "Filtra os dados", QKeySequence(Qt::CTRL | Qt::Key_F));
    print_ = botao("B_Print", "&Imprime", "Imprime relatório de conferência",
                   QKeySequence(Qt::CTRL | Qt::Key_P));
    // Stays disabled until FormShow finds out whether a Grid was assigned.
    print_->setEnabled(false);
    addToolbarSeparator()->setObjectName(QStringLiteral("ToolButton6"));
    sair_ = botao("B_Sair", "&Sair", "Fechar a tela", QKeySequence(Qt::ALT | Qt::Key_F4));
    keepLast(sair_);
    permissoes_ = new QAction(QStringLiteral("Permissões"), this);
    permissoes_->setObjectName(QStringLiteral("Permisses1"));
    popupMenu()->addAction(permissoes_);
    bindHandler(novo_, [this] { B_NovoClick(); });
    bindHandler(altera_, [this] { B_AlteraClick(); });
    bindHandler(exclui_, [this] { B_ExcluiClick(); });
    bindHandler(filtro_, [this] { B_FiltroClick(); });
    bindHandler(print_, [this] { B_PrintClick(); });
    bindHandler(sair_, [this] { B_SairClick(); });
    // With the singleForm policy, Enter in a memo also moves the focus to the next control.
    installEnterNavigator(EnterPolicy::singleForm());
}

void TF_EntryGrid2::FormShow() {
    // Lets pending non-input events, such as repaints, run before the database round trip below.
    // Keystrokes are left queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    runHandler([this] {
        const GridPermissions p = readGridPermissions(conn_);
        NO_Insert = p.NO_Insert;
        NO_Update = p.NO_Update;
        NO_Delete = p.NO_Delete;
        novo_->setEnabled(!NO_Insert);
        altera_->setIconText(NO_Update ? QStringLiteral("&Visualiza") : QStringLiteral("&Altera"));
        altera_->setText(altera_->iconText());
        exclui_->setEnabled(!NO_Delete);
        print_->setEnabled(!Grid.isNull());
        // From here on MainTableFiltro is never null if MainTable was set, so filtering and title
        // sorting work on the same query unless the descendant chose another one.
        if (!MainTableFiltro) MainTableFiltro = MainTable;
        if (MainTableFiltro) {
            // The snapshot is taken before the first open. Each later filter replaces the query's
            // lines, and the dialog always starts again from these lines and parameters.
            SQL_INICIAL_Filtro = MainTableFiltro->query().lines();
            paramsIniciais_ = MainTableFiltro->query().params();
        }
        if (MainTable) MainTable->open();
    });
}

void TF_EntryGrid2::B_FiltroClick() { filtra(false, ULTIMA_CONDICAO_EXTRA); }

void TF_EntryGrid2::AplicaFiltro(const CriterioFiltro& Condicao) { filtra(true, Condicao); }

// `oculto` true runs the dialog without showing it and stores `extra` as the fixed condition.
// false shows it and reuses the last stored condition.
void TF_EntryGrid2::filtra(bool oculto, const CriterioFiltro& extra) {
    EditableQuery* q = MainTableFiltro ? MainTableFiltro : MainTable;
    if (!q) return;
    // Covers a filter run before FormShow took its snapshot: the query's current statement becomes
    // the base.
    if (SQL_INICIAL_Filtro.isEmpty()) {
        SQL_INICIAL_Filtro = q->query().lines();
        paramsIniciais_ = q->query().params();
    }
    // Declared before the dialog so that it outlives it; the dialog uses it only when no Operador
    // was given.
    CaixasPadrao caixas(this);
    TF_FiltroGlobal dialogo(conn_, Operador ? *Operador : caixas, this);
    dialogo.SQL_MAINTABLE = SQL_INICIAL_Filtro;
    dialogo.ParametersValues = paramsIniciais_;
    dialogo.CONDICAO_EXTRA = extra;
    dialogo.Criterio = ULTIMO_CRITERIO_Filtro;
    const std::optional<ConsultaFiltrada> filtrada = dialogo.Filtro(oculto);
    if (!filtrada) {
        // Hidden, the refusal has been told and the caller's action stops with it.
        if (oculto) app::abortSilently();
        return;
    }
    // Nothing is reopened when the criterion, the extra condition and the resulting lines all
    // match what is already loaded. Only the lines are compared here.
    const bool mesmoCriterio =
        dialogo.Criterio == ULTIMO_CRITERIO_Filtro && extra == ULTIMA_CONDICAO_EXTRA;
    if (mesmoCriterio && filtrada->linhas == q->query().lines()) return;
    ULTIMO_CRITERIO_Filtro = dialogo.Criterio;
    // Example: an ordering of {"NOME", "DATA"} is stored as "NOME, DATA".
    ULTIMO_ORDER_BY_Filtro = dialogo.Criterio.ordem.join(QStringLiteral(", "));
    // Only the hidden path changes the stored condition. That is why B_FiltroClick passes
    // ULTIMA_CONDICAO_EXTRA: a shown filter keeps the last condition applied by AplicaFiltro.
    if (oculto) ULTIMA_CONDICAO_EXTRA = extra;
    const BusyCursor busy;
    // A full copy of the statement and its parameters. If open throws, the query gets its previous
    // statement back and the error still reaches the caller.
    const db::Query anterior = q->query();
    q->query().lines() = filtrada->linhas;
    q->query().params() = filtrada->params;
    try {
        q->open();
    } catch (...) {
        q->query() = anterior;
        throw;
    }
}

void TF_EntryGrid2::B_PrintClick() {
    if (Grid.isNull()) return;
    const RelatorioListagem relatorio(*Grid, QStringLiteral("Listagem ") + windowTitle());
    mostraRelatorio(relatorio);
}

void TF_EntryGrid2::mostraRelatorio(const RelatorioListagem& relatorio) {
    relatorio.visualiza(this);
}

void TF_EntryGrid2::OnCliqueTitulo(QTableView* grid, int column) {
    auto* model = grid ? qobject_cast<EditableQuery*>(grid->model()) : nullptr;
    if (!model) return;
    // The name comes from the model's declared columns when there are any, otherwise from its raw
    // field list. An index out of range gives an empty name, which fails the check below and
    // throws.
    const QString field = model->columns().isEmpty() ? model->fields().value(column)
                                                     : model->columns().value(column).field;
    if (!model->fields().contains(field.toUpper()))
        throw db::StatementError("coluna desconhecida: " + field.toStdString());
    const BusyCursor busy;
    // A new column starts ascending. A second click on the same column turns descending, and a
    // third turns ascending again: true, then false, then true.
    ordemAscendente_ = !(ordemColuna_ == field && ordemAscendente_);
    ordemColuna_ = field;
    QStringList& lines = model->query().lines();
    db::replaceOrderBy(lines, field.toLower());
    // The descending marker goes onto the last line of the statement.
    if (!ordemAscendente_) lines.last() += QStringLiteral(" DESC");
    model->open();
    // Only a sort of the filter's own query becomes the filter's remembered ordering, so the next
    // filter keeps this column.
    if (model == (MainTableFiltro ? MainTableFiltro : MainTable)) {
        ULTIMO_ORDER_BY_Filtro = field;
        ULTIMO_CRITERIO_Filtro.ordem = QStringList{field};
    }
}

}  // namespace forms
