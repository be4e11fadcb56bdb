#pragma once

// Helpers of the save tests: acting on a modal dialog while the call that shows it waits,
// catching message boxes, and putting the process's current directory back.

#include <functional>
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include "save/dirlist.h"
#include "save/drivelist.h"
#include "save/drives.h"
#include "save/frmsave.h"

namespace savetest {

/// Looks a control up by its name; ends the test program when there is none.
template <typename T>
T* Control(const QWidget* window, const QString& name) {
    T* control = window->findChild<T*>(name);
    if (control == nullptr) {
        qFatal("no control named %s", qPrintable(name));
    }
    return control;
}

/// Runs `action` once a visible, active widget of type T is the application's active modal
/// widget: from a timer, so inside the modal loop of whatever showed it. When the action has
/// run and the widget is still shown, it is closed (through its frame, as it were), so that a
/// failed check inside the action never leaves the test hanging. `seen`, when given, becomes
/// true when the action ran.
template <typename T>
void WhenModal(std::function<void(T*)> action, bool* seen = nullptr, int timeoutMs = 10000) {
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, action, seen, timeoutMs]() {
        auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
        if (widget != nullptr && widget->isVisible() && widget->isActiveWindow()) {
            timer->stop();
            timer->deleteLater();
            if (seen != nullptr) {
                *seen = true;
            }
            QPointer<T> guard(widget);
            action(widget);
            if (guard && guard->isVisible()) {
                guard->close();
            }
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            qWarning("WhenModal: no %s became the active modal widget",
                     T::staticMetaObject.className());
        }
    });
    timer->start();
}

/// Catches every message box shown while it lives: writes down its text and closes it.
class MessageCatcher {
  public:
    MessageCatcher() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr && box->isVisible() && !handled_.contains(box)) {
                handled_.append(box);
                texts.append(box->text());
                const auto buttons = box->buttons();
                if (!buttons.isEmpty()) {
                    buttons.first()->click();
                } else {
                    box->close();
                }
            }
        });
        timer_.start();
    }

    QStringList texts;

  private:
    QTimer timer_;
    QList<QPointer<QMessageBox>> handled_;
};

/// Puts the process's current directory, the drive table and the clipboard writer back as they
/// were when it was made.
class ProcessStateGuard {
  public:
    ProcessStateGuard() : directory_(QDir::currentPath()) {}
    ~ProcessStateGuard() {
        QDir::setCurrent(directory_);
        CurrentDrives::Process().SetTable(nullptr);
        frmSave::SetClipboardWriter(nullptr);
    }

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

    /// Replaces the name box's text by typing.
    void TypeName(const QString& text) const {
        txtFilName->setFocus();
        txtFilName->selectAll();
        QTest::keyClick(txtFilName, Qt::Key_Delete);
        QTest::keyClicks(txtFilName, text);
    }

    const frmSave* dialog;
    QLabel* lblDirs;
    DirList* dirList;
    QLineEdit* txtFilName;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
    DriveList* drvList;
};

/// The offscreen platform unless the caller chose one or there is a display to use.
inline void UseOffscreenWithoutDisplay() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

}  // namespace savetest

#define GRASS_SAVE_TEST_MAIN(TestClass)         \
    int main(int argc, char** argv) {           \
        savetest::UseOffscreenWithoutDisplay(); \
        QApplication application(argc, argv);   \
        TestClass test;                         \
        return QTest::qExec(&test, argc, argv); \
    }
