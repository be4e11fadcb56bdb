// grass-tile's tilesets and sample maps read back by Debian's Tiled: tiled --export-tileset and
// --export-map give back what was asked for, the sheet that Tiled names holds each variant, a
// variant made again from its properties is the same tile, and tmxrasterizer draws the map as
// its cells from the sheet.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <map>
#include <set>

#include "bmp_decoder.h"
#include "core/canvas.h"
#include "core/random_grass.h"
#include "core/random_source.h"
#include "file_bytes.h"
#include "tiled_tools.h"

namespace {

constexpr float kSeed = 11.0f;

/// The default columns as --column arguments, written out by hand.
const char* const kDefaultColumns =
    "--column 0=47,128,79,30 --column 1=80,144,64,20 --column 2=95,152,96,6 "
    "--column 3=111,167,95,4 --column 4=48,119,48,40";

struct Outcome {
    int exitCode = -1;
    QString err;
};

/// The tile of `seed` with the default columns, as the window's run draws it, `scale` times
/// larger: what each cell of the sheet must hold.
QImage Variant(float seed, int scale) {
    Canvas tile(kTileSize, kTileSize);
    Canvas preview(kPreviewSize, kPreviewSize);
    StandardRandomSource random;
    DrawRandomGrass(FixedColumns(DefaultColorColumns()), tile, preview, nullptr, random, seed,
                    nullptr);
    QImage image(kTileSize * scale, kTileSize * scale, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const ColorValue color = tile.Pixel(x / scale, y / scale);
            image.setPixel(x, y, qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
        }
    }
    return image;
}

/// Where two pictures differ; empty when they hold the same colours everywhere.
QString PictureMismatch(const QImage& actual, const QImage& expected) {
    if (actual.size() != expected.size()) {
        return QStringLiteral("%1 x %2 pixels, not %3 x %4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    }
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (qRgb(qRed(actual.pixel(x, y)), qGreen(actual.pixel(x, y)),
                     qBlue(actual.pixel(x, y))) != expected.pixel(x, y) ||
                qAlpha(actual.pixel(x, y)) != 255) {
                return QStringLiteral("pixel (%1, %2)").arg(x).arg(y);
            }
        }
    }
    return {};
}

/// The cells of a TMX file's layer, read with an XML reader of Qt's: tile ids, firstgid taken off.
std::vector<int> CellsOfMap(const QByteArray& tmx) {
    QXmlStreamReader reader(tmx);
    int firstGid = 0;
    std::vector<int> cells;
    while (reader.readNextStartElement() || !reader.atEnd()) {
        if (reader.isStartElement() && reader.name() == u"tileset") {
            firstGid = reader.attributes().value(QStringLiteral("firstgid")).toInt();
        }
        if (reader.isStartElement() && reader.name() == u"data") {
            for (const QString& cell : reader.readElementText().split(u',', Qt::SkipEmptyParts)) {
                cells.push_back(cell.trimmed().toInt() - firstGid);
            }
        }
        if (!reader.isStartElement()) {
            reader.readNext();
        }
    }
    return cells;
}

QString Weights(int count) {
    QStringList weights;
    for (int k = 0; k < count; ++k) {
        weights << QString::number(0.5 + k % 3);
    }
    return weights.join(u',');
}

}  // namespace

