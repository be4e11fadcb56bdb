// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QLatin1String>
#include <QString>

#include "drives/current_drives.h"
#include "ui/save/plain_text_clipboard.h"

class DirList;
class DriveList;
class QLabel;
class QLineEdit;
class QPushButton;

/// The text that Cancel leaves on the clipboard: 11 characters, in this case.
inline constexpr QLatin1String kAbortSaving("AbortSaving");

/// The save dialog. The user picks a drive and a directory, which become the
/// process's current ones at once, and types a file name; Save leaves that name on the system
/// clipboard as plain text, Cancel leaves "AbortSaving", and either closes the dialog.
///
/// Every control carries its name as its objectName and sits at a fixed place given in twips
/// (twips ÷ 15 = pixels); nothing moves with the window. Neither button is a default button:
/// Enter clicks the focused button only, and Esc does nothing (closing through the frame still
/// closes the dialog, without an answer). No handler runs at opening.
///
/// Beyond the clipboard the dialog records which of its buttons ended it and what its Save put
/// on the clipboard, so that the save command can write a file only under a name that this
/// dialog gave.
///
/// It browses the drives it is given and answers on the clipboard it is given, as the main
/// window draws from the random source it is given; without them, the machine's drives and the
/// system clipboard.
class frmSave : public QDialog {
    Q_OBJECT
  public:
    /// How the dialog ended.
    enum class Ending {
        None,    // not ended, or closed through its frame: no answer
        Save,    // cmdSave put savedText() on the clipboard
        Cancel,  // cmdCancel put "AbortSaving" on the clipboard
    };

    /// Over the machine's drives, answering on the system clipboard.
    explicit frmSave(QWidget* parent = nullptr);
    /// Over `drives`, answering on `clipboard`; both must outlive the dialog.
    frmSave(CurrentDrives& drives, PlainTextClipboard& clipboard, QWidget* parent = nullptr);

    Ending ending() const { return ending_; }
    /// The text that the dialog's Save put on the clipboard; empty unless ending() is Save.
    QString savedText() const { return savedText_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void CreateControls();
    /// Shows the path of dirList in lblDirs, which sizes itself to it.
    void ShowListPath();

    void drvList_Change();
    void dirList_Change();
    void cmdSave_Click();
    void cmdCancel_Click();

    /// A short message for a failure the dialog cannot follow through; the dialog stays.
    void Tell(const QString& message);
    /// Tell, once the dialog is on the screen, over it.
    void TellOnceShown(const QString& message);

    CurrentDrives systemDrives_;
    SystemClipboard systemClipboard_;
    CurrentDrives& drives_;
    PlainTextClipboard& clipboard_;
    Ending ending_ = Ending::None;
    QString savedText_;

    QLabel* Label1 = nullptr;
    QLabel* lblDirsLabel = nullptr;
    QLabel* lblDirs = nullptr;
    DirList* dirList = nullptr;
    QLabel* lblFileName = nullptr;
    QLineEdit* txtFilName = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* Label5 = nullptr;
    DriveList* drvList = nullptr;
    QLabel* lblAuthor = nullptr;
};
