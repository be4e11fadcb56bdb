// The save command frmMain::cmdSave_Click, "Save (1X1 @ 100%)".
#include <memory>

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>

#include "main/frmmain.h"
#include "save/frmsave.h"
#include "save/tile_image.h"

namespace {

void TellClipboardChanged(QWidget* window, const QString& given) {
    QMessageBox::warning(
        window, QCoreApplication::translate("frmMain", "Save Bitmap Picture"),
        QCoreApplication::translate("frmMain",
                                    "Nothing was saved: the clipboard no longer holds the file "
                                    "name \"%1\" that the save dialog put there.")
            .arg(given));
}

}  // namespace

void frmMain::cmdSave_Click() {
    // 1. A new save dialog.
    auto dialog = std::make_unique<frmSave>(this);
    // 2. Shown modally; its handlers run in here, and the last one puts the answer on the
    // clipboard.
    dialog->exec();
    // What the dialog itself says about how it ended, read before it goes.
    const frmSave::Ending ending = dialog->ending();
    const QString given = dialog->savedText();
    // 3. Dropped.
    dialog.reset();

    // 4. The answer.
    const QString answer = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    // A dialog cancelled or closed through its frame gave no name: nothing is written.
    if (ending != frmSave::Ending::Save) {
        return;
    }
    // A file is written only under the name that this dialog's Save put on the clipboard.
    if (answer != given) {
        TellClipboardChanged(this, given);
        return;
    }
    // 5, 6. "AbortSaving", exactly, typed as the name: nothing is written.
    if (answer == kAbortSaving) {
        return;
    }
    // 7. The tile, as a BMP file under the answer, relative to the current directory.
    QString error;
    if (!WriteImageFile(CanvasImage(picOutput), answer, "BMP", &error)) {
        QMessageBox::warning(this, tr("Save Bitmap Picture"), error);
    }
}
