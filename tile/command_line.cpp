// SPDX-License-Identifier: MIT
#include "tile/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "core/canvas.h"
#include "terrain/ground_palette.h"
#include "terrain/terrain_tiles.h"
#include "tile/option_readers.h"
#include "tile/set_files.h"
#include "tile/sheet.h"
#include "tile/variant_seeds.h"
#include "tiled/decimal_text.h"
#include "tiled/tiled_xml.h"

namespace {

/// An option by its names that takes a value; the value's name shows only in the help.
QCommandLineOption ValueOption(const QStringList& names) {
    return QCommandLineOption(names, QString(), QStringLiteral("VALUE"));
}

/// grass-tile's options by name; each takes a value. Reading needs only the names, so their
/// help text is given by DescribeOptions only when the help is asked for.
struct Options {
    QCommandLineOption column = ValueOption({"c", "column"});
    QCommandLineOption seed = ValueOption({"s", "seed"});
    QCommandLineOption count = ValueOption({"n", "count"});
    QCommandLineOption sheet = ValueOption({"sheet"});
    QCommandLineOption preview = ValueOption({"p", "preview"});
    QCommandLineOption scale = ValueOption({"scale"});
    QCommandLineOption format = ValueOption({"format"});
    QCommandLineOption tileset = ValueOption({"tileset"});
    QCommandLineOption weights = ValueOption({"weights"});
    QCommandLineOption map = ValueOption({"map"});
    QCommandLineOption terrain = ValueOption({"terrain"});
    QCommandLineOption groundColumn = ValueOption({"ground-column"});
    QCommandLineOption groundCount = ValueOption({"ground-count"});
    QCommandLineOption transitionCount = ValueOption({"transition-count"});
    QCommandLineOption mapSize = ValueOption({"map-size"});
};

void Describe(QCommandLineOption* option, const QString& description, const QString& valueName) {
    option->setDescription(description);
    option->setValueName(valueName);
}

/// Each option's help text and value name, translated in the language of the moment.
void DescribeOptions(Options* known) {
    Describe(
        &known->column,
        QCoreApplication::translate("grass-tile",
                                    "Sets column I (0-4; 4 is the background) to red R, green G, "
                                    "blue B (0-255) and percentage P (0-100). May be repeated; "
                                    "unset columns keep the window's defaults."),
        QCoreApplication::translate("grass-tile", "I=R,G,B,P"));
    Describe(
        &known->seed,
        QCoreApplication::translate("grass-tile",
                                    "Seeds the random source with S, so that the same seed and "
                                    "columns give the same file: a number from -%1 to "
                                    "%1 that single precision holds exactly. Without it the "
                                    "time of day seeds it, and the seed used is printed.")
            .arg(kMostSeed),
        QCoreApplication::translate("grass-tile", "S"));
    Describe(
        &known->count,
        QCoreApplication::translate("grass-tile",
                                    "Makes N variants (%1-%2), variant k seeded with S + k - 1, "
                                    "and numbers the file names: Grass.bmp gives Grass01.bmp, "
                                    "Grass02.bmp, ...")
            .arg(kLeastCount)
            .arg(kMostCount),
        QCoreApplication::translate("grass-tile", "N"));
    Describe(
        &known->sheet,
        QCoreApplication::translate("grass-tile",
                                    "Packs the variants into one tileset image of C columns, "
                                    "left to right and top to bottom, instead of one file each."),
        QCoreApplication::translate("grass-tile", "C"));
    Describe(
        &known->preview,
        QCoreApplication::translate("grass-tile",
                                    "Also writes the 256 x 256 preview, the tile repeated 8 x 8, "
                                    "named and packed like the tiles."),
        QCoreApplication::translate("grass-tile", "FILE"));
    Describe(
        &known->scale,
        QCoreApplication::translate("grass-tile",
                                    "Enlarges every written image K times (1-%1), each pixel a "
                                    "K x K block.")
            .arg(kMostScale),
        QCoreApplication::translate("grass-tile", "K"));
    Describe(
        &known->format,
        QCoreApplication::translate("grass-tile",
                                    "The format of a picture written to standard output, named "
                                    "-: bmp (the default) or png. A file's name decides its own "
                                    "format."),
        QCoreApplication::translate("grass-tile", "FORMAT"));
    Describe(
        &known->tileset,
        QCoreApplication::translate(
            "grass-tile",
            "Writes the variants as a Tiled tileset NAME.tsx with its sheet image: OUTPUT (a .png "
            "or .bmp), or NAME.png beside it when OUTPUT is left out. The sheet has no empty "
            "cells: --sheet must divide --count, and by default is the smallest divisor of the "
            "count at or above its square root."),
        QCoreApplication::translate("grass-tile", "NAME.tsx"));
    Describe(&known->weights,
             QCoreApplication::translate("grass-tile",
                                         "With --tileset: the variants' probabilities in Tiled's "
                                         "random mode, one number of at least 0 each, such as "
                                         "4,1,1 (default: all equal); 0 keeps a tile in the set "
                                         "that is never painted at random."),
             QCoreApplication::translate("grass-tile", "W1,W2,..."));
    Describe(&known->map,
             QCoreApplication::translate("grass-tile",
                                         "With --tileset: also writes a sample map NAME.tmx that "
                                         "uses the tileset, its cells drawn from the variants in "
                                         "proportion to their probabilities, from the same seed."),
             QCoreApplication::translate("grass-tile", "NAME.tmx"));
    Describe(
        &known->terrain,
        QCoreApplication::translate(
            "grass-tile",
            "Writes a terrain set NAME.tsx for Tiled's terrain brush: the 16 tiles of grass and "
            "ground in every corner, whose seams fit exactly, and their fill variants, with the "
            "sheet image as for --tileset. --count gives the all-grass tiles (default 1)."),
        QCoreApplication::translate("grass-tile", "NAME.tsx"));
    Describe(
        &known->groundColumn,
        QCoreApplication::translate("grass-tile",
                                    "With --terrain: sets column I of the ground layer, as "
                                    "--column does for the grass. Unset columns keep the dry "
                                    "earth defaults 140,110,74,25; 176,146,104,15; 118,90,60,10; "
                                    "186,170,146,3 and the background 158,127,88,47."),
        QCoreApplication::translate("grass-tile", "I=R,G,B,P"));
    Describe(&known->groundCount,
             QCoreApplication::translate("grass-tile",
                                         "With --terrain: the all-ground tiles, 1-%1 (default 1).")
                 .arg(kMostTerrainVariants),
             QCoreApplication::translate("grass-tile", "M"));
    Describe(
        &known->transitionCount,
        QCoreApplication::translate("grass-tile",
                                    "With --terrain: the variants of each of the 14 tiles where "
                                    "grass meets ground, 1-%1 (default 1), each with a boundary "
                                    "of its own.")
            .arg(kMostTerrainVariants),
        QCoreApplication::translate("grass-tile", "T"));
    Describe(&known->mapSize,
             QCoreApplication::translate("grass-tile",
                                         "The sample map's size in cells, W x H (default %1x%2, at "
                                         "most %3x%3).")
                 .arg(kDefaultMapWidth)
                 .arg(kDefaultMapHeight)
                 .arg(kMostMapSide),
             QCoreApplication::translate("grass-tile", "WxH"));
}

bool Refuse(const QString& reason, QString* error) {
    *error = reason;
    return false;
}

/// A name that is only an extension, such as ".tsx", names no file of its own: refused.
bool CheckNotOnlyExtension(const QString& option, const QString& path, const QString& extension,
                           QString* error) {
    if (QFileInfo(path).fileName().compare(extension, Qt::CaseInsensitive) == 0) {
        return Refuse(QCoreApplication::translate("grass-tile",
                                                  "%1 \"%2\" is only an extension: put a name "
                                                  "before it, such as Grass%3.")
                          .arg(option, path, extension),
                      error);
    }
    return true;
}

/// A name that is a directory cannot be written: refused before anything is written.
bool CheckNotDirectory(const QString& option, const QString& path, const QString& example,
                       QString* error) {
    if (path != kStandardOutput && QFileInfo(path).isDir()) {
        return Refuse(QCoreApplication::translate(
                          "grass-tile", "%1 \"%2\" is a directory: name a file in it, such as %3.")
                          .arg(option, path, QDir(path).filePath(example)),
                      error);
    }
    return true;
}

/// The options that only some jobs take, refused where they do not belong.
bool CheckOptionsBelong(const QCommandLineParser& parser, const Options& known, QString* error) {
    const bool set = parser.isSet(known.tileset) || parser.isSet(known.terrain);
    if (parser.isSet(known.tileset) && parser.isSet(known.terrain)) {
        return Refuse(QCoreApplication::translate("grass-tile",
                                                  "--tileset and --terrain do not go together: "
                                                  "each writes a tileset of its own."),
                      error);
    }
    if (parser.isSet(known.map) && !set) {
        return Refuse(QCoreApplication::translate("grass-tile",
                                                  "--map draws a sample map from a tileset: give "
                                                  "--tileset NAME.tsx or --terrain NAME.tsx too."),
                      error);
    }
    if (parser.isSet(known.mapSize) && !parser.isSet(known.map)) {
        return Refuse(QCoreApplication::translate("grass-tile",
                                                  "--map-size is the size of the sample map: give "
                                                  "--map NAME.tmx too."),
                      error);
    }
    if (parser.isSet(known.weights) && !parser.isSet(known.tileset)) {
        return Refuse(QCoreApplication::translate("grass-tile",
                                                  "--weights are the probabilities of a "
                                                  "tileset's variants: give --tileset NAME.tsx "
                                                  "too."),
                      error);
    }
    if (set && parser.isSet(known.preview)) {
        return Refuse(QCoreApplication::translate("grass-tile",
                                                  "--preview does not go with --tileset or "
                                                  "--terrain: Tiled shows the tiles repeated in "
                                                  "the map of --map."),
                      error);
    }
    for (const QCommandLineOption* option :
         {&known.groundColumn, &known.groundCount, &known.transitionCount}) {
        if (parser.isSet(*option) && !parser.isSet(known.terrain)) {
            return Refuse(QCoreApplication::translate("grass-tile",
                                                      "--%1 belongs to a terrain set: give "
                                                      "--terrain NAME.tsx too.")
                              .arg(option->names().constLast()),
                          error);
        }
    }
    return true;
}

/// Every --column (or --ground-column) in turn over `defaults`.
bool ReadColumns(const QCommandLineParser& parser, const QCommandLineOption& option,
                 const ColorColumns& defaults, ColorColumns* columns, QString* error) {
    *columns = defaults;
    for (const QString& column : parser.values(option)) {
        if (!ReadColumnOption(QStringLiteral("--") + option.names().constLast(), column, columns,
                              error)) {
            return false;
        }
    }
    return true;
}

/// A whole-number option from `least` to `most`, or `fallback` when it is not given.
bool ReadWholeOption(const QCommandLineParser& parser, const QCommandLineOption& option,
                     const QString& name, int least, int most, int fallback, int* value,
                     QString* error) {
    *value = fallback;
    return !parser.isSet(option) ||
           ReadBoundedWhole(name, parser.value(option), least, most, value, error);
}

bool ReadScale(const QCommandLineParser& parser, const Options& known, int* scale, QString* error) {
    return ReadWholeOption(parser, known.scale, QStringLiteral("--scale"), 1, kMostScale, 1, scale,
                           error);
}

/// The one positional name, when given: refused when there are more, or when it is empty or
/// only an extension.
bool ReadOutputName(const QStringList& positional, QString* output, QString* error) {
    if (positional.size() > 1) {
        return Refuse(
            QCoreApplication::translate("grass-tile", "Give one file to write, not %1: %2.")
                .arg(positional.size())
                .arg(positional.join(QStringLiteral(", "))),
            error);
    }
    if (positional.isEmpty()) {
        return Refuse(QCoreApplication::translate(
                          "grass-tile", "Give the name of the file to write, such as Grass.bmp."),
                      error);
    }
    if (positional.front().isEmpty()) {
        return Refuse(QCoreApplication::translate("grass-tile",
                                                  "OUTPUT is empty: give the name of the file to "
                                                  "write, such as Grass.bmp, or - for standard "
                                                  "output."),
                      error);
    }
    *output = positional.front();
    return CheckNotOnlyExtension(QStringLiteral("OUTPUT"), *output, QStringLiteral(".png"),
                                 error) &&
           CheckNotOnlyExtension(QStringLiteral("OUTPUT"), *output, QStringLiteral(".bmp"), error);
}

/// A set's sheet image: OUTPUT, a .png or .bmp, or NAME.png beside the TSX when left out.
bool ReadSheetName(const QStringList& positional, const QString& tsx, QString* sheet,
                   QString* error) {
    if (positional.isEmpty()) {
        const QFileInfo info(tsx);
        *sheet = QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".png"));
        return true;
    }
    if (!ReadOutputName(positional, sheet, error)) {
        return false;
    }
    if (!HasExtension(*sheet, QStringLiteral(".png")) &&
        !HasExtension(*sheet, QStringLiteral(".bmp"))) {
        return Refuse(QCoreApplication::translate("grass-tile",
                                                  "With --tileset or --terrain, OUTPUT names the "
                                                  "sheet image that Tiled opens: end it in .png "
                                                  "or .bmp, not \"%1\".")
                          .arg(*sheet),
                      error);
    }
    return true;
}

