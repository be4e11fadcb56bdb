// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

// What a caption inks, found by drawing it. A bitmap font (Windows' "MS Sans Serif") tells
// nothing finer than its glyphs' cells: each cell keeps a blank column beside its glyph, so a
// word's advance is a pixel or two wider than the pixels it inks, and a word that shows whole
// in a control can measure wider than the control.

/// The pixels that `text` inks when drawn in `font` within `area` with QPainter::drawText's
/// `flags`, not clipped to `area`, in the coordinates `area` is given in. Empty for blank text.
QRect DrawnTextInk(const QFont& font, const QRect& area, int flags, const QString& text);

/// The smallest rectangle that holds every pixel of `picture` other than `background`, in the
/// picture's coordinates: a pixel a shade off the background is ink. Empty when there is none.
QRect InkOf(const QImage& picture, QRgb background);

/// Whether `text` on one line, centred across `area` in `font`, inks only columns inside it.
bool FitsOnOneLine(const QFont& font, const QRect& area, const QString& text);

/// Where a label that wraps `caption` at blanks and centres its lines in `font` shows every
/// word whole: `place`, unless a word inks past its sides; then `place` widened by the same
/// number of pixels on either side, just enough for that word, keeping its centre, top and
/// height.
QRect PlaceForWholeWords(const QFont& font, const QString& caption, const QRect& place);

/// `font`, or `font` set narrower (QFont::setStretch), one per cent at a time from its own
/// stretch down to kNarrowestFit, just enough that `caption` laid out with `flags` inks only
/// pixels inside `place`; the narrowest when none does.
QFont NarrowedToFit(const QFont& font, const QRect& place, int flags, const QString& caption);

/// The narrowest stretch NarrowedToFit sets, in per cent.
constexpr int kNarrowestFit = 70;
