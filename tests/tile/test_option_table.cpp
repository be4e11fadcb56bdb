// SPDX-License-Identifier: MIT
// grass-tile's table of options against what it stands for: the help and the manual page name
// every option with its limits and default, each whole number is read at its default and at
// both of its limits and written back, and refused just outside them; every refusal names the
// setting it blames.
#include <QFile>
#include <QRegularExpression>
#include <QtTest>
#include <variant>

#include "parsed_tile_command.h"
#include "tile/command_line.h"
#include "tile/options.h"

namespace {

QString KindName(JobKind kind) {
    switch (kind) {
        case JobKind::Tileset:
            return QStringLiteral("tileset");
        case JobKind::Terrain:
            return QStringLiteral("terrain");
        case JobKind::Tiles:
            break;
    }
    return QStringLiteral("tiles");
}

/// The smallest command line of a job of `kind` that `option` may be given in.
QStringList BaseLine(JobKind kind, const TileOption& option) {
    QStringList line{QStringLiteral("--seed"), QStringLiteral("5")};
    if (kind == JobKind::Tileset) {
        line << QStringLiteral("--tileset") << QStringLiteral("a.tsx");
    } else if (kind == JobKind::Terrain) {
        line << QStringLiteral("--terrain") << QStringLiteral("a.tsx");
    } else {
        line << QStringLiteral("a.bmp");
    }
    if (!option.needs.isEmpty()) {
        line << QStringLiteral("--") + option.needs << QStringLiteral("a.") + option.needs;
    }
    return line;
}

/// How the manual page writes a number: a minus as \-.
QString ManualNumber(int number) {
    return number < 0 ? QStringLiteral("\\-%1").arg(-number) : QString::number(number);
}

/// The manual page's paragraphs (from .TP to the next) that describe `option`.
QStringList ManualParagraphs(const QString& manual, const TileOption& option) {
    QString flag = option.Flag();
    flag.replace(u'-', QStringLiteral("\\-"));
    QStringList found;
    for (const QString& paragraph : manual.split(QStringLiteral(".TP\n"))) {
        if (paragraph.section(u'\n', 0, 0).contains(QStringLiteral("\\fB%1\\fR").arg(flag))) {
            found << paragraph;
        }
    }
    return found;
}

/// Whether a paragraph states the limits `use` as "1\(en16" or "from 1 to 1000".
bool StatesLimits(const QString& paragraph, const OptionUse& use) {
    const QString least = ManualNumber(use.least);
    const QString most = ManualNumber(use.most);
    return paragraph.contains(QStringLiteral("%1\\(en%2").arg(least, most)) ||
           paragraph.contains(QStringLiteral("from %1 to %2").arg(least, most));
}

/// The default as the manual and the help write it, when the option states one: a whole
/// number's within its limits, and the map's size.
QString StatedDefault(const TileOption& option, const OptionUse& use) {
    if (use.fallbackHeight != 0) {
        return QStringLiteral("default %1x%2").arg(use.fallback).arg(use.fallbackHeight);
    }
    if (option.whole != nullptr && use.fallback >= use.least && use.fallback <= use.most) {
        return QStringLiteral("default %1").arg(use.fallback);
    }
    return {};
}

QString RangeRefusal(const QString& label, int least, int most, const QString& value) {
    return QStringLiteral("%1 needs a whole number from %2 to %3, not \"%4\".")
        .arg(label)
        .arg(least)
        .arg(most)
        .arg(value);
}

}  // namespace

