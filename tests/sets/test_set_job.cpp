// SPDX-License-Identifier: MIT
// The sets window's job without a window: the switch between the kinds and what each keeps, the
// sheet that follows the number of tiles, the names after a save, the first job, the seed as the
// command writes it, and the file dialog's answer as a file's name.
#include <QtTest>

#include <cmath>
#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "tile/command_line.h"
#include "tile/option_readers.h"
#include "ui/sets/set_job.h"

// Checks the functions that make, convert and name a `SetJob`, a value that holds either a
// `TilesetJob` or a `TerrainJob`. Two sample jobs, built with values that differ from each other,
// feed the data tables, so a field taken from the wrong job shows up in the result. Most tests
// change a copy of the input by hand into the expected job and compare the two whole, which also
// catches a field that should have stayed as it was. The folder tests also depend on the process's
// current directory and environment, which are put back after them. The declaration here lets the
// tables carry a `SetJob` in their columns.
Q_DECLARE_METATYPE(SetJob)

namespace {

/// The job as the command line that names it, for a message that shows where two jobs differ.
QByteArray Words(const SetJob& job) {
    // The words are joined with plain spaces and not quoted, so the text is for reading in a
    // failure message and not for pasting into a shell.
    return WriteCommandLine(AsTileJob(job)).join(u' ').toUtf8();
}

/// Whether the jobs are equal; else says both.
bool Same(const SetJob& actual, const SetJob& expected) {
    // Equality of the jobs alone decides; the command lines are written only once they differ.
    if (actual == expected) {
        return true;
    }
    // The byte arrays that `Words` returns live until the end of this statement, so the pointers
    // from `constData()` stay valid while the message is printed.
    qWarning("got      %s\nexpected %s", Words(actual).constData(), Words(expected).constData());
    return false;
}

// Changes the first two columns of the default: `red` tells one set of columns from another, as
// `Columns(10)` and `Columns(20)` differ in that value alone.
ColorColumns Columns(double red) {
    ColorColumns columns = DefaultColorColumns();
    columns[0].red = red;
    columns[1].percent = 7;
    return columns;
}

/// A tileset with every field away from its default.
TilesetJob Tileset() {
    // There are 12 weights for the count of 12, one per variant. Six sheet columns is a layout of
    // its own, since 12 tiles are laid out in 4 columns by default. Designated initializers must
    // keep the order in which the struct declares its fields.
    return {.columns = Columns(10),
            .seed = 2.5F,
            .count = 12,
            .weights = {4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
            .output = {.paths = {QStringLiteral("set.bmp"), QStringLiteral("set.tsx"),
                                 QStringLiteral("set.tmx")},
                       .sheetColumns = 6,
                       .scale = 3,
                       .mapWidth = 20,
                       .mapHeight = 9}};
}

/// A terrain set with every field away from its default and from the tileset's, and no map.
TerrainJob Terrain() {
    // The empty third path means that no map is named. The counts make 33 tiles: 2 grass, 3 ground
    // and 14 × 2 mixed ones.
    return {.grassColumns = Columns(20),
            .groundColumns = Columns(30),
            .seed = 7.25F,
            .grassCount = 2,
            .groundCount = 3,
            .transitionCount = 2,
            .output = {
                .paths = {QStringLiteral("terrain.png"), QStringLiteral("terrain.tsx"), QString()},
                .sheetColumns = 5,
                .scale = 2,
                .mapWidth = 10,
                .mapHeight = 11}};
}

}  // namespace

// Qt Test pairs each slot with the one of the same name ending in `_data` and runs it once per
// row, so a column's name and type must match between `addColumn` and `QFETCH`.
class TestSetJob : public QObject {
    Q_OBJECT

  private slots:
    // Runs before each row and not just once per test, so every row starts from the directory
    // noted here.
    void init() { current_ = QDir::currentPath(); }
    // Restoring belongs here and not at the end of a test: a failed check returns from the test
    // function at once, while `cleanup` still runs.
    void cleanup() { QDir::setCurrent(current_); }

