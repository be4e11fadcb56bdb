// SPDX-License-Identifier: MIT
#pragma once

// The sets window's job without its window: the set it makes, the job of the other kind that it
// turns into, and the files that a save names.

#include <optional>
#include <variant>

#include <QString>
#include <QStringList>

#include "tile/jobs.h"

/// What the sets window makes: a tileset of variants or a terrain set of grass and ground.
using SetJob = std::variant<TilesetJob, TerrainJob>;

/// The kinds of set, as the window's list of kinds has them.
constexpr int kTileset = 0;
constexpr int kTerrain = 1;

/// The job as grass-tile's job type, for its command line.
TileJob AsTileJob(const SetJob& job);

/// What the job writes, as both kinds of set have it.
SetOutput& OutputOf(SetJob& job);
const SetOutput& OutputOf(const SetJob& job);

/// How many tiles the set has.
int TileCountOf(const SetJob& job);

/// The job of the other kind that keeps what both kinds have: the grass, the seed, the scale,
/// the map's size and the file names. What is the other kind's own (the ground, the counts,
/// the weights, the sheet's columns) is `kept`'s when it is of that kind.
SetJob ConvertedTo(int kind, const SetJob& from, const std::optional<SetJob>& kept);

/// The first job of the window: the default terrain set with its files named Grass.
SetJob FirstJob();

/// `job`, changed from `before`, with a sheet that `before` laid out by default laid out by
/// default for `job`'s number of tiles, as grass-tile's is.
SetJob WithSheetFollowingTiles(const SetJob& before, SetJob job);

/// `job` with the files that `named` writes.
SetJob WithNamesOf(const SetJob& named, SetJob job);

/// The job with its files named after `tsx`: the map NAME.tmx beside it, and the sheet NAME.png,
/// or NAME.bmp when the job's sheet is a BMP: a name does not change the sheet's format.
SetJob NamedAfter(const QString& tsx, SetJob job);

/// The seed as grass-tile's command line writes it: exactly, so that its reader takes it back.
QString SeedText(const SetJob& job);

/// The folder the file dialog opens in for `file`: the one last saved in; else `file`'s own,
/// unless `file` is named from the folder the program started in and that is the program's own
/// folder (where a Start-menu entry starts it, and a user may not write): then the user's
/// pictures.
QString FolderToPropose(const QString& lastFolder, const QString& file);

/// Whether the file's name is only an extension such as ".tsx" or ".png", with no name before it:
/// what a user typed over the proposed name's start, which names no file of its own.
bool IsOnlyAnExtension(const QString& path, const QStringList& extensions);

/// The file dialog's answer as a file's name: in the platform's own separators, as the command
/// and the messages show it, without the dots it ends in (which Windows drops from a name), and
/// ending in one of `extensions`, the first added when it ends in none.
QString AnsweredName(const QString& answer, const QStringList& extensions);
