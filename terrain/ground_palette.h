// SPDX-License-Identifier: MIT
#pragma once

#include <array>

#include "core/color_column.h"

/// The ground layer's columns unless told otherwise, in the form of ColumnDefaults: four
/// colours that the generator draws as blades, here streaks of earth, and the background, each
/// with its percentage. Dry, sunlit earth: darker clods, bleached dust, dark cracks and pale
/// grit over a light brown, each a little warmer than it is green so it never reads as grass.
inline constexpr std::array<ColumnDefaultRow, kColumnCount> GroundColumnDefaults = {{
    {140, 110, 74, 25},
    {176, 146, 104, 15},
    {118, 90, 60, 10},
    {186, 170, 146, 3},
    {158, 127, 88, 47},
}};

/// The five ground columns as the defaults read.
std::array<ColorColumn, kColumnCount> DefaultGroundColumns();