    void ConvertedKeepsWhatBothKindsHave_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<SetJob>("from");
        // Says whether `kept` counts. A default `SetJob` is itself a valid job, so it could not
        // stand for "nothing kept"; in rows with false here it only fills the column.
        QTest::addColumn<bool>("hasKept");
        QTest::addColumn<SetJob>("kept");
        QTest::addColumn<SetJob>("expected");

        // The tileset's grass, seed, scale, names and map size, and a terrain set's own
        // defaults: one tile each, 16 tiles laid out 4 × 4.
        const TerrainJob fresh = {
            .grassColumns = Columns(10),
            .seed = 2.5F,
            .output = {.paths = {QStringLiteral("set.bmp"), QStringLiteral("set.tsx"),
                                 QStringLiteral("set.tmx")},
                       .sheetColumns = 4,
                       .scale = 3,
                       .mapWidth = 20,
                       .mapHeight = 9}};
        // The same with the kept terrain set's ground, counts and sheet.
        TerrainJob returned = fresh;
        // Only what a tileset has no counterpart for comes from the kept terrain set, along with
        // its sheet columns. Grass 10, seed 2.5, scale 3, the `set.*` names and the 20 × 9 map
        // still come from the tileset being converted.
        returned.groundColumns = Columns(30);
        returned.grassCount = 2;
        returned.groundCount = 3;
        returned.transitionCount = 2;
        returned.output.sheetColumns = 5;
        // Two grass tiles become a tileset of two variants, laid out in one row.
        const TilesetJob counted = {.columns = Columns(20),
                                    .seed = 7.25F,
                                    .count = 2,
                                    .weights = {},
                                    .output = {.paths = {QStringLiteral("terrain.png"),
                                                         QStringLiteral("terrain.tsx"), QString()},
                                               .sheetColumns = 2,
                                               .scale = 2,
                                               .mapWidth = 10,
                                               .mapHeight = 11}};
        // The same with the kept tileset's count, weights and sheet.
        TilesetJob back = counted;
        // The other direction: 12 variants, their weights and the 6 columns come from the kept
        // tileset, while grass 20, seed 7.25, scale 2 and the names stay those of the terrain set.
        back.count = 12;
        back.weights = Tileset().weights;
        back.output.sheetColumns = 6;

        QTest::newRow("tileset to a new terrain set")
            << kTerrain << SetJob(Tileset()) << false << SetJob() << SetJob(fresh);
        QTest::newRow("tileset to the terrain set kept")
            << kTerrain << SetJob(Tileset()) << true << SetJob(Terrain()) << SetJob(returned);
        // A kept job of the wrong kind counts as none: the expected job is the same `fresh` as in
        // the row with nothing kept.
        QTest::newRow("a kept tileset is no terrain set")
            << kTerrain << SetJob(Tileset()) << true << SetJob(TilesetJob()) << SetJob(fresh);
        QTest::newRow("terrain set to a new tileset")
            << kTileset << SetJob(Terrain()) << false << SetJob() << SetJob(counted);
        QTest::newRow("terrain set to the tileset kept")
            << kTileset << SetJob(Terrain()) << true << SetJob(Tileset()) << SetJob(back);
        QTest::newRow("a kept terrain set is no tileset")
            << kTileset << SetJob(Terrain()) << true << SetJob(TerrainJob()) << SetJob(counted);
        // When the job already is of the kind asked for, it comes back unchanged and the kept job
        // plays no part.
        QTest::newRow("terrain set stays")
            << kTerrain << SetJob(Terrain()) << true << SetJob(Tileset()) << SetJob(Terrain());
        QTest::newRow("tileset stays")
            << kTileset << SetJob(Tileset()) << true << SetJob(Terrain()) << SetJob(Tileset());
    }

