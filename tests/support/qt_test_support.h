// SPDX-License-Identifier: MIT
#pragma once

// What the window tests of every unit share: finding controls by name, acting on a modal
// window while the call that shows it waits, catching message boxes, moving the pointer, and
// the test's main().

#include <QApplication>
#include <QCursor>
#include <QList>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include "modal_action.h"
#include "problem.h"
#include "system_facts.h"

/// Looks a control up by its name; ends the test program when there is none.
template <typename T>
T* Control(const QWidget* window, const QString& name) {
    T* control = window->findChild<T*>(name);
    if (control == nullptr) {
        qFatal("no control named %s", qPrintable(name));
    }
    return control;
}

/// Catches every message box shown while it lives: writes down its text, icon and parent, and
/// closes it.
class MessageCatcher {
  public:
    MessageCatcher() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr && box->isVisible() && !handled_.contains(box)) {
                handled_.append(box);
                texts.append(box->text());
                icons.append(box->icon());
                parents.append(box->parentWidget());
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
    QList<QMessageBox::Icon> icons;
    QList<QWidget*> parents;

  private:
    QTimer timer_;
    QList<QPointer<QMessageBox>> handled_;
};

/// Moves the real pointer to `pos` in `widget`, as a user's mouse would, and waits until the
/// widget has had that move: the system sends it later (Windows posts it; X sends it once the
/// server has moved the pointer), so one round of events is not always enough. False when no
/// move to `pos` reached the widget within `timeoutMs`.
inline bool MovePointer(QWidget* widget, const QPoint& pos, int timeoutMs = 5000) {
    const QPoint global = widget->mapToGlobal(pos);
    if (QCursor::pos() == global) {
        // A pointer put where it already is sends no move: step beside the point first.
        const QPoint beside = pos + QPoint(pos.x() > 0 ? -1 : 1, 0);
        if (!MovePointer(widget, beside, timeoutMs)) {
            return false;
        }
    }
    class MoveWatch : public QObject {
      public:
        explicit MoveWatch(const QPoint& target) : target_(target) {}
        bool arrived = false;

      protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::MouseMove &&
                static_cast<QMouseEvent*>(event)->position().toPoint() == target_) {
                arrived = true;
            }
            return QObject::eventFilter(watched, event);
        }

      private:
        QPoint target_;
    };
    MoveWatch watch(pos);
    widget->installEventFilter(&watch);
    QCursor::setPos(global);
    const bool arrived = QTest::qWaitFor([&watch] { return watch.arrived; }, timeoutMs);
    widget->removeEventFilter(&watch);
    return arrived;
}

/// The offscreen platform, whatever QT_QPA_PLATFORM and DISPLAY say, so that a plain `ctest` on
/// a desktop never takes over its display and clipboard; a real X server only when the run asks
/// for one by naming its display in GRASS_TEST_DISPLAY (scripts/run-tests.sh does, for its pass
/// on a private Xvfb). On Windows that is Windows' own platform, which draws with the system's
/// fonts as the program does (offscreen reads font files itself); under Wine its windows go to
/// the X server that Wine was started on.
inline void ChooseTestPlatform() {
    const QByteArray display = qgetenv("GRASS_TEST_DISPLAY");
    if (display.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        return;
    }
    qputenv("QT_QPA_PLATFORM", DisplayPlatform());
    qputenv("DISPLAY", display);
}

/// main() of a window test: a QApplication on the platform that ChooseTestPlatform picks.
#define GRASS_QT_TEST_MAIN(TestClass)           \
    int main(int argc, char** argv) {           \
        ChooseTestPlatform();                   \
        QApplication application(argc, argv);   \
        TestClass test;                         \
        return QTest::qExec(&test, argc, argv); \
    }
