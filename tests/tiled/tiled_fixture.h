// SPDX-License-Identifier: MIT
#pragma once

// A sheet whose every pixel tells its tile and place, and a tileset of it, shared by
// the writers' tests and the tests that read the files back with Tiled.

#include <QImage>
#include <QString>

#include "tiled/tileset_file.h"

namespace fixture {

/// The pixel (x, y) of tile `tile` on the sheet. The red part alone tells up to 256 tiles apart
/// at every position (53 is odd), and green and blue change along the cell, so a cell that is
/// shifted, flipped or swapped for another shows.
inline QRgb CellPixel(int tile, int x, int y) {
    return qRgb((tile * 53 + 17) & 0xFF, (x * 7 + tile) & 0xFF, (y * 11 + tile * 3) & 0xFF);
}

/// A sheet of `count` tiles of `width` × `height` pixels in `columns` columns.
inline QImage MakeSheet(int count, int columns, int width, int height) {
    const int rows = (count + columns - 1) / columns;
    QImage sheet(columns * width, rows * height, QImage::Format_RGB32);
    for (int tile = 0; tile < count; ++tile) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                sheet.setPixel((tile % columns) * width + x, (tile / columns) * height + y,
                               CellPixel(tile, x, y));
            }
        }
    }
    return sheet;
}

/// A tileset of `count` tiles in `columns` columns cut from `source`, without entries.
inline tiled::Tileset GridTileset(const QString& name, int count, int columns, int width,
                                  int height, const QString& source) {
    tiled::Tileset tileset;
    tileset.name = name;
    tileset.tileWidth = width;
    tileset.tileHeight = height;
    tileset.tileCount = count;
    tileset.columns = columns;
    tileset.image = {source, columns * width, count / columns * height};
    return tileset;
}

}  // namespace fixture
