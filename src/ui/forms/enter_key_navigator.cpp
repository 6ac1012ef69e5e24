#include "ui/forms/enter_key_navigator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTextEdit>
#include <memory>

namespace forms {
namespace {

// The grid a control belongs to: the grid itself or one of its cell editors.
QTableView* gridOf(QWidget* w, const QWidget* form) {
    for (; w && w != form; w = w->parentWidget()) {
        if (auto* grid = qobject_cast<QTableView*>(w)) return grid;
        if (w->isWindow()) break;
    }
    return nullptr;
}

bool isMemo(const QWidget* w) {
    return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

}  // namespace

EnterKeyNavigator::EnterKeyNavigator(QWidget* form, EnterPolicy policy)
    : QObject(form), form_(form), policy_(policy) {
    setObjectName(QStringLiteral("EnterKeyNavigator"));
    qApp->installEventFilter(this);
}

EnterKeyNavigator::~EnterKeyNavigator() {
    if (qApp) qApp->removeEventFilter(this);
}

void EnterKeyNavigator::passEnterTo(QWidget* control) { passThrough_.append(control); }

bool EnterKeyNavigator::eventFilter(QObject* watched, QEvent* event) {
    if (forwarding_ || !enabled_ || !form_ || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target) return false;

    // A key event climbs from the focused control to its parents when ignored, and
    // composite controls forward it to their parts; only its first delivery counts.
    QWidget* window = form_->window();
    QWidget* focused = window->focusWidget();
    if (focused) {
        if (target != focused) return false;
        if (focused != form_ && !form_->isAncestorOf(focused)) return false;
    } else if (target != window) {
        return false;
    }
    return handleEnter(focused, target, key);
}

bool EnterKeyNavigator::handleEnter(QWidget* focused, QWidget* target, const QKeyEvent* key) {
    if (!focused) {
        if (policy_.noFocus == EnterPolicy::NoFocus::PassesThrough) return false;
        moveToNextControl();
        return true;
    }
    for (const auto& w : passThrough_)
        if (w == focused) return false;
    if (QTableView* grid = gridOf(focused, form_)) {
        moveToNextColumn(grid);
        // The grid still gets its Enter. Moving the column may have closed a cell editor
        // and given the focus to the grid, so the key is delivered here, out of this
        // filter's sight, instead of climbing on into a second round of navigation.
        std::unique_ptr<QKeyEvent> copy(key->clone());
        const QScopedValueRollback<bool> shielded(forwarding_, true);
        QCoreApplication::sendEvent(target, copy.get());
        return true;
    }
    if (isMemo(focused) && policy_.memo == EnterPolicy::Memo::TakesEnter) return false;
    if (qobject_cast<QPushButton*>(focused)) return false;
    moveToNextControl();
    return true;
}

void EnterKeyNavigator::moveToNextControl() {
    if (!form_) return;
    // Exactly what Tab does: the window steps to the next control of its focus chain.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    if (!policy_.ignoreFocusErrors) {
        QCoreApplication::sendEvent(form_->window(), &tab);
        return;
    }
    try {
        QCoreApplication::sendEvent(form_->window(), &tab);
    } catch (...) {
    }
}

void EnterKeyNavigator::moveToNextColumn(QTableView* grid) {
    QAbstractItemModel* model = grid ? grid->model() : nullptr;
    if (!model) return;
    const QModelIndex current = grid->currentIndex();
    if (!current.isValid()) return;
    const int columns = model->columnCount(current.parent());
    int next = current.column() + 1;
    while (next < columns && grid->isColumnHidden(next)) ++next;
    if (next >= columns) {
        next = 0;
        while (next < current.column() && grid->isColumnHidden(next)) ++next;
    }
    grid->setCurrentIndex(model->index(current.row(), next, current.parent()));
}

}  // namespace forms