    void ConvertedKeepsWhatBothKindsHave() {
        QFETCH(int, kind);
        QFETCH(SetJob, from);
        QFETCH(bool, hasKept);
        QFETCH(SetJob, kept);
        QFETCH(SetJob, expected);
        // The table's flag and job become the optional argument here; without the flag, `kept` is
        // never passed on.
        QVERIFY(
            Same(ConvertedTo(kind, from, hasKept ? std::optional(kept) : std::nullopt), expected));
    }

    // The rows pin down one rule: the columns move to the new default only if the tile count
    // changed and the old columns were the default for the old count. In every other case the
    // changed job's own columns stand.
    void SheetFollowsTheTilesWhenLaidOutByDefault_data() {
        QTest::addColumn<SetJob>("before");
        QTest::addColumn<SetJob>("changed");
        QTest::addColumn<int>("sheetColumns");

        // Each change is read into the job before it, as the window reads a control.
        TilesetJob twelve;  // laid out 3 × 4 by default
        twelve.count = 12;
        twelve.output.sheetColumns = 4;
        // The copy still has the 4 columns of twelve tiles. As 4 was the default for 12, the sheet
        // is expected to follow to 7.
        TilesetJob twelveToSeven = twelve;  // one row of 7 by default
        twelveToSeven.count = 7;
        TilesetJob seven;
        seven.count = 7;
        seven.output.sheetColumns = 7;
        TilesetJob sevenToTwelve = seven;
        sevenToTwelve.count = 12;
        // Six columns also fill whole rows with 12 tiles, but the default is 4, so this counts as
        // the user's own choice and stays 6 when the count drops to 7.
        TilesetJob ownTwelve = twelve;
        ownTwelve.output.sheetColumns = 6;
        TilesetJob ownTwelveToSeven = ownTwelve;
        ownTwelveToSeven.count = 7;
        // Here the count stays at 12 and the columns go from 4 to 3: the edit itself must survive
        // and not be set back to the default.
        TilesetJob threeColumns = twelve;
        threeColumns.output.sheetColumns = 3;
        TilesetJob scaled = twelve;
        scaled.output.scale = 4;
        // One tile of each sort by default: 1 grass, 1 ground and 14 mixed make the 16.
        TerrainJob sixteen;  // 16 tiles, 4 × 4
        sixteen.output.sheetColumns = 4;
        TerrainJob thirty = sixteen;  // 14 more mixed tiles: 30, laid out 5 × 6
        thirty.transitionCount = 2;

        QTest::newRow("default sheet, fewer tiles") << SetJob(twelve) << SetJob(twelveToSeven) << 7;
        QTest::newRow("default sheet, more tiles") << SetJob(seven) << SetJob(sevenToTwelve) << 4;
        QTest::newRow("own sheet, fewer tiles")
            << SetJob(ownTwelve) << SetJob(ownTwelveToSeven) << 6;
        QTest::newRow("the columns themselves changed")
            << SetJob(twelve) << SetJob(threeColumns) << 3;
        QTest::newRow("the tiles unchanged") << SetJob(twelve) << SetJob(scaled) << 4;
        QTest::newRow("terrain set, more transitions") << SetJob(sixteen) << SetJob(thirty) << 6;
    }

    void SheetFollowsTheTilesWhenLaidOutByDefault() {
        QFETCH(SetJob, before);
        QFETCH(SetJob, changed);
        QFETCH(int, sheetColumns);
        const SetJob followed = WithSheetFollowingTiles(before, changed);
        // The generic lambda serves both kinds, since each has `output.sheetColumns`.
        QCOMPARE(std::visit([](const auto& kind) { return kind.output.sheetColumns; }, followed),
                 sheetColumns);
        // Nothing else changes.
        SetJob expected = changed;
        // The expected job is the changed one with just the columns replaced, so any other
        // difference fails the comparison below.
        std::visit([sheetColumns](auto& kind) { kind.output.sheetColumns = sheetColumns; },
                   expected);
        QVERIFY(Same(followed, expected));
    }

