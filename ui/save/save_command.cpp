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
    // 1. A new save dialog.
    auto dialog = std::make_unique<frmSave>(drives, clipboard, parent);
    // 2. Shown modally; its handlers run in here, and the last one puts the answer on the
    // clipboard.
    dialog->exec();
    // What the dialog itself says about how it ended, read before it goes.
    const frmSave::Ending ending = dialog->ending();
    const QString given = dialog->savedText();
    // 3. Dropped.
    dialog.reset();

    // 4. The answer.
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
    // 5, 6. "AbortSaving", exactly, typed as the name: nothing is written.
    if (answer == kAbortSaving) {
        return;
    }
    // 7. The tile, as a BMP file under the answer, relative to the current directory.
    QString error;
    if (!WriteImageFile(CanvasImage(tile), answer, "BMP", &error)) {
        QMessageBox::warning(
            parent, QCoreApplication::translate("SaveCommand", "Save Bitmap Picture"), error);
    }
}
