// SPDX-License-Identifier: MIT
#include "ui/save/frmsave.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "drives/current_directory.h"
#include "ui/controls/button_face.h"
#include "ui/controls/commandbutton.h"
#include "ui/controls/window_metrics.h"
#include "ui/save/dirlist.h"
#include "ui/save/drivelist.h"

frmSave::frmSave(QWidget* parent) : frmSave(systemDrives_, systemClipboard_, parent) {}

frmSave::frmSave(CurrentDrives& drives, PlainTextClipboard& clipboard, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      drives_(drives),
      clipboard_(clipboard) {
    setObjectName(QStringLiteral("frmSave"));
    setWindowTitle(tr("Save Bitmap Picture"));
    // The main window's icon, which is the program's.
    setWindowIcon(parent != nullptr ? parent->window()->windowIcon() : QApplication::windowIcon());
    UseButtonFaceBackground(this);
    setFont(DefaultFont());

    // The client area, 7110 × 6570 twips, at 2565, 1440 twips from the screen's top left.
    setFixedSize(Px(7110), Px(6570));
    setGeometry(Px(2565), Px(1440), Px(7110), Px(6570));

    // A current directory that has gone or cannot be read would leave nothing to browse, and
    // the list could not show the current directory: the dialog starts at the nearest
    // directory above it that can be listed, which becomes the current one.
    QString why;
    const CurrentDrives::Entry entry = drives_.EnterListableDirectory(&why);

    CreateControls();

    // Cancel, Save, the drives, the directories, the name; and round again.
    setTabOrder(cmdCancel, cmdSave);
    setTabOrder(cmdSave, drvList);
    setTabOrder(drvList, dirList);
    setTabOrder(dirList, txtFilName);

    connect(drvList, &DriveList::changed, this, &frmSave::drvList_Change);
    connect(dirList, &DirList::changed, this, &frmSave::dirList_Change);
    connect(dirList, &DirList::openFailed, this, &frmSave::Tell);
    connect(cmdSave, &QPushButton::clicked, this, &frmSave::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSave::cmdCancel_Click);

    cmdCancel->setFocus();  // the focus at opening
    if (entry == CurrentDrives::Entry::Failed) {
        TellOnceShown(why);
    } else if (entry == CurrentDrives::Entry::Moved) {
        ShowListPath();
        TellOnceShown(tr("%1\nThe dialog starts in %2 instead.")
                          .arg(why, QDir::toNativeSeparators(dirList->path())));
    }
}

void frmSave::CreateControls() {
    const QFont large = ControlFont(16, true);  // 12 pt bold
    const QFont bold = ControlFont(11, true);   // 8.25 pt bold
    const QFont button = BoldFont();

    const auto label = [this](const char* name, const QString& caption, const QRect& place,
                              const QFont& font) {
        auto* control = new QLabel(caption, this);
        control->setObjectName(QString::fromLatin1(name));
        control->setFont(font);
        control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        control->setWordWrap(false);
        control->setFocusPolicy(Qt::NoFocus);
        // Label text is black, whatever the desktop's theme.
        QPalette black = control->palette();
        black.setColor(QPalette::WindowText, Qt::black);
        control->setPalette(black);
        // Every label sizes itself to its text; only its place is fixed.
        control->setGeometry(QRect(place.topLeft(), control->sizeHint()));
        return control;
    };

    // Top of the window first.
    Label1 = label("Label1", tr("Select the Output Directory."), Twips(120, 120, 3375, 300), large);
    lblDirsLabel = label("lblDirsLabel", tr("The Selected Output Directory:"),
                         Twips(120, 600, 2670, 195), bold);
    lblDirs = label("lblDirs", tr("Browse here:"), Twips(120, 885, 1125, 195), bold);

    dirList = new DirList(drives_, this);
    dirList->setObjectName(QStringLiteral("dirList"));
    dirList->setGeometry(Twips(120, 1200, 2500, 4365));

    lblFileName = label("lblFileName", tr("Output File Name (without path):"),
                        Twips(2800, 4200, 2775, 195), bold);

    txtFilName = new QLineEdit(QStringLiteral("Grass01.bmp"), this);
    txtFilName->setObjectName(QStringLiteral("txtFilName"));
    txtFilName->setGeometry(Twips(2800, 4500, 4200, 285));

    cmdSave =
        CommandButton::Create(this, "cmdSave", tr("Save"), Twips(3400, 5180, 1200, 400), button);
    cmdCancel = CommandButton::Create(this, "cmdCancel", tr("Cancel"), Twips(5160, 5180, 1200, 400),
                                      button);

    Label5 = label("Label5", tr("Drives:"), Twips(120, 5865, 615, 195), bold);

    drvList = new DriveList(drives_, this);
    drvList->setObjectName(QStringLiteral("drvList"));
    drvList->setGeometry(Twips(120, 6100, 2500, 315));

    lblAuthor = label("lblAuthor", tr("Quillby"), Twips(6200, 6260, 840, 195), font());
    QPalette author = lblAuthor->palette();
    author.setColor(QPalette::WindowText, QColor::fromRgb(128, 128, 128));
    author.setColor(QPalette::Window, QColor::fromRgb(192, 192, 192));
    lblAuthor->setPalette(author);
    lblAuthor->setAutoFillBackground(true);
}

void frmSave::drvList_Change() {
    QString error;
    const QString previousDrive = drives_.CurrentDrive();
    // The selected drive becomes the process's current drive first, so that the directory list
    // below opens where that drive was left.
    if (!drives_.MakeCurrent(drvList->drive(), &error)) {
        drvList->revert();
        Tell(error);
        return;
    }
    // dirList_Change runs inside this call when the list's path changes.
    if (!dirList->setDrive(drvList->drive(), &error)) {
        // Back where the dialog was: the drive left, at the directory that the list still
        // shows, with the drives' memory as it was.
        QString ignored;
        drives_.MakeCurrent(previousDrive, &ignored);
        drvList->revert();
        Tell(error);
        return;
    }
    drvList->accept();
}

void frmSave::dirList_Change() {
    QString error;
    const QString previous = drives_.CurrentDirectory();
    // A relative name typed later is saved against the directory shown here.
    if (!SetCurrentDirectory(dirList->path(), &error)) {
        dirList->restorePath(previous);
        Tell(error);
        return;
    }
    // Opening a level above a drive's mount point moves onto another drive: the drive list
    // follows, and the drive left behind remembers where it was left.
    drives_.NoteMove(previous);
    drvList->follow(drives_.CurrentDrive());
    ShowListPath();
}

void frmSave::ShowListPath() {
    lblDirs->setText(QDir::toNativeSeparators(dirList->path()));
    lblDirs->resize(lblDirs->sizeHint());
}

void frmSave::cmdSave_Click() {
    const QString text = txtFilName->text();
    // The name goes on the clipboard as typed: the save command reads it from there.
    if (!clipboard_.Write(text)) {
        Tell(tr("The file name could not be put on the clipboard."));
        return;
    }
    ending_ = Ending::Save;
    savedText_ = text;
    done(QDialog::Accepted);
}

void frmSave::cmdCancel_Click() {
    // The save command reads "AbortSaving" as the answer that writes nothing.
    if (!clipboard_.Write(kAbortSaving)) {
        Tell(tr("The clipboard could not be written."));
        return;
    }
    ending_ = Ending::Cancel;
    savedText_.clear();
    done(QDialog::Rejected);
}

void frmSave::keyPressEvent(QKeyEvent* event) {
    // No cancel button: Esc does not close the dialog.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmSave::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The focus frame shows at once, not only after a first Tab (showing a window makes Qt
    // forget any keyboard focus change), so that Enter at opening plainly belongs to Cancel.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

void frmSave::Tell(const QString& message) {
    QMessageBox::warning(this, windowTitle(), message);
    activateWindow();  // the keyboard back to the dialog, where the user goes on
}

void frmSave::TellOnceShown(const QString& message) {
    QTimer::singleShot(0, this, [this, message]() { Tell(message); });
}
