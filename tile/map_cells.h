// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <vector>

#include "core/random_source.h"
#include "terrain/terrain_map.h"

// The sample maps' cells, drawn from one random source by one weighted pick: a tileset's from
// its variants' probabilities, a terrain set's among the variants of each tile's corners.

/// The index of the first of the running sums `sums` (ascending, the last positive) that
/// exceeds u x their total, for u in [0, 1): index k comes up in proportion to its weight.
int WeightedPick(const std::vector<double>& sums, float u);

/// Fills `cells` with `width` × `height` variant numbers (0 to probabilities.size() − 1), row by
/// row from the top left, each drawn with one value of `random` so that variant k comes up in
/// proportion to probabilities[k]: the value u picks the first k whose running sum of
/// probabilities exceeds u × their total (u in [0, 1), as every RandomSource gives). A variant of
/// probability 0 never comes up. Uses the source as it is, without reseeding it. Fails when the
/// size is not positive or its cells do not fit an int, or when the probabilities are empty, one of
/// them is negative or not finite, or they add up to 0 or to infinity.
bool DrawMapCells(int width, int height, const std::vector<double>& probabilities,
                  RandomSource& random, std::vector<int>* cells, QString* error);

/// The same, drawn with the program's own StandardRandomSource seeded with `seed`: the same
/// seed gives the same cells on every machine.
bool DrawMapCells(int width, int height, const std::vector<double>& probabilities, float seed,
                  std::vector<int>* cells, QString* error);

/// The set tile of each map tile, row by row: the tile with its corners, the variant chosen by
/// one draw of `random` per map tile (every tile, whether it has variants or not) with
/// WeightedPick over equal weights, so that all tiles of a corner assignment are equally likely,
/// like their equal probabilities.
std::vector<int> ChooseMapTiles(const CornerGrid& grid, const TerrainSetLayout& layout,
                                RandomSource& random);

/// A sample map: its corners and its tiles.
struct TerrainMap {
    CornerGrid corners;
    std::vector<int> tiles;  // set indices, row by row
};

/// A map of width x height tiles from one StandardRandomSource seeded with `seed`: its corner
/// grid first, then its tile choices.
TerrainMap SampleTerrainMap(int width, int height, const TerrainSetLayout& layout, float seed);
