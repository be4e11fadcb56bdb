// SPDX-License-Identifier: MIT
#pragma once

// The numbers behind grass-tile's limits and defaults. The table of options (tile/options.h)
// gives each option its limits and default in each kind of job from these; a window asks the
// table (FactsOf) for an option's, and these for the limits of what is no option.

/// Variants of a tiles job or a tileset.
inline constexpr int kLeastCount = 1;
inline constexpr int kMostCount = 1000000;
/// Each pixel of a written image becomes a block of up to this many pixels on a side.
inline constexpr int kMostScale = 16;
/// The sample map's cells on a side.
inline constexpr int kMostMapSide = 1000;
inline constexpr int kDefaultMapWidth = 16;
inline constexpr int kDefaultMapHeight = 12;
/// A terrain set's all-grass, all-ground and transition variants, each.
inline constexpr int kMostTerrainVariants = 64;
/// The largest seed magnitude: beyond 2^24 a float no longer holds every whole number.
inline constexpr int kMostSeed = 16777216;
/// A column's percentage is from 0 to this.
inline constexpr int kMostPercent = 100;
/// No written image is wider or taller than this.
inline constexpr int kMostImageSide = 16384;
