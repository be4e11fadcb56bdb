// SPDX-License-Identifier: MIT
#pragma once

// Layers and sets that the terrain tests compose from. A marked layer gives each pixel a colour
// of its own that tells the layer and the position it came from, so a tile that takes a pixel
// from the wrong layer or the wrong place shows it.

#include <array>
#include <vector>

#include "core/color_column.h"
#include "terrain/ground_palette.h"
#include "terrain/terrain_seeds.h"
#include "terrain/terrain_tiles.h"

namespace fixture {

/// Pixel (x, y) of marked layer `tag` (1..15): tag · 4096 + y · 32 + x.
constexpr ColorValue MarkedColor(int tag, int x, int y) {
    return static_cast<ColorValue>(tag * 4096 + y * 32 + x);
}

/// A layer of marked colours; about a third of its pixels, in a scatter, are its background
/// colour instead (tag · 4096 + 4000, which no marked pixel has).
inline TerrainLayer MarkedLayer(int tag) {
    TerrainLayer layer;
    layer.background = static_cast<ColorValue>(tag * 4096 + 4000);
    layer.seed = static_cast<float>(tag);
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            const bool background = (x + 2 * y) % 3 == 0;
            layer.pixels[static_cast<std::size_t>(PixelIndex(x, y))] =
                background ? layer.background : MarkedColor(tag, x, y);
        }
    }
    return layer;
}

/// Marked layers: grass tags 1..grass, ground tags 8.., and transition variant k (seeded 100 + k)
/// with grass tag 4 + k and ground tag 11 + k.
inline TerrainLayers MarkedLayers(int grass, int ground, int transitions) {
    TerrainLayers layers;
    for (int k = 0; k < grass; ++k) {
        layers.grass.push_back(MarkedLayer(1 + k));
    }
    for (int k = 0; k < ground; ++k) {
        layers.ground.push_back(MarkedLayer(8 + k));
    }
    for (int k = 1; k < transitions; ++k) {
        TransitionLayers variant{MarkedLayer(4 + k), MarkedLayer(11 + k)};
        variant.grass.seed = variant.ground.seed = 100.0f + k;
        layers.transitions.push_back(variant);
    }
    return layers;
}

/// A layer that the generator draws, or an all-zero layer when it cannot.
inline TerrainLayer DrawnLayer(const std::array<ColorColumn, kColumnCount>& columns, float seed) {
    TerrainLayer layer;
    DrawTerrainLayer(columns, seed, &layer);
    return layer;
}

/// The layers a set with the default grass and ground columns would be made of from `first`.
inline TerrainLayers DrawnLayers(float first, int grass, int ground, int transitions) {
    const TerrainSeeds seeds = TerrainLayerSeeds(first, grass, ground);
    TerrainLayers layers;
    for (const float seed : seeds.grass) {
        layers.grass.push_back(DrawnLayer(DefaultColorColumns(), seed));
    }
    for (const float seed : seeds.ground) {
        layers.ground.push_back(DrawnLayer(DefaultGroundColumns(), seed));
    }
    for (int k = 1; k < transitions; ++k) {
        const float seed = first + 1000.0f + static_cast<float>(k);
        layers.transitions.push_back(
            {DrawnLayer(DefaultColorColumns(), seed), DrawnLayer(DefaultGroundColumns(), seed)});
    }
    return layers;
}

/// The four corners' positions in a tile, in the order CornerTerrains lists them.
inline constexpr std::array<std::array<int, 2>, 4> kCornerXY = {{
    {0, 0},
    {kTileSize, 0},
    {kTileSize, kTileSize},
    {0, kTileSize},
}};

inline std::array<Terrain, 4> CornerList(const CornerTerrains& corners) {
    return {corners.topLeft, corners.topRight, corners.bottomRight, corners.bottomLeft};
}

/// Whether pixel (x, y) lies in the block of corner `corner` (0..3, in CornerTerrains order).
inline bool InCornerBlock(int corner, int x, int y) {
    const bool left = corner == 0 || corner == 3;
    const bool top = corner == 0 || corner == 1;
    const bool inX = left ? x < kCornerBlock : x >= kTileSize - kCornerBlock;
    const bool inY = top ? y < kCornerBlock : y >= kTileSize - kCornerBlock;
    return inX && inY;
}

}  // namespace fixture
