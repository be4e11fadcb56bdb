// SPDX-License-Identifier: MIT
#include "tile/options.h"

#include <QCoreApplication>
#include <type_traits>

#include "tile/option_readers.h"
#include "tile/sheet.h"
#include "tile/variant_seeds.h"
#include "tiled/decimal_text.h"

namespace {

// Holds the table of grass-tile's options and the functions that carry each value from the command
// line into a job and back into arguments. An entry of the table gives an option's names, help,
// its use in each kind of job, a writer and, where it has them, a reader and an accessor to its
// field. The accessors are built from pointers to members, so one reader or writer serves many
// options and all kinds of job. Readers put in the defaults, and most writers leave out what
// equals them, so the arguments written give the same job when read again. The table is built
// once, and the lookups at the end return pointers or facts from it.
template <typename Member>
struct MemberOf;

// Takes the type of a pointer to member apart: for `int TilesJob::*` the Owner is TilesJob.
// PointAt needs that class at compile time to decide where the member lives.
template <typename Class, typename Value>
struct MemberOf<Value Class::*> {
    using Owner = Class;
};

// Points `found` at `Member` when the member belongs to `Kind` itself, to its SetOutput or to the
// SetPaths within that, and leaves it alone otherwise. The branches are chosen at compile time,
// since `kind.*Member` would not compile for a kind without the member. The conditions name
// `kind.output`, so each kind of job needs a field of that name, whatever its type.
template <auto Member, typename Kind, typename Value>
void PointAt(Kind& kind, Value** found) {
    using Owner = typename MemberOf<decltype(Member)>::Owner;
    if constexpr (std::is_same_v<Owner, Kind>) {
        *found = &(kind.*Member);
    } else if constexpr (std::is_same_v<Owner, SetOutput> &&
                         std::is_same_v<decltype(kind.output), SetOutput>) {
        *found = &(kind.output.*Member);
    } else if constexpr (std::is_same_v<Owner, SetPaths> &&
                         std::is_same_v<decltype(kind.output), SetOutput>) {
        *found = &(kind.output.paths.*Member);
    }
}

/// The field that one of `Members` names in the kind of job that `job` holds, or null: a member
/// of SetOutput or SetPaths names that field of either kind of set.
template <typename Value, auto... Members>
Value* FieldIn(TileJob& job) {
    // visit needs one return type for all alternatives, which the lambda therefore spells out.
    return std::visit(
        [](auto& kind) -> Value* {
            // Stays null when no member fits the kind. For --sheet, a TilesJob is matched by
            // TilesJob::sheetColumns, while a TilesetJob is matched by SetOutput::sheetColumns and
            // gets the field within its output.
            Value* found = nullptr;
            (PointAt<Members>(kind, &found), ...);
            return found;
        },
        job);
}

/// A value of `job` through one of the option's fields, which writers only read.
template <typename Value>
const Value* Field(Value* (*field)(TileJob&), const TileJob& job) {
    // The accessors take a job they may change, but FieldIn only works out an address, and the
    // pointer returned here is const again.
    return field(const_cast<TileJob&>(job));
}

// When an option is given more than once, value() gives the last one; ReadColumns asks for
// values() instead, as every --column counts.
QString ValueOf(const TileOption& option, const QCommandLineParser& parser) {
    return parser.value(option.LongName());
}

// Tells an option given with an empty value from one not given at all, which ValueOf cannot: both
// are an empty text there.
bool IsGiven(const TileOption& option, const QCommandLineParser& parser) {
    return parser.isSet(option.LongName());
}

// Readers: each leaves the option's default in the job when the option is not given.

bool ReadWhole(const TileOption& option, JobKind kind, const QCommandLineParser& parser,
               TileJob* job, Refusal* refusal) {
    const OptionUse& use = option.Use(kind);
    // The accessor gives null in a kind of job that lacks the field, as for --ground-count in a
    // TilesJob, so this reader may run only for kinds the option belongs to.
    int* value = option.whole(*job);
    *value = use.fallback;
    // The fallback is already in the job, so an absent option is done, and a refused one leaves
    // the fallback in place.
    return !IsGiven(option, parser) || ReadBoundedWhole(option.Label(kind), ValueOf(option, parser),
                                                        use.least, use.most, value, refusal);
}

// Takes any text and cannot fail. An option not given leaves the name empty, which WriteName in
// turn takes as nothing to write.
bool ReadName(const TileOption& option, JobKind, const QCommandLineParser& parser, TileJob* job,
              Refusal*) {
    *option.name(*job) = ValueOf(option, parser);
    return true;
}

/// Every --column (or --ground-column) in turn over the job's defaults.
bool ReadColumns(const TileOption& option, JobKind, const QCommandLineParser& parser, TileJob* job,
                 Refusal* refusal) {
    // The values come in the order given and each replaces one whole column, so the last one for
    // an index wins. The first bad value ends the loop, with the earlier ones already in the job.
    for (const QString& column : parser.values(option.LongName())) {
        if (!ReadColumnOption(option.Flag(), column, option.columns(*job), refusal)) {
            return false;
        }
    }
    return true;
}

bool ReadPreview(const TileOption& option, JobKind kind, const QCommandLineParser& parser,
                 TileJob* job, Refusal* refusal) {
    // The result can be ignored, as ReadName always returns true.
    ReadName(option, kind, parser, job, refusal);
    // In the job an empty name means that no preview is wanted, so an explicitly empty one has to
    // be refused here, where the two can still be told apart.
    if (IsGiven(option, parser) && option.name(*job)->isEmpty()) {
        return Refuse(option.Flag(),
                      QCoreApplication::translate("grass-tile",
                                                  "--preview is empty: give the name of the "
                                                  "preview's file, such as Preview.bmp."),
                      refusal);
    }
    return true;
}

/// --format names bmp or png; whether the job writes a picture to standard output for it to
/// name is the job's check, which knows its files.
bool ReadFormat(const TileOption& option, JobKind, const QCommandLineParser& parser, TileJob* job,
                Refusal* refusal) {
    // Nothing is stored without the option, so the job keeps the format it was made with.
    if (!IsGiven(option, parser)) {
        return true;
    }
    // Lower case is only for the comparison, so "PNG" is taken too; the refusal quotes the text as
    // it was typed.
    const QString name = ValueOf(option, parser).toLower();
    if (name != u"bmp" && name != u"png") {
        return Refuse(
            option.Flag(),
            QCoreApplication::translate("grass-tile", "--format needs bmp or png, not \"%1\".")
                .arg(ValueOf(option, parser)),
            refusal);
    }
    // Sets of tiles have no such field and give null. The name is kept in upper case, the form
    // that WriteFormat compares with.
    if (QString* format = option.name(*job)) {
        *format = name.toUpper();
    }
    return true;
}

bool ReadWeightsOption(const TileOption& option, JobKind, const QCommandLineParser& parser,
                       TileJob* job, Refusal* refusal) {
    // std::get throws for any other kind of job, so this reader relies on --weights belonging to
    // tilesets alone.
    auto& tileset = std::get<TilesetJob>(*job);
    // The number of weights is checked against the tileset's count, so --count has to be read
    // before --weights; its entry comes earlier in the table. Without the option the list keeps
    // its default.
    return !IsGiven(option, parser) ||
           ReadWeights(ValueOf(option, parser), tileset.count, &tileset.weights, refusal);
}

/// The output of the set that `job` holds; --map-size is only given to a set.
SetOutput& OutputOfSet(TileJob& job) {
    if (auto* tileset = std::get_if<TilesetJob>(&job)) {
        return tileset->output;
    }
    // A TilesJob has no SetOutput and would make std::get throw here.
    return std::get<TerrainJob>(job).output;
}

bool ReadMapSizeOption(const TileOption& option, JobKind kind, const QCommandLineParser& parser,
                       TileJob* job, Refusal* refusal) {
    // Both sides get their defaults first: `fallback` is the width and `fallbackHeight` the
    // height. The single `most` bounds them both. ReadMapSize writes the sides before it checks
    // them, so after a refusal the defaults are gone.
    SetOutput& output = OutputOfSet(*job);
    output.mapWidth = option.Use(kind).fallback;
    output.mapHeight = option.Use(kind).fallbackHeight;
    return !IsGiven(option, parser) || ReadMapSize(ValueOf(option, parser), option.Use(kind).most,
                                                   &output.mapWidth, &output.mapHeight, refusal);
}

/// How many tiles the job's sheet holds.
int SheetTileCount(const TileJob& job) {
    return std::visit(
        [](const auto& kind) {
            // Chosen at compile time for each kind: a job with a `count` field holds that many
            // tiles, while a terrain job spreads its tiles over several counts that
            // TerrainTileCount brings together.
            if constexpr (requires { kind.count; }) {
                return kind.count;
            } else {
                return TerrainTileCount(kind);
            }
        },
        job);
}

// Writers: each writes the option only where the job's value is not its default.

void WriteWhole(const TileOption& option, JobKind kind, const TileJob& job,
                QStringList* arguments) {
    const int value = *Field(option.whole, job);
    // A value equal to the fallback is left out, since ReadWhole puts the same number back when
    // the option is missing.
    if (value != option.Use(kind).fallback) {
        *arguments << option.Flag() << QString::number(value);
    }
}

/// Numbered tiles say --count even for one variant.
void WriteCount(const TileOption& option, JobKind kind, const TileJob& job,
                QStringList* arguments) {
    const auto* tiles = std::get_if<TilesJob>(&job);
    // A count of 1 equals the fallback, yet --count 1 still numbers the file name, giving
    // Grass01.bmp where no --count gives Grass.bmp. WriteWhole would drop it and lose the number.
    if (tiles != nullptr && tiles->numbered && tiles->count == option.Use(kind).fallback) {
        *arguments << option.Flag() << QString::number(tiles->count);
        return;
    }
    WriteWhole(option, kind, job, arguments);
}

/// A set's sheet columns are written where they are not those it would work out itself.
void WriteSheetColumns(const TileOption& option, JobKind kind, const TileJob& job,
                       QStringList* arguments) {
    const int value = *Field(option.whole, job);
    // kAutomaticColumns is a marker and not a column count, so it is first turned into the number
    // the sheet would get. By the rule in --tileset's help, 12 tiles make 4 columns: a value of 4
    // is left out and 6 is written.
    const int fallback = option.Use(kind).fallback == kAutomaticColumns
                             ? DefaultSheetColumns(SheetTileCount(job))
                             : option.Use(kind).fallback;
    if (value != fallback) {
        *arguments << option.Flag() << QString::number(value);
    }
}

void WriteName(const TileOption& option, JobKind, const TileJob& job, QStringList* arguments) {
    const QString& name = *Field(option.name, job);
    if (!name.isEmpty()) {
        *arguments << option.Flag() << name;
    }
}

/// The TSX that names the kind of set, always.
void WriteSetName(const TileOption& option, JobKind, const TileJob& job, QStringList* arguments) {
    *arguments << option.Flag() << *Field(option.name, job);
}

/// Each column that differs from the job's default, as I=R,G,B,P with the exact values.
void WriteColumns(const TileOption& option, JobKind kind, const TileJob& job,
                  QStringList* arguments) {
    const ColorColumns& columns = *Field(option.columns, job);
    // The defaults are those of the same kind of job, reached through the same accessor, so
    // --ground-column is compared with the ground defaults and --column with the grass ones.
    const TileJob defaultJob = DefaultJob(kind);  // held, as `defaults` points into it
    const ColorColumns& defaults = *Field(option.columns, defaultJob);
    for (int i = 0; i < kColumnCount; ++i) {
        const ColorColumn& column = columns[static_cast<std::size_t>(i)];
        // Every column that differs gets an argument of its own, in the form that ReadColumnOption
        // reads back, such as 4=48,119,48,40.
        if (column == defaults[static_cast<std::size_t>(i)]) {
            continue;
        }
        *arguments << option.Flag()
                   << QStringLiteral("%1=%2,%3,%4,%5")
                          .arg(i)
                          .arg(tiled::ShortestDecimalText(column.red),
                               tiled::ShortestDecimalText(column.green),
                               tiled::ShortestDecimalText(column.blue))
                          .arg(column.percent);
    }
}

// Written every time, because without --seed the time of day would seed the run and the arguments
// would not repeat it. The lambda needs a `seed` field of one type in all kinds of job.
void WriteSeed(const TileOption& option, JobKind, const TileJob& job, QStringList* arguments) {
    *arguments << option.Flag()
               << SeedText(std::visit([](const auto& kind) { return kind.seed; }, job));
}

void WriteFormat(const TileOption& option, JobKind, const TileJob& job, QStringList* arguments) {
    const QString& format = *Field(option.name, job);
    // BMP is the default and is left out. The lower-case name is one that ReadFormat accepts and
    // turns back into upper case.
    if (format != u"BMP") {
        *arguments << option.Flag() << format.toLower();
    }
}

void WriteWeights(const TileOption& option, JobKind, const TileJob& job, QStringList* arguments) {
    const auto& tileset = std::get<TilesetJob>(job);
    // An empty list stands for weights not given, where all variants are equally likely, so there
    // is nothing to write.
    if (tileset.weights.empty()) {
        return;
    }
    QStringList weights;
    // All weights go into one argument, in variant order and joined by commas, as ReadWeights
    // expects them.
    for (const double weight : tileset.weights) {
        weights << tiled::ShortestDecimalText(weight);
    }
    *arguments << option.Flag() << weights.join(u',');
}

/// The map's size, where there is a map and its size is not the default.
void WriteMapSize(const TileOption& option, JobKind kind, const TileJob& job,
                  QStringList* arguments) {
    // The cast serves only to reach the output, which is read and not changed.
    const SetOutput& output = OutputOfSet(const_cast<TileJob&>(job));
    const OptionUse& use = option.Use(kind);
    // --map-size needs --map, so a size is not written for a job without a map, even where it
    // differs from the default.
    if (!output.paths.map.isEmpty() &&
        (output.mapWidth != use.fallback || output.mapHeight != use.fallbackHeight)) {
        *arguments << option.Flag()
                   << QStringLiteral("%1x%2").arg(output.mapWidth).arg(output.mapHeight);
    }
}

/// A use of an option in one kind of job.
constexpr OptionUse In(int place, int least = 0, int most = 0, int fallback = 0) {
    // The place comes first because every use has one, while only options with a number have
    // bounds. The height fallback and the label stay empty; a use that needs either is written out
    // as a full OptionUse.
    return OptionUse{true, least, most, fallback, 0, place, nullptr};
}

// Stands for a kind of job that does not take the option: it lacks the leading true that In sets.
constexpr OptionUse kNotIn{};

// The three `uses` of each entry follow one order: numbered tiles, tileset, terrain set.
// QT_TRANSLATE_NOOP only marks a text for translation; the translating happens when the text is
// asked for, so the table does not depend on the language at the time it is built.
std::vector<TileOption> MakeTileOptions() {
    std::vector<TileOption> options;
    // One member is named for each kind of job. In a terrain set it is the grass layer's columns,
    // and the ground's have an option of their own.
    options.push_back({
        .names = {QStringLiteral("c"), QStringLiteral("column")},
        .valueName = QT_TRANSLATE_NOOP("grass-tile", "I=R,G,B,P"),
        .help = QT_TRANSLATE_NOOP("grass-tile",
                                  "Sets column I (0-4; 4 is the background) to red R, green G, "
                                  "blue B (0-255) and percentage P (0-100). May be repeated; "
                                  "unset columns keep the window's defaults."),
        .uses = {In(20), In(20), In(20)},
        .read = ReadColumns,
        .write = WriteColumns,
        .columns = FieldIn<ColorColumns, &TilesJob::columns, &TilesetJob::columns,
                           &TerrainJob::grassColumns>,
    });
    // This is the one entry that sets no `read`, so code that reads values through the table has
    // to allow for that. The one help number fills both places of %1 in the text.
    options.push_back({
        .names = {QStringLiteral("s"), QStringLiteral("seed")},
        .valueName = QT_TRANSLATE_NOOP("grass-tile", "S"),
        .help = QT_TRANSLATE_NOOP("grass-tile",
                                  "Seeds the random source with S, so that the same seed and "
                                  "columns give the same file: a number from -%1 to "
                                  "%1 that single precision holds exactly. Without it the "
                                  "time of day seeds it, and the seed used is printed."),
        .helpNumbers = {kMostSeed},
        .uses = {In(10, -kMostSeed, kMostSeed), In(10, -kMostSeed, kMostSeed),
                 In(10, -kMostSeed, kMostSeed)},
        .write = WriteSeed,
    });
    // The terrain use is written out in full because it carries a label: a refused value is then
    // reported as "--count with --terrain", whose upper bound differs from that of a plain
    // --count.
    options.push_back({
        .names = {QStringLiteral("n"), QStringLiteral("count")},
        .valueName = QT_TRANSLATE_NOOP("grass-tile", "N"),
        .help = QT_TRANSLATE_NOOP("grass-tile",
                                  "Makes N variants (%1-%2), variant k seeded with S + k - 1, "
                                  "and numbers the file names: Grass.bmp gives Grass01.bmp, "
                                  "Grass02.bmp, ..."),
        .helpNumbers = {kLeastCount, kMostCount},
        .uses = {In(30, kLeastCount, kMostCount, 1), In(30, kLeastCount, kMostCount, 1),
                 OptionUse{true, kLeastCount, kMostTerrainVariants, 1, 0, 40,
                           QT_TRANSLATE_NOOP("grass-tile", "--count with --terrain")}},
        .read = ReadWhole,
        .write = WriteCount,
        .whole = FieldIn<int, &TilesJob::count, &TilesetJob::count, &TerrainJob::grassCount>,
    });
    // For numbered tiles the fallback of 0 lies below the least value of 1, so a 0 in the job can
    // only mean that no sheet was asked for. The sets always have a sheet and fall back to the
    // automatic number of columns.
    options.push_back({
        .names = {QStringLiteral("sheet")},
        .valueName = QT_TRANSLATE_NOOP("grass-tile", "C"),
        .help = QT_TRANSLATE_NOOP("grass-tile",
                                  "Packs the variants into one tileset image of C columns, "
                                  "left to right and top to bottom, instead of one file each."),
        .uses = {In(40, 1, kMostCount, 0), In(110, 1, kMostCount, kAutomaticColumns),
                 In(110, 1, kMostCount, kAutomaticColumns)},
        .read = ReadWhole,
        .write = WriteSheetColumns,
        .whole = FieldIn<int, &TilesJob::sheetColumns, &SetOutput::sheetColumns>,
    });
    options.push_back({
        .names = {QStringLiteral("p"), QStringLiteral("preview")},
        .valueName = QT_TRANSLATE_NOOP("grass-tile", "FILE"),
        .help = QT_TRANSLATE_NOOP("grass-tile",
                                  "Also writes the 256 x 256 preview, the tile repeated 8 x 8, "
                                  "named and packed like the tiles."),
        .uses = {In(60), kNotIn, kNotIn},
        .notHere = QT_TRANSLATE_NOOP("grass-tile",
                                     "--preview does not go with --tileset or --terrain: Tiled "
                                     "shows the tiles repeated in the map of --map."),
        .read = ReadPreview,
        .write = WriteName,
        .name = FieldIn<QString, &TilesJob::preview>,
    });
    options.push_back({
        .names = {QStringLiteral("scale")},
        .valueName = QT_TRANSLATE_NOOP("grass-tile", "K"),
        .help = QT_TRANSLATE_NOOP("grass-tile",
                                  "Enlarges every written image K times (1-%1), each pixel a "
                                  "K x K block."),
        .helpNumbers = {kMostScale},
        .uses = {In(50, 1, kMostScale, 1), In(100, 1, kMostScale, 1), In(100, 1, kMostScale, 1)},
        .read = ReadWhole,
        .write = WriteWhole,
        .whole = FieldIn<int, &TilesJob::scale, &SetOutput::scale>,
    });
    options.push_back({
        .names = {QStringLiteral("format")},
        .valueName = QT_TRANSLATE_NOOP("grass-tile", "FORMAT"),
        .help = QT_TRANSLATE_NOOP("grass-tile",
                                  "The format of a picture written to standard output, named "
                                  "-: bmp (the default) or png. A file's name decides its own "
                                  "format."),
        .uses = {In(70), kNotIn, kNotIn},
        .read = ReadFormat,
        .write = WriteFormat,
        .name = FieldIn<QString, &TilesJob::standardOutputFormat>,
    });
    // `selects` makes this option choose the kind of job, which is why it belongs to that kind
    // alone. The name goes to SetPaths::tsx, the field that --terrain fills too.
    options.push_back({
        .names = {QStringLiteral("tileset")},
        .valueName = QT_TRANSLATE_NOOP("grass-tile", "NAME.tsx"),
        .help = QT_TRANSLATE_NOOP(
            "grass-tile",
            "Writes the variants as a Tiled tileset NAME.tsx with its sheet image: OUTPUT (a .png "
            "or .bmp), or NAME.png beside it when OUTPUT is left out. The sheet has no empty "
            "cells: --sheet must divide --count, and by default is the smallest divisor of the "
            "count at or above its square root."),
        .uses = {kNotIn, In(70), kNotIn},
        .notHere = QT_TRANSLATE_NOOP("grass-tile",
                                     "--tileset and --terrain do not go together: each writes a "
                                     "tileset of its own."),
        .selects = JobKind::Tileset,
        .read = ReadName,
        .write = WriteSetName,
        .name = FieldIn<QString, &SetPaths::tsx>,
    });
    // No accessor is given, since the weights exist in one kind of job only and the reader and the
    // writer go to TilesetJob directly.
    options.push_back({
        .names = {QStringLiteral("weights")},
        .valueName = QT_TRANSLATE_NOOP("grass-tile", "W1,W2,..."),
        .help = QT_TRANSLATE_NOOP("grass-tile",
                                  "With --tileset: the variants' probabilities in Tiled's "
                                  "random mode, one number of at least 0 each, such as "
                                  "4,1,1 (default: all equal); 0 keeps a tile in the set "
                                  "that is never painted at random."),
        .uses = {kNotIn, In(75), kNotIn},
        .notHere = QT_TRANSLATE_NOOP("grass-tile",
                                     "--weights are the probabilities of a tileset's variants: "
                                     "give --tileset NAME.tsx too."),
        .read = ReadWeightsOption,
        .write = WriteWeights,
    });
    options.push_back({
        .names = {QStringLiteral("map")},
        .valueName = QT_TRANSLATE_NOOP("grass-tile", "NAME.tmx"),
        .help = QT_TRANSLATE_NOOP("grass-tile",
                                  "With --tileset: also writes a sample map NAME.tmx that "
                                  "uses the tileset, its cells drawn from the variants in "
                                  "proportion to their probabilities, from the same seed."),
        .uses = {kNotIn, In(80), In(80)},
        .notHere = QT_TRANSLATE_NOOP("grass-tile",
                                     "--map draws a sample map from a tileset: give --tileset "
                                     "NAME.tsx or --terrain NAME.tsx too."),
        .read = ReadName,
        .write = WriteName,
        .name = FieldIn<QString, &SetPaths::map>,
    });
    // Written out because In has no parameter for the second fallback, the height. Both kinds of
    // set share it.
    const OptionUse mapSize{true, 1, kMostMapSide, kDefaultMapWidth, kDefaultMapHeight, 90};
    // `needs` holds the other option's long name without its dashes. The help numbers go in by
    // position: width, height, then the largest side, which appears twice.
    options.push_back({
        .names = {QStringLiteral("map-size")},
        .valueName = QT_TRANSLATE_NOOP("grass-tile", "WxH"),
        .help = QT_TRANSLATE_NOOP("grass-tile",
                                  "The sample map's size in cells, W x H (default %1x%2, at "
                                  "most %3x%3)."),
        .helpNumbers = {kDefaultMapWidth, kDefaultMapHeight, kMostMapSide},
        .uses = {kNotIn, mapSize, mapSize},
        .notHere = QT_TRANSLATE_NOOP("grass-tile",
                                     "--map-size is the size of the sample map: give --map "
                                     "NAME.tmx too."),
        .needs = QStringLiteral("map"),
        .read = ReadMapSizeOption,
        .write = WriteMapSize,
    });
    options.push_back({
        .names = {QStringLiteral("terrain")},
        .valueName = QT_TRANSLATE_NOOP("grass-tile", "NAME.tsx"),
        .help = QT_TRANSLATE_NOOP(
            "grass-tile",
            "Writes a terrain set NAME.tsx for Tiled's terrain brush: the 16 tiles of grass and "
            "ground in every corner, whose seams fit exactly, and their fill variants, with the "
            "sheet image as for --tileset. --count gives the all-grass tiles (default 1)."),
        .uses = {kNotIn, kNotIn, In(70)},
        .selects = JobKind::Terrain,
        .read = ReadName,
        .write = WriteSetName,
        .name = FieldIn<QString, &SetPaths::tsx>,
    });
    // The %1 is left open for the option's long name, so that three entries can share the text. A
    // string literal lives as long as the program, so the pointer stays good after this function
    // returns.
    const char* const terrainOnly = QT_TRANSLATE_NOOP(
        "grass-tile", "--%1 belongs to a terrain set: give --terrain NAME.tsx too.");
    // Shares its reader and writer with --column; the accessor alone sends the values to the
    // ground layer.
    options.push_back({
        .names = {QStringLiteral("ground-column")},
        .valueName = QT_TRANSLATE_NOOP("grass-tile", "I=R,G,B,P"),
        .help = QT_TRANSLATE_NOOP("grass-tile",
                                  "With --terrain: sets column I of the ground layer, as "
                                  "--column does for the grass. Unset columns keep the dry "
                                  "earth defaults 140,110,74,25; 176,146,104,15; 118,90,60,10; "
                                  "186,170,146,3 and the background 158,127,88,47."),
        .uses = {kNotIn, kNotIn, In(30)},
        .notHere = terrainOnly,
        .read = ReadColumns,
        .write = WriteColumns,
        .columns = FieldIn<ColorColumns, &TerrainJob::groundColumns>,
    });
    options.push_back({
        .names = {QStringLiteral("ground-count")},
        .valueName = QT_TRANSLATE_NOOP("grass-tile", "M"),
        .help = QT_TRANSLATE_NOOP("grass-tile",
                                  "With --terrain: the all-ground tiles, 1-%1 (default 1)."),
        .helpNumbers = {kMostTerrainVariants},
        .uses = {kNotIn, kNotIn, In(50, 1, kMostTerrainVariants, 1)},
        .notHere = terrainOnly,
        .read = ReadWhole,
        .write = WriteWhole,
        .whole = FieldIn<int, &TerrainJob::groundCount>,
    });
    // Four corners of grass or ground make 2^4 = 16 tiles; without the all-grass and the
    // all-ground one, 14 are left for this count.
    options.push_back({
        .names = {QStringLiteral("transition-count")},
        .valueName = QT_TRANSLATE_NOOP("grass-tile", "T"),
        .help = QT_TRANSLATE_NOOP("grass-tile",
                                  "With --terrain: the variants of each of the 14 tiles where "
                                  "grass meets ground, 1-%1 (default 1), each with a boundary "
                                  "of its own."),
        .helpNumbers = {kMostTerrainVariants},
        .uses = {kNotIn, kNotIn, In(60, 1, kMostTerrainVariants, 1)},
        .notHere = terrainOnly,
        .read = ReadWhole,
        .write = WriteWhole,
        .whole = FieldIn<int, &TerrainJob::transitionCount>,
    });
    return options;
}

}  // namespace