    void TakesTheNamesOfTheSavedFiles_data() {
        QTest::addColumn<SetJob>("named");
        QTest::addColumn<SetJob>("job");
        QTest::addColumn<SetJob>("expected");

        // Only the three paths are replaced; count, weights, sheet and the rest remain the
        // tileset's.
        TilesetJob tilesetNamedAsTerrain = Tileset();
        tilesetNamedAsTerrain.output.paths.sheet = QStringLiteral("terrain.png");
        tilesetNamedAsTerrain.output.paths.tsx = QStringLiteral("terrain.tsx");
        // An empty name is taken over like any other, so the tileset loses its `set.tmx` and does
        // not keep a map name from before.
        tilesetNamedAsTerrain.output.paths.map = QString();  // the terrain set names no map
        TerrainJob terrainNamedAsTileset = Terrain();
        terrainNamedAsTileset.output.paths.sheet = QStringLiteral("set.bmp");
        terrainNamedAsTileset.output.paths.tsx = QStringLiteral("set.tsx");
        terrainNamedAsTileset.output.paths.map = QStringLiteral("set.tmx");

        QTest::newRow("a tileset, named by a terrain set without a map")
            << SetJob(Terrain()) << SetJob(Tileset()) << SetJob(tilesetNamedAsTerrain);
        QTest::newRow("a terrain set, named by a tileset")
            << SetJob(Tileset()) << SetJob(Terrain()) << SetJob(terrainNamedAsTileset);
    }

    void TakesTheNamesOfTheSavedFiles() {
        QFETCH(SetJob, named);
        QFETCH(SetJob, job);
        QFETCH(SetJob, expected);
        // The order of the arguments matters: the first job gives the names, the second everything
        // else.
        QVERIFY(Same(WithNamesOf(named, job), expected));
    }

    // The sheet and the map take the folder and base name of the TSX. The sheet's extension comes
    // from its old name, because it decides the image format.
    void NamedAfterTheTilesetKeepsTheSheetsFormat_data() {
        QTest::addColumn<QString>("tsx");
        QTest::addColumn<QString>("oldSheet");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("map");

        QTest::newRow("a PNG sheet") << "out/Meadow.tsx"
                                     << "set.png"
                                     << "out/Meadow.png"
                                     << "out/Meadow.tmx";
        QTest::newRow("a BMP sheet") << "out/Meadow.tsx"
                                     << "set.bmp"
                                     << "out/Meadow.bmp"
                                     << "out/Meadow.tmx";
        // The old extension is copied as it was written, capitals included: `SET.BMP` gives
        // `Meadow.BMP`.
        QTest::newRow("a BMP sheet in capitals") << "Meadow.tsx"
                                                 << "SET.BMP"
                                                 << "Meadow.BMP"
                                                 << "Meadow.tmx";
        // The TSX name stays as given, and its capitals do not spread to the map, which gets
        // `.tmx`.
        QTest::newRow("a TSX in capitals") << "Meadow.TSX"
                                           << "set.png"
                                           << "Meadow.png"
                                           << "Meadow.tmx";
    }

    void NamedAfterTheTilesetKeepsTheSheetsFormat() {
        QFETCH(QString, tsx);
        QFETCH(QString, oldSheet);
        QFETCH(QString, sheet);
        QFETCH(QString, map);
        for (SetJob job : {SetJob(Tileset()), SetJob(Terrain())}) {
            std::visit([&](auto& kind) { kind.output.paths.sheet = oldSheet; }, job);
            // Copied after the old sheet name is set, so input and expectation differ in nothing
            // but the three names.
            SetJob expected = job;
            std::visit(
                [&](auto& kind) {
                    kind.output.paths.sheet = sheet;
                    kind.output.paths.tsx = tsx;
                    kind.output.paths.map = map;  // a terrain set without a map gets one too
                },
                expected);
            QVERIFY(Same(NamedAfter(tsx, job), expected));
        }
    }

