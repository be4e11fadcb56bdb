// SPDX-License-Identifier: MIT
#include "terrain/terrain_tiles.h"

#include <algorithm>

#include "core/canvas.h"

namespace {

// 16 − 2 = 14. The two unmixed tiles are the first and last index, so the mixed ones are the
// unbroken run 1 to 14.
constexpr int kMixedTransitions = kTransitionCount - 2;

/// 1 for a grass corner, else 0.
int GrassBit(Terrain terrain) {
    return terrain == Terrain::Grass ? 1 : 0;
}

Terrain CornerAt(int index, int bit) {
    return (index & bit) != 0 ? Terrain::Grass : Terrain::Ground;
}

/// The further variants of the mixed tiles come after the fill variants.
int FirstTransitionVariant(const TerrainSetLayout& layout) {
    // With 3 grass and 2 ground tiles this is 16 + 2 + 1 = 19.
    return kTransitionCount + (layout.grassTiles - 1) + (layout.groundTiles - 1);
}

// The mask comes from the seed stored in the variant, so that field must be set before the layer
// is used here.
TerrainTile FillTile(const TerrainLayer& base, const TerrainLayer& variant, int transition) {
    const PerPixel<bool> mask = FillMask(InteriorDisplacement(variant.seed));
    return {ComposeFill(mask, base, variant), TransitionCorners(transition)};
}

}  // namespace

RunResult DrawTerrainLayer(const std::array<ColorColumn, kColumnCount>& columns, float seed,
                           TerrainLayer* layer) {
    Canvas tile(kTileSize, kTileSize);
    // Drawing goes to a canvas of its own, and the layer is touched only after success. That is
    // what leaves it unchanged on failure.
    const RunResult result = DrawTileOfSeed(columns, seed, tile);
    if (result.drawn()) {
        const auto image = tile.RetainedImage();
        std::copy(image.begin(), image.end(), layer->pixels.begin());
        layer->background = tile.background();
        layer->seed = seed;
    }
    return result;
}

CornerTerrains TransitionCorners(int index) {
    return {CornerAt(index, 1), CornerAt(index, 2), CornerAt(index, 4), CornerAt(index, 8)};
}

int TransitionIndex(const CornerTerrains& corners) {
    // Shifts bind tighter than |, so each corner lands on its own bit. Grass at top-left and
    // bottom-right gives 1 | 4 = 5, and TransitionCorners(5) turns it back into the same corners.
    return GrassBit(corners.topLeft) | GrassBit(corners.topRight) << 1 |
           GrassBit(corners.bottomRight) << 2 | GrassBit(corners.bottomLeft) << 3;
}

TilePixels ComposeTransition(const PerPixel<MaskPixel>& mask, const TerrainLayer& grass,
                             const TerrainLayer& ground) {
    TilePixels pixels;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // A blade is told by colour alone: a grass pixel that happens to have exactly the
        // background colour counts as background, and the fringe shows ground there.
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
           kMixedTransitions * (transitionTiles - 1);
}

int VariantCount(const TerrainSetLayout& layout, const CornerTerrains& corners) {
    // The result includes the base tile, so the valid variant numbers run from 0 to one less than
    // it.
    switch (TransitionIndex(corners)) {
        case kAllGrassTransition:
            return layout.grassTiles;
        case kAllGroundTransition:
            return layout.groundTiles;
        default:
            return layout.transitionTiles;
    }
}

int TerrainTileIndex(const TerrainSetLayout& layout, const CornerTerrains& corners, int variant) {
    const int transition = TransitionIndex(corners);
    // Variant 0 is the base tile, which sits at its transition number whatever the layout is.
    // Below this point variant is at least 1, hence the variant − 1 terms.
    if (variant == 0) {
        return transition;
    }
    switch (transition) {
        case kAllGrassTransition:
            return kTransitionCount + variant - 1;
        case kAllGroundTransition:
            return kTransitionCount + (layout.grassTiles - 1) + variant - 1;
        default:
            // With 3 grass and 2 ground tiles, variant 2 of transition 5 lies at 19 + 14 × 1 + 4 =
            // 37. The last term is transition − 1 because the mixed tiles start at 1.
            return FirstTransitionVariant(layout) + kMixedTransitions * (variant - 1) +
                   (transition - 1);
    }
}

TerrainSetLayout LayoutOf(const TerrainLayers& layers) {
    return {static_cast<int>(layers.grass.size()), static_cast<int>(layers.ground.size()),
            static_cast<int>(layers.transitionSeeds.size()) + 1};
}

// The four push loops must keep the order that TerrainTileIndex computes; a change to one needs
// the same change in the other, or maps would point at the wrong tiles.
std::vector<TerrainTile> MakeTerrainSet(const TerrainLayers& layers) {
    // Calling front() on an empty vector is undefined, so both layer lists need their base layer.
    const TerrainLayer& grass = layers.grass.front();
    const TerrainLayer& ground = layers.ground.front();
    const PerPixel<Offset> base = BaseDisplacement();
    std::vector<TerrainTile> set;
    set.reserve(static_cast<std::size_t>(LayoutOf(layers).TileCount()));
    for (int i = 0; i < kTransitionCount; ++i) {
        const CornerTerrains corners = TransitionCorners(i);
        set.push_back({ComposeTransition(TransitionMask(corners, base), grass, ground), corners});
    }
    // Starts at 1 because layer 0 is already in the set as the base tile. The same holds for the
    // ground layers below.
    for (std::size_t k = 1; k < layers.grass.size(); ++k) {
        set.push_back(FillTile(grass, layers.grass[k], kAllGrassTransition));
    }
    for (std::size_t k = 1; k < layers.ground.size(); ++k) {
        set.push_back(FillTile(ground, layers.ground[k], kAllGroundTransition));
    }
    for (const float seed : layers.transitionSeeds) {
        // One displacement is worked out for each seed and shared by the 14 mixed tiles of that
        // variant; the artwork stays that of the base layers.
        const PerPixel<Offset> displacement = AddDisplacements(base, InteriorDisplacement(seed));
        for (int i = 1; i <= kMixedTransitions; ++i) {
            const CornerTerrains corners = TransitionCorners(i);
            set.push_back(
                {ComposeTransition(TransitionMask(corners, displacement), grass, ground), corners});
        }
    }
    return set;
}
