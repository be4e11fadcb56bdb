// SPDX-License-Identifier: MIT
#pragma once

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>

/// Texts longer than this are pasted rather than typed, as a user would paste them.
inline constexpr qsizetype kLongestTypedText = 100;

/// Pastes `text` into `box` with Ctrl+V; the clipboard holds what it held before afterwards.
inline void Paste(QLineEdit* box, const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString held = clipboard->text();
    clipboard->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    clipboard->setText(held);
}

/// Replaces the whole text of `box` as a user would: selects it all and deletes it, then types
/// the new text key by key (a character beyond ASCII as the text its key makes), or pastes it
/// when it is too long to type.
inline void Type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    if (text.size() > kLongestTypedText) {
        Paste(box, text);
        return;
    }
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        if (code >= u' ' && code <= u'~') {
            QTest::keyClick(box, char(code));
        } else {
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
        }
    }
}
