/*
 * Keeps a grid of the manifest's certificate numbers written row by row through
 * desk::CertificadosRomaneio. Each cell item carries the written record's id under kId and the
 * last number written under kGravado, and gravaLinha uses them to choose between adding and
 * altering. itemChanged drives every write, so code that changes cells sets carregando_ around the
 * change to keep it from being written. continua_ lets a successful add open the next row, and
 * removeBrancas drops unwritten blank rows.
 */
#include "ui/desk/aba_certificado_sanitario.h"

#include <QAction>
#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/error_guard.h"
#include "app/interaction.h"
#include "desk/fechamento/certificados_romaneio.h"

namespace {

// gravaLinha adds a record when kId is absent and alters one when it is present, so only a written
// row may carry it.
constexpr int kId = Qt::UserRole;           // ID_ROMANEIO_CERTIFICADO; none: not written
// Holds the last number written, to detect an unchanged cell and to restore a rejected edit.
constexpr int kGravado = Qt::UserRole + 1;  // the number as written

const char kNadaAExcluir[] = "Não existe nenhum registro para ser excluído!";

}  // namespace

AbaCertificadoSanitario::AbaCertificadoSanitario(desk::CertificadosRomaneio& certificados,
                                                 app::Interaction& interaction, QWidget* parent)
    : QWidget(parent), certificados_(certificados), interaction_(interaction) {
    setObjectName(QStringLiteral("TabCertificado"));
    auto* barra = new QToolBar(this);
    // Each action goes both on the toolbar and on the tab itself, so its shortcut works while
    // focus is anywhere inside the tab.
    auto acao = [this, barra](const char* nome, const char* texto, const QKeySequence& atalho) {
        auto* a = new QAction(QString::fromUtf8(texto), this);
        a->setObjectName(QString::fromLatin1(nome));
        a->setShortcut(atalho);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        barra->addAction(a);
        addAction(a);
        return a;
    };
    adiciona_ = acao("B_Adiciona", "&Adiciona", QKeySequence(Qt::Key_Insert));
    modifica_ = acao("B_Modifica", "&Modifica", {});
    exclui_ = acao("B_Exclui", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // No handler is connected to Modifica, since editing a cell already rewrites it.
    modifica_->setEnabled(false);

    grade_ = new QTableWidget(0, 1, this);
    grade_->setObjectName(QStringLiteral("DBGridCertificado"));
    grade_->setHorizontalHeaderLabels({QStringLiteral("CSN")});
    grade_->horizontalHeader()->setStretchLastSection(true);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    grade_->setContextMenuPolicy(Qt::ActionsContextMenu);
    grade_->addActions({adiciona_, modifica_, exclui_});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra);
    layout->addWidget(grade_, 1);

    app::connectGuarded(adiciona_, &QAction::triggered, this, [this] { B_AdicionaClick(); });
    app::connectGuarded(exclui_, &QAction::triggered, this, [this] { B_ExcluiClick(); });
    // Cells changed by code pass through here too, which is why every such change sets
    // carregando_.
    app::connectGuarded(grade_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!carregando_) gravaLinha(item);
    });
    // Enter on a cell that is not being edited opens a new row.
    app::connectGuarded(grade_, &QTableWidget::activated, this, [this] { B_AdicionaClick(); });
    // Moving to another row drops the blank row left behind.
    app::connectGuarded(grade_, &QTableWidget::currentCellChanged, this,
                        [this](int linha) { removeBrancas(linha); });
}

void AbaCertificadoSanitario::carrega() {
    // The guard keeps setItem from rewriting every loaded certificate.
    carregando_ = true;
    grade_->setRowCount(0);
    for (const desk::CertificadoRomaneio& c : certificados_.lista()) {
        const int linha = grade_->rowCount();
        grade_->insertRow(linha);
        auto* item = new QTableWidgetItem(c.numero);
        // The id is kept as a double and handed back as a double to exclui and altera.
        item->setData(kId, c.id.toDouble());
        item->setData(kGravado, c.numero);
        grade_->setItem(linha, 0, item);
    }
    carregando_ = false;
}

void AbaCertificadoSanitario::B_AdicionaClick() {
    // Unwritten blank rows are dropped first, so pressing Insert repeatedly leaves only one blank
    // row.
    removeBrancas();
    carregando_ = true;
    const int linha = grade_->rowCount();
    grade_->insertRow(linha);
    auto* item = new QTableWidgetItem;
    grade_->setItem(linha, 0, item);
    carregando_ = false;
    grade_->setFocus();
    // The new row is made current before it is edited, so the row change does not remove it as
    // blank.
    grade_->setCurrentCell(linha, 0);
    grade_->editItem(item);
}

void AbaCertificadoSanitario::B_ExcluiClick() {
    QTableWidgetItem* item = grade_->currentItem();
    if (!item) {
        interaction_.ask(app::Interaction::Icon::Warning, QString::fromUtf8(kNadaAExcluir),
                         QStringLiteral(".:: Advertência ::."), app::Interaction::Buttons::Ok);
        return;
    }
    // Only a row with an id exists in the database. An unwritten row is just removed from the
    // grid.
    if (item->data(kId).isValid()) certificados_.exclui(item->data(kId).toDouble());
    carregando_ = true;
    grade_->removeRow(item->row());
    carregando_ = false;
}

void AbaCertificadoSanitario::gravaLinha(QTableWidgetItem* item) {
    const QString numero = item->text().trimmed();
    if (item->data(kId).isValid()) {
        // Committing an unchanged cell writes nothing.
        if (numero == item->data(kGravado).toString()) return;
        // When altera fails, the cell goes back to the number last written, so the grid matches
        // the record.
        if (certificados_.altera(item->data(kId).toDouble(), numero)) {
            item->setData(kGravado, numero);
        } else {
            // A certificate is never left without its number.
            carregando_ = true;
            item->setText(item->data(kGravado).toString());
            carregando_ = false;
        }
        return;
    }
    const db::Value id = certificados_.adiciona(numero);
    // A null id means nothing was written. The row keeps no id, and a later commit tries adding
    // again.
    if (id.isNull()) return;
    // setData also raises itemChanged, so storing the id and number is guarded like any code
    // change.
    carregando_ = true;
    item->setData(kId, id.toDouble());
    item->setData(kGravado, numero);
    carregando_ = false;
    // Continuous entry: the next row opens once the editor that committed this one is
    // gone.
    if (continua_)
        QTimer::singleShot(0, this, [this] { app::guarded([this] { B_AdicionaClick(); }); });
}

void AbaCertificadoSanitario::conclui() {
    // Leaving the current cell commits an editor still open on it (and so writes it).
    continua_ = false;
    grade_->setCurrentIndex(QModelIndex());
    continua_ = true;
    removeBrancas();
}

void AbaCertificadoSanitario::removeBrancas(int exceto) {
    carregando_ = true;
    // Rows go from the bottom up, so removing one does not shift the rows still to be visited.
    for (int linha = grade_->rowCount() - 1; linha >= 0; --linha) {
        QTableWidgetItem* item = grade_->item(linha, 0);
        // exceto keeps the row being moved to, so a blank row the operator is entering survives.
        if (linha != exceto &&
            (!item || (!item->data(kId).isValid() && item->text().trimmed().isEmpty())))
            grade_->removeRow(linha);
    }
    carregando_ = false;
}
