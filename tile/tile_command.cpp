#include "tile/tile_command.h"

#include <QCoreApplication>
#include <cstdio>

#include "core/time_of_day.h"
#include "image/tile_image.h"
#include "tile/progress_line.h"
#include "tile/tile_batch.h"
#include "tile/variant_seeds.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kFailure = 1;

void PrintLine(std::FILE* stream, const QString& text) {
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
}

void Complain(const QString& reason) {
    PrintLine(stderr, QStringLiteral("%1: %2").arg(QCoreApplication::applicationName(), reason));
}

/// The first seed: the one asked for, or the time of day as the window takes it.
float FirstSeed(const TileOptions& options) {
    return options.seed ? *options.seed : TimeOfDaySeconds();
}

bool MakeWithProgress(const TileOptions& options, float seed, QString* error) {
    const std::optional<std::vector<float>> seeds = VariantSeeds(seed, options.count);
    if (!seeds) {
        *error = QCoreApplication::translate("grass-tile",
                                             "The seed %1 is too large to give %2 variants "
                                             "seeds of their own.")
                     .arg(SeedText(seed))
                     .arg(options.count);
        return false;
    }
    // The progress line is cleared when it goes out of scope, before anything else is printed.
    ProgressLine progress(stderr);
    return MakeTiles(
        options, *seeds, WriteImageFile,
        [&progress](int done, int total) { progress.Update(done, total); }, DefaultWorkerCount(),
        error);
}

int Make(const TileOptions& options) {
    const float seed = FirstSeed(options);
    QString error;
    const bool made = MakeWithProgress(options, seed, &error);
    if (!made) {
        Complain(error);
        return kFailure;
    }
    if (!options.seed) {
        // Printed so that the same tiles can be made again with --seed.
        PrintLine(stdout,
                  QCoreApplication::translate("grass-tile", "Seed: %1").arg(SeedText(seed)));
    }
    return 0;
}

}  // namespace

int RunTileCommand(const QStringList& arguments) {
    ParsedCommandLine parsed;
    QString error;
    if (!ParseTileCommandLine(arguments, &parsed, &error)) {
        Complain(error);
        return kUsageError;
    }
    switch (parsed.action) {
        case ParsedCommandLine::Action::ShowHelp:
        case ParsedCommandLine::Action::ShowVersion:
            std::fputs(parsed.text.toLocal8Bit().constData(), stdout);
            return 0;
        case ParsedCommandLine::Action::Make:
            break;
    }
    return Make(parsed.options);
}