/// The TSX of --tileset or --terrain (`setOption`), and the TMX of --map with its size.
bool ReadSetNames(const QCommandLineParser& parser, const Options& known, const QString& setOption,
                  const QString& tsx, SetPaths* paths, int* mapWidth, int* mapHeight,
                  QString* error) {
    paths->tsx = tsx;
    paths->map = parser.value(known.map);
    if (!CheckNotOnlyExtension(setOption, tsx, QStringLiteral(".tsx"), error) ||
        !CheckNotDirectory(setOption, tsx, QStringLiteral("Grass.tsx"), error)) {
        return false;
    }
    if (parser.isSet(known.map) && (!CheckNotOnlyExtension(QStringLiteral("--map"), paths->map,
                                                           QStringLiteral(".tmx"), error) ||
                                    !CheckNotDirectory(QStringLiteral("--map"), paths->map,
                                                       QStringLiteral("Grass.tmx"), error))) {
        return false;
    }
    if (!HasExtension(tsx, QStringLiteral(".tsx"))) {
        return Refuse(QCoreApplication::translate("grass-tile",
                                                  "%1 needs a name that ends in .tsx, such as "
                                                  "Grass.tsx, not \"%2\".")
                          .arg(setOption, tsx),
                      error);
    }
    if (parser.isSet(known.map) && !HasExtension(paths->map, QStringLiteral(".tmx"))) {
        return Refuse(QCoreApplication::translate("grass-tile",
                                                  "--map needs a name that ends in .tmx, such as "
                                                  "Grass.tmx, not \"%1\".")
                          .arg(paths->map),
                      error);
    }
    *mapWidth = kDefaultMapWidth;
    *mapHeight = kDefaultMapHeight;
    return !parser.isSet(known.mapSize) ||
           ReadMapSize(parser.value(known.mapSize), kMostMapSide, mapWidth, mapHeight, error);
}

