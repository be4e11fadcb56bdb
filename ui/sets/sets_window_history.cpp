// SPDX-License-Identifier: MIT
// Undo and Redo of the sets window's changes.
#include <QAction>

#include "ui/sets/sets_window.h"

void SetsWindow::Undo() {
    if (!history_.Undo()) {
        return;
    }
    refusals_.clear();
    AdoptJob(history_.Current(), false, true);
}

void SetsWindow::Redo() {
    if (!history_.Redo()) {
        return;
    }
    refusals_.clear();
    AdoptJob(history_.Current(), false, true);
}

void SetsWindow::UpdateHistoryActions() {
    undo_->setEnabled(history_.CanUndo());
    redo_->setEnabled(history_.CanRedo());
}
