// SPDX-License-Identifier: MIT
#include "tile/jobs.h"

#include "terrain/terrain_tiles.h"

SetPaths PathsOf(const TilesetJob& job) {
    return {job.sheet, job.tsx, job.map};
}

SetPaths PathsOf(const TerrainJob& job) {
    return {job.sheet, job.tsx, job.map};
}

int TerrainTileCount(const TerrainJob& job) {
    return TerrainSetLayout{job.grassCount, job.groundCount, job.transitionCount}.TileCount();
}
