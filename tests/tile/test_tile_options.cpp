// SPDX-License-Identifier: MIT
// grass-tile's option parser as a pure function: what each command line asks for, and the one-line
// reason for each usage error.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <variant>

#include "parsed_tile_command.h"
#include "tile/command_line.h"
#include "tile/sheet.h"
#include "tile/variant_seeds.h"

namespace {

/// What a row reads of the parsed job, as text: a number, a size, a list of columns.
using Reading = std::function<QString(const TileJob&)>;

}  // namespace

// The macro specialises a Qt template, which has to be done at global scope, so the unnamed
// namespace is closed before it and opened again after it. It lets a table column hold a Reading.
Q_DECLARE_METATYPE(Reading)

namespace {

// Gives the columns as one line, red, green, blue and percentage of each, so that a whole palette
// is compared as a single string. The default format drops needless decimals: 47.0 becomes "47".
QString ColumnsText(const std::array<ColorColumn, kColumnCount>& columns) {
    QStringList texts;
    for (const ColorColumn& column : columns) {
        texts << QStringLiteral("%1,%2,%3,%4")
                     .arg(column.red)
                     .arg(column.green)
                     .arg(column.blue)
                     .arg(column.percent);
    }
    return texts.join(QStringLiteral("; "));
}

// Joins several lambdas into one callable for std::visit by inheriting from each and bringing
// their call operators into one overload set. A lambda that names a job kind wins over one taking
// auto, so the auto one serves the kinds that are left.
template <typename... Kinds>
struct Overloaded : Kinds... {
    using Kinds::operator()...;
};

/// A reading of what every kind of job holds, by the name it has in each.
template <typename Read>
Reading OfEvery(Read read) {
    // The reader is captured by value, because the Reading lives on in a test table long after
    // this call returns. std::visit compiles only if the reader takes each kind of job.
    return [read](const TileJob& job) { return std::visit(read, job); };
}

/// A reading of what only job kind `Kind` holds; other kinds read as their index.
template <typename Kind, typename Read>
Reading OfOnly(Read read) {
    // A job of the wrong kind gives a text instead of an exception, so the comparison fails with
    // the kind's index in its message.
    return [read](const TileJob& job) {
        const Kind* kind = std::get_if<Kind>(&job);
        return kind != nullptr ? read(*kind) : QStringLiteral("a job of kind %1").arg(job.index());
    };
}

// With --terrain, --count sets the all-grass tiles, so that is the field read for a terrain job.
// The other two tile numbers have readings of their own below.
const Reading kCount =
    OfEvery(Overloaded{[](const TilesJob& j) { return QString::number(j.count); },
                       [](const TilesetJob& j) { return QString::number(j.count); },
                       [](const TerrainJob& j) { return QString::number(j.grassCount); }});
// A tiles job holds its scale itself, while the two kinds of set hold it in their output. The auto
// lambda covers both sets.
const Reading kScale =
    OfEvery(Overloaded{[](const TilesJob& j) { return QString::number(j.scale); },
                       [](const auto& j) { return QString::number(j.output.scale); }});
const Reading kSheet =
    OfEvery(Overloaded{[](const TilesJob& j) { return QString::number(j.sheetColumns); },
                       [](const auto& j) { return QString::number(j.output.sheetColumns); }});
const Reading kGroundCount =
    OfOnly<TerrainJob>([](const TerrainJob& j) { return QString::number(j.groundCount); });
const Reading kTransitionCount =
    OfOnly<TerrainJob>([](const TerrainJob& j) { return QString::number(j.transitionCount); });
// A tiles job has no map fields, so the auto lambda would not compile for it; the overload with a
// fixed text is needed for std::visit to accept the whole set.
const Reading kMapSize = OfEvery(
    Overloaded{[](const TilesJob&) { return QStringLiteral("no map"); },
               [](const auto& j) {
                   return QStringLiteral("%1x%2").arg(j.output.mapWidth).arg(j.output.mapHeight);
               }});
// Seeds are compared as their exact text, so a difference in the last binary digit shows in the
// row's result.
const Reading kFirstSeed = OfEvery([](const auto& j) { return SeedText(j.seed); });
// The explicit return types keep both lambdas returning references. Without them each would return
// a copy, and this function would hand back a reference to a temporary. The result is valid only
// as long as the job is.
const ColorColumns& GrassColumnsOf(const TileJob& job) {
    return std::visit(
        Overloaded{[](const TerrainJob& j) -> const ColorColumns& { return j.grassColumns; },
                   [](const auto& j) -> const ColorColumns& { return j.columns; }},
        job);
}
const Reading kBackgroundPercent = [](const TileJob& job) {
    return QString::number(GrassColumnsOf(job)[kBackgroundColumn].percent);
};
// Index 2 is the column that the rows with --ground-column 2 set.
const Reading kGroundPercent = OfOnly<TerrainJob>(
    [](const TerrainJob& j) { return QString::number(j.groundColumns[2].percent); });
// QString::number writes six significant digits, so the least double reads as 4.94066e-324. A job
// without weights gives an empty text.
const Reading kWeights = OfOnly<TilesetJob>([](const TilesetJob& j) {
    QStringList texts;
    for (const double weight : j.weights) {
        texts << QString::number(weight);
    }
    return texts.join(u',');
});

/// One row of a limit's table: the arguments, and what is read of them when they are taken,
/// or, when `read` is empty, what the refusal mentions.
void LimitRow(const char* name, const QStringList& arguments, const Reading& reading,
              const char* read, const char* refusal = nullptr) {
    // The refusal alone decides what a row expects: left out, it becomes an empty text and the
    // arguments must be taken. An empty read value with no refusal is therefore a real
    // expectation, as in the row "weights all equal".
    QTest::newRow(name) << arguments << reading << QString::fromUtf8(read)
                        << QString::fromUtf8(refusal ? refusal : "");
}

// Has to run before the first LimitRow of each table, and its columns stand in the order in which
// LimitRow streams its values.
void LimitColumns() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Reading>("reading");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("refusal");
}

/// A row of LimitColumns: taken with its value read back, or refused with its reason.
void CheckLimitRow() {
    QFETCH(QStringList, arguments);
    QFETCH(Reading, reading);
    QFETCH(QString, read);
    QFETCH(QString, refusal);
    const Parsed parsed = Parse(arguments);
    // A failed check returns from this helper only, not from the test that called it, so the tests
    // call it as their one statement.
    if (refusal.isEmpty()) {
        QVERIFY2(parsed.ok, qPrintable(parsed.error));
        QCOMPARE(reading(parsed.result.job), read);
    } else {
        // There is no error text when a bad command line is taken by mistake, so the arguments
        // themselves are shown.
        QVERIFY2(!parsed.ok, qPrintable(arguments.join(u' ')));
        QVERIFY2(parsed.error.contains(refusal), qPrintable(parsed.error));
    }
}

}  // namespace

// These let the tables carry a ColorColumn and a whole TileJob. Like the one for Reading, they
// stand at global scope and before the first table that uses them.
Q_DECLARE_METATYPE(ColorColumn)
Q_DECLARE_METATYPE(TileJob)