/// A set's sheet columns: as given, or the divisor of its tile count nearest the count's square
/// root; a set's sheet has no empty cells, since Tiled would count them as tiles.
bool ReadSetSheetColumns(const QCommandLineParser& parser, const Options& known, int tiles,
                         int* columns, QString* error) {
    if (!ReadWholeOption(parser, known.sheet, QStringLiteral("--sheet"), 1, kMostCount,
                         DefaultSheetColumns(tiles), columns, error)) {
        return false;
    }
    if (tiles % *columns != 0) {
        return Refuse(QCoreApplication::translate("grass-tile",
                                                  "--sheet %1 does not divide the %2 tiles: a "
                                                  "tileset's sheet has no empty cells, since "
                                                  "Tiled would count them as tiles. Try --sheet "
                                                  "%3.")
                          .arg(*columns)
                          .arg(tiles)
                          .arg(DefaultSheetColumns(tiles)),
                      error);
    }
    return true;
}

/// A sheet of `tiles` cells of `cell` pixels in `columns` columns fits within kMostImageSide.
bool CheckSheetSize(int tiles, int columns, int cell, bool preview, QString* error) {
    const SheetExtent size = SheetSize(tiles, columns, cell);
    if (size.width > kMostImageSide || size.height > kMostImageSide) {
        return Refuse(QCoreApplication::translate(
                          "grass-tile", "The %1 would be %2 x %3 pixels; the most is %4 on a side.")
                          .arg(preview ? QCoreApplication::translate("grass-tile", "preview sheet")
                                       : QCoreApplication::translate("grass-tile", "sheet"))
                          .arg(size.width)
                          .arg(size.height)
                          .arg(kMostImageSide),
                      error);
    }
    return true;
}