    void FirstJobIsTheDefaultTerrainSetNamedGrass() {
        // Fields not set below keep the defaults of `TerrainJob`, so a change of those defaults
        // moves the expectation along with it.
        TerrainJob expected;
        expected.output.paths.sheet = QStringLiteral("Grass.png");
        expected.output.paths.tsx = QStringLiteral("Grass.tsx");
        expected.output.paths.map = QStringLiteral("Grass.tmx");
        expected.output.sheetColumns = 4;  // 16 tiles, 4 × 4
        QVERIFY(Same(FirstJob(), expected));
    }

    void SeedTextReadsBackExactly_data() {
        QTest::addColumn<float>("seed");
        QTest::newRow("zero") << 0.0F;
        QTest::newRow("a tenth") << 0.1F;
        // The nearest float is 86399.9921875; written with six significant digits it would turn
        // into 86400.
        QTest::newRow("a second before midnight") << 86399.99F;
        QTest::newRow("the smallest step above 1") << std::nextafter(1.0F, 2.0F);
    }

    void SeedTextReadsBackExactly() {
        QFETCH(float, seed);
        for (SetJob job : {SetJob(TilesetJob()), SetJob(TerrainJob())}) {
            std::visit([seed](auto& kind) { kind.seed = seed; }, job);
            // No row uses -1, so a reader that reports success without storing a value is noticed.
            float read = -1;
            QString error;
            QVERIFY2(ReadSeed(SeedText(job), &read, &error), qPrintable(error));
            QCOMPARE(read, seed);
        }
    }

    void OnlyAnExtension_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("extensions");
        QTest::addColumn<bool>("only");