namespace {

/// The job of defaults of each kind, with only the names it must have.
TilesJob Tiles() {
    TilesJob job;
    job.output = QStringLiteral("Grass.bmp");
    return job;
}

// The sheet has the tileset's name with .png, the name that the parser also works out when the
// command line gives none.
TilesetJob Tileset() {
    TilesetJob job;
    job.output.paths.tsx = QStringLiteral("Meadow.tsx");
    job.output.paths.sheet = QStringLiteral("Meadow.png");
    return job;
}

// The sheet columns are left as the struct sets them. They have to equal the 4 that the parser
// works out for a set of 16 tiles, because fewestArgumentsGiveTheDefaults compares whole jobs.
TerrainJob Terrain() {
    TerrainJob job;
    job.output.paths.tsx = QStringLiteral("Land.tsx");
    job.output.paths.sheet = QStringLiteral("Land.png");
    return job;
}

/// `job` with `change` made to it.
template <typename Job, typename Change>
TileJob With(Job job, Change change) {
    // The job was passed by value, so the change touches a copy of the defaults. The return then
    // wraps that kind of job in the TileJob variant.
    change(job);
    return job;
}

}  // namespace

// Runs command lines through the parser and compares the job or the refusal that comes back. The
// limit tables share one row format and one checker: a row holds the arguments, a Reading that
// turns the job into text, and the text or the reason expected. Other tests go the opposite way,
// writing a job or a clock seed as a command line and parsing it again. The working directory
// belongs to the whole process, so it is set once before the tests, and a test that moves it has
// to put it back.
class TestTileOptions : public QObject {
    Q_OBJECT

    // The parser looks at the names it is given (a directory where a file goes is refused), so
    // the relative names of the rows are read in an empty directory of the test's own.
    QTemporaryDir scratch_;

  private slots:
    // Qt Test runs this slot before the others, so each row finds the working directory already
    // set. If a check in it fails, the other tests are not run.
    void initTestCase() {
        QCoreApplication::setApplicationName(QStringLiteral("grass-tile"));
        QVERIFY(scratch_.isValid());
        QVERIFY(QDir::setCurrent(scratch_.path()));
    }

