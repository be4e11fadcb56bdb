// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QRect>

// Both windows are laid out in twips, 15 to a pixel, and set in one font on every machine.

/// Twips to pixels, to the nearest pixel (15 is odd, so no value lies halfway).
constexpr int Px(int twips) {
    return (twips + 7) / 15;
}

/// A place and size given in twips, as a rectangle in pixels.
inline QRect Twips(int left, int top, int width, int height) {
    return {Px(left), Px(top), Px(width), Px(height)};
}

/// The controls' font: "MS Sans Serif" on Windows; Linux has no such font, so there every control
/// uses Liberation Sans (Debian's fonts-liberation2). The family is chosen in this folder's
/// CMakeLists.txt. A Windows without "MS Sans Serif" sets the controls in a sans serif that
/// stands in for it (font_stand_in.h). At the pixel size of the point size at 96 dpi: 8.25 pt
/// is 11 px, 9.75 pt is 13 px, 12 pt is 16 px.
QFont ControlFont(int pixelSize, bool bold);

/// Whether the controls are set in a sans serif that stands in for the family the window was
/// laid out in. Its widths are not that family's, so each label is narrowed, as far as it
/// must, to the place laid out for it (NarrowedToFit).
bool ControlFontStandsIn();

/// Whether the controls' font can be set a little narrower (QFont::setStretch). Windows'
/// "MS Sans Serif" is a bitmap font, which GDI cannot narrow, only distort; its strikes fit
/// without it. A stand-in for it is narrowed to the labels' places instead (ControlFontStandsIn);
/// its buttons break their captions at blanks as MS Sans Serif's do.
bool ControlFontNarrows();

/// 8.25 pt regular, the font of every control that names none.
inline QFont DefaultFont() {
    return ControlFont(11, false);
}
/// 9.75 pt bold, the buttons' and the captions' font.
inline QFont BoldFont() {
    return ControlFont(13, true);
}