/// A name that grass-tile can write a picture under: not a directory, not another image format,
/// and "-" only for a single picture (`single`) that is no set's sheet.
bool CheckImageName(const QString& option, const QString& path, bool single, QString* error) {
    if (path == kStandardOutput && !single) {
        return Refuse(QCoreApplication::translate("grass-tile",
                                                  "%1 - (standard output) takes one picture, not "
                                                  "numbered ones or a tileset's sheet: name a "
                                                  "file.")
                          .arg(option),
                      error);
    }
    if (!CheckNotDirectory(option, path, QStringLiteral("Grass.bmp"), error) ||
        !CheckNotOnlyExtension(option, path, QStringLiteral(".png"), error) ||
        !CheckNotOnlyExtension(option, path, QStringLiteral(".bmp"), error)) {
        return false;
    }
    if (NamesAnotherImageFormat(path)) {
        return Refuse(QCoreApplication::translate("grass-tile",
                                                  "%1 \"%2\" names a format that grass-tile does "
                                                  "not write; it writes BMP and PNG: end the "
                                                  "name in .bmp or .png.")
                          .arg(option, path),
                      error);
    }
    return true;
}

/// The name by which QFileInfo::absoluteFilePath knows `name`, with the current folder looked up
/// once by the caller for all the names of a check. On Unix Qt joins a relative name to the
/// current folder and cleans the whole: joined here first, it needs no lookup of its own. A name
/// that starts with ':' is a resource's, and Windows has drives of its own: those Qt reads alone.
QString AbsoluteName(const QString& name, const QString& currentFolder) {
#ifdef Q_OS_WIN
    Q_UNUSED(currentFolder);
    return QFileInfo(name).absoluteFilePath();
#else
    if (name.startsWith(u'/') || name.startsWith(u':')) {
        return QFileInfo(name).absoluteFilePath();
    }
    return QFileInfo(currentFolder + u'/' + name).absoluteFilePath();
#endif
}

/// No two of the files would be written to one name.
bool CheckDistinctFiles(const QStringList& names, QString* error) {
    const QString currentFolder = QDir::currentPath();
    QStringList absolute;
    for (const QString& name : names) {
        absolute << (name.isEmpty() ? QString() : AbsoluteName(name, currentFolder));
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        for (qsizetype j = i + 1; j < names.size(); ++j) {
            if (!names[i].isEmpty() && !names[j].isEmpty() && absolute[i] == absolute[j]) {
                return Refuse(QCoreApplication::translate(
                                  "grass-tile", "Two of the files would both be written to \"%1\".")
                                  .arg(names[j]),
                              error);
            }
        }
    }
    return true;
}

