// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace tiled {

/// An orthogonal map of one tile layer whose tiles all come from one external tileset.
struct Map {
    int width = 0;  ///< in cells
    int height = 0;
    int tileWidth = 0;  ///< in pixels, the tileset's tile size
    int tileHeight = 0;
    QString tilesetSource;  ///< the TSX file, relative to the TMX file
    int firstGid = 1;       ///< the map's number for the tileset's tile 0
    QString layerName = QStringLiteral("Tile Layer 1");
    std::vector<int> cells;  ///< width × height tile ids of the tileset, row by row from the top
};

/// Writes `map` as a TMX file (format 1.8) into `tmx`, its layer in CSV: the same map gives the
/// same bytes. Fails, writing nothing, when a size is not positive, the cells are not width ×
/// height, a cell is not a tile id (negative, or beyond the numbers a map can hold after
/// firstGid), firstGid is below 1, the source is not relative, or text cannot go into XML.
bool WriteMap(const Map& map, QByteArray* tmx, QString* error);

}  // namespace tiled
