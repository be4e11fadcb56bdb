// SPDX-License-Identifier: MIT
#pragma once

// Helpers of the save tests: the dialog's controls, and putting the process's current
// directory back.

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "qt_test_support.h"
#include "typing.h"
#include "ui/save/dirlist.h"
#include "ui/save/drivelist.h"
#include "ui/save/frmsave.h"

namespace savetest {

/// Puts the process's current directory back as it was when it was made.
class ProcessStateGuard {
  public:
    ProcessStateGuard() : directory_(QDir::currentPath()) {}
    ~ProcessStateGuard() { QDir::setCurrent(directory_); }

  private:
    QString directory_;
};

/// The canonical form of a directory, as the directory list and the current directory give it.
inline QString Canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

inline QString ClipboardText() {
    return QGuiApplication::clipboard()->text();
}
inline void SetClipboardText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

/// The dialog's controls by name.
struct SaveControls {
    explicit SaveControls(const frmSave* dialog)
        : dialog(dialog),
          lblDirs(Control<QLabel>(dialog, QStringLiteral("lblDirs"))),
          dirList(Control<DirList>(dialog, QStringLiteral("dirList"))),
          txtFilName(Control<QLineEdit>(dialog, QStringLiteral("txtFilName"))),
          cmdSave(Control<QPushButton>(dialog, QStringLiteral("cmdSave"))),
          cmdCancel(Control<QPushButton>(dialog, QStringLiteral("cmdCancel"))),
          drvList(Control<DriveList>(dialog, QStringLiteral("drvList"))) {}

    /// Opens the entry of `path` by double-clicking it; false when there is none.
    bool DoubleClick(const QString& path) const {
        QListWidgetItem* item = dirList->itemForPath(path);
        if (item == nullptr) {
            return false;
        }
        dirList->scrollToItem(item);
        const QPoint where = dirList->visualItemRect(item).center();
        // A double-click is a click and then the double-click press, as the mouse sends them.
        QTest::mouseClick(dirList->viewport(), Qt::LeftButton, {}, where);
        QTest::mouseDClick(dirList->viewport(), Qt::LeftButton, {}, where);
        return true;
    }

    /// Highlights the entry of `path` with a single click; false when there is none.
    bool Highlight(const QString& path) const {
        QListWidgetItem* item = dirList->itemForPath(path);
        if (item == nullptr) {
            return false;
        }
        dirList->scrollToItem(item);
        QTest::mouseClick(dirList->viewport(), Qt::LeftButton, {},
                          dirList->visualItemRect(item).center());
        return dirList->currentItem() == item;
    }

    /// Highlights the entry of `path` and presses Enter on it; false when there is none.
    bool Enter(const QString& path) const {
        QListWidgetItem* item = dirList->itemForPath(path);
        if (item == nullptr) {
            return false;
        }
        dirList->setFocus();
        dirList->setCurrentItem(item);
        QTest::keyClick(dirList, Qt::Key_Return);
        return true;
    }

    /// Selects drive `name` in the drive list with the arrow keys, as a user would.
    bool SelectDrive(const QString& name) const {
        const int target = drvList->findText(name, Qt::MatchExactly);
        if (target < 0) {
            return false;
        }
        drvList->setFocus();
        while (drvList->currentIndex() != target) {
            const int before = drvList->currentIndex();
            QTest::keyClick(drvList, target > before ? Qt::Key_Down : Qt::Key_Up);
            if (drvList->currentIndex() == before) {
                return false;  // the list did not move: reverted or at its end
            }
        }
        return true;
    }

    const frmSave* dialog;
    QLabel* lblDirs;
    DirList* dirList;
    QLineEdit* txtFilName;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
    DriveList* drvList;
};

}  // namespace savetest