/// The names by which a set's files name one another, and the tileset's own name, go into XML:
/// each must be text that XML can carry.
bool CheckNamesInXml(const QString& setOption, const SetPaths& paths, QString* error) {
    const auto named = [](const QString& option, const QString& path) {
        return QCoreApplication::translate("grass-tile", "The name %1 \"%2\"").arg(option, path);
    };
    return tiled::CheckXmlText(QFileInfo(paths.tsx).completeBaseName(), named(setOption, paths.tsx),
                               error) &&
           tiled::CheckXmlText(RelativeTo(paths.tsx, paths.sheet),
                               named(QStringLiteral("OUTPUT"), paths.sheet), error) &&
           (paths.map.isEmpty() || tiled::CheckXmlText(RelativeTo(paths.map, paths.tsx),
                                                       named(setOption, paths.tsx), error));
}

/// The sheet that a set names after its TSX, when no OUTPUT is given, cannot be a directory: the
/// refusal names that file, and the TSX it comes from.
bool CheckSheetAfterSet(const QString& setOption, const SetPaths& paths, QString* error) {
    if (QFileInfo(paths.sheet).isDir()) {
        return Refuse(
            QCoreApplication::translate("grass-tile",
                                        "The sheet \"%1\", named after %2 \"%3\", is "
                                        "a directory: give the sheet a name of its own "
                                        "at the end of the command, such as %4.")
                .arg(QDir::cleanPath(paths.sheet), setOption, paths.tsx,
                     QFileInfo(paths.tsx).completeBaseName() + QStringLiteral("-sheet.png")),
            error);
    }
    return true;
}

/// What a set's files must be: a sheet that is a file of an image format, no two files on one
/// name, and names that XML can carry. `sheetGiven`: the sheet is OUTPUT, not named after the
/// TSX.
bool CheckSetPaths(const QString& setOption, const SetPaths& paths, bool sheetGiven,
                   QString* error) {
    return (sheetGiven || CheckSheetAfterSet(setOption, paths, error)) &&
           CheckImageName(QStringLiteral("OUTPUT"), paths.sheet, false, error) &&
           CheckDistinctFiles({paths.sheet, paths.tsx, paths.map}, error) &&
           CheckNamesInXml(setOption, paths, error);
}

/// --format, when given, names bmp or png, and the job writes a picture to standard output.
bool CheckFormat(const QCommandLineParser& parser, const Options& known, bool toStandardOutput,
                 QString* error) {
    if (!parser.isSet(known.format)) {
        return true;
    }
    const QString name = parser.value(known.format).toLower();
    if (name != u"bmp" && name != u"png") {
        return Refuse(
            QCoreApplication::translate("grass-tile", "--format needs bmp or png, not \"%1\".")
                .arg(parser.value(known.format)),
            error);
    }
    if (!toStandardOutput) {
        return Refuse(QCoreApplication::translate("grass-tile",
                                                  "--format is for a picture written to standard "
                                                  "output (-); a file's name decides its format."),
                      error);
    }
    return true;
}

/// The format of a picture written to standard output: BMP, or PNG by --format.
bool ReadFormat(const QCommandLineParser& parser, const Options& known, bool toStandardOutput,
                QString* format, QString* error) {
    if (!CheckFormat(parser, known, toStandardOutput, error)) {
        return false;
    }
    if (parser.isSet(known.format)) {
        *format = parser.value(known.format).toUpper();
    }
    return true;
}

bool ReadPreview(const QCommandLineParser& parser, const Options& known, QString* preview,
                 QString* error) {
    *preview = parser.value(known.preview);
    if (parser.isSet(known.preview) && preview->isEmpty()) {
        return Refuse(QCoreApplication::translate("grass-tile",
                                                  "--preview is empty: give the name of the "
                                                  "preview's file, such as Preview.bmp."),
                      error);
    }
    return true;
}

/// The tiles' sheet columns, and the sheet's size: no more columns than variants, and within
/// kMostImageSide, the preview's sheet too.
bool ReadTilesSheet(const QCommandLineParser& parser, const Options& known, TilesJob* job,
                    QString* error) {
    if (!ReadWholeOption(parser, known.sheet, QStringLiteral("--sheet"), 1, kMostCount, 0,
                         &job->sheetColumns, error)) {
        return false;
    }
    if (job->sheetColumns == 0) {
        return true;
    }
    if (job->sheetColumns > job->count) {
        return Refuse(
            QCoreApplication::translate(
                "grass-tile", "--sheet %1 asks for more columns than the %2 variants of --count.")
                .arg(job->sheetColumns)
                .arg(job->count),
            error);
    }
    const bool preview = !job->preview.isEmpty();
    return CheckSheetSize(job->count, job->sheetColumns,
                          (preview ? kPreviewSize : kTileSize) * job->scale, preview, error);
}

