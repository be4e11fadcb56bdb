// SPDX-License-Identifier: MIT
#include "tile/jobs.h"

#include "terrain/terrain_tiles.h"

int TerrainTileCount(const TerrainJob& job) {
    return TerrainSetLayout{job.grassCount, job.groundCount, job.transitionCount}.TileCount();
}
