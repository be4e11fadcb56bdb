// SPDX-License-Identifier: MIT
#include "ui/sets/set_job.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "tile/command_line.h"
#include "tile/option_readers.h"
#include "tile/sheet.h"

TileJob AsTileJob(const SetJob& job) {
    return std::visit([](const auto& kind) { return TileJob(kind); }, job);
}

SetOutput& OutputOf(SetJob& job) {
    if (auto* tileset = std::get_if<TilesetJob>(&job)) {
        return tileset->output;
    }
    return std::get<TerrainJob>(job).output;
}

const SetOutput& OutputOf(const SetJob& job) {
    return OutputOf(const_cast<SetJob&>(job));
}

int TileCountOf(const SetJob& job) {
    if (const auto* tileset = std::get_if<TilesetJob>(&job)) {
        return tileset->count;
    }
    return TerrainTileCount(std::get<TerrainJob>(job));
}

namespace {

ColorColumns& GrassOf(TilesetJob& job) {
    return job.columns;
}

ColorColumns& GrassOf(TerrainJob& job) {
    return job.grassColumns;
}

const ColorColumns& GrassOf(const TilesetJob& job) {
    return job.columns;
}

const ColorColumns& GrassOf(const TerrainJob& job) {
    return job.grassColumns;
}

/// A new job of the other kind than `from`'s: a terrain set of one tile each, or a tileset of as
/// many variants as the terrain set has grass tiles.
TerrainJob NewJobOfTheOtherKind(const TilesetJob&) {
    return TerrainJob();
}

TilesetJob NewJobOfTheOtherKind(const TerrainJob& from) {
    TilesetJob tileset;
    tileset.count = from.grassCount;
    return tileset;
}

/// `from` as a job of the other kind, `Target`: see ConvertedTo.
template <typename Target, typename Source>
Target ConvertedFrom(const Source& from, const std::optional<SetJob>& kept) {
    const auto* own = kept ? std::get_if<Target>(&*kept) : nullptr;
    Target target = own != nullptr ? *own : NewJobOfTheOtherKind(from);
    const int ownColumns = target.output.sheetColumns;
    target.seed = from.seed;
    target.output = from.output;
    GrassOf(target) = GrassOf(from);
    target.output.sheetColumns =
        own != nullptr ? ownColumns : DefaultSheetColumns(TileCountOf(target));
    return target;
}

}  // namespace

SetJob ConvertedTo(int kind, const SetJob& from, const std::optional<SetJob>& kept) {
    if (kind == kTerrain) {
        const auto* tileset = std::get_if<TilesetJob>(&from);
        return tileset != nullptr ? SetJob(ConvertedFrom<TerrainJob>(*tileset, kept)) : from;
    }
    const auto* terrain = std::get_if<TerrainJob>(&from);
    return terrain != nullptr ? SetJob(ConvertedFrom<TilesetJob>(*terrain, kept)) : from;
}

SetJob FirstJob() {
    TerrainJob job;
    job.output.paths = {QStringLiteral("Grass.png"), QStringLiteral("Grass.tsx"),
                        QStringLiteral("Grass.tmx")};
    job.output.sheetColumns = DefaultSheetColumns(TerrainTileCount(job));
    return job;
}

SetJob WithSheetFollowingTiles(const SetJob& before, SetJob job) {
    const int oldTiles = TileCountOf(before);
    const int tiles = TileCountOf(job);
    if (tiles != oldTiles && OutputOf(before).sheetColumns == DefaultSheetColumns(oldTiles)) {
        OutputOf(job).sheetColumns = DefaultSheetColumns(tiles);
    }
    return job;
}

SetJob WithNamesOf(const SetJob& named, SetJob job) {
    OutputOf(job).paths = OutputOf(named).paths;
    return job;
}

SetJob NamedAfter(const QString& tsx, SetJob job) {
    const QString base = tsx.left(tsx.size() - 4);
    SetPaths& paths = OutputOf(job).paths;
    const QString extension = HasExtension(paths.sheet, QStringLiteral(".bmp"))
                                  ? paths.sheet.right(4)
                                  : QStringLiteral(".png");
    paths = {base + extension, tsx, base + QStringLiteral(".tmx")};
    return job;
}

QString SeedText(const SetJob& job) {
    const QStringList arguments = WriteCommandLine(AsTileJob(job));
    return arguments[arguments.indexOf(QStringLiteral("--seed")) + 1];
}

QString FolderToPropose(const QString& lastFolder, const QString& file) {
    if (!lastFolder.isEmpty()) {
        return lastFolder;
    }
    const QFileInfo named(file);
    if (named.isAbsolute() ||
        QFileInfo(QDir::currentPath()) != QFileInfo(QCoreApplication::applicationDirPath())) {
        return named.absolutePath();
    }
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath();
}

bool IsOnlyAnExtension(const QString& path, const QStringList& extensions) {
    const QString name = QFileInfo(path).fileName();
    return std::any_of(extensions.begin(), extensions.end(), [&](const QString& extension) {
        return name.compare(extension, Qt::CaseInsensitive) == 0;
    });
}

QString AnsweredName(const QString& answer, const QStringList& extensions) {
    QString path = QDir::toNativeSeparators(answer);
    while (path.endsWith(u'.') && !QFileInfo(path.chopped(1)).fileName().isEmpty()) {
        path.chop(1);
    }
    for (const QString& extension : extensions) {
        if (HasExtension(path, extension) || IsOnlyAnExtension(path, extensions)) {
            return path;
        }
    }
    return path + extensions.front();
}
