// SPDX-License-Identifier: MIT
#include "terrain/ground_palette.h"

std::array<ColorColumn, kColumnCount> DefaultGroundColumns() {
    std::array<ColorColumn, kColumnCount> columns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ColumnDefaultRow& row = GroundColumnDefaults[i];
        columns[i] = {static_cast<double>(row.red), static_cast<double>(row.green),
                      static_cast<double>(row.blue), row.percent};
    }
    return columns;
}
