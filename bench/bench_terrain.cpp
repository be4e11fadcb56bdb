// SPDX-License-Identifier: MIT
// The terrain set's cost as a ratio to its floor, the least any composer must do: each pixel
// of the 16 base tiles taken from one of two layers by a mask known beforehand. Drawing one
// layer with the generator is printed beside it for scale.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "ratio_reporter.h"

#include "terrain/ground_palette.h"
#include "terrain/terrain_map.h"
#include "terrain/terrain_seeds.h"
#include "terrain/terrain_tiles.h"
#include "tile/map_cells.h"

namespace {

TerrainLayers Layers(int grass, int ground, int transitions) {
    const TerrainSeeds seeds = TerrainLayerSeeds(1.0f, grass, ground, transitions);
    std::vector<TerrainLayer> drawn;
    for (const LayerDraw& draw : LayerDrawsOf(seeds)) {
        drawn.emplace_back();
        DrawTerrainLayer(
            draw.terrain == Terrain::Grass ? DefaultColorColumns() : DefaultGroundColumns(),
            draw.seed, &drawn.back());
    }
    return LayersOf(seeds, drawn);
}

constexpr int kRepetitions = 31;
constexpr int kBaseTiles = 16;

void Repeated(benchmark::internal::Benchmark* bench) {
    bench->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
}

/// The floor: the base set's 16 tiles, each pixel the grass or the ground layer's as the set's
/// own tiles have it, with the choice of every pixel made beforehand.
void BM_ComposeFloor(benchmark::State& state) {
    const TerrainLayers layers = Layers(1, 1, 1);
    const std::vector<TerrainTile> set = MakeTerrainSet(layers);
    const TilePixels& grass = layers.grass.front().pixels;
    const TilePixels& ground = layers.ground.front().pixels;
    std::vector<std::uint8_t> isGrass;
    for (int tile = 0; tile < kBaseTiles; ++tile) {
        for (std::size_t i = 0; i < grass.size(); ++i) {
            isGrass.push_back(set[std::size_t(tile)].pixels[i] == grass[i] ? 1 : 0);
        }
    }
    std::vector<TilePixels> tiles(kBaseTiles);
    for (auto _ : state) {
        benchmark::DoNotOptimize(isGrass.data());
        for (int tile = 0; tile < kBaseTiles; ++tile) {
            const std::uint8_t* choice = isGrass.data() + std::size_t(tile) * grass.size();
            for (std::size_t i = 0; i < grass.size(); ++i) {
                tiles[std::size_t(tile)][i] = choice[i] != 0 ? grass[i] : ground[i];
            }
        }
        benchmark::DoNotOptimize(tiles.data());
        benchmark::ClobberMemory();
    }
}

/// One grass layer, as grass-tile draws a tile: for scale.
void BM_DrawLayer(benchmark::State& state) {
    TerrainLayer layer;
    for (auto _ : state) {
        DrawTerrainLayer(DefaultColorColumns(), 1.0f, &layer);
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

BENCHMARK(BM_ComposeFloor)->Apply(Repeated);
BENCHMARK(BM_DrawLayer)->Apply(Repeated);
BENCHMARK(BM_BaseSet)->Apply(Repeated);
BENCHMARK(BM_SetWithVariants)->Apply(Repeated);
BENCHMARK(BM_SampleMap)->Apply(Repeated);

int main(int argc, char** argv) {
    RatioReporter reporter("BM_ComposeFloor",
                           {"BM_DrawLayer", "BM_BaseSet", "BM_SetWithVariants", "BM_SampleMap"});
    return RunInterleaved(argc, argv, reporter);
}