bool ReadTilesJob(const QCommandLineParser& parser, const Options& known, float seed, TilesJob* job,
                  QString* error) {
    job->seed = seed;
    std::vector<float> seeds;
    if (!ReadColumns(parser, known.column, DefaultColorColumns(), &job->columns, error) ||
        !ReadWholeOption(parser, known.count, QStringLiteral("--count"), kLeastCount, kMostCount, 1,
                         &job->count, error) ||
        !ReadOutputName(parser.positionalArguments(), &job->output, error) ||
        !ReadPreview(parser, known, &job->preview, error) ||
        !ReadScale(parser, known, &job->scale, error) ||
        !ReadTilesSheet(parser, known, job, error)) {
        return false;
    }
    job->numbered = parser.isSet(known.count) && job->sheetColumns == 0;
    return CheckImageName(QStringLiteral("OUTPUT"), job->output, !job->numbered, error) &&
           (job->preview.isEmpty() ||
            CheckImageName(QStringLiteral("--preview"), job->preview, !job->numbered, error)) &&
           ReadFormat(parser, known,
                      job->output == kStandardOutput || job->preview == kStandardOutput,
                      &job->standardOutputFormat, error) &&
           CheckDistinctFiles({job->output, job->preview}, error) &&
           VariantSeeds(job->seed, job->count, &seeds, error);
}

bool ReadTilesetJob(const QCommandLineParser& parser, const Options& known, float seed,
                    TilesetJob* job, QString* error) {
    const QString setOption = QStringLiteral("--tileset");
    job->seed = seed;
    SetPaths paths;
    std::vector<float> seeds;
    if (!ReadColumns(parser, known.column, DefaultColorColumns(), &job->columns, error) ||
        !ReadWholeOption(parser, known.count, QStringLiteral("--count"), kLeastCount, kMostCount, 1,
                         &job->count, error) ||
        !ReadSetNames(parser, known, setOption, parser.value(known.tileset), &paths, &job->mapWidth,
                      &job->mapHeight, error) ||
        (parser.isSet(known.weights) &&
         !ReadWeights(parser.value(known.weights), job->count, &job->weights, error)) ||
        !ReadSheetName(parser.positionalArguments(), paths.tsx, &paths.sheet, error) ||
        !ReadScale(parser, known, &job->scale, error) ||
        !ReadSetSheetColumns(parser, known, job->count, &job->sheetColumns, error) ||
        !CheckSheetSize(job->count, job->sheetColumns, kTileSize * job->scale, false, error)) {
        return false;
    }
    job->sheet = paths.sheet;
    job->tsx = paths.tsx;
    job->map = paths.map;
    return CheckSetPaths(setOption, paths, !parser.positionalArguments().isEmpty(), error) &&
           CheckFormat(parser, known, false, error) &&
           VariantSeeds(job->seed, job->count, &seeds, error);
}

/// The ground's colours: the dry earth's unless given, and a background unlike the grass's, so
/// that Tiled shows the two terrains apart.
bool ReadGround(const QCommandLineParser& parser, const Options& known, TerrainJob* job,
                QString* error) {
    if (!ReadColumns(parser, known.groundColumn, DefaultGroundColumns(), &job->groundColumns,
                     error)) {
        return false;
    }
    const ColorColumn& grass = job->grassColumns[kBackgroundColumn];
    const ColorColumn& ground = job->groundColumns[kBackgroundColumn];
    if (PackColor(grass.red, grass.green, grass.blue) ==
        PackColor(ground.red, ground.green, ground.blue)) {
        return Refuse(QCoreApplication::translate("grass-tile",
                                                  "The ground's background (--ground-column 4) "
                                                  "is the grass's (--column 4): Tiled would show "
                                                  "both terrains in one colour. Give them "
                                                  "different colours."),
                      error);
    }
    return true;
}

