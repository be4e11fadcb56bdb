// SPDX-License-Identifier: MIT
#include "terrain/terrain_seeds.h"

#include <algorithm>

namespace {

// Calls seedOf with k from 1 to count, so a count of 0 gives an empty vector. The count must not
// be negative, because the cast would make it a huge size.
std::vector<float> SeedSequence(float first, int count, float (*seedOf)(float, int)) {
    std::vector<float> seeds;
    seeds.reserve(static_cast<std::size_t>(count));
    for (int k = 1; k <= count; ++k) {
        seeds.push_back(seedOf(first, k));
    }
    return seeds;
}

}  // namespace

float GrassLayerSeed(float first, int k) {
    return static_cast<float>(static_cast<double>(first) + (k - 1));
}

float GroundLayerSeed(float first, int k) {
    return static_cast<float>(static_cast<double>(first) - k);
}

float TransitionVariantSeed(float first, int k) {
    return static_cast<float>(static_cast<double>(first) + k - 0.5);
}

TerrainSeeds TerrainLayerSeeds(float first, int grassCount, int groundCount, int transitionCount) {
    // With S = 10 and two of each, grass gets 10 and 11, ground 9 and 8. The base transition tile
    // takes no seed, so transitionCount 2 gives the single seed 10.5.
    return {SeedSequence(first, grassCount, GrassLayerSeed),
            SeedSequence(first, groundCount, GroundLayerSeed),
            SeedSequence(first, transitionCount - 1, TransitionVariantSeed)};
}

bool AllDistinct(const TerrainSeeds& seeds) {
    std::vector<float> all = seeds.grass;
    all.insert(all.end(), seeds.ground.begin(), seeds.ground.end());
    all.insert(all.end(), seeds.transitions.begin(), seeds.transitions.end());
    // Sorting brings equal seeds next to each other, so one pass over neighbours finds them.
    std::sort(all.begin(), all.end());
    return std::adjacent_find(all.begin(), all.end()) == all.end();
}
