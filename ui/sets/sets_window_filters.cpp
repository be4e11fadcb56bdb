// SPDX-License-Identifier: MIT
// The events that the sets window's boxes leave to it: Ctrl+Z and Ctrl+Shift+Z once a box's
// entry is taken, and the wheel over a box without the focus.
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QWheelEvent>

#include "ui/sets/sets_window.h"

void SetsWindow::WatchWheels() {
    for (QAbstractSpinBox* box : settingsForm_->findChildren<QAbstractSpinBox*>()) {
        box->setFocusPolicy(Qt::StrongFocus);
        box->installEventFilter(this);
    }
    for (QComboBox* box : settingsForm_->findChildren<QComboBox*>()) {
        box->setFocusPolicy(Qt::StrongFocus);
        box->installEventFilter(this);
    }
}

bool SetsWindow::PassWheelOn(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QWidget*>(watched);
    if (box == nullptr || box->hasFocus()) {
        return false;
    }
    QScrollArea* column = settingsColumn_;
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const QPointF at = column->viewport()->mapFromGlobal(wheel->globalPosition());
    QWheelEvent passed(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                       wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                       wheel->source());
    QCoreApplication::sendEvent(column->viewport(), &passed);
    return true;
}

void SetsWindow::WatchHistoryKeys() {
    for (QLineEdit* box : centralWidget()->findChildren<QLineEdit*>()) {
        box->installEventFilter(this);
    }
    for (QAbstractSpinBox* box : centralWidget()->findChildren<QAbstractSpinBox*>()) {
        box->installEventFilter(this);
    }
}

bool SetsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        return PassWheelOn(watched, event);
    }
    if (event->type() != QEvent::ShortcutOverride) {
        return QMainWindow::eventFilter(watched, event);
    }
    const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
    const bool undo = keys == undo_->shortcut();
    if (!undo && keys != redo_->shortcut()) {
        return false;
    }
    // A spin box's text is its line edit's.
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box == nullptr) {
        box = watched->findChild<QLineEdit*>();
    }
    // A box still being typed in undoes and redoes its own typing; one whose entry the job has
    // taken leaves the keys to the window, as the box's own undo would only set its text back.
    return box != nullptr && !(undo ? box->isUndoAvailable() : box->isRedoAvailable());
}
