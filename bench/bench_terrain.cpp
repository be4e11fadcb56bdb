// SPDX-License-Identifier: MIT
// The terrain set's cost next to its floor, one layer drawn by the generator: the layers are
// drawn once per set, so the composition should cost no more than a few of them.
#include <benchmark/benchmark.h>

#include "terrain/ground_palette.h"
#include "terrain/terrain_map.h"
#include "terrain/terrain_seeds.h"
#include "terrain/terrain_tiles.h"

namespace {

TerrainLayers Layers(int grass, int ground, int transitions) {
    const TerrainSeeds seeds = *TerrainLayerSeeds(1.0f, grass, ground);
    TerrainLayers layers;
    for (const float seed : seeds.grass) {
        layers.grass.emplace_back();
        DrawTerrainLayer(DefaultColorColumns(), seed, layers.grass.back());
    }
    for (const float seed : seeds.ground) {
        layers.ground.emplace_back();
        DrawTerrainLayer(DefaultGroundColumns(), seed, layers.ground.back());
    }
    for (int k = 1; k < transitions; ++k) {
        layers.transitionSeeds.push_back(1000.0f + static_cast<float>(k));
    }
    return layers;
}

/// The floor: one grass layer, as grass-tile draws a tile.
void BM_DrawLayer(benchmark::State& state) {
    TerrainLayer layer;
    for (auto _ : state) {
        DrawTerrainLayer(DefaultColorColumns(), 1.0f, layer);
        benchmark::DoNotOptimize(layer.pixels.data());
    }
}

/// The 16 transitions from two layers drawn beforehand.
void BM_BaseSet(benchmark::State& state) {
    const TerrainLayers layers = Layers(1, 1, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(MakeTerrainSet(layers).size());
    }
}

/// 16 transitions, 2 + 2 fill variants and 3 × 14 transition variants.
void BM_SetWithVariants(benchmark::State& state) {
    const TerrainLayers layers = Layers(3, 3, 4);
    for (auto _ : state) {
        benchmark::DoNotOptimize(MakeTerrainSet(layers).size());
    }
}

/// A 16 × 12 sample map: its corners, its tile choices and its pixels.
void BM_SampleMap(benchmark::State& state) {
    const TerrainLayers layers = Layers(3, 3, 4);
    const std::vector<TerrainTile> set = MakeTerrainSet(layers);
    for (auto _ : state) {
        const TerrainMap map = SampleTerrainMap(16, 12, LayoutOf(layers), 1.0f);
        benchmark::DoNotOptimize(AssembleMap(set, 16, 12, map.tiles).data());
    }
}

}  // namespace

BENCHMARK(BM_DrawLayer);
BENCHMARK(BM_BaseSet);
BENCHMARK(BM_SetWithVariants);
BENCHMARK(BM_SampleMap);

BENCHMARK_MAIN();
