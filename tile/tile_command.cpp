// SPDX-License-Identifier: MIT
#include "tile/tile_command.h"

#include <QCoreApplication>
#include <cstdio>
#include <new>

#include "core/time_of_day.h"
#include "files/file_writer.h"
#include "tile/batch_file_writer.h"
#include "tile/command_line.h"
#include "tile/progress_line.h"
#include "tile/set_files.h"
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

/// The progress line on standard error as a run's control: it never asks the run to stop.
RunControl ProgressOn(ProgressLine* line) {
    return [line](int done, int total) {
        line->Update(done, total);
        return true;
    };
}

/// Runs the job and writes what it makes.
bool RunAndWrite(const TilesJob& job, const RunControl& control, QString* error) {
    BatchFileWriter files;
    return RunTilesJob(job, files.Sink(), control, DefaultWorkerCount(), error) &&
           files.Finish(error);
}

bool RunAndWrite(const TilesetJob& job, const RunControl& control, QString* error) {
    SetResult result;
    return RunTilesetJob(job, control, DefaultWorkerCount(), &result, error) &&
           WriteSetResult(result, job.output.paths, error);
}

bool RunAndWrite(const TerrainJob& job, const RunControl& control, QString* error) {
    SetResult result;
    return RunTerrainJob(job, control, DefaultWorkerCount(), &result, error) &&
           WriteSetResult(result, job.output.paths, error);
}

bool RunWithProgress(const TileJob& job, QString* error) {
    // The progress line is cleared when it goes out of scope, before anything else is printed.
    ProgressLine progressLine(stderr);
    const RunControl control = ProgressOn(&progressLine);
    return std::visit([&](const auto& kind) { return RunAndWrite(kind, control, error); }, job);
}

/// Where the seed is printed: standard output, unless a picture goes there.
bool PrintSeed(const TileJob& job, const QString& line, QString* error) {
    const TilesJob* tiles = std::get_if<TilesJob>(&job);
    if (tiles != nullptr &&
        (tiles->output == kStandardOutput || tiles->preview == kStandardOutput)) {
        return Tell(line.trimmed(), error);
    }
    return WriteStandardOutput(line.toLocal8Bit(), error);
}

float SeedOf(const TileJob& job) {
    return std::visit([](const auto& kind) { return kind.seed; }, job);
}

/// Tells the seed that came from the clock, so that the same tiles can be made again with
/// --seed.
int ReportSeed(const ParsedCommandLine& parsed) {
    if (!parsed.seedFromClock) {
        return 0;
    }
    const QString seed = SeedText(SeedOf(parsed.job));
    QString error;
    if (!PrintSeed(parsed.job, QCoreApplication::translate("grass-tile", "Seed: %1\n").arg(seed),
                   &error)) {
        Complain(QCoreApplication::translate("grass-tile",
                                             "The tiles are made, but their seed %1 could not be "
                                             "printed: %2")
                     .arg(seed, error));
        return kFailure;
    }
    return 0;
}

/// Runs the job; memory that runs out while a set or a sheet is encoded is a failure like any
/// other, not an abort.
bool RunCatchingOutOfMemory(const TileJob& job, QString* error) {
    try {
        return RunWithProgress(job, error);
    } catch (const std::bad_alloc&) {
        *error = NotEnoughMemoryText();
        return false;
    }
}

int Make(const ParsedCommandLine& parsed) {
    QString error;
    if (!RunCatchingOutOfMemory(parsed.job, &error)) {
        Complain(error);
        return kFailure;
    }
    return ReportSeed(parsed);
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
    return Make(parsed);
}
