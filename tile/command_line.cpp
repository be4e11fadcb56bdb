// SPDX-License-Identifier: MIT
#include "tile/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "core/canvas.h"
#include "files/file_system.h"
#include "terrain/ground_palette.h"
#include "terrain/terrain_tiles.h"
#include "tile/option_readers.h"
#include "tile/options.h"
#include "tile/set_files.h"
#include "tile/sheet.h"
#include "tile/variant_seeds.h"
#include "tiled/tiled_xml.h"

namespace {

const QString kOutput = QStringLiteral("OUTPUT");
const QString kSeedOption = QStringLiteral("--seed");
const QString kSheetOption = QStringLiteral("--sheet");
const QString kFormatOption = QStringLiteral("--format");

/// A name that is only an extension, such as ".tsx", names no file of its own: refused.
bool CheckNotOnlyExtension(const QString& option, const QString& path, const QString& extension,
                           Refusal* refusal) {
    if (QFileInfo(path).fileName().compare(extension, Qt::CaseInsensitive) == 0) {
        return Refuse(option,
                      QCoreApplication::translate("grass-tile",
                                                  "%1 \"%2\" is only an extension: put a name "
                                                  "before it, such as Grass%3.")
                          .arg(option, path, extension),
                      refusal);
    }
    return true;
}

/// A name that is a directory cannot be written: refused before anything is written.
bool CheckNotDirectory(const QString& option, const QString& path, const QString& example,
                       Refusal* refusal) {
    if (path != kStandardOutput && QFileInfo(path).isDir()) {
        return Refuse(option,
                      QCoreApplication::translate(
                          "grass-tile", "%1 \"%2\" is a directory: name a file in it, such as %3.")
                          .arg(option, path, QDir(path).filePath(example)),
                      refusal);
    }
    return true;
}

/// The kind of job that the options ask for: a terrain set, a tileset, or tiles.
JobKind KindAskedFor(const QCommandLineParser& parser) {
    JobKind kind = JobKind::Tiles;
    for (const TileOption& option : TileOptions()) {
        if (option.selects && parser.isSet(option.LongName())) {
            kind = std::max(kind, *option.selects);
        }
    }
    return kind;
}

/// The options that only some jobs take, refused where they do not belong, and those that need
/// another beside them.
bool CheckOptionsBelong(const QCommandLineParser& parser, JobKind kind, Refusal* refusal) {
    for (const TileOption& option : TileOptions()) {
        const bool missing = !option.needs.isEmpty() && !parser.isSet(option.needs);
        if (option.notHere != nullptr && parser.isSet(option.LongName()) &&
            (!option.BelongsTo(kind) || missing)) {
            QString text = QCoreApplication::translate("grass-tile", option.notHere);
            if (text.contains(QStringLiteral("%1"))) {
                text = text.arg(option.LongName());
            }
            return Refuse(option.Flag(), text, refusal);
        }
    }
    return true;
}

/// Every option that the job takes, read from the table in its order, and those given to it
/// that check their own place.
bool ReadOptions(const QCommandLineParser& parser, JobKind kind, TileJob* job, Refusal* refusal) {
    for (const TileOption& option : TileOptions()) {
        const bool read = option.BelongsTo(kind) ||
                          (option.notHere == nullptr && parser.isSet(option.LongName()));
        if (read && option.read != nullptr && !option.read(option, kind, parser, job, refusal)) {
            return false;
        }
    }
    return true;
}

/// The one positional name, when given: refused when there are more, or when it is empty or
/// only an extension.
bool ReadOutputName(const QStringList& positional, QString* output, Refusal* refusal) {
    if (positional.size() > 1) {
        return Refuse(
            kOutput,
            QCoreApplication::translate("grass-tile", "Give one file to write, not %1: %2.")
                .arg(positional.size())
                .arg(positional.join(QStringLiteral(", "))),
            refusal);
    }
    if (positional.isEmpty()) {
        return Refuse(kOutput,
                      QCoreApplication::translate(
                          "grass-tile", "Give the name of the file to write, such as Grass.bmp."),
                      refusal);
    }
    if (positional.front().isEmpty()) {
        return Refuse(kOutput,
                      QCoreApplication::translate("grass-tile",
                                                  "OUTPUT is empty: give the name of the file to "
                                                  "write, such as Grass.bmp, or - for standard "
                                                  "output."),
                      refusal);
    }
    *output = positional.front();
    return CheckNotOnlyExtension(kOutput, *output, QStringLiteral(".png"), refusal) &&
           CheckNotOnlyExtension(kOutput, *output, QStringLiteral(".bmp"), refusal);
}

/// A set's sheet image: OUTPUT, a .png or .bmp, or NAME.png beside the TSX when left out.
bool ReadSheetName(const QStringList& positional, const QString& tsx, QString* sheet,
                   Refusal* refusal) {
    if (positional.isEmpty()) {
        const QFileInfo info(tsx);
        *sheet = QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".png"));
        return true;
    }
    if (!ReadOutputName(positional, sheet, refusal)) {
        return false;
    }
    if (!HasExtension(*sheet, QStringLiteral(".png")) &&
        !HasExtension(*sheet, QStringLiteral(".bmp"))) {
        return Refuse(kOutput,
                      QCoreApplication::translate("grass-tile",
                                                  "With --tileset or --terrain, OUTPUT names the "
                                                  "sheet image that Tiled opens: end it in .png "
                                                  "or .bmp, not \"%1\".")
                          .arg(*sheet),
                      refusal);
    }
    return true;
}

