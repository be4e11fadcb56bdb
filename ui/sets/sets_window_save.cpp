// SPDX-License-Identifier: MIT
// Saving: the file dialog's answer, the files that may be replaced, the save thread, its
// progress and its message, and closing the window while a save is being written.
#include <memory>

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>

#include "image/tile_image.h"
#include "tile/file_names.h"
#include "tile/set_files.h"
#include "ui/sets/elided_label.h"
#include "ui/sets/sets_window.h"
#include "ui/sets/window_words.h"

QString AskWithFileDialog(QWidget* parent, const QString& caption, const QString& proposed,
                          const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, proposed, filter);
}

bool AskToReplace(QWidget* parent, const QStringList& existing) {
    const QString names = existing.join(QStringLiteral(", "));
    const QString question =
        existing.size() == 1
            ? SetsWindow::tr("%1 exists already beside the tileset. Replace it?").arg(names)
            : SetsWindow::tr("%1 exist already beside the tileset. Replace them?").arg(names);
    return QMessageBox::question(parent, SetsWindow::tr("Save for Tiled"), question) ==
           QMessageBox::Yes;
}

void SetsWindow::SaveForTiled() {
    if (writing_ || !MaySave()) {
        return;
    }
    const QString answer =
        ask_(this, tr("Save for Tiled"), NameToPropose(OutputOf(job_).paths.tsx, false),
             tr("Tiled tilesets (*.tsx)"));
    if (answer.isEmpty()) {
        return;
    }
    const QString path = AnsweredName(answer, {QStringLiteral(".tsx")});
    NoteUnsaved(path, false);  // until it is saved
    SetJob named;
    Refusal refusal;
    if (!CheckedByReaders(NamedAfter(path, job_), &named, &refusal)) {
        ShowSaveMessage(tr("Nothing was saved: %1").arg(InWindowWords(refusal.text, optionLabels_)),
                        job_);
        return;
    }
    if (!MayReplace(named)) {
        ShowSaveMessage(tr("Nothing was saved."), job_);
        return;
    }
    RememberFolder(path);
    StartWriting(named, false, QString());
}

void SetsWindow::SaveSheet() {
    if (writing_ || !MaySave()) {
        return;
    }
    const QString answer =
        ask_(this, tr("Save sheet"), NameToPropose(OutputOf(job_).paths.sheet, true),
             tr("Images (*.png *.bmp)"));
    if (answer.isEmpty()) {
        return;
    }
    // The writer knows the format by the name's end alone and writes no other than these.
    const QStringList extensions = {QStringLiteral(".png"), QStringLiteral(".bmp")};
    const QString path = AnsweredName(answer, extensions);
    NoteUnsaved(path, true);
    if (IsOnlyAnExtension(path, extensions)) {
        ShowSaveMessage(tr("Nothing was saved: \"%1\" is only an extension: put a name "
                           "before it, such as Grass%2.")
                            .arg(path, path.right(4)),
                        job_);
        return;
    }
    RememberFolder(path);
    StartWriting(job_, true, path);
}

QString SetsWindow::NameToPropose(const QString& named, bool sheet) const {
    const auto unsaved = unsaved_.find(sheet);
    if (unsaved != unsaved_.end() && unsaved->second.second == named) {
        return unsaved->second.first;
    }
    return QDir(FolderToPropose(lastFolder_, named)).filePath(QFileInfo(named).fileName());
}

void SetsWindow::NoteUnsaved(const QString& typed, bool sheet) {
    unsaved_[sheet] = {typed, sheet ? OutputOf(job_).paths.sheet : OutputOf(job_).paths.tsx};
}

bool SetsWindow::MayReplace(const SetJob& named) {
    const SetPaths paths = OutputOf(named).paths;
    QStringList existing;
    for (const auto& [file, lastFile] :
         {std::pair{paths.sheet, lastSaved_.sheet}, {paths.map, lastSaved_.map}}) {
        if (!file.isEmpty() && QFileInfo::exists(file) &&
            (lastFile.isEmpty() ||
             QFileInfo(file).absoluteFilePath() != QFileInfo(lastFile).absoluteFilePath())) {
            existing.append(QDir::toNativeSeparators(file));
        }
    }
    return existing.isEmpty() || replace_(this, existing);
}

void SetsWindow::StartWriting(const SetJob& job, bool sheetOnly, const QString& sheetPath) {
    if (writer_.joinable()) {
        writer_.join();
    }
    writing_ = true;
    save_ = std::make_shared<SaveState>();
    // About the set shown, which the save of the files named after the answer writes.
    ShowSaveMessage(tr("Saving…"), job_);
    saveShown_.start();
    // The save threads may end before the window does: the user-interface thread, which
    // outlives them, finds the image formats for them, at the first save rather than at start.
    FindImageFormats();
    writer_ = std::jthread([this, job, sheetOnly, sheetPath, maker = maker_, state = save_]() {
        // The maker tells how far it has come and stops when asked, as for the map; so does the
        // writer, up to the renames, so that a cancelled save replaces nothing.
        const RunControl control = [&state](int done, int total) {
            state->total.store(total);
            state->done.store(done);
            return !state->cancel.load();
        };
        const GoOn goOn = [&state]() { return !state->cancel.load(); };
        SetResult result;
        QString error;
        bool written = maker(job, control, &result, &error);
        if (written && !state->cancel.load()) {
            state->stage.store(SaveState::Writing);
            written = sheetOnly ? WriteImageFile(WithSheetResolution(result.sheet), sheetPath,
                                                 ImageFormatFor(sheetPath), &error, goOn)
                                : WriteSetResult(result, OutputOf(job).paths, &error, goOn);
        }
        QString message = error;
        if (written) {
            const SetPaths paths = OutputOf(job).paths;
            message = sheetOnly ? tr("Saved %1.").arg(sheetPath)
                                : tr("Saved %1, %2 and %3.").arg(paths.sheet, paths.tsx, paths.map);
        } else if (state->cancel.load()) {
            message.clear();
        }
        QMetaObject::invokeMethod(
            this,
            [this, job, sheetOnly, written, message]() {
                OnWritten(job, sheetOnly, written, message);
            },
            Qt::QueuedConnection);
    });
}

