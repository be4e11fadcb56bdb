// SPDX-License-Identifier: MIT
#include "tile/tile_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <optional>

#include "core/canvas.h"
#include "terrain/ground_palette.h"
#include "terrain/terrain_seeds.h"
#include "terrain/terrain_tiles.h"
#include "tile/option_readers.h"
#include "tile/sheet.h"
#include "tile/tileset_files.h"
#include "tile/variant_seeds.h"
#include "tiled/sheet_layout.h"
#include "tiled/tiled_xml.h"

namespace {

// Turns grass-tile's arguments into filled options, or into the help or version text, and refuses
// combinations that make no sense together. ParseTileCommandLine declares the options below, lets
// Qt split the arguments and hands the parser to ReadOptions, which runs the readers and checks
// over one shared TileOptions. Later steps read what earlier ones stored, such as the count, the
// set's file name and the sheet's columns, so their order matters. The first failure stores its
// reason in `error`, and its false travels up unchanged through the callers.
struct Options {
    // May be repeated, so ReadOptions goes through values() in the order given instead of taking
    // value(), which returns the last one.
    QCommandLineOption column{
        {"c", "column"},
        QCoreApplication::translate("grass-tile",
                                    "Sets column I (0-4; 4 is the background) to red R, green G, "
                                    "blue B (0-255) and percentage P (0-100). May be repeated; "
                                    "unset columns keep the window's defaults."),
        QCoreApplication::translate("grass-tile", "I=R,G,B,P")};
    // The bounds are 2 to the power 24: up to there single precision holds each whole number,
    // while 16777217 already rounds to a neighbour. Variant seeds step by 1 from this one, so the
    // range of S alone does not settle whether they stay distinct; ReadVariantSeeds tests that
    // once the counts are known.
    QCommandLineOption seed{
        {"s", "seed"},
        QCoreApplication::translate("grass-tile",
                                    "Seeds the random source with S, so that the same seed and "
                                    "columns give the same file: a number from -16777216 to "
                                    "16777216 that single precision holds exactly. Without it the "
                                    "time of day seeds it, and the seed used is printed."),
        QCoreApplication::translate("grass-tile", "S")};
    QCommandLineOption count{{"n", "count"},
                             QCoreApplication::translate(
                                 "grass-tile",
                                 "Makes N variants (1-1000000), variant k seeded with S + k - 1, "
                                 "and numbers the file names: Grass.bmp gives Grass01.bmp, "
                                 "Grass02.bmp, ..."),
                             QCoreApplication::translate("grass-tile", "N")};
    // A plain sheet may end in empty cells: 10 variants in 4 columns take 3 rows, the last with 2
    // cells unused. ReadSheetColumns refuses the same numbers for a tileset or terrain set.
    QCommandLineOption sheet{
        "sheet",
        QCoreApplication::translate("grass-tile",
                                    "Packs the variants into one tileset image of C columns, "
                                    "left to right and top to bottom, instead of one file each."),
        QCoreApplication::translate("grass-tile", "C")};
    QCommandLineOption preview{
        {"p", "preview"},
        QCoreApplication::translate("grass-tile",
                                    "Also writes the 256 x 256 preview, the tile repeated 8 x 8, "
                                    "named and packed like the tiles."),
        QCoreApplication::translate("grass-tile", "FILE")};
    // Previews are enlarged too: at K = 16 a 32-pixel tile becomes 512 pixels wide and its
    // 256-pixel preview 4096. CheckSheetSize multiplies by this factor before it compares a sheet
    // with the limit.
    QCommandLineOption scale{
        "scale",
        QCoreApplication::translate("grass-tile",
                                    "Enlarges every written image K times (1-16), each pixel a "
                                    "K x K block."),
        QCoreApplication::translate("grass-tile", "K")};
    QCommandLineOption format{
        "format",
        QCoreApplication::translate("grass-tile",
                                    "The format of a picture written to standard output, named "
                                    "-: bmp (the default) or png. A file's name decides its own "
                                    "format."),
        QCoreApplication::translate("grass-tile", "FORMAT")};
    QCommandLineOption tileset{
        "tileset",
        QCoreApplication::translate(
            "grass-tile",
            "Writes the variants as a Tiled tileset NAME.tsx with its sheet image: OUTPUT (a .png "
            "or .bmp), or NAME.png beside it when OUTPUT is left out. The sheet has no empty "
            "cells: --sheet must divide --count, and by default is the smallest divisor of the "
            "count at or above its square root."),
        QCoreApplication::translate("grass-tile", "NAME.tsx")};
    QCommandLineOption weights{
        "weights",
        QCoreApplication::translate("grass-tile",
                                    "With --tileset: the variants' probabilities in Tiled's "
                                    "random mode, one positive number each, such as 4,1,1 "
                                    "(default: all equal)."),
        QCoreApplication::translate("grass-tile", "W1,W2,...")};
    QCommandLineOption map{
        "map",
        QCoreApplication::translate("grass-tile",
                                    "With --tileset: also writes a sample map NAME.tmx that "
                                    "uses the tileset, its cells drawn from the variants in "
                                    "proportion to their probabilities, from the same seed."),
        QCoreApplication::translate("grass-tile", "NAME.tmx")};
    QCommandLineOption terrain{
        "terrain",
        QCoreApplication::translate(
            "grass-tile",
            "Writes a terrain set NAME.tsx for Tiled's terrain brush: the 16 tiles of grass and "
            "ground in every corner, whose seams fit exactly, and their fill variants, with the "
            "sheet image as for --tileset. --count gives the all-grass tiles (default 1)."),
        QCoreApplication::translate("grass-tile", "NAME.tsx")};
    // The default colours and percentages are written out in this text, while the code takes them
    // from DefaultGroundColumns(); a change to one needs the same change to the other. The five
    // percentages listed add up to 100: 25 + 15 + 10 + 3 + 47.
    QCommandLineOption groundColumn{
        "ground-column",
        QCoreApplication::translate("grass-tile",
                                    "With --terrain: sets column I of the ground layer, as "
                                    "--column does for the grass. Unset columns keep the dry "
                                    "earth defaults 140,110,74,25; 176,146,104,15; 118,90,60,10; "
                                    "186,170,146,3 and the background 158,127,88,47."),
        QCoreApplication::translate("grass-tile", "I=R,G,B,P")};
    QCommandLineOption groundCount{
        "ground-count",
        QCoreApplication::translate("grass-tile",
                                    "With --terrain: the all-ground tiles, 1-64 (default 1)."),
        QCoreApplication::translate("grass-tile", "M")};
    // Four corners of two terrains give 2 x 2 x 2 x 2 = 16 tiles; without the all-grass and the
    // all-ground one, 14 are left. T multiplies these 14, so T = 3 asks for 42 transition tiles.
    QCommandLineOption transitionCount{
        "transition-count",
        QCoreApplication::translate("grass-tile",
                                    "With --terrain: the variants of each of the 14 tiles where "
                                    "grass meets ground, 1-64 (default 1), each with a boundary "
                                    "of its own."),
        QCoreApplication::translate("grass-tile", "T")};
    QCommandLineOption mapSize{
        "map-size",
        QCoreApplication::translate("grass-tile",
                                    "The sample map's size in cells, W x H (default 16x12, at "
                                    "most 1000x1000)."),
        QCoreApplication::translate("grass-tile", "WxH")};
};

// Returns false whatever the reason, so that a check can store its message and fail in one return
// statement.
bool Refuse(const QString& reason, QString* error) {
    *error = reason;
    return false;
}

/// A name that is only an extension, such as ".tsx", names no file of its own: refused.
bool CheckNotOnlyExtension(const QString& option, const QString& path, const QString& extension,
                           QString* error) {
    // QFileInfo drops the directory first, so "out/.tsx" is refused like ".tsx", and ".TSX" too,
    // since case is ignored. Such a name has an empty completeBaseName(), which would leave a
    // tileset without a name and make the default sheet image in ReadOutput a bare ".png".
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
    // "-" is exempt because it stands for standard output, even where a directory of that name
    // exists. For a directory "out" and the example Grass.tsx, the message suggests
    // "out/Grass.tsx". A path that does not exist is no directory and passes.
    if (path != kStandardOutput && QFileInfo(path).isDir()) {
        return Refuse(QCoreApplication::translate(
                          "grass-tile", "%1 \"%2\" is a directory: name a file in it, such as %3.")
                          .arg(option, path, QDir(path).filePath(example)),
                      error);
    }
    return true;
}

/// The one positional name: the file to write. With a tileset it may be left out.
bool ReadOutput(const QStringList& positional, TileOptions* options, QString* error) {
    if (positional.size() > 1) {
        return Refuse(
            QCoreApplication::translate("grass-tile", "Give one file to write, not %1: %2.")
                .arg(positional.size())
                .arg(positional.join(QStringLiteral(", "))),
            error);
    }
    // SetFile must already be filled, so ReadSetOptions runs before this. completeBaseName() cuts
    // the last extension and no more: "sets/Grass.v2.tsx" gives "sets/Grass.v2.png", beside the
    // tileset.
    if (positional.isEmpty() && !SetFile(*options).isEmpty()) {
        const QFileInfo tsx(SetFile(*options));
        options->output =
            QDir(tsx.path()).filePath(tsx.completeBaseName() + QStringLiteral(".png"));
        // The derived name needs none of the checks below: it ends in .png, and a tileset name
        // that is a bare extension has been refused before.
        return true;
    }
    if (positional.isEmpty()) {
        return Refuse(QCoreApplication::translate(
                          "grass-tile", "Give the name of the file to write, such as Grass.bmp."),
                      error);
    }
    // An argument given as "" counts as a positional name, so the isEmpty() tests on the list let
    // it through. It is refused here because an empty name means "no file" in later checks, such
    // as CheckDistinctFiles.
    if (positional.front().isEmpty()) {
        return Refuse(QCoreApplication::translate("grass-tile",
                                                  "OUTPUT is empty: give the name of the file to "
                                                  "write, such as Grass.bmp, or - for standard "
                                                  "output."),
                      error);
    }
    options->output = positional.front();
    if (!CheckNotOnlyExtension(QStringLiteral("OUTPUT"), options->output, QStringLiteral(".png"),
                               error) ||
        !CheckNotOnlyExtension(QStringLiteral("OUTPUT"), options->output, QStringLiteral(".bmp"),
                               error)) {
        return false;
    }
    // Without a set, a name with neither extension passes here and is left to CheckImageName. With
    // a set, "-" is refused too, as it has no extension: the tileset has to name its image file.
    if (!SetFile(*options).isEmpty() && !HasExtension(options->output, QStringLiteral(".png")) &&
        !HasExtension(options->output, QStringLiteral(".bmp"))) {
        return Refuse(QCoreApplication::translate("grass-tile",
                                                  "With --tileset or --terrain, OUTPUT names the "
                                                  "sheet image that Tiled opens: end it in .png "
                                                  "or .bmp, not \"%1\".")
                          .arg(options->output),
                      error);
    }
    return true;
}

/// --ground-column, --ground-count and --transition-count, which only a terrain set takes.
bool ReadTerrainOptions(const QCommandLineParser& parser, const Options& known,
                        TileOptions* options, QString* error) {
    // Expects options->columns to be read already, since the last check compares the grass
    // background with the ground's.
    const bool terrain = parser.isSet(known.terrain);
    // Without this loop, a ground option given without --terrain would be dropped silently and the
    // user would get plain grass tiles with no word about it.
    for (const QCommandLineOption* option :
         {&known.groundColumn, &known.groundCount, &known.transitionCount}) {
        if (parser.isSet(*option) && !terrain) {
            return Refuse(QCoreApplication::translate("grass-tile",
                                                      "--%1 belongs to a terrain set: give "
                                                      "--terrain NAME.tsx too.")
                              .arg(option->names().constLast()),
                          error);
        }
    }
    // The defaults go in first and each --ground-column then changes them, so columns the user
    // leaves out keep the dry earth values. This also happens without --terrain, where the ground
    // columns are not compared.
    options->groundColumns = DefaultGroundColumns();
    for (const QString& column : parser.values(known.groundColumn)) {
        if (!ReadColumnOption(QStringLiteral("--ground-column"), column, options->groundColumns,
                              error)) {
            return false;
        }
    }
    if (parser.isSet(known.groundCount) &&
        !ReadBoundedWhole(QStringLiteral("--ground-count"), parser.value(known.groundCount), 1,
                          kMostTerrainVariants, &options->groundCount, error)) {
        return false;
    }
    if (parser.isSet(known.transitionCount) &&
        !ReadBoundedWhole(QStringLiteral("--transition-count"), parser.value(known.transitionCount),
                          1, kMostTerrainVariants, &options->transitionCount, error)) {
        return false;
    }
    // Colours are compared in packed form and percentages are left out: two backgrounds of
    // 158,127,88 with 47 and 60 percent still count as the same colour. This has to wait for both
    // --column and --ground-column, since either can make them equal.
    const ColorColumn& grass = options->columns[kBackgroundColumn];
    const ColorColumn& ground = options->groundColumns[kBackgroundColumn];
    if (terrain && PackColor(grass.red, grass.green, grass.blue) ==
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

/// --tileset or --terrain, --map, --map-size and --weights, and what they cannot go with.
bool ReadSetOptions(const QCommandLineParser& parser, const Options& known, TileOptions* options,
                    QString* error) {
    // An option that was not given yields an empty string here, and later code relies on that: an
    // empty tileset, terrain or map name stands for "not asked for".
    options->tileset = parser.value(known.tileset);
    options->terrain = parser.value(known.terrain);
    options->map = parser.value(known.map);
    const bool set = parser.isSet(known.tileset) || parser.isSet(known.terrain);
    // Has to come before SetFile is used: with both names filled, SetFile would return the tileset
    // and the terrain set would go unnoticed.
    if (parser.isSet(known.tileset) && parser.isSet(known.terrain)) {
        return Refuse(QCoreApplication::translate("grass-tile",
                                                  "--tileset and --terrain do not go together: "
                                                  "each writes a tileset of its own."),
                      error);
    }
    // Reads "--terrain" when neither option is given as well; that does no harm because the
    // messages that use it are reached only when a set's name was given.
    const QString setOption =
        parser.isSet(known.tileset) ? QStringLiteral("--tileset") : QStringLiteral("--terrain");
    if (set &&
        (!CheckNotOnlyExtension(setOption, SetFile(*options), QStringLiteral(".tsx"), error) ||
         !CheckNotDirectory(setOption, SetFile(*options), QStringLiteral("Grass.tsx"), error))) {
        return false;
    }
    if (parser.isSet(known.map) && (!CheckNotOnlyExtension(QStringLiteral("--map"), options->map,
                                                           QStringLiteral(".tmx"), error) ||
                                    !CheckNotDirectory(QStringLiteral("--map"), options->map,
                                                       QStringLiteral("Grass.tmx"), error))) {
        return false;
    }
    // At most one of the two names is filled by now. isNull() skips an option that was not given,
    // whereas isEmpty() would also let an option with an empty name slip through as if it were
    // absent.
    for (const QString& tsx : {options->tileset, options->terrain}) {
        if (!tsx.isNull() && !HasExtension(tsx, QStringLiteral(".tsx"))) {
            return Refuse(QCoreApplication::translate("grass-tile",
                                                      "%1 needs a name that ends in .tsx, such as "
                                                      "Grass.tsx, not \"%2\".")
                              .arg(setOption, tsx),
                          error);
        }
    }
    if (parser.isSet(known.map) && !HasExtension(options->map, QStringLiteral(".tmx"))) {
        return Refuse(QCoreApplication::translate("grass-tile",
                                                  "--map needs a name that ends in .tmx, such as "
                                                  "Grass.tmx, not \"%1\".")
                          .arg(options->map),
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
    // Tested against --tileset and not against `set`: a terrain set takes no weights, so --weights
    // with --terrain is refused as well.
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
    // Each reader runs only when its option was given; otherwise the field keeps its default.
    // ReadWeights is handed the variant count, so --count must be read before this function is
    // called. && stops at the first failure, which keeps that reader's message in `error`.
    return (!parser.isSet(known.mapSize) ||
            ReadMapSize(parser.value(known.mapSize), kMostMapSide, &options->mapWidth,
                        &options->mapHeight, error)) &&
           (!parser.isSet(known.weights) ||
            ReadWeights(parser.value(known.weights), options->count, &options->weights, error)) &&
           ReadTerrainOptions(parser, known, options, error);
}

/// The sheet's columns: as given, or for a tileset the divisor of its tile count nearest the
/// count's square root; a tileset's sheet has no empty cells.
bool ReadSheetColumns(const QCommandLineParser& parser, const Options& known, TileOptions* options,
                      QString* error) {
    // Needs the set's name and, for a terrain set, all three counts, so it comes after
    // ReadSetOptions.
    const bool set = !SetFile(*options).isEmpty();
    const int tiles = SheetTileCount(*options);
    if (!parser.isSet(known.sheet)) {
        // 0 columns means no sheet: each variant gets a file of its own, and ReadOptions skips the
        // size check. A set gets a sheet even without --sheet. By the rule in the help, 12 tiles
        // give 4 columns, the smallest divisor at or above 3.46, and 7 tiles give 7.
        options->sheetColumns = set ? tiled::DefaultSheetColumns(tiles) : 0;
        return true;
    }
    if (!ReadBoundedWhole(QStringLiteral("--sheet"), parser.value(known.sheet), 1, kMostCount,
                          &options->sheetColumns, error)) {
        return false;
    }
    // The lower bound of 1 above keeps this from dividing by zero. 12 tiles in 5 columns leave 12
    // % 5 = 2 and are refused; 4 columns leave 0 and fill 3 rows. More columns than tiles leave a
    // remainder too, so a set with too many columns stops here and not in CheckSheetSize.
    if (set && tiles % options->sheetColumns != 0) {
        return Refuse(QCoreApplication::translate("grass-tile",
                                                  "--sheet %1 does not divide the %2 tiles: a "
                                                  "tileset's sheet has no empty cells, since "
                                                  "Tiled would count them as tiles. Try --sheet "
                                                  "%3.")
                          .arg(options->sheetColumns)
                          .arg(tiles)
                          .arg(tiled::DefaultSheetColumns(tiles)),
                      error);
    }
    return true;
}

// Expects at least one sheet column, the scale and the preview's name to be set. A plain sheet may
// have fewer tiles than a full last row, but its first row must be full: 5 columns for 4 variants
// are refused.
bool CheckSheetSize(const TileOptions& options, QString* error) {
    if (options.sheetColumns > SheetTileCount(options)) {
        return Refuse(
            QCoreApplication::translate(
                "grass-tile", "--sheet %1 asks for more columns than the %2 variants of --count.")
                .arg(options.sheetColumns)
                .arg(options.count),
            error);
    }
    // With a preview, two sheets of the same grid are made, and the one with the larger cells
    // decides: at scale 2 a preview cell is 512 pixels against 64 for a tile. When that sheet
    // fits, the tile sheet does too, so one comparison is enough.
    const int cell = (options.preview.isEmpty() ? kTileSize : kPreviewSize) * options.scale;
    const SheetExtent size = SheetSize(SheetTileCount(options), options.sheetColumns, cell);
    if (size.width > kMostImageSide || size.height > kMostImageSide) {
        return Refuse(QCoreApplication::translate(
                          "grass-tile", "The %1 would be %2 x %3 pixels; the most is %4 on a side.")
                          .arg(options.preview.isEmpty()
                                   ? QCoreApplication::translate("grass-tile", "sheet")
                                   : QCoreApplication::translate("grass-tile", "preview sheet"))
                          .arg(size.width)
                          .arg(size.height)
                          .arg(kMostImageSide),
                      error);
    }
    return true;
}

/// A name that grass-tile can write a picture under: not a directory, not another image format,
/// and "-" only for a single picture that is no tileset's sheet.
bool CheckImageName(const QString& option, const QString& path, const TileOptions& options,
                    QString* error) {
    // Relies on ReadOptions having cleared `numbered` for a sheet: --count 4 --sheet 2 with "-" is
    // a single picture and passes, while --count 4 alone would send four pictures down one stream
    // and is refused.
    if (path == kStandardOutput && (options.numbered || !SetFile(options).isEmpty())) {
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
    // Comes after the other checks so that a directory or a bare extension gets its own, more
    // exact message.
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

/// No two of the files would be written to one name.
bool CheckDistinctFiles(const TileOptions& options, QString* error) {
    // Names that are not in use are empty and skipped in the comparison. Numbered files are
    // compared by the name the user gave, before any number is added.
    const QStringList names = {options.output, options.preview, SetFile(options), options.map};
    for (qsizetype i = 0; i < names.size(); ++i) {
        for (qsizetype j = i + 1; j < names.size(); ++j) {
            // Making both names absolute lets a relative name match its full path; the files need
            // not exist for this. Two "-" also become equal, so OUTPUT and --preview cannot both
            // go to standard output.
            if (!names[i].isEmpty() && !names[j].isEmpty() &&
                QFileInfo(names[i]).absoluteFilePath() == QFileInfo(names[j]).absoluteFilePath()) {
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
bool CheckNamesInXml(const TileOptions& options, QString* error) {
    const QString tsx = SetFile(options);
    // Without a set no XML is written, so plain tiles may have names that XML could not carry.
    if (tsx.isEmpty()) {
        return true;
    }
    const QString setOption =
        options.tileset.isEmpty() ? QStringLiteral("--terrain") : QStringLiteral("--tileset");
    // Builds the start of the message, naming the option and the path as the user knows them. The
    // text checked may differ from that path, since it is a base name or a path relative to
    // another file.
    const auto named = [](const QString& option, const QString& path) {
        return QCoreApplication::translate("grass-tile", "The name %1 \"%2\"").arg(option, path);
    };
    // The tileset holds its own name and the path to its image, relative to the tileset; the map
    // holds the path to the tileset, relative to the map. With "sets/Grass.tsx" the name checked
    // is "Grass". The map's own name goes into neither file and is not checked.
    return tiled::CheckXmlText(QFileInfo(tsx).completeBaseName(), named(setOption, tsx), error) &&
           tiled::CheckXmlText(RelativeTo(tsx, options.output),
                               named(QStringLiteral("OUTPUT"), options.output), error) &&
           (options.map.isEmpty() ||
            tiled::CheckXmlText(RelativeTo(options.map, tsx), named(setOption, tsx), error));
}

/// The format of what goes to standard output; --format is refused where nothing goes there.
bool ReadFormat(const QCommandLineParser& parser, const Options& known, TileOptions* options,
                QString* error) {
    if (!parser.isSet(known.format)) {
        return true;
    }
    // Case is ignored, so PNG and png are the same; the message below quotes what the user typed
    // instead of the lowered text.
    const QString format = parser.value(known.format).toLower();
    if (format != u"bmp" && format != u"png") {
        return Refuse(
            QCoreApplication::translate("grass-tile", "--format needs bmp or png, not \"%1\".")
                .arg(parser.value(known.format)),
            error);
    }
    // Needs both names filled in, so it runs after ReadOutput and after the preview is read. One
    // of them being "-" is enough, since the format applies to that picture.
    if (options->output != kStandardOutput && options->preview != kStandardOutput) {
        return Refuse(QCoreApplication::translate("grass-tile",
                                                  "--format is for a picture written to standard "
                                                  "output (-); a file's name decides its format."),
                      error);
    }
    options->standardOutputFormat = format == u"png" ? "PNG" : "BMP";
    return true;
}

/// The variants' seeds from the first one; a usage error when a float cannot tell them apart.
bool ReadVariantSeeds(float first, const QString& firstText, TileOptions* options, QString* error) {
    // A terrain set needs three groups of seeds from the one first seed, a plain run or a tileset
    // one. The counts must be final here, because they decide how far the seeds reach.
    if (!options->terrain.isEmpty()) {
        std::optional<TerrainSeeds> layers = TerrainLayerSeeds(
            first, options->count, options->groundCount, options->transitionCount);
        // No value means that the seeds would not all differ. The step of 1 is lost at the top of
        // the range: 16777216 + 1 rounds back to 16777216 in single precision, so two layers would
        // come out the same.
        if (!layers) {
            // The message counts transitionCount - 1 seeds, so 4 transition variants are reported
            // as 3. With a single one that number is 0, and the shorter message leaves it out.
            return Refuse(options->transitionCount == 1
                              ? QCoreApplication::translate("grass-tile",
                                                            "--seed %1 is too large to give %2 "
                                                            "grass and %3 ground layers seeds of "
                                                            "their own.")
                                    .arg(firstText)
                                    .arg(options->count)
                                    .arg(options->groundCount)
                              : QCoreApplication::translate(
                                    "grass-tile",
                                    "--seed %1 is too large to give %2 grass and %3 ground layers "
                                    "and %4 transition variants seeds of their own.")
                                    .arg(firstText)
                                    .arg(options->count)
                                    .arg(options->groundCount)
                                    .arg(options->transitionCount - 1),
                          error);
        }
        options->seeds = std::move(layers->grass);
        options->groundSeeds = std::move(layers->ground);
        options->transitionSeeds = std::move(layers->transitions);
        return true;
    }
    std::optional<std::vector<float>> seeds = VariantSeeds(first, options->count);
    // For variants seeded S, S + 1 and so on, the last seed is S + N - 1: from 16777214, 3
    // variants end at 16777216 and still differ, while a fourth would need 16777217, which a float
    // cannot hold.
    if (!seeds) {
        return Refuse(
            QCoreApplication::translate(
                "grass-tile", "--seed %1 is too large to give %2 variants seeds of their own.")
                .arg(firstText)
                .arg(options->count),
            error);
    }
    options->seeds = std::move(*seeds);
    return true;
}

// Expects freshly made options, since an option that was not given leaves its field as it was.
// Columns come before the terrain's colour check, the count before the weights, the set's name
// before OUTPUT, and all counts before the sheet and the seeds. On failure the options are partly
// filled and not to be used.
bool ReadOptions(const QCommandLineParser& parser, const Options& known, float timeOfDay,
                 TileOptions* options, QString* error) {
    options->columns = DefaultColorColumns();
    for (const QString& column : parser.values(known.column)) {
        if (!ReadColumnOption(QStringLiteral("--column"), column, options->columns, error)) {
            return false;
        }
    }
    float firstSeed = timeOfDay;
    // Remembers where the seed came from, so that a seed the user did not choose can be printed
    // after the run and the same tiles made again.
    options->seedFromClock = !parser.isSet(known.seed);
    if (!options->seedFromClock && !ReadSeed(parser.value(known.seed), &firstSeed, error)) {
        return false;
    }
    if (parser.isSet(known.count)) {
        // A terrain set has a lower limit for its all-grass tiles than a plain run for its
        // variants. The name passed for the message changes with it, so that the user can see why
        // a count allowed elsewhere is refused.
        if (!ReadBoundedWhole(parser.isSet(known.terrain) ? QStringLiteral("--count with --terrain")
                                                          : QStringLiteral("--count"),
                              parser.value(known.count), 1,
                              parser.isSet(known.terrain) ? kMostTerrainVariants : kMostCount,
                              &options->count, error)) {
            return false;
        }
        // Set by the presence of --count and not by its value, so --count 1 also asks for a
        // numbered name.
        options->numbered = true;
    }
    if (!ReadSetOptions(parser, known, options, error) ||
        !ReadOutput(parser.positionalArguments(), options, error)) {
        return false;
    }
    options->preview = parser.value(known.preview);
    // Has to be told apart from a missing --preview here, because the later steps take an empty
    // name to mean that no preview is wanted and would drop it silently.
    if (parser.isSet(known.preview) && options->preview.isEmpty()) {
        return Refuse(QCoreApplication::translate("grass-tile",
                                                  "--preview is empty: give the name of the "
                                                  "preview's file, such as Preview.bmp."),
                      error);
    }
    // Read before the sheet, whose size check multiplies the cell by the scale.
    if (parser.isSet(known.scale) &&
        !ReadBoundedWhole(QStringLiteral("--scale"), parser.value(known.scale), 1, kMostScale,
                          &options->scale, error)) {
        return false;
    }
    if (!ReadSheetColumns(parser, known, options, error)) {
        return false;
    }
    if (options->sheetColumns > 0) {
        // A sheet is a single picture, so its name gets no number even with --count. This must
        // come before CheckImageName, which refuses "-" for numbered pictures.
        options->numbered = false;
        if (!CheckSheetSize(*options, error)) {
            return false;
        }
    }
    // These checks need the final names and the final `numbered`. The seeds come last because they
    // need the counts and can fill a list of up to a million entries, which is not worth building
    // for a command line that is refused anyway.
    return CheckImageName(QStringLiteral("OUTPUT"), options->output, *options, error) &&
           (options->preview.isEmpty() ||
            CheckImageName(QStringLiteral("--preview"), options->preview, *options, error)) &&
           ReadFormat(parser, known, options, error) && CheckDistinctFiles(*options, error) &&
           CheckNamesInXml(*options, error) &&
           ReadVariantSeeds(firstSeed, parser.value(known.seed), options, error);
}

}  // namespace

// Empty when neither option was given, which callers use as the test for a set. ReadSetOptions
// refuses both together, so preferring the tileset hides nothing once it has succeeded.
QString SetFile(const TileOptions& options) {
    return options.tileset.isEmpty() ? options.terrain : options.tileset;
}

// For a terrain set this is more than --count, which there gives just the all-grass tiles. It is
// valid once ReadSetOptions has stored the ground and transition counts.
int SheetTileCount(const TileOptions& options) {
    if (options.terrain.isEmpty()) {
        return options.count;
    }
    // The counts go in by position: grass, ground, transitions. With 1 of each, the set is the 16
    // tiles of the help: 1 all grass, 1 all ground and 14 where they meet.
    const TerrainSetLayout layout{options.count, options.groundCount, options.transitionCount};
    return layout.TileCount();
}

// On false, `error` holds the reason and `parsed` is not to be used. On true, the action tells
// which part of `parsed` is filled: the text for help and version, the options for Make.
bool ParseTileCommandLine(const QStringList& arguments, float timeOfDay, ParsedCommandLine* parsed,
                          QString* error) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "grass-tile",
        "Paints random seamless 32 x 32 grass tiles and writes them as 24-bit BMP files, "
        "or as PNG files when the name ends in .png."));
    // Qt's own help option brings --help-all, whose Qt options a program that parses rather than
    // processes its command line cannot show; grass-tile has none of its own to add anyway.
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help")},
        QCoreApplication::translate("grass-tile", "Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    // Made here and not as a global, because its texts are looked up by translate() at
    // construction, when the application and its translators must already be in place.
    const Options known;
    // The parser keeps copies and finds them by name, so `known` can be handed on for lookups. A
    // new member of Options must be added to this list as well, or the parser would reject it as
    // unknown.
    parser.addOptions({known.column, known.seed, known.count, known.sheet, known.preview,
                       known.scale, known.format, known.tileset, known.weights, known.map,
                       known.mapSize, known.terrain, known.groundColumn, known.groundCount,
                       known.transitionCount});
    // This serves the help text; the parser does not enforce it, so ReadOutput does the counting.
    // Qt treats a lone "-" as a positional argument, which is how standard output can be named.
    parser.addPositionalArgument(
        QStringLiteral("OUTPUT"),
        QCoreApplication::translate("grass-tile",
                                    "The file to write: a BMP, or a PNG when it ends in .png; - "
                                    "for standard output. With --tileset, the sheet image."));

    // parse() is used because process() would print its own message and end the program. Here the
    // caller gets the reason and chooses the exit status.
    if (!parser.parse(arguments)) {
        *error = QCoreApplication::translate("grass-tile", "%1 Try \"%2 --help\".")
                     .arg(parser.errorText(), QCoreApplication::applicationName());
        return false;
    }
    // Help and version are answered before any value is read, so --help --count 0 shows the help
    // instead of an error. An unknown option has already failed in parse() and wins over both.
    if (parser.isSet(help)) {
        parsed->action = ParsedCommandLine::Action::ShowHelp;
        parsed->text = parser.helpText();
        return true;
    }
    if (parser.isSet(version)) {
        parsed->action = ParsedCommandLine::Action::ShowVersion;
        parsed->text = QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                     QCoreApplication::applicationVersion());
        return true;
    }
    parsed->action = ParsedCommandLine::Action::Make;
    // The options are filled in place and not copied at the end, so a refusal leaves those read
    // before it in `parsed`.
    return ReadOptions(parser, known, timeOfDay, &parsed->options, error);
}