class TestGrassTileTiled : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    TiledTools tiled_;

    QString In(const QString& name) const { return dir_.filePath(name); }

    Outcome Run(const QStringList& arguments) const {
        QProcess process;
        process.setWorkingDirectory(dir_.path());
        process.start(QStringLiteral(GRASS_TILE), arguments);
        process.waitForFinished(120000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromLocal8Bit(process.readAllStandardError())};
    }

  private slots:
    void init() { QVERIFY(dir_.isValid()); }

    void cleanup() {
        QVERIFY(QDir(dir_.path()).removeRecursively());
        QVERIFY(QDir().mkpath(dir_.path()));
    }

    void readBackByTiled_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("columns");  // what the sheet must have: the divisor nearest √count
        QTest::addColumn<int>("scale");
        QTest::addColumn<bool>("withMap");
        QTest::addColumn<bool>("weighted");
        const int shapes[3][2] = {{1, 1}, {7, 7}, {64, 8}};
        for (const auto& shape : shapes) {
            for (const int scale : {1, 3}) {
                for (const bool withMap : {false, true}) {
                    for (const bool weighted : {false, true}) {
                        const QString name = QStringLiteral("%1 at %2%3%4")
                                                 .arg(shape[0])
                                                 .arg(scale)
                                                 .arg(withMap ? ", map" : "")
                                                 .arg(weighted ? ", weighted" : "");
                        QTest::newRow(qPrintable(name))
                            << shape[0] << shape[1] << scale << withMap << weighted;
                    }
                }
            }
        }
    }

    void readBackByTiled() {
        QFETCH(int, count);
        QFETCH(int, columns);
        QFETCH(int, scale);
        QFETCH(bool, withMap);
        QFETCH(bool, weighted);
        const int cell = kTileSize * scale;
        QStringList arguments = {"--seed",    "11",
                                 "--count",   QString::number(count),
                                 "--scale",   QString::number(scale),
                                 "--tileset", "Meadow.tsx"};
        if (withMap) {
            arguments << "--map"
                      << "Meadow.tmx";
        }
        if (weighted) {
            arguments << "--weights" << Weights(count);
        }
        const Outcome made = Run(arguments);
        QCOMPARE(made.exitCode, 0);
        QCOMPARE(made.err, QString());

        // The tileset, as Tiled reads it.
        QString problem;
        const QJsonObject tileset =
            tiled_.Export(QStringLiteral("--export-tileset"), QStringLiteral("Meadow.tsx"),
                          dir_.path(), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(tileset.value("name").toString(), QStringLiteral("Meadow"));
        QCOMPARE(tileset.value("tilewidth").toInt(), cell);
        QCOMPARE(tileset.value("tileheight").toInt(), cell);
        QCOMPARE(tileset.value("tilecount").toInt(), count);
        QCOMPARE(tileset.value("columns").toInt(), columns);
        QCOMPARE(tileset.value("image").toString(), QStringLiteral("Meadow.png"));
        QCOMPARE(tileset.value("imagewidth").toInt(), columns * cell);
        QCOMPARE(tileset.value("imageheight").toInt(), count / columns * cell);
        const QJsonArray properties = tileset.value("properties").toArray();
        QCOMPARE(properties.size(), 1);
        QCOMPARE(properties[0].toObject().value("name").toString(), QStringLiteral("columns"));
        const QString columnArguments = properties[0].toObject().value("value").toString();
        QCOMPARE(columnArguments, QString::fromLatin1(kDefaultColumns));

        // Every variant: its probability (a missing one is 1) and its seed.
        std::map<int, QJsonObject> tiles;
        for (const QJsonValue& tile : tileset.value("tiles").toArray()) {
            tiles[tile.toObject().value("id").toInt()] = tile.toObject();
        }
        QCOMPARE(int(tiles.size()), count);
        for (int k = 0; k < count; ++k) {
            const QJsonObject& tile = tiles[k];
            QCOMPARE(tile.value("probability").toDouble(1.0), weighted ? 0.5 + k % 3 : 1.0);
            const QJsonArray seed = tile.value("properties").toArray();
            QCOMPARE(seed.size(), 1);
            QCOMPARE(seed[0].toObject().value("name").toString(), QStringLiteral("seed"));
            QCOMPARE(seed[0].toObject().value("value").toString(), QString::number(11 + k));
        }

        // The sheet that Tiled names, decoded here: each cell its variant.
        const QImage sheet(In(tileset.value("image").toString()));
        QCOMPARE(sheet.size(), QSize(columns * cell, count / columns * cell));
        for (int k = 0; k < count; ++k) {
            const QImage cellImage =
                sheet.copy((k % columns) * cell, (k / columns) * cell, cell, cell);
            const QString mismatch = PictureMismatch(cellImage, Variant(kSeed + float(k), scale));
            QVERIFY2(mismatch.isEmpty(),
                     qPrintable(QStringLiteral("variant %1: %2").arg(k).arg(mismatch)));
        }

        // The first variant of each row of the sheet, made again from its properties alone.
        for (int row = 0; row < count / columns; ++row) {
            const int k = row * columns;
            const QString seed =
                tiles[k].value("properties").toArray()[0].toObject().value("value").toString();
            const QString remade = QStringLiteral("again%1.bmp").arg(k);
            QStringList again = columnArguments.split(u' ');
            again << "--seed" << seed << "--scale" << QString::number(scale) << remade;
            QCOMPARE(Run(again).exitCode, 0);
            const bmp::Decoded decoded = bmp::DecodeFile(In(remade));
            QVERIFY2(decoded.ok, qPrintable(decoded.problem));
            const QImage cellImage =
                sheet.copy((k % columns) * cell, (k / columns) * cell, cell, cell);
            for (int y = 0; y < cell; ++y) {
                for (int x = 0; x < cell; ++x) {
                    const QRgb pixel = cellImage.pixel(x, y);
                    const std::uint32_t value =
                        qRed(pixel) | qGreen(pixel) << 8 | qBlue(pixel) << 16;
                    QCOMPARE(decoded.pixels[std::size_t(y) * cell + x], value);
                }
            }
        }

        if (!withMap) {
            QVERIFY(!QFile::exists(In("Meadow.tmx")));
            return;
        }
        // The map, as Tiled reads it, and as tmxrasterizer draws it.
        const std::vector<int> cells = CellsOfMap(FileBytes(In("Meadow.tmx")));
        QCOMPARE(int(cells.size()), 16 * 12);
        const QJsonObject map = tiled_.Export(QStringLiteral("--export-map"),
                                              QStringLiteral("Meadow.tmx"), dir_.path(), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(map.value("orientation").toString(), QStringLiteral("orthogonal"));
        QCOMPARE(map.value("width").toInt(), 16);
        QCOMPARE(map.value("height").toInt(), 12);
        QCOMPARE(map.value("tilewidth").toInt(), cell);
        QCOMPARE(map.value("tileheight").toInt(), cell);
        const QJsonArray tilesets = map.value("tilesets").toArray();
        QCOMPARE(tilesets.size(), 1);
        QCOMPARE(tilesets[0].toObject().value("source").toString(), QStringLiteral("Meadow.tsx"));
        const int firstGid = tilesets[0].toObject().value("firstgid").toInt();
        const QJsonArray layers = map.value("layers").toArray();
        QCOMPARE(layers.size(), 1);
        const QJsonArray data = layers[0].toObject().value("data").toArray();
        QCOMPARE(data.size(), int(cells.size()));
        std::set<int> used;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            QCOMPARE(data[int(i)].toInt() - firstGid, cells[i]);
            QVERIFY(cells[i] >= 0 && cells[i] < count);
            used.insert(cells[i]);
        }
        if (count <= 7) {
            QCOMPARE(int(used.size()), count);  // 192 cells: every one of a few variants
        }

        problem =
            tiled_.Render(QStringLiteral("Meadow.tmx"), QStringLiteral("render.png"), dir_.path());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QImage composed(16 * cell, 12 * cell, QImage::Format_RGB32);
        for (int y = 0; y < composed.height(); ++y) {
            for (int x = 0; x < composed.width(); ++x) {
                const int tile = cells[std::size_t(y / cell * 16 + x / cell)];
                composed.setPixel(x, y,
                                  sheet.pixel((tile % columns) * cell + x % cell,
                                              (tile / columns) * cell + y % cell));
            }
        }
        const QString mismatch = PictureMismatch(QImage(In("render.png")), composed);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    /// The weights decide how often each variant comes up in the map.
    void weightsShowInTheMap() {
        QCOMPARE(Run({"--seed", "3", "--count", "3", "--tileset", "w.tsx", "--map", "w.tmx",
                      "--map-size", "100x100", "--weights", "8,1,1"})
                     .exitCode,
                 0);
        const std::vector<int> cells = CellsOfMap(FileBytes(In("w.tmx")));
        QCOMPARE(int(cells.size()), 10000);
        const auto first = std::count(cells.begin(), cells.end(), 0);
        QVERIFY2(first > 7600 && first < 8400, qPrintable(QString::number(first)));
    }

    /// The same seed and options give the same bytes.
    void sameSeedGivesTheSameFiles() {
        const QStringList options = {"--seed",     "2.5",       "--count",
                                     "12",         "--weights", "1,2,3,4,5,6,7,8,9,10,11,12",
                                     "--map-size", "9x7"};
        QCOMPARE(
            Run(options + QStringList{"--tileset", "a.tsx", "--map", "a.tmx", "a.png"}).exitCode,
            0);
        QDir(dir_.path()).mkdir(QStringLiteral("b"));
        QCOMPARE(Run(options + QStringList{"--tileset", "b/a.tsx", "--map", "b/a.tmx", "b/a.png"})
                     .exitCode,
                 0);
        for (const char* name : {"a.png", "a.tsx", "a.tmx"}) {
            const QString file = QString::fromLatin1(name);
            QVERIFY(!FileBytes(In(file)).isEmpty());
            QCOMPARE(FileBytes(In(file)), FileBytes(In("b/" + file)));
        }
    }

    /// The sheet, the tileset and the map may sit in different directories; each names the
    /// other by its relative path, which Tiled follows.
    void filesInOtherDirectories() {
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("sets/images")));
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("maps")));
        QCOMPARE(Run({"--seed", "1", "--count", "4", "--tileset", "sets/g.tsx", "--map",
                      "maps/m.tmx", "sets/images/sheet.bmp"})
                     .exitCode,
                 0);
        QString problem;
        const QJsonObject map = tiled_.Export(QStringLiteral("--export-map"),
                                              QStringLiteral("maps/m.tmx"), dir_.path(), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(map.value("tilesets").toArray()[0].toObject().value("source").toString(),
                 QStringLiteral("../sets/g.tsx"));
        problem = tiled_.Render(QStringLiteral("maps/m.tmx"), QStringLiteral("r.png"), dir_.path());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QImage render(In("r.png"));
        QCOMPARE(render.size(), QSize(16 * 32, 12 * 32));
        QCOMPARE(qAlpha(render.pixel(100, 100)), 255);
    }
};

GRASS_TILED_TEST_MAIN(TestGrassTileTiled)
#include "test_grass_tile_tiled.moc"
