#pragma once

#include <QImage>
#include <QString>

#include "map_file.h"

namespace tiled {

/// Puts `map` together from `sheet`, cut into cells of the map's tile size in `columns` columns:
/// each map cell becomes a copy of its tile's cell, pixel for pixel, as Tiled shows the map at
/// scale 1. The picture is ARGB32. Fails when `columns` is not positive, a cell's tile lies
/// outside the sheet, or the picture would be too large to hold.
bool ComposeMap(const Map& map, const QImage& sheet, int columns, QImage* picture, QString* error);

}  // namespace tiled