/// The TSX of --tileset or --terrain (`setOption`) and the TMX of --map, when given (`map`):
/// names of files of their kind.
bool CheckSetNames(const QString& setOption, const SetPaths& paths, bool map, Refusal* refusal) {
    const QString mapOption = QStringLiteral("--map");
    if (!CheckNotOnlyExtension(setOption, paths.tsx, QStringLiteral(".tsx"), refusal) ||
        !CheckNotDirectory(setOption, paths.tsx, QStringLiteral("Grass.tsx"), refusal)) {
        return false;
    }
    if (map && (!CheckNotOnlyExtension(mapOption, paths.map, QStringLiteral(".tmx"), refusal) ||
                !CheckNotDirectory(mapOption, paths.map, QStringLiteral("Grass.tmx"), refusal))) {
        return false;
    }
    if (!HasExtension(paths.tsx, QStringLiteral(".tsx"))) {
        return Refuse(setOption,
                      QCoreApplication::translate("grass-tile",
                                                  "%1 needs a name that ends in .tsx, such as "
                                                  "Grass.tsx, not \"%2\".")
                          .arg(setOption, paths.tsx),
                      refusal);
    }
    if (map && !HasExtension(paths.map, QStringLiteral(".tmx"))) {
        return Refuse(mapOption,
                      QCoreApplication::translate("grass-tile",
                                                  "--map needs a name that ends in .tmx, such as "
                                                  "Grass.tmx, not \"%1\".")
                          .arg(paths.map),
                      refusal);
    }
    return true;
}

/// A set's sheet columns: as given, or the divisor of its tile count nearest the count's square
/// root; a set's sheet has no empty cells, since Tiled would count them as tiles.
bool CheckSetSheetColumns(int tiles, int* columns, Refusal* refusal) {
    if (*columns == kAutomaticColumns) {
        *columns = DefaultSheetColumns(tiles);
    }
    if (tiles % *columns != 0) {
        return Refuse(kSheetOption,
                      QCoreApplication::translate("grass-tile",
                                                  "--sheet %1 does not divide the %2 tiles: a "
                                                  "tileset's sheet has no empty cells, since "
                                                  "Tiled would count them as tiles. Try --sheet "
                                                  "%3.")
                          .arg(*columns)
                          .arg(tiles)
                          .arg(DefaultSheetColumns(tiles)),
                      refusal);
    }
    return true;
}

/// A sheet of `tiles` cells of `cell` pixels in `columns` columns fits within kMostImageSide;
/// the refusal blames --sheet, whose columns shape it.
bool CheckSheetSize(int tiles, int columns, int cell, bool preview, Refusal* refusal) {
    const SheetExtent size = SheetSize(tiles, columns, cell);
    if (size.width > kMostImageSide || size.height > kMostImageSide) {
        return Refuse(kSheetOption,
                      QCoreApplication::translate(
                          "grass-tile", "The %1 would be %2 x %3 pixels; the most is %4 on a side.")
                          .arg(preview ? QCoreApplication::translate("grass-tile", "preview sheet")
                                       : QCoreApplication::translate("grass-tile", "sheet"))
                          .arg(size.width)
                          .arg(size.height)
                          .arg(kMostImageSide),
                      refusal);
    }
    return true;
}

