// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QRgb>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace tiled {

/// Custom properties, every one a string, by name. Tiled keeps them sorted by name as well.
using Properties = std::map<QString, QString>;

/// The one image a tileset's tiles are cut from, cell by cell, row by row.
struct SheetImage {
    QString source;  ///< relative to the TSX file
    int width = 0;   ///< in pixels
    int height = 0;
};

/// What a tileset says about one of its tiles.
struct TileEntry {
    int id = 0;                ///< 0 is the sheet's top-left cell, then along the rows
    double probability = 1.0;  ///< relative chance in Tiled's random and terrain modes
    Properties properties;
};

/// One colour (terrain) of a wang set.
struct WangColor {
    QString name;
    QRgb color = 0;  ///< shown in Tiled as #rrggbb; the alpha is not written
    int tile = -1;   ///< the tile that stands for the colour, −1 for none
    double probability = 1.0;
};

/// Which colour each edge and corner of a tile has: 0 none, k the colour colors[k - 1]. A corner
/// set's tiles have 0 at every edge.
struct WangId {
    int top = 0;
    int topRight = 0;
    int right = 0;
    int bottomRight = 0;
    int bottom = 0;
    int bottomLeft = 0;
    int left = 0;
    int topLeft = 0;

    friend bool operator==(const WangId&, const WangId&) = default;
};

struct WangTile {
    int tileId = 0;
    WangId wangId{};
};

/// A corner wang set: what Tiled's terrain brush paints with when tiles meet at corners.
struct CornerWangSet {
    QString name;
    int tile = -1;  ///< the tile that stands for the set, −1 for none
    std::vector<WangColor> colors;
    std::vector<WangTile> tiles;  ///< in increasing tile id
};

/// A tileset cut from one image.
struct Tileset {
    QString name;
    int tileWidth = 0;  ///< in pixels
    int tileHeight = 0;
    int tileCount = 0;  ///< fills whole rows: a multiple of `columns`
    int columns = 0;
    SheetImage image;  ///< exactly columns × rows cells, as Tiled counts tiles from it
    Properties properties;
    std::vector<TileEntry> tiles;  ///< in increasing id; tiles not listed have probability 1
    std::optional<CornerWangSet> wangSet;
};

/// Writes `tileset` as a TSX file (format 1.8) into `tsx`: the same tileset gives the same bytes.
/// Fails, writing nothing, when Tiled would read back something other than the tileset: sizes
/// that are not positive, an image that is not columns × rows cells, a source that is not
/// relative, an id out of range or out of order, a probability that is negative or not finite,
/// a wang id whose values are not colours of the set or whose edges are set, a property without
/// a name, or text that XML cannot carry.
bool WriteTileset(const Tileset& tileset, QByteArray* tsx, QString* error);

}  // namespace tiled
