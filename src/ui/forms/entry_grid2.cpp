#include "ui/forms/entry_grid2.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTableView>

#include "database/errors.h"
#include "ui/forms/busy_cursor.h"
#include "ui/forms/editable_query.h"
#include "ui/forms/enter_key_navigator.h"
#include "ui/forms/grid_permissions.h"

namespace forms {

TF_EntryGrid2::TF_EntryGrid2(db::Connection& conn, QWidget* parent)
    : TF_Global_Form(parent), conn_(conn) {
    createPopupMenu(QStringLiteral("PopupMenu1"));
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
    bindHandler(sair_, [this] { B_SairClick(); });
    installEnterNavigator(EnterPolicy::singleForm());
}

void TF_EntryGrid2::FormShow() {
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
        if (MainTable) MainTable->open();
    });
}

void TF_EntryGrid2::OnCliqueTitulo(QTableView* grid, int column) {
    auto* model = grid ? qobject_cast<EditableQuery*>(grid->model()) : nullptr;
    if (!model) return;
    const QString field = model->columns().isEmpty() ? model->fields().value(column)
                                                     : model->columns().value(column).field;
    if (!model->fields().contains(field.toUpper()))
        throw db::StatementError("coluna desconhecida: " + field.toStdString());
    const BusyCursor busy;
    ordemAscendente_ = !(ordemColuna_ == field && ordemAscendente_);
    ordemColuna_ = field;
    QStringList& lines = model->query().lines();
    db::replaceOrderBy(lines, field.toLower());
    if (!ordemAscendente_) lines.last() += QStringLiteral(" DESC");
    model->open();
}

}  // namespace forms
