// SPDX-License-Identifier: MIT
#include "ui/save/save_command.h"

#include <memory>

#include <QCoreApplication>
#include <QMessageBox>

#include "image/tile_image.h"
#include "ui/save/frmsave.h"

namespace {

void TellClipboardChanged(QWidget* window, const QString& given) {
    QMessageBox::warning(
        window, QCoreApplication::translate("SaveCommand", "Save Bitmap Picture"),
        QCoreApplication::translate("SaveCommand",
                                    "Nothing was saved: the clipboard no longer holds the file "
                                    "name \"%1\" that the save dialog put there.")
            .arg(given));
}

}  // namespace

void SaveTileAsBitmap(QWidget* parent, const Canvas& tile, CurrentDrives& drives,
                      PlainTextClipboard& clipboard) {
    auto dialog = std::make_unique<frmSave>(drives, clipboard, parent);
    // The dialog's handlers run inside exec(); the last of them leaves the answer on the
    // clipboard.
    dialog->exec();
    // What the dialog itself says about how it ended, read before it goes.
    const frmSave::Ending ending = dialog->ending();
    const QString given = dialog->savedText();
    // Gone before the clipboard is read, as a closed dialog is.
    dialog.reset();

    const QString answer = clipboard.Text();
    // A dialog cancelled or closed through its frame gave no name: nothing is written.
    if (ending != frmSave::Ending::Save) {
        return;
    }
    // A file is written only under the name that this dialog's Save put on the clipboard.
    if (answer != given) {
        TellClipboardChanged(parent, given);
        return;
    }
    // "AbortSaving" typed as the name reads as a cancel: nothing is written.
    if (answer == kAbortSaving) {
        return;
    }
    // A relative name is resolved against the directory that the dialog left current.
    QString error;
    if (!WriteImageFile(CanvasImage(tile), answer, "BMP", &error)) {
        QMessageBox::warning(
            parent, QCoreApplication::translate("SaveCommand", "Save Bitmap Picture"), error);
    }
}
