// SPDX-License-Identifier: MIT
#include "ui/save/plain_text_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

bool SystemClipboard::Write(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return false;
    }
    clipboard->setText(text, QClipboard::Clipboard);
    return clipboard->text(QClipboard::Clipboard) == text;
}

QString SystemClipboard::Text() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard != nullptr ? clipboard->text(QClipboard::Clipboard) : QString();
}