/// A name that grass-tile can write a picture under: not a directory, not another image format,
/// and "-" only for a single picture (`single`) that is no set's sheet.
bool CheckImageName(const QString& option, const QString& path, bool single, Refusal* refusal) {
    if (path == kStandardOutput && !single) {
        return Refuse(option,
                      QCoreApplication::translate("grass-tile",
                                                  "%1 - (standard output) takes one picture, not "
                                                  "numbered ones or a tileset's sheet: name a "
                                                  "file.")
                          .arg(option),
                      refusal);
    }
    if (!CheckNotDirectory(option, path, QStringLiteral("Grass.bmp"), refusal) ||
        !CheckNotOnlyExtension(option, path, QStringLiteral(".png"), refusal) ||
        !CheckNotOnlyExtension(option, path, QStringLiteral(".bmp"), refusal)) {
        return false;
    }
    if (NamesAnotherImageFormat(path)) {
        return Refuse(option,
                      QCoreApplication::translate("grass-tile",
                                                  "%1 \"%2\" names a format that grass-tile does "
                                                  "not write; it writes BMP and PNG: end the "
                                                  "name in .bmp or .png.")
                          .arg(option, path),
                      refusal);
    }
    return true;
}

/// A file that a job writes, with the option that names it.
struct NamedFile {
    QString option;
    QString name;  // empty: not written
};

/// No two of the files would be written to one name; the refusal blames the later one.
bool CheckDistinctFiles(const QList<NamedFile>& files, Refusal* refusal) {
    const QString currentFolder = QDir::currentPath();
    QStringList absolute;
    for (const NamedFile& file : files) {
        absolute << (file.name.isEmpty() ? QString()
                                         : file_system::AbsoluteName(file.name, currentFolder));
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        for (qsizetype j = i + 1; j < files.size(); ++j) {
            if (!files[i].name.isEmpty() && !files[j].name.isEmpty() &&
                absolute[i] == absolute[j]) {
                return Refuse(files[j].option,
                              QCoreApplication::translate(
                                  "grass-tile", "Two of the files would both be written to \"%1\".")
                                  .arg(files[j].name),
                              refusal);
            }
        }
    }
    return true;
}

/// The names by which a set's files name one another, and the tileset's own name, go into XML:
/// each must be text that XML can carry.
bool CheckNamesInXml(const QString& setOption, const SetPaths& paths, Refusal* refusal) {
    const auto named = [](const QString& option, const QString& path) {
        return QCoreApplication::translate("grass-tile", "The name %1 \"%2\"").arg(option, path);
    };
    const auto xml = [&](const QString& option, const QString& text, const QString& path) {
        return Blaming(option, refusal, [&](QString* error) {
            return tiled::CheckXmlText(text, named(option, path), error);
        });
    };
    return xml(setOption, QFileInfo(paths.tsx).completeBaseName(), paths.tsx) &&
           xml(kOutput, RelativeTo(paths.tsx, paths.sheet), paths.sheet) &&
           (paths.map.isEmpty() || xml(setOption, RelativeTo(paths.map, paths.tsx), paths.tsx));
}

/// The sheet that a set names after its TSX, when no OUTPUT is given, cannot be a directory: the
/// refusal names that file, and the TSX it comes from.
bool CheckSheetAfterSet(const QString& setOption, const SetPaths& paths, Refusal* refusal) {
    if (QFileInfo(paths.sheet).isDir()) {
        return Refuse(
            setOption,
            QCoreApplication::translate("grass-tile",
                                        "The sheet \"%1\", named after %2 \"%3\", is "
                                        "a directory: give the sheet a name of its own "
                                        "at the end of the command, such as %4.")
                .arg(QDir::cleanPath(paths.sheet), setOption, paths.tsx,
                     QFileInfo(paths.tsx).completeBaseName() + QStringLiteral("-sheet.png")),
            refusal);
    }
    return true;
}

/// What a set's files must be: a sheet that is a file of an image format, no two files on one
/// name, and names that XML can carry. `sheetGiven`: the sheet is OUTPUT, not named after the
/// TSX.
bool CheckSetPaths(const QString& setOption, const SetPaths& paths, bool sheetGiven,
                   Refusal* refusal) {
    return (sheetGiven || CheckSheetAfterSet(setOption, paths, refusal)) &&
           CheckImageName(kOutput, paths.sheet, false, refusal) &&
           CheckDistinctFiles({{kOutput, paths.sheet},
                               {setOption, paths.tsx},
                               {QStringLiteral("--map"), paths.map}},
                              refusal) &&
           CheckNamesInXml(setOption, paths, refusal);
}

/// --format, when given, is for a job that writes a picture to standard output.
bool CheckFormatUsed(const QCommandLineParser& parser, bool toStandardOutput, Refusal* refusal) {
    if (parser.isSet(kFormatOption.mid(2)) && !toStandardOutput) {
        return Refuse(kFormatOption,
                      QCoreApplication::translate("grass-tile",
                                                  "--format is for a picture written to standard "
                                                  "output (-); a file's name decides its format."),
                      refusal);
    }
    return true;
}

