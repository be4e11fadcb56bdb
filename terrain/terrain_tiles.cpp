// SPDX-License-Identifier: MIT
#include "terrain/terrain_tiles.h"

#include <algorithm>

#include "core/canvas.h"
#include "terrain/transition_variants.h"

namespace {

/// 1 for a grass corner, else 0.
int GrassBit(Terrain terrain) {
    return terrain == Terrain::Grass ? 1 : 0;
}

// `bit` is a mask value (1, 2, 4 or 8), not a bit position.
Terrain CornerAt(int index, int bit) {
    return (index & bit) != 0 ? Terrain::Grass : Terrain::Ground;
}

/// The further variants of the mixed tiles come after the fill variants.
int FirstTransitionVariant(const TerrainSetLayout& layout) {
    // With 3 grass and 2 ground tiles this is kTransitionCount + 3: two grass fills, then one
    // ground fill. The base layer of each terrain is not counted, as its tile is already among the
    // transitions.
    return kTransitionCount + (layout.grassTiles - 1) + (layout.groundTiles - 1);
}

// The variant's seed does double duty: it drew the layer and it also shapes the blob through which
// that layer shows. The tile keeps the corners of the uniform transition it varies, so it fits
// wherever that one does.
TerrainTile FillTile(const TerrainLayer& base, const TerrainLayer& variant, int transition) {
    const PerPixel<bool> mask = FillMask(InteriorDisplacement(variant.seed));
    return {ComposeFill(mask, base, variant), TransitionCorners(transition)};
}

/// A layer that shows `variant`'s pixels inside the fill mask and `base`'s around them, with
/// the background of the layer each pixel comes from: a blade stays a blade.
struct FilledLayer {
    // References only: the mask and both layers must outlive this object.
    const PerPixel<bool>& inside;
    const TerrainLayer& base;
    const TerrainLayer& variant;

    ColorValue Pixel(std::size_t i) const { return inside[i] ? variant.pixels[i] : base.pixels[i]; }
    bool Blade(std::size_t i) const {
        // The comparison uses the background of the layer that supplied the pixel. Against the
        // other layer's background, plain pixels inside the blob would count as blades wherever
        // the two backgrounds differ.
        return Pixel(i) != (inside[i] ? variant.background : base.background);
    }
};

/// A transition variant's tile: ComposeTransition's rule, with each layer filled.
TilePixels ComposeVariant(const PerPixel<MaskPixel>& mask, const FilledLayer& grass,
                          const FilledLayer& ground) {
    TilePixels pixels;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const bool showsGrass =
            mask[i] == MaskPixel::Grass || (mask[i] == MaskPixel::Fringe && grass.Blade(i));
        pixels[i] = showsGrass ? grass.Pixel(i) : ground.Pixel(i);
    }
    return pixels;
}

// One seed stands for each pair, since LayerDrawsOf gives a pair's grass and ground layers the
// same one.
std::vector<float> TransitionSeedsOf(const TerrainLayers& layers) {
    std::vector<float> seeds;
    seeds.reserve(layers.transitions.size());
    for (const TransitionLayers& variant : layers.transitions) {
        seeds.push_back(variant.grass.seed);
    }
    return seeds;
}

}  // namespace

RunResult DrawTerrainLayer(const std::array<ColorColumn, kColumnCount>& columns, float seed,
                           TerrainLayer* layer) {
    Canvas tile(kTileSize, kTileSize);
    const RunResult result = DrawTileOfSeed(columns, seed, tile);
    // On any other result `layer` is left exactly as the caller passed it.
    if (result.drawn()) {
        const auto image = tile.RetainedImage();
        std::copy(image.begin(), image.end(), layer->pixels.begin());
        layer->background = tile.background();
        layer->seed = seed;
    }
    return result;
}

// Bits 0 to 3 are the corners clockwise from the top-left, set for grass. Index 6 (2 + 4) has
// grass at the top-right and bottom-right, 0 is all ground and 15 all grass.
CornerTerrains TransitionCorners(int index) {
    return {CornerAt(index, 1), CornerAt(index, 2), CornerAt(index, 4), CornerAt(index, 8)};
}

// The inverse of TransitionCorners; the two must keep the same bit order, or tiles would be looked
// up under the wrong corners.
int TransitionIndex(const CornerTerrains& corners) {
    return GrassBit(corners.topLeft) | GrassBit(corners.topRight) << 1 |
           GrassBit(corners.bottomRight) << 2 | GrassBit(corners.bottomLeft) << 3;
}

TilePixels ComposeTransition(const PerPixel<MaskPixel>& mask, const TerrainLayer& grass,
                             const TerrainLayer& ground) {
    TilePixels pixels;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // A blade pixel is told only by its colour, so one that matches the background exactly
        // lets the ground show through the fringe.
        const bool blade = grass.pixels[i] != grass.background;
        const bool showsGrass =
            mask[i] == MaskPixel::Grass || (mask[i] == MaskPixel::Fringe && blade);
        pixels[i] = showsGrass ? grass.pixels[i] : ground.pixels[i];
    }
    return pixels;
}

TilePixels ComposeFill(const PerPixel<bool>& mask, const TerrainLayer& base,
                       const TerrainLayer& variant) {
    TilePixels pixels;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = mask[i] ? variant.pixels[i] : base.pixels[i];
    }
    return pixels;
}

