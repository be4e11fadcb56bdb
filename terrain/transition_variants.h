// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <vector>

#include "terrain/terrain_field.h"

// The boundaries of a set's transition variants. A variant's mask is the base mask along the
// seam band and on the corner blocks, so that it fits every neighbour, and inside the tile it
// crosses over to a field of its own: the four corners weighing in with strengths and a
// displacement and a bias drawn from the variant's seed. Each of its 14 tiles is drawn again
// until it is clean (no island, nothing one pixel wide) and differs from the same tile of the
// base and of each earlier variant in at least kLeastVariantDifference pixels. The more
// variants a tile has, the less room is left between them: once a tile has missed that
// difference, its later variants take the most different of a few draws.

/// The mixed corner tiles, 1 to 14, that have transition variants.
inline constexpr int kMixedTileCount = 14;

/// In how many of a tile's pixels two variants' terrain (grass or not) differs at least: a
/// tenth of the tile, rounded up.
inline constexpr int kLeastVariantDifference = (kTilePixelCount + 9) / 10;

/// How many draws a variant's tile may take before the most different clean one is kept.
inline constexpr int kMostVariantDraws = 128;

/// How many draws a variant's tile takes once an earlier variant of the tile has missed the
/// least difference in all its kMostVariantDraws: the tile has no room left for the difference,
/// and more draws would only cost time.
inline constexpr int kFewVariantDraws = 8;

/// The first variants of every tile, the base one among them, are searched with
/// kMostVariantDraws draws whatever the earlier ones found, so that sets of up to this many
/// transition variants are the same whatever the rule for more.
inline constexpr int kSearchedVariants = 6;

/// The masks of one variant's mixed tiles: tile i at [i − 1].
using MixedMasks = std::array<PerPixel<MaskPixel>, kMixedTileCount>;

/// The base transitions' masks, then each further variant's from its seed, in the seeds' order.
/// A variant depends on its own seed and the earlier ones', never on later ones.
std::vector<MixedMasks> TransitionVariantMasks(const std::vector<float>& seeds);

/// In how many pixels one mask shows grass and the other does not.
int TerrainDifference(const PerPixel<MaskPixel>& a, const PerPixel<MaskPixel>& b);
