// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <vector>

#include "core/color_column.h"
#include "core/random_grass.h"
#include "terrain/terrain_field.h"
#include "terrain/terrain_seeds.h"

/// A tile's colours, row by row from the top like Canvas::RetainedImage().
using TilePixels = PerPixel<ColorValue>;

/// A seamless 32 × 32 tile of the generator that terrain tiles are cut from.
struct TerrainLayer {
    TilePixels pixels{};
    ColorValue background = 0;  // the colour that is not a blade: column 4's
    float seed = 0;             // what it was drawn from; a fill variant's interior mask too
};

/// Draws a layer from five columns with `seed`, the tile that grass-tile makes with that seed.
/// When the columns cannot draw, `layer` is left as it was and the result says why.
RunResult DrawTerrainLayer(const std::array<ColorColumn, kColumnCount>& columns, float seed,
                           TerrainLayer* layer);

// The 16 transition tiles, one for each assignment of grass or ground to the four corners.
// Tile i has grass in the corners whose bit is set in i: 1 top-left, 2 top-right,
// 4 bottom-right, 8 bottom-left. Tile 0 is all ground, tile 15 all grass; tile 3 has grass
// along the top, tile 9 along the left, tile 5 in the top-left and bottom-right corners.

inline constexpr int kTransitionCount = 16;
inline constexpr int kAllGroundTransition = 0;
inline constexpr int kAllGrassTransition = 15;

/// The corners of transition tile `index`, 0 ≤ index < 16.
CornerTerrains TransitionCorners(int index);

/// The transition tile with these corners.
int TransitionIndex(const CornerTerrains& corners);

/// A transition tile: the grass layer's pixel where the mask says grass, the ground layer's
/// where it says ground, and in the fringe the grass layer's pixel when it is a blade (not the
/// grass background) and the ground layer's otherwise.
TilePixels ComposeTransition(const PerPixel<MaskPixel>& mask, const TerrainLayer& grass,
                             const TerrainLayer& ground);

/// A fill variant: `variant`'s pixel where the mask is set, `base`'s elsewhere.
TilePixels ComposeFill(const PerPixel<bool>& mask, const TerrainLayer& base,
                       const TerrainLayer& variant);

/// How many tiles a terrain set holds of each kind. The set's order: the 16 transition tiles
/// in their order; then the grassTiles − 1 further all-grass tiles; then the groundTiles − 1
/// further all-ground tiles; then, for each further transition variant, the 14 mixed tiles
/// (1..14) in their order.
struct TerrainSetLayout {
    int grassTiles = 1;       // all-grass tiles, the base one included
    int groundTiles = 1;      // all-ground tiles, the base one included
    int transitionTiles = 1;  // tiles of each mixed corner assignment, the base one included

    int TileCount() const;
};

/// How many tiles of the set have these corners.
int VariantCount(const TerrainSetLayout& layout, const CornerTerrains& corners);

/// Where in the set variant `variant` (0 the base tile, up to VariantCount − 1) of the tile with
/// these corners lies.
int TerrainTileIndex(const TerrainSetLayout& layout, const CornerTerrains& corners, int variant);

/// A further variant of the mixed tiles: a grass and a ground layer of its own, both drawn
/// with the variant's seed, which draws its boundary too.
struct TransitionLayers {
    TerrainLayer grass;
    TerrainLayer ground;
};

/// Everything a set is composed from.
struct TerrainLayers {
    std::vector<TerrainLayer> grass;   // the base layer, then each further all-grass tile's own
    std::vector<TerrainLayer> ground;  // likewise; both hold at least one layer
    std::vector<TransitionLayers> transitions;  // one for each further transition variant
};

/// The layout of the set that MakeTerrainSet composes from these layers.
TerrainSetLayout LayoutOf(const TerrainLayers& layers);

/// One layer to draw: with which terrain's columns, from which seed.
struct LayerDraw {
    Terrain terrain = Terrain::Grass;
    float seed = 0;
};

/// The layers of a set with these seeds in the order they are drawn: the grass layers, the
/// ground layers, then each transition variant's grass layer and ground layer.
std::vector<LayerDraw> LayerDrawsOf(const TerrainSeeds& seeds);

/// The layers drawn in LayerDrawsOf's order, each put in its place.
TerrainLayers LayersOf(const TerrainSeeds& seeds, const std::vector<TerrainLayer>& drawn);

/// One tile of a set, with its corners and the probability Tiled mixes it in by.
struct TerrainTile {
    TilePixels pixels{};
    CornerTerrains corners;
    double probability = 1;  // every tile alike, so the variants of a corner share it evenly
};

/// The whole set, in the layout's order. The base transitions use the first grass and ground
/// layers under the base displacement; fill variant k shows layer k inside FillMask of its
/// layer's seed and the base layer around it; a transition variant is cut along its own
/// boundary (TransitionVariantMasks) and shows its own two layers inside FillMask of its seed,
/// the base layers around it. So within the seam band and on the corner blocks every tile
/// equals the base tile with its corners.
std::vector<TerrainTile> MakeTerrainSet(const TerrainLayers& layers);
