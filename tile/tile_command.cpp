// SPDX-License-Identifier: MIT
#include "tile/tile_command.h"

#include <QCoreApplication>
#include <cstdio>

#include "core/time_of_day.h"
#include "files/file_writer.h"
#include "tile/batch_file_writer.h"
#include "tile/progress_line.h"
#include "tile/terrain_maker.h"
#include "tile/tile_batch.h"
#include "tile/tileset_maker.h"
#include "tile/variant_seeds.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kFailure = 1;

/// A line on standard error, after the program's name; false when it could not be written.
bool Tell(const QString& reason, QString* error) {
    return WriteStandardError(
        QStringLiteral("%1: %2\n").arg(QCoreApplication::applicationName(), reason), error);
}

/// An error for the user. When even standard error cannot take it, the exit status is all that
/// is left to tell it, and every caller returns a failure.
void Complain(const QString& reason) {
    QString unwritten;
    Tell(reason, &unwritten);
}

bool MakeWithProgress(const TileOptions& options, QString* error) {
    // The progress line is cleared when it goes out of scope, before anything else is printed.
    ProgressLine progressLine(stderr);
    const ProgressCallback progress = [&progressLine](int done, int total) {
        progressLine.Update(done, total);
    };
    if (!options.tileset.isEmpty()) {
        return MakeTileset(options, progress, DefaultWorkerCount(), error);
    }
    if (!options.terrain.isEmpty()) {
        return MakeTerrain(options, error);
    }
    BatchFileWriter files;
    return MakeTiles(options, files.Sink(), progress, DefaultWorkerCount(), error) &&
           files.Finish(error);
}

/// Where the seed is printed: standard output, unless a picture goes there.
bool PrintSeed(const TileOptions& options, const QString& line, QString* error) {
    if (options.output == kStandardOutput || options.preview == kStandardOutput) {
        return Tell(line.trimmed(), error);
    }
    return WriteStandardOutput(line.toLocal8Bit(), error);
}

int Make(const TileOptions& options) {
    QString error;
    if (!MakeWithProgress(options, &error)) {
        Complain(error);
        return kFailure;
    }
    const QString seed = SeedText(options.seeds.front());
    // Printed so that the same tiles can be made again with --seed.
    if (options.seedFromClock &&
        !PrintSeed(options, QCoreApplication::translate("grass-tile", "Seed: %1\n").arg(seed),
                   &error)) {
        Complain(QCoreApplication::translate("grass-tile",
                                             "The tiles are made, but their seed %1 could not be "
                                             "printed: %2")
                     .arg(seed, error));
        return kFailure;
    }
    return 0;
}

}  // namespace

int RunTileCommand(const QStringList& arguments) {
    ParsedCommandLine parsed;
    QString error;
    if (!ParseTileCommandLine(arguments, TimeOfDaySeconds(), &parsed, &error)) {
        Complain(error);
        return kUsageError;
    }
    switch (parsed.action) {
        case ParsedCommandLine::Action::ShowHelp:
        case ParsedCommandLine::Action::ShowVersion:
            if (!WriteStandardOutput(parsed.text.toLocal8Bit(), &error)) {
                Complain(QCoreApplication::translate("grass-tile",
                                                     "Could not write to standard output: %1")
                             .arg(error));
                return kFailure;
            }
            return 0;
        case ParsedCommandLine::Action::Make:
            break;
    }
    return Make(parsed.options);
}
