// SPDX-License-Identifier: MIT
#include "tiled/map_picture.h"

#include <QCoreApplication>
#include <cstring>

namespace tiled {

namespace {

/// A gigabyte of ARGB32: pictures for looking at, not for the largest maps.
constexpr long long kMostPicturePixels = 1LL << 28;

/// Whether the picture of a map that has cells to show fits kMostPicturePixels.
bool CheckPictureSize(const Map& map, QString* error) {
    const long long width = static_cast<long long>(map.width) * map.tileWidth;
    const long long height = static_cast<long long>(map.height) * map.tileHeight;
    if (width > kMostPicturePixels / height) {
        *error = QCoreApplication::translate(
                     "TiledFiles", "The map's picture, %1 × %2 pixels, is too large to hold.")
                     .arg(width)
                     .arg(height);
        return false;
    }
    return true;
}

bool CheckSheet(const Map& map, const Tileset& tileset, const QImage& sheet, QString* error) {
    if (map.tileWidth != tileset.tileWidth || map.tileHeight != tileset.tileHeight) {
        *error = QCoreApplication::translate(
                     "TiledFiles", "The map's tiles are %1 × %2 pixels, but the tileset's %3 × %4.")
                     .arg(map.tileWidth)
                     .arg(map.tileHeight)
                     .arg(tileset.tileWidth)
                     .arg(tileset.tileHeight);
        return false;
    }
    if (sheet.width() != tileset.image.width || sheet.height() != tileset.image.height) {
        *error = QCoreApplication::translate(
                     "TiledFiles", "The sheet is %1 × %2 pixels, but the tileset's image %3 × %4.")
                     .arg(sheet.width())
                     .arg(sheet.height())
                     .arg(tileset.image.width)
                     .arg(tileset.image.height);
        return false;
    }
    if (tileset.columns < 1 ||
        static_cast<long long>(tileset.columns) * tileset.tileWidth > sheet.width()) {
        *error = QCoreApplication::translate(
                     "TiledFiles", "A sheet %1 pixels wide has no room for %2 columns of tiles.")
                     .arg(sheet.width())
                     .arg(tileset.columns);
        return false;
    }
    return true;
}

bool CheckCells(const Map& map, const Tileset& tileset, QString* error) {
    const long long rows = tileset.image.height / tileset.tileHeight;
    for (int tile : map.cells) {
        if (tile < 0 || tile >= tileset.tileCount || tile / tileset.columns >= rows) {
            *error = QCoreApplication::translate(
                         "TiledFiles", "Tile %1 is not one of the tileset's %2 tiles on its sheet.")
                         .arg(tile)
                         .arg(tileset.tileCount);
            return false;
        }
    }
    return true;
}

/// Copies the sheet's cell of `tile` to the cell (x, y) of `picture`, one pixel row at a time.
void CopyCell(const QImage& sheet, const Tileset& tileset, int tile, int x, int y,
              QImage& picture) {
    const int left = (tile % tileset.columns) * tileset.tileWidth;
    const int top = (tile / tileset.columns) * tileset.tileHeight;
    const auto rowBytes = static_cast<std::size_t>(tileset.tileWidth) * sizeof(QRgb);
    for (int row = 0; row < tileset.tileHeight; ++row) {
        const auto* from = reinterpret_cast<const QRgb*>(sheet.constScanLine(top + row)) + left;
        auto* to = reinterpret_cast<QRgb*>(picture.scanLine(y * tileset.tileHeight + row)) +
                   x * tileset.tileWidth;
        std::memcpy(to, from, rowBytes);
    }
}

}  // namespace

bool ComposeMap(const Map& map, const Tileset& tileset, const QImage& sheet, QImage* picture,
                QString* error) {
    if (!HasCellsToShow(map, error) || !CheckPictureSize(map, error) ||
        !LayerFillsMap(map, error) || !CheckSheet(map, tileset, sheet, error) ||
        !CheckCells(map, tileset, error)) {
        return false;
    }
    const QImage cells = sheet.convertToFormat(QImage::Format_ARGB32);
    QImage composed(map.width * map.tileWidth, map.height * map.tileHeight, QImage::Format_ARGB32);
    if (composed.isNull()) {
        *error = QCoreApplication::translate("TiledFiles",
                                             "There is not enough memory for the map's picture.");
        return false;
    }
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            const int tile = map.cells[static_cast<std::size_t>(y) * map.width + x];
            CopyCell(cells, tileset, tile, x, y, composed);
        }
    }
    *picture = composed;
    return true;
}

}  // namespace tiled
