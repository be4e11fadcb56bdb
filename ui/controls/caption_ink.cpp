// SPDX-License-Identifier: MIT
#include "ui/controls/caption_ink.h"

#include <algorithm>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

namespace {

/// How far a caption's ink reaches past `area`'s left or right side, in pixels; 0 or less
/// when it lies within.
int Overflow(const QFont& font, const QRect& area, int flags, const QString& text) {
    const QRect ink = DrawnTextInk(font, area, flags, text);
    if (ink.isEmpty()) {
        return 0;
    }
    // Both edges are inclusive, so each difference is a count of pixels: an area over columns 10
    // to 29 with ink over 8 to 30 gives max(2, 1) = 2.
    return std::max(area.left() - ink.left(), ink.right() - area.right());
}

constexpr int kCentredLines = Qt::AlignTop | Qt::AlignHCenter | Qt::TextWordWrap;

}  // namespace

QRect DrawnTextInk(const QFont& font, const QRect& area, int flags, const QString& text) {
    const QFontMetrics metrics(font);
    // Room around the laid-out lines for glyphs that reach past their advances.
    const int pad = metrics.height();
    // The union keeps the canvas large enough for lines wider or taller than `area`, whose ink
    // would otherwise be cut off and go unmeasured.
    const QRect canvas =
        (area | metrics.boundingRect(area, flags, text)).adjusted(-pad, -pad, pad, pad);
    QImage image(canvas.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // Maps `area`'s coordinates, which may be negative or far from 0, onto the image; the
        // return below shifts the ink back.
        painter.translate(-canvas.topLeft());
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(area, flags | Qt::TextDontClip, text);
    }
    const QRect ink = InkOf(image, qRgb(255, 255, 255));
    return ink.isEmpty() ? QRect() : ink.translated(canvas.topLeft());
}

QRect InkOf(const QImage& picture, QRgb background) {
    // RGB32 pixels read as 0xffRRGGBB, so `background` needs alpha 0xff, as qRgb gives it; with
    // another alpha every pixel would count as ink.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    // The bounds start crossed, so the first ink pixel sets all four, and `right` stays -1 when
    // there is none.
    int left = image.width();
    int right = -1;
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] != background) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return {};
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool FitsOnOneLine(const QFont& font, const QRect& area, const QString& text) {
    // Comparing advances is cheap; the caption is drawn and scanned only when they exceed the
    // width.
    if (QFontMetrics(font).horizontalAdvance(text) <= area.width()) {
        return true;
    }
    return Overflow(font, area, Qt::AlignCenter, text) <= 0;
}

QRect PlaceForWholeWords(const QFont& font, const QString& caption, const QRect& place) {
    const qreal laidOut =
        QFontMetricsF(font).boundingRect(QRectF(place), kCentredLines, caption).width();
    if (laidOut <= place.width()) {
        return place;  // every line fits by its advances
    }
    // Widening the label may join words onto one line; each round measures the lines anew.
    QRect widened = place;
    // Widening by the larger overflow on both sides keeps the centre: a word inking 56 pixels,
    // centred in a place of 50, overflows by 3, and the place becomes 56 wide.
    for (int overflow = Overflow(font, widened, kCentredLines, caption); overflow > 0;
         overflow = Overflow(font, widened, kCentredLines, caption)) {
        widened.adjust(-overflow, 0, overflow, 0);
    }
    return widened;
}

QFont NarrowedToFit(const QFont& font, const QRect& place, int flags, const QString& caption) {
    QFont narrowed = font;
    // AnyStretch is 0, from which the loop would never run, so such a font starts at 100.
    const int widest = font.stretch() == QFont::AnyStretch ? QFont::Unstretched : font.stretch();
    for (int stretch = widest; stretch >= kNarrowestFit; --stretch) {
        narrowed.setStretch(stretch);
        // Height counts too: a narrower stretch can also help by wrapping the caption onto fewer
        // lines.
        if (place.contains(DrawnTextInk(narrowed, place, flags, caption))) {
            break;
        }
    }
    return narrowed;
}