bool ReadTerrainJob(const QCommandLineParser& parser, const Options& known, float seed,
                    TerrainJob* job, QString* error) {
    const QString setOption = QStringLiteral("--terrain");
    job->seed = seed;
    SetPaths paths;
    TerrainSeeds seeds;
    if (!ReadColumns(parser, known.column, DefaultColorColumns(), &job->grassColumns, error) ||
        !ReadWholeOption(parser, known.count, QStringLiteral("--count with --terrain"), kLeastCount,
                         kMostTerrainVariants, 1, &job->grassCount, error) ||
        !ReadSetNames(parser, known, setOption, parser.value(known.terrain), &paths, &job->mapWidth,
                      &job->mapHeight, error) ||
        !ReadGround(parser, known, job, error) ||
        !ReadWholeOption(parser, known.groundCount, QStringLiteral("--ground-count"), 1,
                         kMostTerrainVariants, 1, &job->groundCount, error) ||
        !ReadWholeOption(parser, known.transitionCount, QStringLiteral("--transition-count"), 1,
                         kMostTerrainVariants, 1, &job->transitionCount, error) ||
        !ReadSheetName(parser.positionalArguments(), paths.tsx, &paths.sheet, error) ||
        !ReadScale(parser, known, &job->scale, error) ||
        !ReadSetSheetColumns(parser, known, TerrainTileCount(*job), &job->sheetColumns, error) ||
        !CheckSheetSize(TerrainTileCount(*job), job->sheetColumns, kTileSize * job->scale, false,
                        error)) {
        return false;
    }
    job->sheet = paths.sheet;
    job->tsx = paths.tsx;
    job->map = paths.map;
    return CheckSetPaths(setOption, paths, !parser.positionalArguments().isEmpty(), error) &&
           CheckFormat(parser, known, false, error) &&
           TerrainSeedsOf(job->seed, job->grassCount, job->groundCount, job->transitionCount,
                          &seeds, error);
}

/// The job that the options ask for: a terrain set, a tileset, or tiles.
bool ReadJob(const QCommandLineParser& parser, const Options& known, float seed, TileJob* job,
             QString* error) {
    if (!CheckOptionsBelong(parser, known, error)) {
        return false;
    }
    if (parser.isSet(known.terrain)) {
        return ReadTerrainJob(parser, known, seed, &job->emplace<TerrainJob>(), error);
    }
    if (parser.isSet(known.tileset)) {
        return ReadTilesetJob(parser, known, seed, &job->emplace<TilesetJob>(), error);
    }
    return ReadTilesJob(parser, known, seed, &job->emplace<TilesJob>(), error);
}

// The command line that makes a job: every option whose value is not its default, --seed always.

/// Each of `columns` that differs from `defaults`, as `option` I=R,G,B,P with the exact values.
void WriteColumns(const QString& option, const ColorColumns& columns, const ColorColumns& defaults,
                  QStringList* arguments) {
    for (int i = 0; i < kColumnCount; ++i) {
        const ColorColumn& column = columns[static_cast<std::size_t>(i)];
        if (column == defaults[static_cast<std::size_t>(i)]) {
            continue;
        }
        *arguments << option
                   << QStringLiteral("%1=%2,%3,%4,%5")
                          .arg(i)
                          .arg(tiled::ShortestDecimalText(column.red),
                               tiled::ShortestDecimalText(column.green),
                               tiled::ShortestDecimalText(column.blue))
                          .arg(column.percent);
    }
}

void WriteWhole(const QString& option, int value, int fallback, QStringList* arguments) {
    if (value != fallback) {
        *arguments << option << QString::number(value);
    }
}

void WriteName(const QString& option, const QString& name, QStringList* arguments) {
    if (!name.isEmpty()) {
        *arguments << option << name;
    }
}

/// The positional name last; after "--" when it would read as an option.
void WriteOutput(const QString& output, QStringList* arguments) {
    if (output.startsWith(u'-') && output != kStandardOutput) {
        *arguments << QStringLiteral("--");
    }
    *arguments << output;
}

/// What a tileset and a terrain set share: the map, the scale, the sheet and its columns.
void WriteSetOptions(const SetPaths& paths, int mapWidth, int mapHeight, int scale,
                     int sheetColumns, int tiles, QStringList* arguments) {
    WriteName(QStringLiteral("--map"), paths.map, arguments);
    if (!paths.map.isEmpty() && (mapWidth != kDefaultMapWidth || mapHeight != kDefaultMapHeight)) {
        *arguments << QStringLiteral("--map-size")
                   << QStringLiteral("%1x%2").arg(mapWidth).arg(mapHeight);
    }
    WriteWhole(QStringLiteral("--scale"), scale, 1, arguments);
    WriteWhole(QStringLiteral("--sheet"), sheetColumns, DefaultSheetColumns(tiles), arguments);
    WriteOutput(paths.sheet, arguments);
}

QStringList ArgumentsOf(const TilesJob& job) {
    QStringList arguments{QStringLiteral("--seed"), SeedText(job.seed)};
    WriteColumns(QStringLiteral("--column"), job.columns, DefaultColorColumns(), &arguments);
    if (job.numbered || job.count != 1) {
        arguments << QStringLiteral("--count") << QString::number(job.count);
    }
    WriteWhole(QStringLiteral("--sheet"), job.sheetColumns, 0, &arguments);
    WriteWhole(QStringLiteral("--scale"), job.scale, 1, &arguments);
    WriteName(QStringLiteral("--preview"), job.preview, &arguments);
    if (job.standardOutputFormat != u"BMP") {
        arguments << QStringLiteral("--format") << job.standardOutputFormat.toLower();
    }
    WriteOutput(job.output, &arguments);
    return arguments;
}

