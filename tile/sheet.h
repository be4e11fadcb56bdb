// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QtGlobal>

/// No written image is wider or taller than this.
inline constexpr int kMostImageSide = 16384;

/// The size of a sheet of `count` square cells of `cell` pixels in `columns` columns, in 64
/// bits: a million 4096-pixel cells would overflow an int.
struct SheetExtent {
    qint64 width = 0;
    qint64 height = 0;
};
SheetExtent SheetSize(int count, int columns, int cell);

/// A black sheet of `count` cells of `cell` pixels in `columns` columns, 24-bit; a null image
/// when there is not enough memory for it. Its size must be within kMostImageSide.
QImage BlankSheet(int count, int columns, int cell);

/// A sheet's pixels, taken once so that workers can fill their own cells side by side.
struct SheetPixels {
    uchar* bits = nullptr;
    qsizetype bytesPerLine = 0;
    int columns = 1;
};
SheetPixels PixelsOf(QImage& sheet, int columns);

/// Copies `cell` (24-bit) into cell `index` of the sheet, whose cells run left to right, then
/// down.
void PlaceCell(const SheetPixels& sheet, int index, const QImage& cell);

/// `image` (24-bit) enlarged `scale` times, each pixel a scale × scale block.
QImage ScaledImage(const QImage& image, int scale);