void SetsWindow::OnWritten(const SetJob& job, bool sheetOnly, bool written,
                           const QString& message) {
    writing_ = false;
    HideSaveProgress();
    const bool cancelled = !written && message.isEmpty();
    lastSaveFailed_ = !written && !cancelled;
    if (closeWhenSaved_) {
        // A failure stays to be read; otherwise the window closes, as the user asked.
        closeWhenSaved_ = false;
        if (!lastSaveFailed_) {
            CloseSoon();
        }
    }
    if (cancelled) {
        ShowSaveMessage(tr("The save was cancelled: no file was replaced."), saveJob_);
        return;
    }
    if (!written) {
        ShowSaveMessage(tr("Saving failed: %1").arg(message), saveJob_);
        return;
    }
    unsaved_.erase(sheetOnly);
    if (sheetOnly) {
        ShowSaveMessage(message, saveJob_);
        return;
    }
    // The set as it was when the save began, now named after the saved files as the job is.
    ShowSaveMessage(message, WithNamesOf(job, saveJob_));
    lastSaved_ = OutputOf(job).paths;
    // The command names the saved files from now on. A change made while the files were being
    // written stays: only the names are taken, so the map shown is the job's already.
    const SetJob named = WithNamesOf(job, job_);
    if (named != job_) {
        AdoptJob(named, true, false);
    }
}

void SetsWindow::ShowSaveProgress() {
    if (!writing_) {
        return;
    }
    const int stage = save_->stage.load();
    const int total = save_->total.load();
    if (save_->cancel.load()) {
        saveText_ = tr("Cancelling the save…");
    } else if (stage == SaveState::Making) {
        saveText_ = tr("Saving: making the tiles…");
    } else {
        saveText_ = tr("Saving: writing the files…");
    }
    UpdateSaveMessage();
    // The tiles are counted as they are made; the encoding of the sheet tells no progress.
    if (stage == SaveState::Making && total > 0) {
        saveProgress_->setRange(0, total);
        saveProgress_->setValue(save_->done.load());
    } else {
        saveProgress_->setRange(0, 0);
    }
    saveProgress_->show();
    saveCancel_->show();
    saveUpdate_.start();
}

void SetsWindow::HideSaveProgress() {
    saveShown_.stop();
    saveUpdate_.stop();
    saveProgress_->hide();
    saveCancel_->hide();
    saveCancel_->setEnabled(true);
}

void SetsWindow::OnCancelSave() {
    if (!writing_) {
        return;
    }
    save_->cancel.store(true);
    saveCancel_->setEnabled(false);
    ShowSaveProgress();
}

void SetsWindow::ShowSaveMessage(const QString& text, const SetJob& job) {
    saveText_ = text;
    saveJob_ = job;
    UpdateSaveMessage();
}

void SetsWindow::UpdateSaveMessage() {
    // A message about another set than the one shown would be taken for this one's.
    if (!writing_ && !saveText_.isEmpty() && saveJob_ != job_) {
        saveMessage_->setText(tr("%1 The settings have changed since.").arg(saveText_));
        return;
    }
    saveMessage_->setText(saveText_);
}

void SetsWindow::closeEvent(QCloseEvent* event) {
    if (!writing_) {
        QMainWindow::closeEvent(event);
        return;
    }
    event->ignore();
    if (askingToClose_) {
        return;
    }
    QMessageBox box(QMessageBox::Question, tr("Grass sets"),
                    tr("The set is still being saved. Close the window once the save has "
                       "ended, or cancel the save, which replaces no file, and close it now?"),
                    QMessageBox::NoButton, this);
    QPushButton* wait = box.addButton(tr("&Wait, then close"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(tr("&Cancel the save"), QMessageBox::DestructiveRole);
    QPushButton* keep = box.addButton(tr("&Keep the window open"), QMessageBox::RejectRole);
    box.setDefaultButton(wait);
    box.setEscapeButton(keep);
    askingToClose_ = true;
    box.exec();
    askingToClose_ = false;
    if (box.clickedButton() == keep || box.clickedButton() == nullptr) {
        return;
    }
    if (!writing_) {
        // The save ended while the question was open: a failure stays to be read.
        if (!lastSaveFailed_) {
            CloseSoon();
        }
        return;
    }
    closeWhenSaved_ = true;
    if (box.clickedButton() == cancel) {
        OnCancelSave();
    }
}

void SetsWindow::CloseSoon() {
    // Queued: the window is not closed again from inside its own close or save handler.
    QMetaObject::invokeMethod(
        this, [this]() { close(); }, Qt::QueuedConnection);
}
