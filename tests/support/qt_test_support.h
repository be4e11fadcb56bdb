#pragma once

// What the window tests of every unit share: finding controls by name, acting on a modal
// window while the call that shows it waits, catching message boxes, and the test's main().

#include <functional>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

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

/// The offscreen platform, whatever QT_QPA_PLATFORM and DISPLAY say, so that a plain `ctest` on
/// a desktop never takes over its display and clipboard; a real X server only when the run asks
/// for one by naming its display in GRASS_TEST_DISPLAY (scripts/run-tests.sh does, for its pass
/// on a private Xvfb).
inline void ChooseTestPlatform() {
    const QByteArray display = qgetenv("GRASS_TEST_DISPLAY");
    if (display.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        return;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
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
