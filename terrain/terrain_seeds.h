// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <vector>

/// The seeds of a terrain set's layers. Grass layer k (from 1) is seeded with S + k − 1, the
/// seed of grass-tile's variant k; ground layer k with S − k. Neither sequence depends on how
/// many layers there are, so more fill variants never change the transitions.
struct TerrainSeeds {
    std::vector<float> grass;
    std::vector<float> ground;
};

/// S + k − 1, worked out in double precision and rounded once to float.
float GrassLayerSeed(float first, int k);

/// S − k, worked out in double precision and rounded once to float.
float GroundLayerSeed(float first, int k);

/// The seeds of `grassCount` grass and `groundCount` ground layers from the first seed S; none
/// when float rounding makes any two of them equal, within a sequence or across.
std::optional<TerrainSeeds> TerrainLayerSeeds(float first, int grassCount, int groundCount);
