// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QString>

#include "tile/tile_options.h"
#include "tiled/map_file.h"
#include "tiled/tileset_file.h"

// What a tileset and a terrain set have in common: their TSX's frame, their sample map's frame,
// and their files written as one set.

/// `path` as a file in the directory of `from` names it.
QString RelativeTo(const QString& from, const QString& path);

/// The tileset of SetFile(options) cut from `sheet` into `tileCount` tiles of the options' size:
/// its name, tile size, count, columns and image, with no properties or tiles yet.
tiled::Tileset TilesetFrame(const TileOptions& options, const QImage& sheet, int tileCount);

/// The sample map of the options' size, tiles and set, with no layer name or cells yet.
tiled::Map SampleMapFrame(const TileOptions& options);

/// Writes the set: `sheet` under the options' output in the format its name says, `tileset`
/// under SetFile(options) and `map`, when given, under the options' map; a FileSet, so a
/// failure replaces nothing or says what it already replaced.
bool WriteTilesetFiles(const TileOptions& options, const QImage& sheet,
                       const tiled::Tileset& tileset, const tiled::Map* map, QString* error);