class TestOptionTable : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("grass-tile")); }

    /// The help shows every option of the table by its names, its value's name and its text.
    void everyOptionIsInTheHelp() {
        const Parsed help = Parse({QStringLiteral("--help")});
        QVERIFY(help.ok);
        const QString text = help.result.text.simplified();
        for (const TileOption& option : TileOptions()) {
            const QString names =
                option.names.size() > 1
                    ? QStringLiteral("-%1, --%2 <%3>")
                          .arg(option.names.constFirst(), option.LongName(), option.ValueNameText())
                    : QStringLiteral("--%1 <%2>").arg(option.LongName(), option.ValueNameText());
            QVERIFY2(text.contains(names), qPrintable(names));
            QVERIFY2(text.contains(option.HelpText().simplified()), qPrintable(option.Flag()));
        }
    }

    /// The manual page describes every option, and for each job it belongs to states its limits
    /// and default in one paragraph.
    void everyOptionIsInTheManual() {
        QFile file(QStringLiteral(GRASS_MANUAL));
        QVERIFY2(file.open(QIODevice::ReadOnly), GRASS_MANUAL);
        const QString manual = QString::fromUtf8(file.readAll());
        for (const TileOption& option : TileOptions()) {
            const QStringList paragraphs = ManualParagraphs(manual, option);
            QVERIFY2(!paragraphs.isEmpty(), qPrintable(option.Flag()));
            for (const JobKind kind : kJobKinds) {
                const OptionUse& use = option.Use(kind);
                if (!use.belongs || use.least == use.most) {
                    continue;
                }
                const QString fallback = StatedDefault(option, use);
                const bool stated = std::any_of(
                    paragraphs.begin(), paragraphs.end(), [&](const QString& paragraph) {
                        return StatesLimits(paragraph, use) &&
                               (fallback.isEmpty() || paragraph.contains(fallback));
                    });
                QVERIFY2(stated, qPrintable(option.Flag() + u' ' + KindName(kind)));
            }
        }
    }

    /// Each whole number of each job: its default when not given, taken at both limits and
    /// written back to the same job, refused just outside them with a refusal that names it.
    void wholeNumbersAtTheirLimits() {
        for (const TileOption& option : TileOptions()) {
            if (option.whole == nullptr) {
                continue;
            }
            for (const JobKind kind : kJobKinds) {
                const OptionUse& use = option.Use(kind);
                if (!use.belongs) {
                    continue;
                }
                const QString row = option.Flag() + u' ' + KindName(kind);
                const QStringList base = BaseLine(kind, option);
                Parsed plain = Parse(base);
                QVERIFY2(plain.ok, qPrintable(row + u' ' + plain.refusal.text));
                if (use.fallback >= use.least) {
                    QCOMPARE(*option.whole(plain.result.job), use.fallback);
                }
                QVERIFY2(!WriteCommandLine(plain.result.job).contains(option.Flag()),
                         qPrintable(row));
                for (const int value : {use.least, use.most}) {
                    const QString text = QString::number(value);
                    Parsed read = Parse(base + QStringList{option.Flag(), text});
                    if (!read.ok) {
                        // Another rule may refuse the value (a sheet wider than an image may
                        // be), never its own range.
                        QVERIFY2(read.refusal.text !=
                                     RangeRefusal(option.Label(kind), use.least, use.most, text),
                                 qPrintable(row + u' ' + text));
                        continue;
                    }
                    QCOMPARE(*option.whole(read.result.job), value);
                    Parsed again = Parse(WriteCommandLine(read.result.job).mid(1));
                    QVERIFY2(again.ok, qPrintable(row + u' ' + again.refusal.text));
                    QVERIFY2(again.result.job == read.result.job, qPrintable(row + u' ' + text));
                }
                for (const int value : {use.least - 1, use.most + 1}) {
                    const QString text = QString::number(value);
                    const Parsed refused = Parse(base + QStringList{option.Flag(), text});
                    QVERIFY2(!refused.ok, qPrintable(row + u' ' + text));
                    const Refusal expected{
                        option.Flag(), -1,
                        RangeRefusal(option.Label(kind), use.least, use.most, text)};
                    QCOMPARE(refused.refusal, expected);
                }
            }
        }
    }

    void mapSizeAndSeedAtTheirLimits_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("option");
        const QStringList map{"--tileset", "a.tsx", "--map", "a.tmx", "--map-size"};
        QTest::newRow("map 1x1") << map + QStringList{"1x1"} << true << "";
        QTest::newRow("map 1000x1000") << map + QStringList{"1000x1000"} << true << "";
        QTest::newRow("map 0x12") << map + QStringList{"0x12"} << false << "--map-size";
        QTest::newRow("map 16x1001") << map + QStringList{"16x1001"} << false << "--map-size";
        QTest::newRow("seed most") << QStringList{"--seed", "16777216", "a.bmp"} << true << "";
        QTest::newRow("seed least") << QStringList{"--seed", "-16777216", "a.bmp"} << true << "";
        QTest::newRow("seed beyond")
            << QStringList{"--seed", "16777217", "a.bmp"} << false << "--seed";
        QTest::newRow("seed below")
            << QStringList{"--seed", "-16777217", "a.bmp"} << false << "--seed";
    }

    /// The two values that are no single whole number, taken at their limits and written back.
    void mapSizeAndSeedAtTheirLimits() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, taken);
        QFETCH(QString, option);
        const Parsed read = Parse(arguments);
        QCOMPARE(read.ok, taken);
        QCOMPARE(read.refusal.option, option);
        if (taken) {
            const Parsed again = Parse(WriteCommandLine(read.result.job).mid(1));
            QVERIFY(again.ok);
            QVERIFY(again.result.job == read.result.job);
        }
    }

    void refusalsNameTheirSetting_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("column");
        const QStringList set{"--tileset", "a.tsx"};
        const QStringList terrain{"--terrain", "a.tsx"};
        QTest::newRow("unknown option") << QStringList{"--bogus", "a.bmp"} << "" << -1;
        QTest::newRow("no output") << QStringList{"--seed", "1"} << "OUTPUT" << -1;
        QTest::newRow("two outputs") << QStringList{"a.bmp", "b.bmp"} << "OUTPUT" << -1;
        QTest::newRow("other format") << QStringList{"a.jpg"} << "OUTPUT" << -1;
        QTest::newRow("count") << QStringList{"--count", "0", "a.bmp"} << "--count" << -1;
        QTest::newRow("terrain count") << terrain + QStringList{"--count", "65"} << "--count" << -1;
        QTest::newRow("seed") << QStringList{"--seed", "0.1", "a.bmp"} << "--seed" << -1;
        QTest::newRow("seeds apart")
            << QStringList{"--seed", "16777216", "--count", "2", "a.bmp"} << "--seed" << -1;
        QTest::newRow("column form") << QStringList{"-c", "9=1,2,3", "a.bmp"} << "--column" << -1;
        QTest::newRow("column number")
            << QStringList{"-c", "2=1,x,3,4", "a.bmp"} << "--column" << 2;
        QTest::newRow("column percentage")
            << QStringList{"-c", "4=1,2,3,101", "a.bmp"} << "--column" << 4;
        QTest::newRow("ground column percentage")
            << terrain + QStringList{"--ground-column", "1=1,2,3,-1"} << "--ground-column" << 1;
        QTest::newRow("ground as grass")
            << terrain + QStringList{"--ground-column", "4=48,119,48,40"} << "--ground-column" << 4;
        QTest::newRow("ground elsewhere")
            << QStringList{"--ground-count", "2", "a.bmp"} << "--ground-count" << -1;
        QTest::newRow("transitions elsewhere")
            << set + QStringList{"--transition-count", "2"} << "--transition-count" << -1;
        QTest::newRow("tileset with terrain") << terrain + set << "--tileset" << -1;
        QTest::newRow("map without set") << QStringList{"--map", "m.tmx", "a.bmp"} << "--map" << -1;
        QTest::newRow("map size without map")
            << set + QStringList{"--map-size", "3x3"} << "--map-size" << -1;
        QTest::newRow("map size") << set + QStringList{"--map", "m.tmx", "--map-size", "0x3"}
                                  << "--map-size" << -1;
        QTest::newRow("map name") << set + QStringList{"--map", "m.txt"} << "--map" << -1;
        QTest::newRow("map on the tileset") << set + QStringList{"--map", "a.tsx"} << "--map" << -1;
        QTest::newRow("weights elsewhere")
            << QStringList{"--weights", "1", "a.bmp"} << "--weights" << -1;
        QTest::newRow("weights") << set + QStringList{"--count", "2", "--weights", "0,0"}
                                 << "--weights" << -1;
        QTest::newRow("preview in a set") << set + QStringList{"-p", "p.bmp"} << "--preview" << -1;
        QTest::newRow("preview empty") << QStringList{"-p", "", "a.bmp"} << "--preview" << -1;
        QTest::newRow("preview on the tile")
            << QStringList{"-p", "a.bmp", "a.bmp"} << "--preview" << -1;
        QTest::newRow("tileset name") << QStringList{"--tileset", "a.txt"} << "--tileset" << -1;
        QTest::newRow("terrain name") << QStringList{"--terrain", ".tsx"} << "--terrain" << -1;
        QTest::newRow("sheet over count")
            << QStringList{"--sheet", "5", "--count", "4", "a.bmp"} << "--sheet" << -1;
        QTest::newRow("sheet not dividing")
            << set + QStringList{"--count", "4", "--sheet", "3"} << "--sheet" << -1;
        QTest::newRow("scale") << QStringList{"--scale", "17", "a.bmp"} << "--scale" << -1;
        QTest::newRow("format name") << QStringList{"--format", "jpg", "-"} << "--format" << -1;
        QTest::newRow("format for a file")
            << QStringList{"--format", "png", "a.bmp"} << "--format" << -1;
        QTest::newRow("format in a set")
            << set + QStringList{"--format", "png"} << "--format" << -1;
        QTest::newRow("sheet image name") << set + QStringList{"b.jpg"} << "OUTPUT" << -1;
    }

    /// Each refusal blames the setting at fault, and a column's its index, whatever its text.
    void refusalsNameTheirSetting() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, option);
        QFETCH(int, column);
        const Parsed parsed = Parse(arguments);
        QVERIFY(!parsed.ok);
        QVERIFY(!parsed.refusal.text.isEmpty());
        QCOMPARE(parsed.refusal.option, option);
        QCOMPARE(parsed.refusal.column, column);
        // The text alone is what the command line prints, and the same.
        ParsedCommandLine unused;
        QString error;
        QVERIFY(!ParseTileCommandLine(QStringList{QStringLiteral("grass-tile")} + arguments, kClock,
                                      &unused, &error));
        QCOMPARE(error, parsed.refusal.text);
    }

    /// What a window takes of an option for a kind of job: --count is a tileset's to a million
    /// and a terrain set's to 64; --preview is no set's.
    void factsForAWindow() {
        OptionFacts facts;
        QVERIFY(FactsOf(QStringLiteral("count"), JobKind::Tileset, &facts));
        QCOMPARE(facts.least, 1);
        QCOMPARE(facts.most, 1000000);
        QCOMPARE(facts.fallback, 1);
        QVERIFY(facts.help.startsWith(QStringLiteral("Makes N variants (1-1000000)")));
        QVERIFY(FactsOf(QStringLiteral("count"), JobKind::Terrain, &facts));
        QCOMPARE(facts.most, 64);
        QVERIFY(FactsOf(QStringLiteral("map-size"), JobKind::Terrain, &facts));
        QCOMPARE(facts.most, 1000);
        QCOMPARE(facts.fallback, 16);
        QCOMPARE(facts.fallbackHeight, 12);
        QVERIFY(FactsOf(QStringLiteral("scale"), JobKind::Tileset, &facts));
        QCOMPARE(facts.most, 16);
        QVERIFY(!FactsOf(QStringLiteral("preview"), JobKind::Tileset, &facts));
        QVERIFY(!FactsOf(QStringLiteral("ground-count"), JobKind::Tileset, &facts));
        QVERIFY(!FactsOf(QStringLiteral("no-such-option"), JobKind::Tiles, &facts));
    }
};

QTEST_GUILESS_MAIN(TestOptionTable)
#include "test_option_table.moc"