        const QStringList tsx = {QStringLiteral(".tsx")};
        const QStringList images = {QStringLiteral(".png"), QStringLiteral(".bmp")};
        QTest::newRow("the extension") << ".tsx" << tsx << true;
        // Only the part after the last slash counts, and case does not matter.
        QTest::newRow("in a folder, in capitals") << "out/.TSX" << tsx << true;
        QTest::newRow("a name before it") << "a.tsx" << tsx << false;
        // Without the dot, `tsx` is an ordinary file name.
        QTest::newRow("without its dot") << "tsx" << tsx << false;
        QTest::newRow("another extension") << ".png" << tsx << false;
        QTest::newRow("the second of the list") << ".bmp" << images << true;
    }

    void OnlyAnExtension() {
        QFETCH(QString, path);
        QFETCH(QStringList, extensions);
        QFETCH(bool, only);
        QCOMPARE(IsOnlyAnExtension(path, extensions), only);
    }

    void AnswerBecomesAFileName_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("extensions");
        QTest::addColumn<QString>("expected");

        const QStringList tsx = {QStringLiteral(".tsx")};
        const QStringList images = {QStringLiteral(".png"), QStringLiteral(".bmp")};
        QTest::newRow("the extension added") << "out/Meadow" << tsx << "out/Meadow.tsx";
        QTest::newRow("the extension kept") << "out/Meadow.tsx" << tsx << "out/Meadow.tsx";
        QTest::newRow("in capitals") << "Meadow.TSX" << tsx << "Meadow.TSX";
        // Trailing dots go first and the extension is looked for afterwards: `Meadow.tsx..`
        // becomes `Meadow.tsx`, which already has one, so nothing is added.
        QTest::newRow("the dots it ends in dropped") << "Meadow.tsx.." << tsx << "Meadow.tsx";
        QTest::newRow("a dot dropped, the extension added") << "Meadow." << tsx << "Meadow.tsx";
        // Left as it is, not made into `.tsx.tsx`; `IsOnlyAnExtension` is what recognises such a
        // name.
        QTest::newRow("only an extension") << ".tsx" << tsx << ".tsx";
        QTest::newRow("a BMP sheet") << "Sheet.bmp" << images << "Sheet.bmp";
        QTest::newRow("the first extension added") << "Sheet" << images << "Sheet.png";
        // An extension that is not in the list is treated as part of the name: it is neither
        // replaced nor removed, and the first of the list is added after it.
        QTest::newRow("another format's extension") << "Sheet.jpg" << images << "Sheet.jpg.png";
    }

    void AnswerBecomesAFileName() {
        QFETCH(QString, answer);
        QFETCH(QStringList, extensions);
        QFETCH(QString, expected);
        // The answer comes back with the platform's separators, so on Windows `out/Meadow.tsx` is
        // expected with a backslash.
        QCOMPARE(AnsweredName(answer, extensions), QDir::toNativeSeparators(expected));
    }

    // A remembered folder wins over the file's own. The folders `/last` and `/sub` are not
    // created, so the proposal does not depend on their being there.
    void FolderToProposeAvoidsTheProgramsFolder_data() {
        QTest::addColumn<QString>("lastFolder");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("fromProgramFolder");
        QTest::addColumn<QString>("expected");  // under the scratch folder

        QTest::newRow("the folder last saved in") << "/last"
                                                  << "Grass.tsx" << true << "/last";
        // A full path does not depend on the current directory, so its folder is proposed even
        // when the program's folder is current.
        QTest::newRow("a file's own folder, named in full") << ""
                                                            << "/sub/Grass.tsx" << true << "/sub";
        QTest::newRow("a file named from another folder") << ""
                                                          << "sub/Grass.tsx" << false << "/sub";
    }

    void FolderToProposeAvoidsTheProgramsFolder() {
        QFETCH(QString, lastFolder);
        QFETCH(QString, file);
        QFETCH(bool, fromProgramFolder);
        QFETCH(QString, expected);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        // The temporary path may lead through a symbolic link, while the current directory is
        // reported with links resolved; without the canonical form the same folder could compare
        // as different.
        const QString root = QDir(scratch.path()).canonicalPath();
        // Names that start with a slash are under the scratch folder; the others are relative.
        const auto under = [&](const QString& name) {
            // An empty name stays empty, which is how a row says that no folder was saved in
            // before.
            return name.startsWith(u'/') ? root + name : name;
        };
        QVERIFY(
            QDir::setCurrent(fromProgramFolder ? QCoreApplication::applicationDirPath() : root));
        QCOMPARE(FolderToPropose(under(lastFolder), under(file)), under(expected));
    }

    void FolderToProposeFromTheProgramsFolderIsThePictures_data() {
        QTest::addColumn<bool>("hasPictures");
        QTest::newRow("the pictures folder") << true;
        QTest::newRow("the home folder, when there are no pictures") << false;
    }

    void FolderToProposeFromTheProgramsFolderIsThePictures() {
        QFETCH(bool, hasPictures);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // A variable that is not set gives a null array, one set to nothing an empty one; the
        // restoring code below relies on this for `XDG_CONFIG_HOME`.
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        // On Linux, Qt reads the user's own choice of a pictures folder from a file in this
        // directory. Pointing it at a folder that does not exist leaves the default, `Pictures`
        // under the home folder.
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
        // A guard, because the checks and the skip below return early, and later tests in this
        // process would otherwise see the scratch home.
        const auto restore = qScopeGuard([&]() {
            qputenv("HOME", oldHome);
            oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME")
                               : qputenv("XDG_CONFIG_HOME", oldConfig);
        });
        // Windows, for one, does not take the home folder from `HOME`, so the scratch folder would
        // have no effect there.
        if (QDir::homePath() != home.path()) {
            QSKIP("the home folder is not $HOME on this system");
        }
        const QString pictures = home.path() + QStringLiteral("/Pictures");
        if (hasPictures) {
            QVERIFY(QDir().mkpath(pictures));
        }
        // With the program's folder current, the bare name `Grass.tsx` would lead to that very
        // folder; this is the case in which the pictures or the home folder is proposed.
        QVERIFY(QDir::setCurrent(QCoreApplication::applicationDirPath()));
        QCOMPARE(FolderToPropose(QString(), QStringLiteral("Grass.tsx")),
                 hasPictures ? pictures : home.path());
    }

  private:
    QString current_;
};

// Runs with a `QCoreApplication` and no display. The application object must exist before the
// tests, as `applicationDirPath()` needs it.
QTEST_GUILESS_MAIN(TestSetJob)
#include "test_set_job.moc"