    void seeds_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("fromClock");
        QTest::addColumn<float>("first");
        QTest::addColumn<int>("count");
        // Without --seed the seed is the clock value handed to the parser, here the constant
        // kClock, which makes the row repeatable.
        QTest::newRow("from the clock") << QStringList{"a.bmp"} << true << kClock << 1;
        QTest::newRow("from the clock, a batch")
            << QStringList{"-n", "3", "a.bmp"} << true << kClock << 3;
        QTest::newRow("given") << QStringList{"--seed", "7", "a.bmp"} << false << 7.0f << 1;
        QTest::newRow("given with a plus")
            << QStringList{"-s", "+0.25", "a.bmp"} << false << 0.25f << 1;
        QTest::newRow("negative") << QStringList{"-s", "-1", "-n", "2", "a.bmp"} << false << -1.0f
                                  << 2;
        // 8388608 is 2^23, from where single-precision numbers are exactly one apart up to 2^24.
        // The seeds 8388608 to 8389607 are therefore all exact and all different.
        QTest::newRow("the largest that tells 1000 variants apart")
            << QStringList{"-s", "8388608", "-n", "1000", "a.bmp"} << false << 8388608.0f << 1000;
    }

    /// One list of seeds, variant k seeded with S + k - 1, whichever way S came.
    void seeds() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, fromClock);
        QFETCH(float, first);
        QFETCH(int, count);
        const Parsed parsed = Parse(arguments);
        QVERIFY2(parsed.ok, qPrintable(parsed.error));
        // std::get throws if the arguments gave another kind of job, which ends the test instead
        // of reading the wrong fields.
        const TilesJob& job = std::get<TilesJob>(parsed.result.job);
        QCOMPARE(parsed.result.seedFromClock, fromClock);
        QCOMPARE(job.seed, first);
        std::vector<float> seeds;
        QString error;
        QVERIFY2(VariantSeeds(job.seed, job.count, &seeds, &error), qPrintable(error));
        QCOMPARE(int(seeds.size()), count);
        for (int k = 0; k < count; ++k) {
            // The sum is formed in double and rounded to float once. Adding 1 over and over in
            // float could gather rounding errors in a long batch.
            QCOMPARE(seeds[std::size_t(k)], float(double(first) + k));
        }
    }

    void whatIsMade_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<int>("sheetColumns");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("preview");
        QTest::newRow("one tile") << QStringList{"a.bmp"} << 1 << false << 0 << 1 << QString();
        // The numbering follows from the option being there, not from the count, so a script that
        // asks for one variant gets the same name pattern as one that asks for more.
        QTest::newRow("--count numbers even one")
            << QStringList{"-n", "1", "a.bmp"} << 1 << true << 0 << 1 << QString();
        // With a sheet the six variants share one file, so there is nothing to number even though
        // --count is given.
        QTest::newRow("a sheet is not numbered")
            << QStringList{"-n", "6", "--sheet", "3", "s.png"} << 6 << false << 3 << 1 << QString();
        QTest::newRow("scaled, with a preview")
            << QStringList{"--scale", "16", "-p", "p.bmp", "a.bmp"} << 1 << false << 0 << 16
            << "p.bmp";
    }

    void whatIsMade() {
        QFETCH(QStringList, arguments);
        QFETCH(int, count);
        QFETCH(bool, numbered);
        QFETCH(int, sheetColumns);
        QFETCH(int, scale);
        QFETCH(QString, preview);
        const Parsed parsed = Parse(arguments);
        QVERIFY2(parsed.ok, qPrintable(parsed.error));
        QCOMPARE(parsed.result.action, ParsedCommandLine::Action::Make);
        const TilesJob& options = std::get<TilesJob>(parsed.result.job);
        // Each row ends with its output name, so the last argument is the expected output.
        QCOMPARE(options.output, arguments.last());
        QCOMPARE(options.count, count);
        QCOMPARE(options.numbered, numbered);
        QCOMPARE(options.sheetColumns, sheetColumns);
        QCOMPARE(options.scale, scale);
        QCOMPARE(options.preview, preview);
    }

    void columns_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("index");
        QTest::addColumn<ColorColumn>("column");
        QTest::newRow("plain") << QStringList{"-c", "2=1,2,3,44"} << 2 << ColorColumn{1, 2, 3, 44};
        // Blanks are dropped before the index, around the equals sign and around each number.
        QTest::newRow("blanks around the parts")
            << QStringList{"-c", " 4 = 9 , 8 ,7, 6"} << 4 << ColorColumn{9, 8, 7, 6};
        // Colour values keep their fraction and may lie outside 0 to 255, while the percentage
        // becomes a whole number: 30.5 is halfway and goes to the even 30.
        QTest::newRow("read as the window reads its boxes")
            << QStringList{"-c", "0=47.5,1e2,-5,30.5"} << 0 << ColorColumn{47.5, 100, -5, 30};
        // The later option replaces the whole column; nothing of the first one, such as its 90
        // percent, is left.
        QTest::newRow("the last of a repeated column")
            << QStringList{"-c", "1=0,0,0,90", "-c", "1=5,6,7,8"} << 1 << ColorColumn{5, 6, 7, 8};
        // The index is read as decimal, so a leading zero does not turn it into octal or make it
        // invalid.
        QTest::newRow("a leading zero")
            << QStringList{"-c", "03=1,1,1,1"} << 3 << ColorColumn{1, 1, 1, 1};
    }

    /// The column given, and every other column at its default.
    void columns() {
        QFETCH(QStringList, arguments);
        QFETCH(int, index);
        QFETCH(ColorColumn, column);
        // The output name is added here to the row's own fetched copy, so the table holds only the
        // column options.
        const Parsed parsed = Parse(arguments << "a.bmp");
        QVERIFY2(parsed.ok, qPrintable(parsed.error));
        const auto defaults = DefaultColorColumns();
        for (int i = 0; i < kColumnCount; ++i) {
            // All columns are compared, not just the one given, so a value stored under the wrong
            // index fails twice: where it is missing and where it landed.
            QCOMPARE(std::get<TilesJob>(parsed.result.job).columns[std::size_t(i)],
                     i == index ? column : defaults[std::size_t(i)]);
        }
    }

    /// Each whole-number option at its least and most, and just past each.
    void wholeNumberLimits_data() {
        LimitColumns();
        const QStringList terrain{"--terrain", "l.tsx"};
        const QStringList tileset{"--tileset", "t.tsx"};
        const char* batch = "--count needs a whole number from 1 to 1000000";
        LimitRow("count 1", {"-n", "1", "a.bmp"}, kCount, "1");
        // A refused row still names a reading to fill its column, but the checker never calls it.
        LimitRow("count 0", {"-n", "0", "a.bmp"}, kCount, "", batch);
        LimitRow("count 1000000", {"-n", "1000000", "a.bmp"}, kCount, "1000000");
        LimitRow("count 1000001", {"-n", "1000001", "a.bmp"}, kCount, "", batch);
        const char* scale = "--scale needs a whole number from 1 to 16";
        LimitRow("scale 1", {"--scale", "1", "a.bmp"}, kScale, "1");
        LimitRow("scale 0", {"--scale", "0", "a.bmp"}, kScale, "", scale);
        LimitRow("scale 16", {"--scale", "16", "a.bmp"}, kScale, "16");
        LimitRow("scale 17", {"--scale", "17", "a.bmp"}, kScale, "", scale);
        LimitRow("sheet 1", {"-n", "3", "--sheet", "1", "a.bmp"}, kSheet, "1");
        // The message states only the lower limit, because the upper one is the count, which has a
        // message of its own two rows on.
        LimitRow("sheet 0", {"-n", "3", "--sheet", "0", "a.bmp"}, kSheet, "",
                 "--sheet needs a whole number from 1");
        LimitRow("sheet as wide as the count", {"-n", "3", "--sheet", "3", "a.bmp"}, kSheet, "3");
        LimitRow("sheet one wider than the count", {"-n", "3", "--sheet", "4", "a.bmp"}, kSheet, "",
                 "--sheet 4 asks for more columns than the 3 variants");
        // With --terrain the same option has a smaller limit and a message that says so; the rows
        // make sure that the general limit of 1000000 is not applied here.
        const char* grass = "--count with --terrain needs a whole number from 1 to 64";
        LimitRow("terrain count 1", terrain + QStringList{"-n", "1"}, kCount, "1");
        LimitRow("terrain count 0", terrain + QStringList{"-n", "0"}, kCount, "", grass);
        LimitRow("terrain count 64", terrain + QStringList{"-n", "64"}, kCount, "64");
        LimitRow("terrain count 65", terrain + QStringList{"-n", "65"}, kCount, "", grass);
        const char* ground = "--ground-count needs a whole number from 1 to 64";
        LimitRow("ground count 1", terrain + QStringList{"--ground-count", "1"}, kGroundCount, "1");
        LimitRow("ground count 0", terrain + QStringList{"--ground-count", "0"}, kGroundCount, "",
                 ground);
        LimitRow("ground count 64", terrain + QStringList{"--ground-count", "64"}, kGroundCount,
                 "64");
        LimitRow("ground count 65", terrain + QStringList{"--ground-count", "65"}, kGroundCount, "",
                 ground);
        const char* transitions = "--transition-count needs a whole number from 1 to 64";
        LimitRow("transition count 1", terrain + QStringList{"--transition-count", "1"},
                 kTransitionCount, "1");
        LimitRow("transition count 0", terrain + QStringList{"--transition-count", "0"},
                 kTransitionCount, "", transitions);
        LimitRow("transition count 64", terrain + QStringList{"--transition-count", "64"},
                 kTransitionCount, "64");
        LimitRow("transition count 65", terrain + QStringList{"--transition-count", "65"},
                 kTransitionCount, "", transitions);
        // The count itself is allowed, but the sheet is not: 500 columns of 32 pixels are 16000
        // wide, and the 2000 rows they need are 64000 high. The refusal comes from the sheet's
        // size.
        LimitRow("a tileset of 1000000", tileset + QStringList{"-n", "1000000", "--sheet", "500"},
                 kCount, "", "The sheet would be 16000 x 64000 pixels");
    }

    void wholeNumberLimits() { CheckLimitRow(); }

    void mapSizeLimits_data() {
        LimitColumns();
        const QStringList map{"--tileset", "t.tsx", "--map", "m.tmx", "--map-size"};
        const char* refusal = "--map-size needs WxH with W and H from 1 to 1000";
        LimitRow("1x1", map + QStringList{"1x1"}, kMapSize, "1x1");
        LimitRow("0 wide", map + QStringList{"0x1"}, kMapSize, "", refusal);
        LimitRow("0 high", map + QStringList{"1x0"}, kMapSize, "", refusal);
        // A capital X separates the sides too. The reading writes its own small x, so the expected
        // text differs from the argument.
        LimitRow("1000x1000", map + QStringList{"1000X1000"}, kMapSize, "1000x1000");
        LimitRow("1001 wide", map + QStringList{"1001x1000"}, kMapSize, "", refusal);
        LimitRow("1001 high", map + QStringList{"1000x1001"}, kMapSize, "", refusal);
        // A terrain map has the same limits as a tileset's, though the parser reaches it through
        // another kind of job.
        LimitRow("a terrain map 1000x1000",
                 {"--terrain", "l.tsx", "--map", "m.tmx", "--map-size", "1000x1000"}, kMapSize,
                 "1000x1000");
    }

    void mapSizeLimits() { CheckLimitRow(); }

    /// Seeds single precision holds exactly, up to 2^24 either way, where whole numbers stop
    /// being one apart; the seed used is the seed given, to the last digit.
    void seedLimits_data() {
        LimitColumns();
        const char* range =
            "--seed needs a number from -16777216 to 16777216 that single "
            "precision holds exactly";
        const auto seed = [](const char* text) { return QStringList{"-s", text, "a.bmp"}; };
        LimitRow("2^24", seed("16777216"), kFirstSeed, "16777216");
        LimitRow("-2^24", seed("-16777216"), kFirstSeed, "-16777216");
        // 2^24 + 1 has no single-precision value and would round to 2^24. It is refused so that
        // the seed used is never a neighbour of the seed typed.
        LimitRow("2^24 + 1", seed("16777217"), kFirstSeed, "", range);
        LimitRow("-2^24 - 1", seed("-16777217"), kFirstSeed, "", range);
        // This one is held exactly, so only the range check can refuse it.
        LimitRow("2^24 + 2, a float beyond the range", seed("16777218"), kFirstSeed, "", range);
        // Just below 2^23 the step between floats is a half, and from 2^23 on it is 1, so this
        // seed is exact and the one in the next row is not.
        LimitRow("the last half below 2^23", seed("8388607.5"), kFirstSeed, "8388607.5");
        LimitRow("a half above 2^23", seed("8388608.5"), kFirstSeed, "", range);
        LimitRow("16000000 in digits", seed("16000000"), kFirstSeed, "16000000");
        LimitRow("16000000.5", seed("16000000.5"), kFirstSeed, "", range);
        // This is 86400 - 1/128. Floats from 65536 to 131072 are 1/128 apart, so it is exact,
        // while the shortened 86399.99 falls between two steps.
        LimitRow("a time of day", seed("86399.9921875"), kFirstSeed, "86399.9921875");
        LimitRow("a time of day cut short", seed("86399.99"), kFirstSeed, "", range);
        LimitRow("0.1", seed("0.1"), kFirstSeed, "", range);
        // Even a double rounds this to 0.5, so comparing a parsed double with its float would let
        // it through. The digits of the text have to be weighed.
        LimitRow("a half with a digit too many", seed("0.50000000000000001"), kFirstSeed, "",
                 range);
        // The form of the number does not matter, only its value: extra zeros and an exponent of 0
        // still give exactly a half.
        LimitRow("a half with zeros", seed("000.5000e0"), kFirstSeed, "0.5");
        LimitRow("with an exponent", seed("-25e-1"), kFirstSeed, "-2.5");
        // The seed is read back in plain decimals, with no exponent, however small it is.
        LimitRow("2^-24", seed("0.000000059604644775390625"), kFirstSeed,
                 "0.000000059604644775390625");
        LimitRow("1e39", seed("1e39"), kFirstSeed, "", range);
        LimitRow("beyond a double", seed("1e400"), kFirstSeed, "", range);
        // Read as a double this becomes 0, which would be a fine seed. It has to be refused
        // because the number typed was not 0.
        LimitRow("below a double", seed("1e-400"), kFirstSeed, "", range);
        // Zero stays zero whatever its exponent, and this exponent does not fit 64 bits, so it
        // must not be turned into an integer without a check.
        LimitRow("zero with a huge exponent", seed("0e999999999999999999999"), kFirstSeed, "0");
        // Infinity is refused as not being a number at all, with another message than a finite
        // number out of range.
        LimitRow("infinite", seed("inf"), kFirstSeed, "", "--seed needs a number, such as");
    }

    void seedLimits() { CheckLimitRow(); }

    /// Percentages from 0 to 100 as the window reads them, rounded half to even.
    void percentageLimits_data() {
        LimitColumns();
        const char* refusal = "--column 4: the percentage needs to be from 0 to 100";
        // Only the percentage varies; the colour values stay valid, so a refusal can come from
        // nothing else.
        const auto background = [](const char* percent) {
            return QStringList{"-c", QStringLiteral("4=1,2,3,") + percent, "a.bmp"};
        };
        LimitRow("0", background("0"), kBackgroundPercent, "0");
        // The limits apply after rounding. -0.5 is halfway between -1 and 0 and goes to the even
        // 0, which is allowed; -0.51 goes to -1, which is not.
        LimitRow("-0.5, read as 0", background("-0.5"), kBackgroundPercent, "0");
        LimitRow("-0.51, read as -1", background("-0.51"), kBackgroundPercent, "", refusal);
        LimitRow("-1", background("-1"), kBackgroundPercent, "", refusal);
        LimitRow("100", background("100"), kBackgroundPercent, "100");
        LimitRow("99.5, read as 100", background("99.5"), kBackgroundPercent, "100");
        // Halfway between 100 and 101, this goes to the even 100 and is taken. Rounding halves
        // upwards would refuse it.
        LimitRow("100.5, read as 100", background("100.5"), kBackgroundPercent, "100");
        LimitRow("100.51, read as 101", background("100.51"), kBackgroundPercent, "", refusal);
        LimitRow("101", background("101"), kBackgroundPercent, "", refusal);
        // A finite number far past any int: it has to be compared with the limits before it is
        // converted, since converting it would be undefined.
        LimitRow("beyond 32 bits", background("1e300"), kBackgroundPercent, "", refusal);
        LimitRow("a ground column at 100", {"--terrain", "l.tsx", "--ground-column", "2=1,2,3,100"},
                 kGroundPercent, "100");
        LimitRow("a ground column at 101", {"--terrain", "l.tsx", "--ground-column", "2=1,2,3,101"},
                 kGroundPercent, "", "--ground-column 2: the percentage needs to be from 0 to 100");
    }

    void percentageLimits() { CheckLimitRow(); }

    /// Each weight finite and at least 0, as Tiled's probabilities are, their sum above 0 and
    /// finite as well.
    void weightLimits_data() {
        LimitColumns();
        const QStringList two{"--tileset", "t.tsx", "-n", "2", "--weights"};
        // 5e-324 is the shortest text for the least positive double. The reading shows the same
        // value with six digits, 4.94066e-324.
        LimitRow("the least above 0", two + QStringList{"5e-324,1"}, kWeights, "4.94066e-324,1");
        LimitRow("0", two + QStringList{"0,1"}, kWeights, "0,1");
        // A last weight of 0 is allowed next to a map, where the picker must not end on the
        // variant that has no share.
        LimitRow("0 last, with a map", two + QStringList{"3,0", "--map", "m.tmx"}, kWeights, "3,0");
        // Negative zero is not below zero, so it passes the check, and it is read back without its
        // sign.
        LimitRow("-0, read as 0", two + QStringList{"-0,1"}, kWeights, "0,1");
        LimitRow("all 0", two + QStringList{"0,0.0"}, kWeights, "",
                 "--weights are all 0: Tiled's random mode and the sample map would have no "
                 "variant to paint.");
        LimitRow("just below 0", two + QStringList{"-5e-324,1"}, kWeights, "",
                 "--weights: \"-5e-324\" is not a finite number of at least 0");
        // The text is above 0 but a double would hold 0, which would silently remove the variant
        // from the map, so it is refused.
        LimitRow("a weight that a double rounds to 0", two + QStringList{"1e-400,1"}, kWeights, "",
                 "--weights: \"1e-400\" is too small for a number to hold");
        // Twice 8.9e307 is 1.78e308, under the largest double of about 1.797e308; twice 9e307 is
        // 1.8e308, over it. The two rows stand on either side of that limit.
        LimitRow("a sum just below the largest double", two + QStringList{"8.9e307,8.9e307"},
                 kWeights, "8.9e+307,8.9e+307");
        LimitRow("a sum just past it", two + QStringList{"9e307,9e307"}, kWeights, "",
                 "--weights add up to more than a number can hold");
        LimitRow("a sum past it, with a map", two + QStringList{"9e307,9e307", "--map", "m.tmx"},
                 kWeights, "", "--weights add up to more than a number can hold");
    }

    void weightLimits() { CheckLimitRow(); }

    /// No sheet more than 16384 pixels on a side, whichever side and whatever fills it.
    void sheetSideLimits_data() {
        LimitColumns();
        const char* sheet = "The sheet would be";
        // A tile is 32 pixels wide, so 512 of them make exactly 16384. One more makes the 16416 of
        // the next row.
        LimitRow("512 tiles wide", {"-n", "512", "--sheet", "512", "s.png"}, kSheet, "512");
        LimitRow("513 tiles wide", {"-n", "513", "--sheet", "513", "s.png"}, kSheet, "",
                 "The sheet would be 16416 x 32 pixels; the most is 16384 on a side.");
        LimitRow("512 tiles high", {"-n", "512", "--sheet", "1", "s.png"}, kSheet, "1");
        LimitRow("513 tiles high", {"-n", "513", "--sheet", "1", "s.png"}, kSheet, "", sheet);
        // At 16 times, a tile is 512 pixels wide, and 32 of them reach 16384 again. The limit
        // counts scaled pixels, not tiles.
        LimitRow("32 tiles of 16 times", {"-n", "32", "--sheet", "32", "--scale", "16", "s.png"},
                 kSheet, "32");
        LimitRow("33 tiles of 16 times", {"-n", "33", "--sheet", "33", "--scale", "16", "s.png"},
                 kSheet, "", sheet);
        LimitRow("64 previews wide", {"-n", "64", "--sheet", "64", "-p", "p.png", "s.png"}, kSheet,
                 "64");
        // A preview is 256 pixels wide, so 65 make 16640. The tiles' own sheet would be only 2080
        // wide, which shows that the preview sheet is measured separately.
        LimitRow("65 previews wide", {"-n", "65", "--sheet", "65", "-p", "p.png", "s.png"}, kSheet,
                 "", "The preview sheet would be 16640 x 256 pixels");
        LimitRow("a tileset 512 tiles wide", {"--tileset", "t.tsx", "-n", "512", "--sheet", "512"},
                 kSheet, "512");
        LimitRow("a tileset 513 tiles wide", {"--tileset", "t.tsx", "-n", "513", "--sheet", "513"},
                 kSheet, "", sheet);
    }

    void sheetSideLimits() { CheckLimitRow(); }

    /// Every default that --help and the manual page state, read from what the parser makes.
    void statedDefaults_data() {
        LimitColumns();
        const QStringList map{"--tileset", "t.tsx", "--map", "m.tmx"};
        const QStringList terrain{"--terrain", "l.tsx"};
        LimitRow("one tile", {"a.bmp"}, kCount, "1");
        LimitRow("not scaled", {"a.bmp"}, kScale, "1");
        // 0 columns stands for no sheet: the four variants go to separate files.
        LimitRow("no sheet", {"-n", "4", "a.bmp"}, kSheet, "0");
        LimitRow("the map 16x12", map, kMapSize, "16x12");
        LimitRow("the terrain map 16x12", terrain + QStringList{"--map", "m.tmx"}, kMapSize,
                 "16x12");
        LimitRow("a tileset of one variant", {"--tileset", "t.tsx"}, kCount, "1");
        // The job keeps an empty list instead of three ones, so the expected text is empty. As no
        // refusal is given, the row still demands that the arguments are taken.
        LimitRow("weights all equal", {"--tileset", "t.tsx", "-n", "3"}, kWeights, "");
        LimitRow("one all-grass tile", terrain, kCount, "1");
        LimitRow("one all-ground tile", terrain, kGroundCount, "1");
        LimitRow("one tile of each transition", terrain, kTransitionCount, "1");
        // Five columns as red, green, blue and percentage. The percentages add up to 100: 30 + 20
        // + 6 + 4 + 40.
        LimitRow(
            "the window's grass colours", {"a.bmp"},
            [](const TileJob& job) { return ColumnsText(GrassColumnsOf(job)); },
            "47,128,79,30; 80,144,64,20; 95,152,96,6; 111,167,95,4; 48,119,48,40");
        LimitRow("the dry earth's colours", terrain, OfOnly<TerrainJob>([](const TerrainJob& j) {
                     return ColumnsText(j.groundColumns);
                 }),
                 "140,110,74,25; 176,146,104,15; 118,90,60,10; 186,170,146,3; 158,127,88,47");
        // The name "-" has no extension from which to tell a format, so a default has to be stated
        // for it.
        LimitRow("a picture to standard output is a BMP", {"-"},
                 OfOnly<TilesJob>([](const TilesJob& j) { return j.standardOutputFormat; }), "BMP");
        // The smallest divisor of the tile count at or above its square root.
        const auto variants = [](const char* count) {
            return QStringList{"--tileset", "t.tsx", "-n", count};
        };
        LimitRow("1 variant, 1 column", variants("1"), kSheet, "1");
        LimitRow("2 variants, 2 columns", variants("2"), kSheet, "2");
        LimitRow("6 variants, 3 columns", variants("6"), kSheet, "3");
        LimitRow("7 variants, one row", variants("7"), kSheet, "7");
        LimitRow("9 variants, 3 columns at the root", variants("9"), kSheet, "3");
        // The square root of 12 is about 3.46, which is closer to 3 than to 4. The rule takes a
        // divisor at or above the root, so the sheet is wider than it is high.
        LimitRow("12 variants, 4 columns, not the nearer 3", variants("12"), kSheet, "4");
        LimitRow("64 variants, 8 columns", variants("64"), kSheet, "8");
        // One all-grass tile, one all-ground tile and 14 transitions make 16.
        LimitRow("the 16 tiles of a terrain set, 4 columns", terrain, kSheet, "4");
        // Three of each fill and the 14 transitions make 20. The root is about 4.47 and the next
        // divisor above it is 5.
        LimitRow("a terrain set of 20 tiles, 5 columns",
                 terrain + QStringList{"-n", "3", "--ground-count", "3"}, kSheet, "5");
    }

    void statedDefaults() { CheckLimitRow(); }

    /// Only -h and --help ask for help; Qt's --help-all, which a parsing program cannot show, is
    /// neither offered nor taken.
    void helpOffersWhatItShows() {
        const Parsed help = Parse({"--help"});
        QVERIFY2(help.ok, qPrintable(help.error));
        QCOMPARE(help.result.action, ParsedCommandLine::Action::ShowHelp);
        QVERIFY(help.result.text.contains(QStringLiteral("-h, --help")));
        QVERIFY2(!help.result.text.contains(QStringLiteral("--help-all")),
                 qPrintable(help.result.text));
        QCOMPARE(Parse({"-h"}).result.action, ParsedCommandLine::Action::ShowHelp);
        // Tried with and without an output name, so that the refusal is seen to come from the
        // option and not from a missing name.
        for (const QStringList& arguments :
             {QStringList{"--help-all"}, QStringList{"--help-all", "a.bmp"}}) {
            const Parsed parsed = Parse(arguments);
            QVERIFY(!parsed.ok);
            QVERIFY2(parsed.error.contains(QStringLiteral("Unknown option 'help-all'")),
                     qPrintable(parsed.error));
        }
    }

    /// What the manual page and --help say of a tileset's columns is what the program does.
    void helpStatesTheSheetColumns() {
        // simplified() turns each run of blanks and line breaks into one blank, so the sentence is
        // found wherever the help text wraps it.
        const QString help = Parse({"--help"}).result.text.simplified();
        QVERIFY2(help.contains(QStringLiteral("by default is the smallest divisor of the count at "
                                              "or above its square root")),
                 qPrintable(help));
    }

    /// Every seed is written as its exact value, so that the text gives the very seed again.
    void seedTextIsExact_data() {
        QTest::addColumn<float>("seed");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0f << "0";
        QTest::newRow("a whole number") << 7.0f << "7";
        // Large whole numbers are where a general number format changes to an exponent, such as
        // 1.6e+07. This row and the next demand plain digits.
        QTest::newRow("2^24, in digits") << 16777216.0f << "16777216";
        QTest::newRow("16000000, in digits") << 16000000.0f << "16000000";
        QTest::newRow("a negative half") << -0.5f << "-0.5";
        // The fraction is 73/128, which a float of this size holds exactly, so the text ends after
        // seven decimals.
        QTest::newRow("a time of day in 1/128") << 51234.5703125f << "51234.5703125";
        QTest::newRow("a time of day in 1/1024") << 8191.9990234375f << "8191.9990234375";
        // A float cannot hold 0.1. The text has to show the value actually stored, in all its
        // digits, and not the shorter number that was typed.
        QTest::newRow("0.1 as a float holds it") << 0.1f << "0.100000001490116119384765625";
    }

    void seedTextIsExact() {
        QFETCH(float, seed);
        QFETCH(QString, text);
        QCOMPARE(SeedText(seed), text);
    }

    /// A clock seed, printed, is taken back as the same seed.
    void clockSeedsAreTakenBack_data() {
        QTest::addColumn<float>("clock");
        QTest::newRow("midnight") << 0.0f;
        // 8191.9990234375 is 8192 - 1/1024 and needs ten decimals, so a text cut to fewer would
        // name another seed.
        QTest::newRow("the last 1/1024 below 8192") << 8191.9990234375f;
        QTest::newRow("the last 1/128 of the day") << 86399.9921875f;
    }

    void clockSeedsAreTakenBack() {
        QFETCH(float, clock);
        ParsedCommandLine fromClock;
        QString error;
        // The parser is called directly here, because the row's own clock value has to go in.
        QVERIFY(ParseTileCommandLine({"grass-tile", "a.bmp"}, clock, &fromClock, &error));
        // The seed's reading gives the text that is passed on to --seed. Any rounding in it would
        // either be refused as inexact or give a different seed.
        const Parsed again = Parse({"-s", kFirstSeed(fromClock.job), "a.bmp"});
        QVERIFY2(again.ok, qPrintable(again.error));
        QCOMPARE(std::get<TilesJob>(again.result.job).seed, clock);
    }

    /// Names at their edges: a directory where a file goes, a name that is only an extension, and
    /// the characters XML can and cannot carry in a name that a set's files hold.
    void namesAtTheirEdges_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("refusal");  // empty: taken
        // The texts are decoded as UTF-8, since some of the names hold letters beyond ASCII.
        const auto row = [](const char* name, const QStringList& arguments, const char* refusal) {
            QTest::newRow(name) << arguments << QString::fromUtf8(refusal);
        };
        row("a tileset that is a directory", {"--tileset", "dir.tsx"},
            "--tileset \"dir.tsx\" is a directory");
        row("a terrain set that is a directory", {"--terrain", "dir.tsx"},
            "--terrain \"dir.tsx\" is a directory");
        row("a map that is a directory", {"--tileset", "t.tsx", "--map", "dir.tmx"},
            "--map \"dir.tmx\" is a directory");
        row("a sheet that is a directory", {"--tileset", "t.tsx", "dir.png"},
            "OUTPUT \"dir.png\" is a directory");
        // No sheet is named here, so the path is worked out from the tileset's: dir.tsx.d/dir.tsx
        // gives dir.tsx.d/dir.png, which the test has made as a directory. The message has to tell
        // where that name came from, as the user never typed it.
        row("a sheet beside the tileset that is a directory", {"--tileset", "dir.tsx.d/dir.tsx"},
            "The sheet \"dir.tsx.d/dir.png\", named after --tileset \"dir.tsx.d/dir.tsx\", is a "
            "directory: give the sheet a name of its own at the end of the command, such as "
            "dir-sheet.png.");
        row("a sheet named after the terrain set that is a directory", {"--terrain", "M.tsx"},
            "The sheet \"M.png\", named after --terrain \"M.tsx\", is a directory");
        // Extensions are matched whatever their case, so .TSX also counts as a name with nothing
        // before the extension.
        row("a tileset that is only an extension", {"--tileset", ".TSX"},
            "--tileset \".TSX\" is only an extension");
        row("a terrain set that is only an extension", {"--terrain", "d/.tsx"},
            "--terrain \"d/.tsx\" is only an extension");
        row("a map that is only an extension", {"--terrain", "l.tsx", "--map", ".tmx"},
            "--map \".tmx\" is only an extension");
        row("an image that is only an extension", {".png"}, "OUTPUT \".png\" is only an extension");
        // One file by two spellings, "@" standing for the directory the names are read in.
        const char* twice = "Two of the files would both be written to";
        row("a tile and its preview as a and ./a", {"-p", "./a.bmp", "a.bmp"}, twice);
        // The folder d does not exist when this is read, so the two paths have to be found equal
        // from their spelling, without asking the file system.
        row("a tile and its preview through a folder and back", {"-p", "d/../a.bmp", "a.bmp"},
            twice);
        row("a tile and its preview by absolute and relative names", {"-p", "@/a.bmp", "a.bmp"},
            twice);
        row("a tile and its preview with a doubled separator", {"-p", "d//a.bmp", "d/a.bmp"},
            twice);
        // Names that differ only in case are taken as two files, on whatever system the test runs.
        row("two names that differ in case only", {"-p", "A.bmp", "a.bmp"}, "");
        row("a preview in a folder of the tile's name", {"-p", "a.bmp/a.bmp", "a.bmp"}, "");
        row("a name with blanks and letters beyond ASCII",
            {"--tileset", "Grüne Wiese.tsx", "--map", "Karte für Ünsere.tmx", "Blätter 草.png"},
            "");
        // Puts one code point into both the tileset's and the sheet's name. fromUcs4 writes a code
        // point above U+FFFF as two surrogates, so the last rows check that such a pair is judged
        // as one character.
        const auto inName = [&row](const char* name, char32_t character, const char* refusal) {
            const QString text = QString::fromUcs4(&character, 1);
            row(name, {"--tileset", "a" + text + ".tsx", "--map", "m.tmx", "s" + text + ".png"},
                refusal);
        };
        const char* cannot = "holds a character that an XML file cannot carry";
        // XML 1.0 allows only the tab, line feed and carriage return below U+0020. The rows around
        // this one cover both sides of that rule.
        inName("U+0008, below the tab", 0x08, cannot);
        inName("a tab", 0x09, "");
        inName("U+001F, the last control below the blank", 0x1F, cannot);
        inName("a blank", 0x20, "");
        // The code points from U+D800 to U+DFFF are surrogates and no characters of their own, so
        // the allowed range stops here and starts again at U+E000.
        inName("U+D7FF, below the surrogates", 0xD7FF, "");
        inName("U+E000, above them", 0xE000, "");
        inName("U+FFFD", 0xFFFD, "");
        // U+FFFE and U+FFFF are left out of XML's characters, though U+FFFD before them and
        // U+10000 after them are in.
        inName("U+FFFE", 0xFFFE, cannot);
        inName("U+FFFF", 0xFFFF, cannot);
        inName("U+10000", 0x10000, "");
        inName("U+10FFFF", 0x10FFFF, "");
        row("a sheet's name XML cannot carry", {"--tileset", "t.tsx", "s\x0b.png"},
            "The name OUTPUT \"s\x0b.png\" holds a character");
        // The character is in the folder, not in the file's own name. It matters because the map
        // refers to the tileset by its path.
        row("a directory the map names the tileset by",
            {"--tileset", "d\x1b/t.tsx", "--map", "m.tmx"},
            "The name --tileset \"d\x1b/t.tsx\" holds a character");
    }

    void namesAtTheirEdges() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, refusal);
        // A new directory for each row, removed when the row ends, so no row sees what another has
        // made.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char* directory :
             {"dir.tsx", "dir.tmx", "dir.png", "dir.tsx.d/dir.png", "M.png"}) {
            // mkpath also makes the parents, so "dir.tsx.d/dir.png" creates two levels. They are
            // directories on purpose, although their names look like files.
            QVERIFY(QDir(dir.path()).mkpath(QString::fromLatin1(directory)));
        }
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        // "@" becomes the absolute path of this row's directory, which is not known when the table
        // is built.
        const Parsed parsed = Parse(arguments.replaceInStrings(QStringLiteral("@"), dir.path()));
        // Moved back before the result is checked. A failing check returns at once, and the
        // process would be left in a directory that is about to be deleted.
        QVERIFY(QDir::setCurrent(previous));
        if (refusal.isEmpty()) {
            QVERIFY2(parsed.ok, qPrintable(parsed.error));
        } else {
            QVERIFY(!parsed.ok);
            QVERIFY2(parsed.error.contains(refusal), qPrintable(parsed.error));
        }
    }

    void refusesWithItsReason_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("mentions");
        const auto row = [](const char* name, QStringList arguments, const char* mentions) {
            QTest::newRow(name) << arguments << QString::fromUtf8(mentions);
        };
        const char* columnForm = "--column needs the form I=R,G,B,P";
        // 4294967296 is 2^32, which cut to 32 bits is 0, a valid column. The index has to be
        // refused, not wrapped.
        row("column index beyond 32 bits", {"-c", "4294967296=255,0,0,100", "a.bmp"}, columnForm);
        row("column index beyond 64 bits", {"-c", "99999999999999999999=1,2,3,4", "a.bmp"},
            columnForm);
        // The columns are numbered from 0 to 4, so 5 is the first index past the end.
        row("column index 5", {"-c", "5=1,2,3,4", "a.bmp"}, columnForm);
        row("column index negative", {"-c", "-1=1,2,3,4", "a.bmp"}, columnForm);
        row("column value not a number", {"-c", "2=1,x,3,4", "a.bmp"}, "\"x\" is not a number");
        // One leading plus is allowed. Taking it off must not leave "-1" behind as a valid number.
        row("seed with a doubled sign", {"-s", "+-1", "a.bmp"}, "--seed needs a number");
        row("seed with two pluses", {"-s", "++1", "a.bmp"}, "--seed needs a number");
        row("seed a lone plus", {"-s", "+", "a.bmp"}, "--seed needs a number");
        row("seed not a number", {"-s", "nan", "a.bmp"}, "--seed needs a number");
        // The second variant would need 16777217, which rounds back to 16777216 in single
        // precision, and both variants would come out the same.
        row("seed too large for its variants", {"-s", "16777216", "-n", "2", "a.bmp"},
            "--seed 16777216 is too large to give 2 variants");
        row("a JPEG name", {"g.jpg"}, "writes BMP and PNG");
        row("a GIF name in capitals", {"G.GIF"}, "writes BMP and PNG");
        row("a JPEG preview", {"-p", "p.jpeg", "a.bmp"}, "--preview \"p.jpeg\"");
        row("count zero", {"-n", "0", "a.bmp"}, "--count needs a whole number from 1 to 1000000");
        row("sheet beyond the count", {"-n", "2", "--sheet", "3", "a.bmp"}, "--sheet 3");
        // 600 columns of 32 pixels make 19200, past the limit of 16384. The count and the number
        // of columns are each allowed.
        row("sheet too large", {"-n", "600", "--sheet", "600", "a.bmp"}, "19200 x 32");
        row("no output", {}, "Give the name of the file to write");
        // The same name twice in the same spelling; the other spellings of one file are tried in
        // namesAtTheirEdges.
        row("preview onto the tile", {"-p", "a.bmp", "a.bmp"}, "both be written");
        row("unknown option", {"--bogus", "a.bmp"}, "Try \"grass-tile --help\"");
    }

    void refusesWithItsReason() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, mentions);
        const Parsed parsed = Parse(arguments);
        QVERIFY(!parsed.ok);
        QVERIFY2(parsed.error.contains(mentions), qPrintable(parsed.error));
        // A usage error is printed as one line, so a line break in the text counts as a failure
        // even if the reason is right.
        QVERIFY2(!parsed.error.contains(u'\n'), qPrintable(parsed.error));
    }

    /// Other names are BMP files, as the window's save writes them whatever the name.
    void namesThatAreWritten_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("bmp") << "a.bmp";
        QTest::newRow("png in capitals") << "A.PNG";
        QTest::newRow("no extension") << "tile";
        QTest::newRow("another extension") << "tile.dat";
        // Only the file's own name is searched for an extension. A search through the whole path
        // would find .jpg/tile or refuse the name as a JPEG.
        QTest::newRow("a dot in the directory only") << "pics.jpg/tile";
    }

    void namesThatAreWritten() {
        QFETCH(QString, name);
        const Parsed parsed = Parse({name});
        QVERIFY2(parsed.ok, qPrintable(parsed.error));
    }

    /// Each kind of job at its defaults and with each option changed in turn.
    void commandLinesMakeTheirJobs_data() {
        QTest::addColumn<TileJob>("job");
        const auto row = [](const char* name, const TileJob& job) { QTest::newRow(name) << job; };
        // Values that a plain whole number from 0 to 255 would not cover: a fraction, one written
        // with an exponent, and a negative one.
        const ColorColumn odd{47.5, 1e2, -5, 30};
        // 1e-7 and 0.1 have no exact binary form, so the written command line needs enough digits
        // for the parser to arrive at the very same doubles.
        const ColorColumn tiny{1e-7, 0.1, 255, 0};

        row("tiles: the defaults", Tiles());
        row("tiles: a seed", With(Tiles(), [](TilesJob& j) { j.seed = 12345.5f; }));
        row("tiles: a negative seed", With(Tiles(), [](TilesJob& j) { j.seed = -16777216; }));
        row("tiles: a seed of many digits",
            With(Tiles(), [](TilesJob& j) { j.seed = 51234.5703125f; }));
        row("tiles: a column", With(Tiles(), [&](TilesJob& j) { j.columns[2] = odd; }));
        row("tiles: the background, in exact decimals",
            With(Tiles(), [&](TilesJob& j) { j.columns[kBackgroundColumn] = tiny; }));
        row("tiles: every column", With(Tiles(), [&](TilesJob& j) { j.columns.fill(odd); }));
        row("tiles: numbered", With(Tiles(), [](TilesJob& j) {
                j.count = 20;
                j.numbered = true;
            }));
        // The count is 1, its default, but the numbering still needs --count on the command line.
        // A writer that skips default values would lose it.
        row("tiles: one, numbered", With(Tiles(), [](TilesJob& j) { j.numbered = true; }));
        row("tiles: the most", With(Tiles(), [](TilesJob& j) {
                j.count = kMostCount;
                j.numbered = true;
            }));
        row("tiles: a sheet", With(Tiles(), [](TilesJob& j) {
                j.count = 64;
                j.sheetColumns = 8;
            }));
        // One column differs from the 0 of no sheet, so --sheet has to be written even for a
        // single variant.
        row("tiles: a sheet of one", With(Tiles(), [](TilesJob& j) { j.sheetColumns = 1; }));
        row("tiles: scaled", With(Tiles(), [](TilesJob& j) { j.scale = kMostScale; }));
        row("tiles: a preview", With(Tiles(), [](TilesJob& j) { j.preview = "Preview.bmp"; }));
        row("tiles: numbered previews", With(Tiles(), [](TilesJob& j) {
                j.count = 3;
                j.numbered = true;
                j.preview = "p/Preview.png";
            }));
        row("tiles: a sheet of previews", With(Tiles(), [](TilesJob& j) {
                j.count = 6;
                j.sheetColumns = 3;
                j.preview = "Previews.png";
            }));
        row("tiles: a BMP to standard output", With(Tiles(), [](TilesJob& j) { j.output = "-"; }));
        row("tiles: a PNG to standard output", With(Tiles(), [](TilesJob& j) {
                j.output = "-";
                j.standardOutputFormat = "PNG";
            }));
        // Here the tile goes to a file and only the preview to standard output, so the format
        // belongs to the preview.
        row("tiles: a preview to standard output", With(Tiles(), [](TilesJob& j) {
                j.preview = "-";
                j.standardOutputFormat = "PNG";
            }));
        row("tiles: names with blanks and letters beyond ASCII", With(Tiles(), [](TilesJob& j) {
                j.output = "Grüne Wiese/Blätter 草.png";
                j.preview = "Vorschau für Ünsere.bmp";
            }));
        // Written as they are, these would be read as the option -n with a value and as an unknown
        // long option. The writer has to keep them recognisable as names.
        row("tiles: names that begin like an option", With(Tiles(), [](TilesJob& j) {
                j.output = "-n.bmp";
                j.preview = "--preview.bmp";
            }));

        row("tileset: the defaults", Tileset());
        row("tileset: a seed and a column", With(Tileset(), [&](TilesetJob& j) {
                j.seed = -0.5f;
                j.columns[0] = odd;
            }));
        // Four is what the parser works out for 12 variants, so the job comes back the same
        // whether or not the writer names the columns.
        row("tileset: variants in their default columns", With(Tileset(), [](TilesetJob& j) {
                j.count = 12;
                j.output.sheetColumns = 4;
            }));
        // Six also divides 12 but is not the default, so it is lost unless --sheet is written.
        row("tileset: columns of its own", With(Tileset(), [](TilesetJob& j) {
                j.count = 12;
                j.output.sheetColumns = 6;
            }));
        row("tileset: weights", With(Tileset(), [](TilesetJob& j) {
                j.count = 3;
                j.output.sheetColumns = 3;
                // Weights go through text as well, and 0.1 and 1e-7 come back equal only if enough
                // digits are written.
                j.weights = {4, 0.1, 1e-7};
            }));
        row("tileset: a map",
            With(Tileset(), [](TilesetJob& j) { j.output.paths.map = "Meadow.tmx"; }));
        row("tileset: a map of its own size", With(Tileset(), [](TilesetJob& j) {
                j.output.paths.map = "Meadow.tmx";
                j.output.mapWidth = kMostMapSide;
                j.output.mapHeight = 1;
            }));
        // Only the width differs from its default, but the option holds both sides, so the height
        // has to be written with it.
        row("tileset: a map one cell narrower", With(Tileset(), [](TilesetJob& j) {
                j.output.paths.map = "Meadow.tmx";
                j.output.mapWidth = kDefaultMapWidth - 1;
            }));
        row("tileset: scaled", With(Tileset(), [](TilesetJob& j) { j.output.scale = 2; }));
        // The sheet is neither beside the tileset nor named after it, so its name cannot be left
        // for the parser to work out.
        row("tileset: a BMP sheet elsewhere",
            With(Tileset(), [](TilesetJob& j) { j.output.paths.sheet = "sheets/Meadow.bmp"; }));
        row("tileset: names with blanks and letters beyond ASCII",
            With(Tileset(), [](TilesetJob& j) {
                j.output.paths.tsx = "Grüne Wiese.tsx";
                j.output.paths.map = "Karte für Ünsere.tmx";
                j.output.paths.sheet = "Blätter 草.png";
            }));

        row("terrain: the defaults", Terrain());
        row("terrain: a seed", With(Terrain(), [](TerrainJob& j) { j.seed = 8388608; }));
        row("terrain: grass columns",
            With(Terrain(), [&](TerrainJob& j) { j.grassColumns[1] = odd; }));
        row("terrain: ground columns",
            With(Terrain(), [&](TerrainJob& j) { j.groundColumns[kBackgroundColumn] = tiny; }));
        // Three of each fill and 14 transitions are 20 tiles, for which 5 columns is the default.
        row("terrain: fill variants", With(Terrain(), [](TerrainJob& j) {
                j.grassCount = 3;
                j.groundCount = 3;
                j.output.sheetColumns = 5;
            }));
        row("terrain: the most variants", With(Terrain(), [](TerrainJob& j) {
                j.grassCount = kMostTerrainVariants;
                j.groundCount = kMostTerrainVariants;
                j.transitionCount = kMostTerrainVariants;
                // Worked out after the three counts are set, because the number of tiles depends
                // on them: 64 + 64 + 14 x 64 is 1024, which gives 32 columns.
                j.output.sheetColumns = DefaultSheetColumns(TerrainTileCount(j));
            }));
        row("terrain: transitions in columns of their own", With(Terrain(), [](TerrainJob& j) {
                j.transitionCount = 2;
                // Two fills and 14 x 2 transitions are 30 tiles. The default would be 6 columns,
                // so 10 has to be written out.
                j.output.sheetColumns = 10;
            }));
        row("terrain: a map", With(Terrain(), [](TerrainJob& j) {
                j.output.paths.map = "Land.tmx";
                // The height is one more than its default while the width stays, the counterpart
                // of the tileset row with one cell less in width.
                j.output.mapHeight = kDefaultMapHeight + 1;
            }));
        row("terrain: scaled", With(Terrain(), [](TerrainJob& j) { j.output.scale = 3; }));
        row("terrain: names with blanks and letters beyond ASCII",
            With(Terrain(), [](TerrainJob& j) {
                j.output.paths.tsx = "Land für Ünsere.tsx";
                j.output.paths.map = "Karte 草.tmx";
                j.output.paths.sheet = "Grüne Wiese.bmp";
            }));
    }

    /// The command line written for a job makes that very job, its seed named.
    void commandLinesMakeTheirJobs() {
        QFETCH(TileJob, job);
        // The list starts with the program's name, as the parser expects it, so it can be handed
        // over unchanged.
        const QStringList line = WriteCommandLine(job);
        QCOMPARE(line.front(), QStringLiteral("grass-tile"));
        QVERIFY2(line.contains(QStringLiteral("--seed")), qPrintable(line.join(u' ')));
        ParsedCommandLine parsed;
        QString error;
        QVERIFY2(ParseTileCommandLine(line, kClock, &parsed, &error),
                 qPrintable(line.join(u' ') + QStringLiteral(": ") + error));
        QCOMPARE(parsed.action, ParsedCommandLine::Action::Make);
        // The clock is passed in as well, so a command line that lost its seed would still parse;
        // this check and the comparison of the jobs would catch it.
        QVERIFY(!parsed.seedFromClock);
        // The comparison covers the kind of job and its fields together, so a field that the
        // writer forgets shows up once a row gives it a value other than its default.
        QVERIFY2(parsed.job == job, qPrintable(line.join(u' ')));
    }

    /// The fewest arguments give each kind's job of defaults.
    void fewestArgumentsGiveTheDefaults() {
        // The seed is given as 0, the one a default job holds; without it the clock's value would
        // make the two jobs differ.
        QCOMPARE(Parse({"-s", "0", "Grass.bmp"}).result.job, TileJob(Tiles()));
        QCOMPARE(Parse({"-s", "0", "--tileset", "Meadow.tsx", "Meadow.png"}).result.job,
                 TileJob(Tileset()));
        QCOMPARE(Parse({"-s", "0", "--terrain", "Land.tsx", "Land.png"}).result.job,
                 TileJob(Terrain()));
    }
};

// Makes a core application without a window system, so the test runs where there is no display.
QTEST_GUILESS_MAIN(TestTileOptions)
#include "test_tile_options.moc"
