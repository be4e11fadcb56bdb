// SPDX-License-Identifier: MIT
#include "tile/sheet.h"

#include <QCoreApplication>
#include <cstring>

namespace {

// Lays out, allocates and fills sheets of equal square cells, and enlarges images by whole
// factors. BlankSheet makes the image at the size SheetSize gives, PixelsOf takes its address
// once, and PlaceCell copies finished cells through it. Copying is by raw bytes, with no check of
// format or bounds, so callers must pass 24-bit images and indexes within the sheet.
constexpr int kBytesPerPixel = 3;  // every image here is 24-bit RGB

}  // namespace

int DefaultSheetColumns(int count) {
    if (count < 1) {
        return 0;
    }
    // The largest divisor not above the square root is the number of rows; its partner, the
    // smallest divisor not below the root, the number of columns.
    long long rows = 1;
    // The last divisor found is the largest. For 12, rows becomes 2, then 3, and 4 * 4 ends the
    // loop, giving 12 / 3 = 4 columns; a prime keeps one row. The 64-bit d keeps d * d from
    // overflowing for counts near the int limit.
    for (long long d = 2; d * d <= count; ++d) {
        if (count % d == 0) {
            rows = d;
        }
    }
    return static_cast<int>(count / rows);
}

SheetExtent SheetSize(int count, int columns, int cell) {
    // Rounds up, so a partly filled last row counts: 10 cells in 4 columns need (10 + 3) / 4 = 3
    // rows. `columns` must be at least 1.
    const qint64 rows = (qint64(count) + columns - 1) / columns;
    return {qint64(columns) * cell, rows * cell};
}

bool BlankSheet(int count, int columns, int cell, QImage* sheet, QString* error) {
    const SheetExtent size = SheetSize(count, columns, cell);
    *sheet =
        QImage(static_cast<int>(size.width), static_cast<int>(size.height), QImage::Format_RGB888);
    if (sheet->isNull()) {
        constexpr qint64 kMegabyte = 1000000;
        const qint64 bytes = size.width * size.height * kBytesPerPixel;
        *error = QCoreApplication::translate("grass-tile",
                                             "There is not enough memory for the sheet of %1 × %2 "
                                             "pixels (%3 MB): make fewer or smaller tiles.")
                     .arg(size.width)
                     .arg(size.height)
                     .arg((bytes + kMegabyte / 2) / kMegabyte);
        return false;
    }
    // A new QImage's pixels are uninitialised; this keeps cells that are never placed, such as the
    // end of the last row, black.
    sheet->fill(Qt::black);
    return true;
}

SheetPixels PixelsOf(QImage* sheet, int columns) {
    // bits() detaches a shared image, so it is called once before any worker starts. The pointer
    // holds only while the image lives and is not reallocated.
    return {sheet->bits(), sheet->bytesPerLine(), columns};
}

void PlaceCell(const SheetPixels& sheet, int index, const QImage& cell) {
    // The offset comes from this cell's own size, so all cells of a sheet must be equally large.
    const int left = (index % sheet.columns) * cell.width();
    const int top = (index / sheet.columns) * cell.height();
    const auto rowBytes = static_cast<std::size_t>(cell.width()) * kBytesPerPixel;
    for (int y = 0; y < cell.height(); ++y) {
        // Steps by bytesPerLine because QImage pads rows to 4 bytes: 10 pixels fill 30 bytes but
        // take 32. Different indexes touch different bytes, so workers need no lock.
        uchar* row = sheet.bits + (top + y) * sheet.bytesPerLine;
        std::memcpy(row + static_cast<std::size_t>(left) * kBytesPerPixel, cell.constScanLine(y),
                    rowBytes);
    }
}

QImage ScaledImage(const QImage& image, int scale) {
    if (scale == 1) {
        return image;
    }
    QImage scaled(image.width() * scale, image.height() * scale, image.format());
    for (int y = 0; y < scaled.height(); ++y) {
        // Integer division repeats each source row: at scale 3, target rows 3, 4 and 5 all read
        // source row 1. Columns below work the same way.
        const uchar* source = image.constScanLine(y / scale);
        uchar* target = scaled.scanLine(y);
        for (int x = 0; x < scaled.width(); ++x) {
            std::memcpy(target + x * kBytesPerPixel, source + (x / scale) * kBytesPerPixel,
                        kBytesPerPixel);
        }
    }
    return scaled;
}