int TerrainSetLayout::TileCount() const {
    return kTransitionCount + (grassTiles - 1) + (groundTiles - 1) +
           kMixedTileCount * (transitionTiles - 1);
}

// The counts include variant 0, the plain transition tile, so valid variants for TerrainTileIndex
// run from 0 to this minus 1.
int VariantCount(const TerrainSetLayout& layout, const CornerTerrains& corners) {
    switch (TransitionIndex(corners)) {
        case kAllGrassTransition:
            return layout.grassTiles;
        case kAllGroundTransition:
            return layout.groundTiles;
        default:
            return layout.transitionTiles;
    }
}

// Mirrors the order in which MakeTerrainSet appends tiles; a change to one needs the same change
// in the other.
int TerrainTileIndex(const TerrainSetLayout& layout, const CornerTerrains& corners, int variant) {
    const int transition = TransitionIndex(corners);
    if (variant == 0) {
        return transition;
    }
    switch (transition) {
        case kAllGrassTransition:
            return kTransitionCount + variant - 1;
        case kAllGroundTransition:
            return kTransitionCount + (layout.grassTiles - 1) + variant - 1;
        default:
            // Further variants lie in blocks of kMixedTileCount, one block per variant. The mixed
            // indices start at 1, hence the − 1: variant 2 of transition 3 sits at kMixedTileCount
            // + 2 past the first.
            return FirstTransitionVariant(layout) + kMixedTileCount * (variant - 1) +
                   (transition - 1);
    }
}

TerrainSetLayout LayoutOf(const TerrainLayers& layers) {
    // The grass and ground lists include their base layer, but `transitions` holds further
    // variants only, so 1 is added for the plain tile. An empty list gives 1.
    return {static_cast<int>(layers.grass.size()), static_cast<int>(layers.ground.size()),
            static_cast<int>(layers.transitions.size()) + 1};
}

// The order here is a contract with LayersOf, which splits the drawn layers by position alone.
std::vector<LayerDraw> LayerDrawsOf(const TerrainSeeds& seeds) {
    std::vector<LayerDraw> draws;
    for (const float seed : seeds.grass) {
        draws.push_back({Terrain::Grass, seed});
    }
    for (const float seed : seeds.ground) {
        draws.push_back({Terrain::Ground, seed});
    }
    for (const float seed : seeds.transitions) {
        draws.push_back({Terrain::Grass, seed});
        draws.push_back({Terrain::Ground, seed});
    }
    return draws;
}

// `drawn` must hold one layer for each entry of LayerDrawsOf(seeds), in that order. Only the
// lengths of the seed lists are used here, not their values.
TerrainLayers LayersOf(const TerrainSeeds& seeds, const std::vector<TerrainLayer>& drawn) {
    auto next = drawn.begin();
    // Each call advances the shared iterator, so the calls must follow the order of the draws:
    // grass, ground, then the pairs.
    const auto take = [&next](std::size_t count) {
        const auto first = next;
        next += static_cast<std::ptrdiff_t>(count);
        return std::vector<TerrainLayer>(first, next);
    };
    TerrainLayers layers;
    layers.grass = take(seeds.grass.size());
    layers.ground = take(seeds.ground.size());
    for (std::size_t k = 0; k < seeds.transitions.size(); ++k) {
        const std::vector<TerrainLayer> pair = take(2);
        layers.transitions.push_back({pair[0], pair[1]});
    }
    return layers;
}

// Needs at least one grass and one ground layer; the first of each is the base that every other
// tile builds on.
std::vector<TerrainTile> MakeTerrainSet(const TerrainLayers& layers) {
    const TerrainLayer& grass = layers.grass.front();
    const TerrainLayer& ground = layers.ground.front();
    const PerPixel<Offset> base = BaseDisplacement();
    std::vector<TerrainTile> set;
    set.reserve(static_cast<std::size_t>(LayoutOf(layers).TileCount()));
    for (int i = 0; i < kTransitionCount; ++i) {
        const CornerTerrains corners = TransitionCorners(i);
        set.push_back({ComposeTransition(TransitionMask(corners, base), grass, ground), corners});
    }
    for (std::size_t k = 1; k < layers.grass.size(); ++k) {
        set.push_back(FillTile(grass, layers.grass[k], kAllGrassTransition));
    }
    for (std::size_t k = 1; k < layers.ground.size(); ++k) {
        set.push_back(FillTile(ground, layers.ground[k], kAllGroundTransition));
    }
    // Entry v + 1 belongs to transitions[v], matching the variant number that TerrainTileIndex
    // takes; entry 0 is not read here.
    const std::vector<MixedMasks> masks = TransitionVariantMasks(TransitionSeedsOf(layers));
    for (std::size_t v = 0; v < layers.transitions.size(); ++v) {
        const TransitionLayers& own = layers.transitions[v];
        // Both layers of the pair share one blob, so the variant's own grass and ground appear
        // over the same area and the base layers surround it.
        const PerPixel<bool> inside = FillMask(InteriorDisplacement(own.grass.seed));
        const FilledLayer filledGrass{inside, grass, own.grass};
        const FilledLayer filledGround{inside, ground, own.ground};
        for (int i = 1; i <= kMixedTileCount; ++i) {
            set.push_back(
                {ComposeVariant(masks[v + 1][std::size_t(i - 1)], filledGrass, filledGround),
                 TransitionCorners(i)});
        }
    }
    return set;
}
