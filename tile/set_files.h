// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include <QByteArray>
#include <QImage>
#include <QString>

#include "files/file_writer.h"
#include "tile/jobs.h"
#include "tiled/map_file.h"
#include "tiled/tileset_file.h"

// What a tileset and a terrain set have in common: the set held in memory, their TSX's frame,
// their sample map's frame, and their files written as one set.

/// A tileset or terrain set as its runner makes it, before anything is written.
struct SetResult {
    QImage sheet;
    int tileSide = 0;  // in pixels, the scale included
    int sheetColumns = 0;
    QByteArray tsx;
    QByteArray tmx;  // empty: no map
    int mapWidth = 0;
    int mapHeight = 0;
    std::vector<int> mapCells;  // the map's tile ids, row by row; empty: no map
};

/// `path` as a file in the directory of `from` names it.
QString RelativeTo(const QString& from, const QString& path);

/// The tileset of `output` cut from `sheet` into `tileCount` tiles in the output's columns: its
/// name, tile size, count, columns and image, no properties or tiles yet.
tiled::Tileset TilesetFrame(const SetOutput& output, const QImage& sheet, int tileCount);

/// The sample map of `output`, of the output's size and tile size, with no layer name or cells
/// yet.
tiled::Map SampleMapFrame(const SetOutput& output);

/// The set in memory: `sheet` with the resolution of a written sheet, the TSX of `tileset`, and
/// `map`'s TMX and cells when given. Pass the sheet moved: while the caller holds it as well,
/// setting its resolution copies its pixels.
bool HoldSet(QImage sheet, const tiled::Tileset& tileset, const tiled::Map* map, SetResult* result,
             QString* error);

/// `sheet` with the resolution that every written sheet carries: 100 dpi, what Qt gives an image
/// in a program without a screen such as grass-tile, so that a window writes the same bytes.
QImage WithSheetResolution(QImage sheet);

/// Writes the set: the sheet under paths.sheet in the format its name says, the TSX and the
/// TMX, when there is one; a FileSet, so a failure replaces nothing or says what it already
/// replaced. `goOn` is asked as the sheet is encoded and as each file is staged: when it says
/// no, what was staged is removed and nothing is replaced.
bool WriteSetResult(const SetResult& result, const SetPaths& paths, QString* error,
                    const GoOn& goOn = {});

/// The sample map as Tiled draws it: each cell's tile cut from the sheet and placed at its
/// size, pixel for pixel; a null image when there is no map. False, with the sentence in
/// `error`, when the picture would hold more pixels than the largest sheet.
bool MapPicture(const SetResult& result, QImage* picture, QString* error);
