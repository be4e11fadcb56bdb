// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include "tile/tile_options.h"

/// Makes the terrain set that the options ask for: the grass and ground layers from their
/// columns and seeds, the 16 corner tiles and the fill and transition variants composed from
/// them, the sheet, the TSX with its corner wang set of "Grass" and "Ground", and the sample map
/// when asked, written as one set (image, TSX, map).
bool MakeTerrain(const TileOptions& options, QString* error);
