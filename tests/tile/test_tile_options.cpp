// SPDX-License-Identifier: MIT
// grass-tile's option parser as a pure function: what each command line asks for, and the one-line
// reason for each usage error.
#include <QtTest>

#include "tile/tile_options.h"

namespace {

constexpr float kClock = 43210.5f;  // the time of day that the parser is given

struct Parsed {
    bool ok = false;
    ParsedCommandLine result;
    QString error;
};

Parsed Parse(const QStringList& arguments) {
    Parsed parsed;
    parsed.ok = ParseTileCommandLine(QStringList{QStringLiteral("grass-tile")} + arguments, kClock,
                                     &parsed.result, &parsed.error);
    return parsed;
}

}  // namespace

Q_DECLARE_METATYPE(ColorColumn)

class TestTileOptions : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("grass-tile")); }

    void seeds_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("fromClock");
        QTest::addColumn<float>("first");
        QTest::addColumn<int>("count");
        QTest::newRow("from the clock") << QStringList{"a.bmp"} << true << kClock << 1;
        QTest::newRow("from the clock, a batch")
            << QStringList{"-n", "3", "a.bmp"} << true << kClock << 3;
        QTest::newRow("given") << QStringList{"--seed", "7", "a.bmp"} << false << 7.0f << 1;
        QTest::newRow("given with a plus")
            << QStringList{"-s", "+0.25", "a.bmp"} << false << 0.25f << 1;
        QTest::newRow("negative") << QStringList{"-s", "-1", "-n", "2", "a.bmp"} << false << -1.0f
                                  << 2;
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
        const TileOptions& options = parsed.result.options;
        QCOMPARE(options.seedFromClock, fromClock);
        QCOMPARE(int(options.seeds.size()), count);
        for (int k = 0; k < count; ++k) {
            QCOMPARE(options.seeds[std::size_t(k)], float(double(first) + k));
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
        QTest::newRow("--count numbers even one")
            << QStringList{"-n", "1", "a.bmp"} << 1 << true << 0 << 1 << QString();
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
        const TileOptions& options = parsed.result.options;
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
        QTest::newRow("blanks around the parts")
            << QStringList{"-c", " 4 = 9 , 8 ,7, 6"} << 4 << ColorColumn{9, 8, 7, 6};
        QTest::newRow("read as the window reads its boxes")
            << QStringList{"-c", "0=47.5,1e2,-5,30.5"} << 0 << ColorColumn{47.5, 100, -5, 30};
        QTest::newRow("the last of a repeated column")
            << QStringList{"-c", "1=0,0,0,90", "-c", "1=5,6,7,8"} << 1 << ColorColumn{5, 6, 7, 8};
        QTest::newRow("a leading zero")
            << QStringList{"-c", "03=1,1,1,1"} << 3 << ColorColumn{1, 1, 1, 1};
    }

    /// The column given, and every other column at its default.
    void columns() {
        QFETCH(QStringList, arguments);
        QFETCH(int, index);
        QFETCH(ColorColumn, column);
        const Parsed parsed = Parse(arguments << "a.bmp");
        QVERIFY2(parsed.ok, qPrintable(parsed.error));
        const auto defaults = DefaultColorColumns();
        for (int i = 0; i < kColumnCount; ++i) {
            QCOMPARE(parsed.result.options.columns[std::size_t(i)],
                     i == index ? column : defaults[std::size_t(i)]);
        }
    }

    void refusesWithItsReason_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("mentions");
        const auto row = [](const char* name, QStringList arguments, const char* mentions) {
            QTest::newRow(name) << arguments << QString::fromUtf8(mentions);
        };
        const char* columnForm = "--column needs the form I=R,G,B,P";
        row("column index beyond 32 bits", {"-c", "4294967296=255,0,0,100", "a.bmp"}, columnForm);
        row("column index beyond 64 bits", {"-c", "99999999999999999999=1,2,3,4", "a.bmp"},
            columnForm);
        row("column index 5", {"-c", "5=1,2,3,4", "a.bmp"}, columnForm);
        row("column index negative", {"-c", "-1=1,2,3,4", "a.bmp"}, columnForm);
        row("column value not a number", {"-c", "2=1,x,3,4", "a.bmp"}, "\"x\" is not a number");
        row("seed with a doubled sign", {"-s", "+-1", "a.bmp"}, "--seed needs a number");
        row("seed with two pluses", {"-s", "++1", "a.bmp"}, "--seed needs a number");
        row("seed a lone plus", {"-s", "+", "a.bmp"}, "--seed needs a number");
        row("seed not a number", {"-s", "nan", "a.bmp"}, "--seed needs a number");
        row("seed too large for its variants", {"-s", "16777216", "-n", "2", "a.bmp"},
            "--seed 16777216 is too large to give 2 variants");
        row("a JPEG name", {"g.jpg"}, "writes BMP and PNG");
        row("a GIF name in capitals", {"G.GIF"}, "writes BMP and PNG");
        row("a JPEG preview", {"-p", "p.jpeg", "a.bmp"}, "--preview \"p.jpeg\"");
        row("count zero", {"-n", "0", "a.bmp"}, "--count needs a whole number from 1 to 1000000");
        row("sheet beyond the count", {"-n", "2", "--sheet", "3", "a.bmp"}, "--sheet 3");
        row("sheet too large", {"-n", "600", "--sheet", "600", "a.bmp"}, "19200 x 32");
        row("no output", {}, "Give the name of the file to write");
        row("preview onto the tile", {"-p", "a.bmp", "a.bmp"}, "both be written");
        row("unknown option", {"--bogus", "a.bmp"}, "Try \"grass-tile --help\"");
    }

    void refusesWithItsReason() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, mentions);
        const Parsed parsed = Parse(arguments);
        QVERIFY(!parsed.ok);
        QVERIFY2(parsed.error.contains(mentions), qPrintable(parsed.error));
        QVERIFY2(!parsed.error.contains(u'\n'), qPrintable(parsed.error));
    }

    /// Other names are BMP files, as the window's save writes them whatever the name.
    void namesThatAreWritten_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("bmp") << "a.bmp";
        QTest::newRow("png in capitals") << "A.PNG";
        QTest::newRow("no extension") << "tile";
        QTest::newRow("another extension") << "tile.dat";
        QTest::newRow("a dot in the directory only") << "pics.jpg/tile";
    }

    void namesThatAreWritten() {
        QFETCH(QString, name);
        const Parsed parsed = Parse({name});
        QVERIFY2(parsed.ok, qPrintable(parsed.error));
    }
};

QTEST_GUILESS_MAIN(TestTileOptions)
#include "test_tile_options.moc"