QStringList ArgumentsOf(const TilesetJob& job) {
    QStringList arguments{QStringLiteral("--seed"), SeedText(job.seed)};
    WriteColumns(QStringLiteral("--column"), job.columns, DefaultColorColumns(), &arguments);
    WriteWhole(QStringLiteral("--count"), job.count, 1, &arguments);
    arguments << QStringLiteral("--tileset") << job.tsx;
    if (!job.weights.empty()) {
        QStringList weights;
        for (const double weight : job.weights) {
            weights << tiled::ShortestDecimalText(weight);
        }
        arguments << QStringLiteral("--weights") << weights.join(u',');
    }
    WriteSetOptions(PathsOf(job), job.mapWidth, job.mapHeight, job.scale, job.sheetColumns,
                    job.count, &arguments);
    return arguments;
}

QStringList ArgumentsOf(const TerrainJob& job) {
    QStringList arguments{QStringLiteral("--seed"), SeedText(job.seed)};
    WriteColumns(QStringLiteral("--column"), job.grassColumns, DefaultColorColumns(), &arguments);
    WriteColumns(QStringLiteral("--ground-column"), job.groundColumns, DefaultGroundColumns(),
                 &arguments);
    WriteWhole(QStringLiteral("--count"), job.grassCount, 1, &arguments);
    WriteWhole(QStringLiteral("--ground-count"), job.groundCount, 1, &arguments);
    WriteWhole(QStringLiteral("--transition-count"), job.transitionCount, 1, &arguments);
    arguments << QStringLiteral("--terrain") << job.tsx;
    WriteSetOptions(PathsOf(job), job.mapWidth, job.mapHeight, job.scale, job.sheetColumns,
                    TerrainTileCount(job), &arguments);
    return arguments;
}

/// grass-tile's own options, listed in the order that the help shows them.
QList<QCommandLineOption> OptionList(const Options& known) {
    return {known.column,       known.seed,        known.count,          known.sheet,
            known.preview,      known.scale,       known.format,         known.tileset,
            known.weights,      known.map,         known.mapSize,        known.terrain,
            known.groundColumn, known.groundCount, known.transitionCount};
}

/// A parser that knows grass-tile's options by name only: reading needs no help text, and
/// translating it for every line cost more than reading the line.
struct Reader {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}};
    QCommandLineOption version = (parser.addOption(help), parser.addVersionOption());
    Options known;

    Reader() { parser.addOptions(OptionList(known)); }
};

/// The help text in the language of the moment: the options described afresh for each request.
QString HelpText() {
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "grass-tile",
        "Paints random seamless 32 x 32 grass tiles and writes them as 24-bit BMP files, "
        "or as PNG files when the name ends in .png."));
    // Qt's own help option brings --help-all, whose Qt options a program that parses rather than
    // processes its command line cannot show; grass-tile has none of its own to add anyway.
    parser.addOption(QCommandLineOption(
        {QStringLiteral("h"), QStringLiteral("help")},
        QCoreApplication::translate("grass-tile", "Displays help on commandline options.")));
    parser.addVersionOption();
    Options described;
    DescribeOptions(&described);
    parser.addOptions(OptionList(described));
    parser.addPositionalArgument(
        QStringLiteral("OUTPUT"),
        QCoreApplication::translate("grass-tile",
                                    "The file to write: a BMP, or a PNG when it ends in .png; - "
                                    "for standard output. With --tileset, the sheet image."));
    return parser.helpText();
}

}  // namespace

bool ParseTileCommandLine(const QStringList& arguments, float timeOfDay, ParsedCommandLine* parsed,
                          QString* error) {
    // Made for each line, not kept per thread: MinGW's emulated thread-local storage may free a
    // kept one's storage before its destructor runs.
    Reader reader;
    QCommandLineParser& parser = reader.parser;
    const Options& known = reader.known;
    if (!parser.parse(arguments)) {
        *error = QCoreApplication::translate("grass-tile", "%1 Try \"%2 --help\".")
                     .arg(parser.errorText(), QCoreApplication::applicationName());
        return false;
    }
    if (parser.isSet(reader.help)) {
        parsed->action = ParsedCommandLine::Action::ShowHelp;
        parsed->text = HelpText();
        return true;
    }
    if (parser.isSet(reader.version)) {
        parsed->action = ParsedCommandLine::Action::ShowVersion;
        parsed->text = QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                     QCoreApplication::applicationVersion());
        return true;
    }
    parsed->action = ParsedCommandLine::Action::Make;
    parsed->seedFromClock = !parser.isSet(known.seed);
    float seed = timeOfDay;
    return (parsed->seedFromClock || ReadSeed(parser.value(known.seed), &seed, error)) &&
           ReadJob(parser, known, seed, &parsed->job, error);
}

QStringList WriteCommandLine(const TileJob& job) {
    return QStringList{QStringLiteral("grass-tile")} +
           std::visit([](const auto& kind) { return ArgumentsOf(kind); }, job);
}
