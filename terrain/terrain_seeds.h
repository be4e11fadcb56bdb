// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

/// The seeds of a terrain set's layers. Grass layer k (from 1) is seeded with S + k − 1, the
/// seed of grass-tile's variant k; ground layer k with S − k; the further transition variant k
/// with S + k − ½, apart from the layers' whole-number steps. No sequence depends on how many
/// seeds the others have, so more fill variants never change the transitions.
struct TerrainSeeds {
    std::vector<float> grass;
    std::vector<float> ground;
    std::vector<float> transitions;
};

/// S + k − 1, worked out in double precision and rounded once to float.
float GrassLayerSeed(float first, int k);

/// S − k, worked out in double precision and rounded once to float.
float GroundLayerSeed(float first, int k);

/// S + k − ½, worked out in double precision and rounded once to float.
float TransitionVariantSeed(float first, int k);

/// The seeds of `grassCount` grass and `groundCount` ground layers and of the further variants
/// of a set with `transitionCount` tiles of each mixed corner assignment, from the first seed S.
/// Float rounding can make two of them equal; AllDistinct tells.
TerrainSeeds TerrainLayerSeeds(float first, int grassCount, int groundCount,
                               int transitionCount = 1);

/// Whether no two of the seeds are equal, within a sequence or across: layers of one seed would
/// be the same tile.
bool AllDistinct(const TerrainSeeds& seeds);