/// The seeds of the variants, each of which single precision must tell apart.
bool CheckVariantSeeds(float seed, int count, Refusal* refusal) {
    std::vector<float> seeds;
    return Blaming(kSeedOption, refusal,
                   [&](QString* error) { return VariantSeeds(seed, count, &seeds, error); });
}

/// The tiles' sheet: no more columns than variants, and within kMostImageSide, the preview's
/// sheet too.
bool CheckTilesSheet(const TilesJob& job, Refusal* refusal) {
    if (job.sheetColumns == 0) {
        return true;
    }
    if (job.sheetColumns > job.count) {
        return Refuse(
            kSheetOption,
            QCoreApplication::translate(
                "grass-tile", "--sheet %1 asks for more columns than the %2 variants of --count.")
                .arg(job.sheetColumns)
                .arg(job.count),
            refusal);
    }
    const bool preview = !job.preview.isEmpty();
    return CheckSheetSize(job.count, job.sheetColumns,
                          (preview ? kPreviewSize : kTileSize) * job.scale, preview, refusal);
}

/// What tiles need beyond their options' own values: a file to write, and files that can be.
bool CheckTilesJob(const QCommandLineParser& parser, TilesJob* job, Refusal* refusal) {
    job->numbered = parser.isSet(QStringLiteral("count")) && job->sheetColumns == 0;
    return ReadOutputName(parser.positionalArguments(), &job->output, refusal) &&
           CheckTilesSheet(*job, refusal) &&
           CheckImageName(kOutput, job->output, !job->numbered, refusal) &&
           (job->preview.isEmpty() ||
            CheckImageName(QStringLiteral("--preview"), job->preview, !job->numbered, refusal)) &&
           CheckFormatUsed(parser,
                           job->output == kStandardOutput || job->preview == kStandardOutput,
                           refusal) &&
           CheckDistinctFiles({{kOutput, job->output}, {QStringLiteral("--preview"), job->preview}},
                              refusal) &&
           CheckVariantSeeds(job->seed, job->count, refusal);
}

/// What a set's output (`setOption`, of `tiles` tiles) needs beyond its options' own values: its
/// sheet, and files that can be written.
bool CheckSetOutput(const QCommandLineParser& parser, const QString& setOption, int tiles,
                    SetOutput* output, Refusal* refusal) {
    const QStringList positional = parser.positionalArguments();
    SetPaths& paths = output->paths;
    return CheckSetNames(setOption, paths, parser.isSet(QStringLiteral("map")), refusal) &&
           ReadSheetName(positional, paths.tsx, &paths.sheet, refusal) &&
           CheckSetSheetColumns(tiles, &output->sheetColumns, refusal) &&
           CheckSheetSize(tiles, output->sheetColumns, kTileSize * output->scale, false, refusal) &&
           CheckSetPaths(setOption, paths, !positional.isEmpty(), refusal) &&
           CheckFormatUsed(parser, false, refusal);
}

bool CheckTilesetJob(const QCommandLineParser& parser, TilesetJob* job, Refusal* refusal) {
    return CheckSetOutput(parser, QStringLiteral("--tileset"), job->count, &job->output, refusal) &&
           CheckVariantSeeds(job->seed, job->count, refusal);
}

/// The ground's background unlike the grass's, so that Tiled shows the two terrains apart.
bool CheckGround(const TerrainJob& job, Refusal* refusal) {
    const ColorColumn& grass = job.grassColumns[kBackgroundColumn];
    const ColorColumn& ground = job.groundColumns[kBackgroundColumn];
    if (PackColor(grass.red, grass.green, grass.blue) ==
        PackColor(ground.red, ground.green, ground.blue)) {
        Refuse(QStringLiteral("--ground-column"),
               QCoreApplication::translate("grass-tile",
                                           "The ground's background (--ground-column 4) "
                                           "is the grass's (--column 4): Tiled would show "
                                           "both terrains in one colour. Give them "
                                           "different colours."),
               refusal);
        refusal->column = kBackgroundColumn;
        return false;
    }
    return true;
}

bool CheckTerrainJob(const QCommandLineParser& parser, TerrainJob* job, Refusal* refusal) {
    TerrainSeeds seeds;
    return CheckGround(*job, refusal) &&
           CheckSetOutput(parser, QStringLiteral("--terrain"), TerrainTileCount(*job), &job->output,
                          refusal) &&
           Blaming(kSeedOption, refusal, [&](QString* error) {
               return TerrainSeedsOf(job->seed, job->grassCount, job->groundCount,
                                     job->transitionCount, &seeds, error);
           });
}

