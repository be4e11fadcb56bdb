// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "core/color_column.h"
#include "core/random_source.h"
#include "terrain/terrain_field.h"
#include "terrain/terrain_tiles.h"

/// The corners of a map of width × height tiles: (width + 1) × (height + 1) of them, row by
/// row from the top. Tile (x, y) has the corners (x, y), (x + 1, y), (x + 1, y + 1), (x, y + 1).
struct CornerGrid {
    int width = 0;   // tiles across
    int height = 0;  // tiles down
    std::vector<Terrain> corners;

    Terrain At(int column, int row) const;
    CornerTerrains OfTile(int x, int y) const;
};

/// A corner grid of grass regions and ground between them, for a map of at least 1 × 1 tiles.
/// Each corner takes the value of a smooth noise: two octaves of eased value noise, lattice
/// points 4 corners apart weighing 2/3 and 2 corners apart weighing 1/3, each point one draw
/// of `random`, the coarse lattice row by row and then the fine one. The upper half of the
/// values, from their median up, are grass, so every map shows both terrains.
CornerGrid DrawCornerGrid(int width, int height, RandomSource& random);

/// The map's pixels, (32 · width) × (32 · height), row by row from the top: each tile's pixels
/// from the set.
std::vector<ColorValue> AssembleMap(const std::vector<TerrainTile>& set, int width, int height,
                                    const std::vector<int>& tiles);
