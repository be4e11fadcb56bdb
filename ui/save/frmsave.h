#pragma once

#include <functional>

#include <QDialog>
#include <QLatin1String>
#include <QString>

class CurrentDrives;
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
class frmSave : public QDialog {
    Q_OBJECT
  public:
    /// How the dialog ended.
    enum class Ending {
        None,    // not ended, or closed through its frame: no answer
        Save,    // cmdSave put savedText() on the clipboard
        Cancel,  // cmdCancel put "AbortSaving" on the clipboard
    };

    /// Puts a text on the clipboard; true when the clipboard holds it afterwards.
    using ClipboardWriter = std::function<bool(const QString& text)>;

    explicit frmSave(QWidget* parent = nullptr);

    Ending ending() const { return ending_; }
    /// The text that the dialog's Save put on the clipboard; empty unless ending() is Save.
    QString savedText() const { return savedText_; }

    /// The process's clipboard writer: the system clipboard in plain-text format, read back to
    /// check it, until a test puts another (nullptr: the system clipboard again).
    static void SetClipboardWriter(ClipboardWriter writer);
    static bool WriteSystemClipboard(const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void CreateControls();

    void drvList_Change();
    void dirList_Change();
    void cmdSave_Click();
    void cmdCancel_Click();

    /// A short message for a failure the dialog cannot follow through; the dialog stays.
    void Tell(const QString& message);

    CurrentDrives& drives_;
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
