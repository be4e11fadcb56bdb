// SPDX-License-Identifier: MIT
#include "terrain/ground_palette.h"

// Converts the compile-time table of ground defaults into colour columns, returned by value.
std::array<ColorColumn, kColumnCount> DefaultGroundColumns() {
    return ColumnsOfRows(GroundColumnDefaults);
}
