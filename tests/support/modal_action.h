// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QTimer>

/// Runs an action on a modal widget while the call that shows it waits: once a visible widget
/// of type T is the application's active modal widget and its active window, a timer runs the
/// action inside that widget's modal loop. When the action has ended and the widget is still shown,
/// it is closed (through its frame, as it were), so that a failed check inside the action never
/// leaves the test hanging. The timer lives exactly as long as this object, so nothing the
/// action refers to is used after its caller has returned: keep the object for as long as the
/// widget can appear, then assert that Problem() is empty.
template <typename T>
class [[nodiscard]] ModalAction {
  public:
    ModalAction(std::function<void(T*)> action, int timeoutMs)
        : action_(std::move(action)), timeoutMs_(timeoutMs) {
        clock_.start();
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    ModalAction(const ModalAction&) = delete;
    ModalAction& operator=(const ModalAction&) = delete;

    /// Empty when the action ran to its end with every check in it passed; otherwise why not.
    QString Problem() const {
        const QString widget = QString::fromLatin1(T::staticMetaObject.className());
        switch (state_) {
            case State::Waiting:
                return widget + QStringLiteral(" never became the active modal widget");
            case State::Failed:
                return QStringLiteral("a check failed while %1 was open").arg(widget);
            case State::Done:
                break;
        }
        return {};
    }

  private:
    enum class State { Waiting, Failed, Done };

    void Poll() {
        auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
        // The active window as Qt has it, which has handed the focus to the widget's focus
        // child: isActiveWindow() also asks the system, and Windows makes a new window the
        // foreground one before Qt hears of it, while no widget has the focus yet.
        if (widget == nullptr || !widget->isVisible() ||
            QApplication::activeWindow() != widget->window()) {
            if (clock_.elapsed() > timeoutMs_) {
                timer_.stop();
            }
            return;
        }
        timer_.stop();
        const QPointer<T> guard(widget);
        action_(widget);
        // A failed QVERIFY or QCOMPARE returns from the action and marks the test as failed.
        state_ = QTest::currentTestFailed() ? State::Failed : State::Done;
        if (guard && guard->isVisible()) {
            guard->close();
        }
    }

    std::function<void(T*)> action_;
    int timeoutMs_;
    QElapsedTimer clock_;
    State state_ = State::Waiting;
    QTimer timer_;
};

/// The ModalAction that runs `action` on the next modal T, waiting for it up to `timeoutMs`.
template <typename T>
[[nodiscard]] ModalAction<T> WhenModal(std::function<void(T*)> action, int timeoutMs = 10000) {
    return ModalAction<T>(std::move(action), timeoutMs);
}
