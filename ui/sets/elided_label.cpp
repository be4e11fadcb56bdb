// SPDX-License-Identifier: MIT
#include "ui/sets/elided_label.h"

#include <algorithm>

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace {

// A text is measured no further than this: beyond it, it is wider than any screen anyway, and
// measuring a pasted megabyte would take seconds.
constexpr qsizetype kMostMeasured = 2000;
// The most width the label asks for, however long its text.
constexpr int kMostWidth = 1600;

/// `text` on one line: each line break shown as "↵".
QString OneLine(const QString& text) {
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("↵"));
    line.replace(u'\n', u'↵');
    line.replace(u'\r', u'↵');
    return line;
}

}  // namespace

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize ElidedLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    const int width = fontMetrics().horizontalAdvance(OneLine(text().left(kMostMeasured)));
    return QSize(std::min(width, kMostWidth) + margins.left() + margins.right(),
                 minimumSizeHint().height());
}

QSize ElidedLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return QSize(
        fontMetrics().horizontalAdvance(QStringLiteral("…")) + margins.left() + margins.right(),
        fontMetrics().height() + margins.top() + margins.bottom());
}

QString ElidedLabel::ShownText() const {
    return fontMetrics().elidedText(OneLine(text()), Qt::ElideMiddle, contentsRect().width());
}

void ElidedLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()) | Qt::TextSingleLine,
                          palette(), isEnabled(), ShownText(), foregroundRole());
}

bool ElidedLabel::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip || ShownText() == text()) {
        return QLabel::event(event);
    }
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
    return true;
}
