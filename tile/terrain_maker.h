// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include "terrain/terrain_field.h"
#include "tile/jobs.h"
#include "tile/set_files.h"
#include "tile/tile_batch.h"

/// The colour numbers of the corner wang set, as Tiled numbers its wang colours (from 1).
inline constexpr int kWangGrass = 1;
inline constexpr int kWangGround = 2;

/// The wang id of a tile with these corners: kWangGrass or kWangGround at each corner, no colour
/// at the edges.
tiled::WangId WangIdOf(const CornerTerrains& corners);

/// Makes the terrain set of the job in memory: the grass and ground layers drawn from their
/// columns and seeds on `workers` threads, the 16 corner tiles and the fill and transition
/// variants composed from them, the sheet, the TSX with its corner wang set of "Grass" and
/// "Ground", and the sample map when asked. `control` is told of each layer drawn. The workers
/// beyond this thread are started by `startThread`; those that cannot be started leave their
/// share to the others.
bool RunTerrainJob(const TerrainJob& job, const RunControl& control, int workers, SetResult* result,
                   QString* error, const ThreadStarter& startThread = StartStandardThread);
