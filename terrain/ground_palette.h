#pragma once

#include <array>

#include "color_column.h"

/// The ground layer's columns unless told otherwise, in the form of ColumnDefaults: four
/// colours drawn as blades (here clods, grit and cracks) and the background, each with its
/// percentage. Dry, sunlit earth.
inline constexpr std::array<ColumnDefaultRow, kColumnCount> GroundColumnDefaults = {{
    {140, 110, 74, 25},
    {176, 146, 104, 15},
    {118, 90, 60, 10},
    {186, 170, 146, 3},
    {158, 127, 88, 47},
}};

/// The five ground columns as the defaults read.
std::array<ColorColumn, kColumnCount> DefaultGroundColumns();