/// The job that the options ask for, seeded with `seed`.
bool ReadJob(const QCommandLineParser& parser, float seed, TileJob* job, Refusal* refusal) {
    const JobKind kind = KindAskedFor(parser);
    *job = DefaultJob(kind);
    std::visit([seed](auto& made) { made.seed = seed; }, *job);
    if (!CheckOptionsBelong(parser, kind, refusal) || !ReadOptions(parser, kind, job, refusal)) {
        return false;
    }
    if (auto* tiles = std::get_if<TilesJob>(job)) {
        return CheckTilesJob(parser, tiles, refusal);
    }
    if (auto* tileset = std::get_if<TilesetJob>(job)) {
        return CheckTilesetJob(parser, tileset, refusal);
    }
    return CheckTerrainJob(parser, &std::get<TerrainJob>(*job), refusal);
}

/// The positional name last; after "--" when it would read as an option.
void WriteOutput(const QString& output, QStringList* arguments) {
    // A file called "-Grass.bmp" is written as "--" and then "-Grass.bmp", or the parser would
    // take it for options. A lone "-" needs no such help, as Qt reads it as a positional name.
    // Nothing may follow the output: after "--" everything counts as positional.
    if (output.startsWith(u'-') && output != kStandardOutput) {
        *arguments << QStringLiteral("--");
    }
    *arguments << output;
}

/// Every option of the job in the order of its command line, then the file it names last.
QStringList ArgumentsOf(const TileJob& job) {
    const JobKind kind = KindOf(job);
    std::vector<const TileOption*> options;
    for (const TileOption& option : TileOptions()) {
        if (option.BelongsTo(kind) && option.write != nullptr) {
            options.push_back(&option);
        }
    }
    std::stable_sort(options.begin(), options.end(), [kind](const auto* a, const auto* b) {
        return a->Use(kind).place < b->Use(kind).place;
    });
    QStringList arguments;
    for (const TileOption* option : options) {
        option->write(*option, kind, job, &arguments);
    }
    WriteOutput(std::visit(
                    [](const auto& kind) {
                        if constexpr (requires { kind.output.paths; }) {
                            return kind.output.paths.sheet;
                        } else {
                            return kind.output;
                        }
                    },
                    job),
                &arguments);
    return arguments;
}

/// A parser that knows grass-tile's options by name only: reading needs no help text, and
/// translating it for every line cost more than reading the line.
struct Reader {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}};
    QCommandLineOption version = (parser.addOption(help), parser.addVersionOption());

    Reader() {
        for (const TileOption& option : TileOptions()) {
            parser.addOption(QCommandLineOption(option.names, QString(), QStringLiteral("VALUE")));
        }
    }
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
    for (const TileOption& option : TileOptions()) {
        parser.addOption(
            QCommandLineOption(option.names, option.HelpText(), option.ValueNameText()));
    }
    parser.addPositionalArgument(
        kOutput,
        QCoreApplication::translate("grass-tile",
                                    "The file to write: a BMP, or a PNG when it ends in .png; - "
                                    "for standard output. With --tileset, the sheet image."));
    return parser.helpText();
}

}  // namespace

bool ParseTileCommandLine(const QStringList& arguments, float timeOfDay, ParsedCommandLine* parsed,
                          Refusal* refusal) {
    // Made for each line, not kept per thread: MinGW's emulated thread-local storage may free a
    // kept one's storage before its destructor runs.
    Reader reader;
    QCommandLineParser& parser = reader.parser;
    if (!parser.parse(arguments)) {
        return Refuse(QString(),
                      QCoreApplication::translate("grass-tile", "%1 Try \"%2 --help\".")
                          .arg(parser.errorText(), QCoreApplication::applicationName()),
                      refusal);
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
    parsed->seedFromClock = !parser.isSet(kSeedOption.mid(2));
    float seed = timeOfDay;
    return (parsed->seedFromClock || ReadSeed(parser.value(kSeedOption.mid(2)), &seed, refusal)) &&
           ReadJob(parser, seed, &parsed->job, refusal);
}

bool ParseTileCommandLine(const QStringList& arguments, float timeOfDay, ParsedCommandLine* parsed,
                          QString* error) {
    return RefusalText(error, [&](Refusal* refusal) {
        return ParseTileCommandLine(arguments, timeOfDay, parsed, refusal);
    });
}

QStringList WriteCommandLine(const TileJob& job) {
    return QStringList{QStringLiteral("grass-tile")} + ArgumentsOf(job);
}
