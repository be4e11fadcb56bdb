// SPDX-License-Identifier: MIT
#include "ui/main/introtextbox.h"

#include <QScrollBar>
#include <QWheelEvent>

IntroTextBox::IntroTextBox(const QString& text, QWidget* parent) : QPlainTextEdit(parent) {
    setPlainText(text);
    setReadOnly(true);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WordWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    setEnabled(false);
}

void IntroTextBox::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

void IntroTextBox::scrollContentsBy(int /*dx*/, int /*dy*/) {
    // The box shows the top of its text, always: a scroll bar value that something moved
    // (the hidden scroll bars keep their ranges) goes straight back.
    if (verticalScrollBar()->value() != 0) {
        verticalScrollBar()->setValue(0);
    }
    if (horizontalScrollBar()->value() != 0) {
        horizontalScrollBar()->setValue(0);
    }
}
