// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include <QString>

#include "terrain/terrain_seeds.h"

/// The seeds of `count` variants: variant k (from 1) gets GrassLayerSeed(first, k), first + k - 1.
/// False when the seeds are too large for a float to tell them apart.
bool VariantSeeds(float first, int count, std::vector<float>* seeds, QString* error);

/// The seeds of a terrain set's layers and transition variants (TerrainLayerSeeds); false when
/// float rounding makes two of them equal.
bool TerrainSeedsOf(float first, int grassCount, int groundCount, int transitionCount,
                    TerrainSeeds* seeds, QString* error);

/// The exact value of `seed` in plain decimals: 16000000, 51234.5703125, -0.5.
QString SeedText(float seed);
