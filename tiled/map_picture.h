// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QString>

#include "tiled/map_file.h"
#include "tiled/tileset_file.h"

namespace tiled {

/// Puts `map` together from `sheet`, the image of `tileset`: each map cell becomes a copy of its
/// tile's cell, pixel for pixel, as Tiled shows the map at scale 1. The picture is ARGB32. Fails
/// when the map's tiles are not the tileset's size, the sheet is not the size the tileset gives
/// its image, a cell is not one of the tileset's tiles, or the picture would be too large.
bool ComposeMap(const Map& map, const Tileset& tileset, const QImage& sheet, QImage* picture,
                QString* error);

}  // namespace tiled
