// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "qt_test_support.h"
#include "typing.h"
#include "ui/controls/picturebox.h"
#include "ui/main/frmmain.h"

/// Looks a control of the window up by its name; ends the test program when there is none.
template <typename T>
T* Control(const QWidget& window, const QString& name) {
    return Control<T>(&window, name);
}

inline QWidget* Widget(const QWidget& window, const QString& name) {
    return Control<QWidget>(window, name);
}

inline const Canvas& CanvasOf(const QWidget& window, const QString& name) {
    return Control<PictureBox>(window, name)->canvas();
}

/// Shows the window and waits until it is active, so that it has the keyboard focus.
inline bool ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

inline void Click(const QWidget& window, const QString& button) {
    QTest::mouseClick(Control<QPushButton>(window, button), Qt::LeftButton);
}

/// Replaces the whole text of the window's box `box` as a user would; see Type in typing.h.
inline void Type(const QWidget& window, const QString& box, const QString& text) {
    Type(Control<QLineEdit>(window, box), text);
}