JobKind KindOf(const TileJob& job) {
    // Holds only while the enumerators of JobKind stand in the order of the variant's
    // alternatives. A change to one order alone would still compile and give wrong kinds.
    return static_cast<JobKind>(job.index());
}

TileJob DefaultJob(JobKind kind) {
    switch (kind) {
        case JobKind::Tileset:
            return TilesetJob{};
        case JobKind::Terrain:
            return TerrainJob{};
        case JobKind::Tiles:
            // Numbered tiles leave the switch and are made below, so that the function also
            // returns a job on the path after it.
            break;
    }
    return TilesJob{};
}

QString TileOption::Label(JobKind kind) const {
    const char* label = Use(kind).label;
    // Only a use with a label has a wording of its own; the others are named by their flag.
    return label != nullptr ? QCoreApplication::translate("grass-tile", label) : Flag();
}

QString TileOption::HelpText() const {
    QString text = QCoreApplication::translate("grass-tile", help);
    // Each arg() fills the lowest-numbered marker still in the text, in all its places, so the
    // numbers have to be listed in the order %1, %2, %3.
    for (const int number : helpNumbers) {
        text = text.arg(number);
    }
    return text;
}

QString TileOption::ValueNameText() const {
    return QCoreApplication::translate("grass-tile", valueName);
}

const std::vector<TileOption>& TileOptions() {
    // Built on the first call and kept to the end of the program, so pointers and references into
    // the table stay valid.
    static const std::vector<TileOption> options = MakeTileOptions();
    return options;
}

// Searches by the long name without dashes, so "column" is found and "c" is not. The result points
// into the table, is not the caller's to delete, and is null for an unknown name.
const TileOption* FindTileOption(const QString& longName) {
    for (const TileOption& option : TileOptions()) {
        if (option.LongName() == longName) {
            return &option;
        }
    }
    return nullptr;
}

bool FactsOf(const QString& longName, JobKind kind, OptionFacts* facts) {
    const TileOption* option = FindTileOption(longName);
    // An unknown name and an option that this kind of job does not take are answered alike, with
    // false and `facts` left as they were.
    if (option == nullptr || !option->BelongsTo(kind)) {
        return false;
    }
    const OptionUse& use = option->Use(kind);
    *facts = OptionFacts{use.least, use.most, use.fallback, use.fallbackHeight, option->HelpText()};
    return true;
}
