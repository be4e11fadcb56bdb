// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QString>
#include <QtGlobal>

#include "tile/job_limits.h"

// A sheet: square cells left to right, then down, 24-bit, as grass-tile writes them and Tiled
// cuts them into tiles.

/// The number of columns of a sheet of `count` variants (count >= 1) that leaves no cell empty:
/// the divisor of `count` nearest its square root. Nearness is measured as a ratio, so that a
/// divisor d and its partner count / d are always equally near; of the two the larger is taken,
/// which makes the sheet at least as wide as it is tall. 64 -> 8, 12 -> 4 (4 x 3), 7 -> 7 (one
/// row). 0 when `count` < 1.
int DefaultSheetColumns(int count);

/// The size of a sheet of `count` square cells of `cell` pixels in `columns` columns, in 64
/// bits: a million 4096-pixel cells would overflow an int.
struct SheetExtent {
    qint64 width = 0;
    qint64 height = 0;
};
SheetExtent SheetSize(int count, int columns, int cell);

/// A black sheet of `count` cells of `cell` pixels in `columns` columns, 24-bit; false when
/// there is not enough memory for it. Its size must be within kMostImageSide.
bool BlankSheet(int count, int columns, int cell, QImage* sheet, QString* error);

/// A sheet's pixels, taken once so that workers can fill their own cells side by side.
struct SheetPixels {
    uchar* bits = nullptr;
    qsizetype bytesPerLine = 0;
    int columns = 1;
};
SheetPixels PixelsOf(QImage* sheet, int columns);

/// Copies `cell` (24-bit) into cell `index` of the sheet, whose cells run left to right, then
/// down.
void PlaceCell(const SheetPixels& sheet, int index, const QImage& cell);

/// `image` (24-bit) enlarged `scale` times, each pixel a scale × scale block.
QImage ScaledImage(const QImage& image, int scale);
