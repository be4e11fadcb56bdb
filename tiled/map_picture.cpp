#include "map_picture.h"

#include <algorithm>
#include <cstring>

namespace tiled {

namespace {

/// A gigabyte of ARGB32: pictures for looking at, not for the largest maps.
constexpr long long kMostPicturePixels = 1LL << 28;

bool CheckPictureSize(const Map& map, QString* error) {
    const long long width = static_cast<long long>(map.width) * map.tileWidth;
    const long long height = static_cast<long long>(map.height) * map.tileHeight;
    if (map.width < 1 || map.height < 1 || map.tileWidth < 1 || map.tileHeight < 1 ||
        static_cast<long long>(map.cells.size()) !=
            static_cast<long long>(map.width) * map.height) {
        *error = QStringLiteral("A map of %1 × %2 cells with %3 tiles cannot be put together.")
                     .arg(map.width)
                     .arg(map.height)
                     .arg(map.cells.size());
        return false;
    }
    if (width > kMostPicturePixels / height) {
        *error = QStringLiteral("The map's picture, %1 × %2 pixels, is too large to hold.")
                     .arg(width)
                     .arg(height);
        return false;
    }
    return true;
}

bool CheckCellsInSheet(const Map& map, const QImage& sheet, int columns, QString* error) {
    if (columns < 1) {
        *error = QStringLiteral("A sheet of %1 columns has no cells.").arg(columns);
        return false;
    }
    const long long rows = sheet.height() / map.tileHeight;
    const long long sheetColumns = std::min<long long>(columns, sheet.width() / map.tileWidth);
    for (int tile : map.cells) {
        if (tile < 0 || tile % columns >= sheetColumns || tile / columns >= rows) {
            *error = QStringLiteral("Tile %1 lies outside the %2 × %3 pixel sheet.")
                         .arg(tile)
                         .arg(sheet.width())
                         .arg(sheet.height());
            return false;
        }
    }
    return true;
}

/// Copies the sheet's cell of `tile` to the cell (x, y) of `picture`, one pixel row at a time.
void CopyCell(const QImage& sheet, int columns, int tile, int x, int y, int tileWidth,
              int tileHeight, QImage& picture) {
    const int left = (tile % columns) * tileWidth;
    const int top = (tile / columns) * tileHeight;
    const auto rowBytes = static_cast<std::size_t>(tileWidth) * sizeof(QRgb);
    for (int row = 0; row < tileHeight; ++row) {
        const auto* from = reinterpret_cast<const QRgb*>(sheet.constScanLine(top + row)) + left;
        auto* to = reinterpret_cast<QRgb*>(picture.scanLine(y * tileHeight + row)) + x * tileWidth;
        std::memcpy(to, from, rowBytes);
    }
}

}  // namespace

bool ComposeMap(const Map& map, const QImage& sheet, int columns, QImage* picture, QString* error) {
    if (!CheckPictureSize(map, error) || !CheckCellsInSheet(map, sheet, columns, error)) {
        return false;
    }
    const QImage cells = sheet.convertToFormat(QImage::Format_ARGB32);
    QImage composed(map.width * map.tileWidth, map.height * map.tileHeight, QImage::Format_ARGB32);
    if (composed.isNull()) {
        *error = QStringLiteral("There is not enough memory for the map's picture.");
        return false;
    }
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            const int tile = map.cells[static_cast<std::size_t>(y) * map.width + x];
            CopyCell(cells, columns, tile, x, y, map.tileWidth, map.tileHeight, composed);
        }
    }
    *picture = composed;
    return true;
}

}  // namespace tiled
