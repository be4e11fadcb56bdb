// SPDX-License-Identifier: MIT
#include "ui/controls/commandbutton.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "ui/controls/caption_ink.h"
#include "ui/controls/window_metrics.h"

CommandButton::CommandButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
    // No button of the window is a default or cancel button: Enter acts only on the focused
    // one (keyPressEvent below), and Esc does nothing.
    setAutoDefault(false);
    setDefault(false);
}

CommandButton* CommandButton::Create(QWidget* parent, const QString& name, const QString& caption,
                                     const QRect& place, const QFont& font) {
    auto* button = new CommandButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setFont(font);
    return button;
}

bool IsPlainEnter(const QKeyEvent& event) {
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    return enter && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void CommandButton::keyPressEvent(QKeyEvent* event) {
    // QPushButton answers Enter only when it is a default button; these buttons are not, yet
    // Enter clicks the focused one, as the space bar does.
    if (IsPlainEnter(*event)) {
        if (!event->isAutoRepeat()) {
            click();
        }
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

QFont CommandButton::CaptionFont(const QString& caption, int width) const {
    // A caption just a little too wide for one line ("Random Grass" in Liberation Sans) is set
    // a little narrower rather than broken; one far too wide ("Re- set") breaks at its blank.
    QFont narrowed = font();
    const int room = width - 2 * kCaptionPadding;
    const int oneLine = fontMetrics().horizontalAdvance(caption);
    if (oneLine > room && room > 0 && ControlFontNarrows()) {
        const int stretch = 100 * room / oneLine;
        if (stretch >= kNarrowestStretch) {
            narrowed.setStretch(stretch);
        }
    }
    return narrowed;
}

void CommandButton::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    // The style draws the bevel and the focus frame; the caption is drawn here so that it can
    // break at blanks, which the style's one-line label cannot.
    painter.drawControl(QStyle::CE_PushButton, option);

    QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (isDown() || isChecked()) {
        area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    const QFont captionFont = CaptionFont(caption, area.width());
    painter.setFont(captionFont);
    // The caption breaks only when its ink would not fit on one line: a bitmap font's advances
    // count the blank columns of its glyphs' cells ("Clear Intro" in MS Sans Serif).
    const int wraps = FitsOnOneLine(captionFont, area, caption) ? 0 : Qt::TextWordWrap;
    painter.drawText(area, Qt::AlignCenter | wraps, caption);
}
