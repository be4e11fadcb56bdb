// SPDX-License-Identifier: MIT
#pragma once

#include "tile/jobs.h"

/// A terrain set quick to make, with its map: three grass layers, three ground layers and two
/// transition variants, in a sheet of two columns.
inline TerrainJob ATerrainSet() {
    TerrainJob job;
    job.seed = 5;
    job.grassCount = 3;
    job.groundCount = 3;
    job.transitionCount = 2;
    job.output.sheetColumns = 2;
    job.output.paths.sheet = QStringLiteral("l.png");
    job.output.paths.tsx = QStringLiteral("l.tsx");
    job.output.paths.map = QStringLiteral("l.tmx");
    return job;
}

/// The layers of ATerrainSet: its grass and its ground, and a grass and a ground layer of its
/// own for each further transition variant.
inline const int kATerrainSetLayers = ATerrainSet().grassCount + ATerrainSet().groundCount +
                                      2 * (ATerrainSet().transitionCount - 1);
