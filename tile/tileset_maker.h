// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include "tile/jobs.h"
#include "tile/set_files.h"
#include "tile/tile_batch.h"

/// The five columns as grass-tile's arguments of `option` (--column or --ground-column), with the
/// components as painted (0-255) and the percentages as used: given back to grass-tile with a
/// variant's seed, they make that variant again.
QString ColumnArguments(const ColorColumns& columns,
                        const QString& option = QStringLiteral("--column"));

/// Makes the Tiled tileset of the job in memory: the variants drawn on `workers` threads into
/// the sheet, the TSX that cuts it into tiles with each variant's probability and seed, and the
/// sample map when asked. `control` is told of each variant drawn.
bool RunTilesetJob(const TilesetJob& job, const RunControl& control, int workers, SetResult* result,
                   QString* error);
