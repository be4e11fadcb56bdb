// SPDX-License-Identifier: MIT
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
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <map>
#include <set>

#include "bmp_decoder.h"
#include "core/canvas.h"
#include "core/random_grass.h"
#include "file_bytes.h"
#include "grass_tile_run.h"
#include "picture_compare.h"
#include "tile/set_files.h"
#include "tiled_tools.h"

namespace {

// The same seed is written as text in readBackByTiled, in the "--seed 11" argument and in the
// expected property 11 + k, so a change here has to be made there too.
constexpr float kSeed = 11.0f;

/// The default columns as --column arguments, written out by hand.
const char* const kDefaultColumns =
    "--column 0=47,128,79,30 --column 1=80,144,64,20 --column 2=95,152,96,6 "
    "--column 3=111,167,95,4 --column 4=48,119,48,40";

/// The tile of `seed` with the default columns, as the window's run draws it, `scale` times
/// larger: what each cell of the sheet must hold.
QImage Variant(float seed, int scale) {
    // The tile is drawn once at its own size, and the loop enlarges it by repeating pixels. At
    // scale 3, x of 0, 1 and 2 all read column 0 of the tile, and x of 3 reads column 1.
    const Canvas tile = Draw(seed).tile;
    QImage image(kTileSize * scale, kTileSize * scale, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const ColorValue color = tile.Pixel(x / scale, y / scale);
            // A ColorValue keeps red in its lowest byte, then green, then blue, while QRgb has red
            // above blue. 0x587F9E therefore becomes red 0x9E, green 0x7F, blue 0x58.
            image.setPixel(x, y, qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
        }
    }
    return image;
}

/// The map's picture as grass-tile's library draws it from the sheet and cells written: what
/// tmxrasterizer must draw.
QImage ComposedMap(const std::vector<int>& cells, int width, const QImage& sheet, int columns,
                   int cell) {
    SetResult set;
    set.sheet = sheet;
    set.tileSide = cell;
    set.sheetColumns = columns;
    set.mapWidth = width;
    // The cells fill whole rows, so their number must be a multiple of width: 192 cells at width
    // 16 give 12 rows. A width of 0 would divide by zero.
    set.mapHeight = int(cells.size()) / width;
    set.mapCells = cells;
    QImage picture;
    QString error;
    // QVERIFY contains a bare return and cannot stand in a function that returns a value. The
    // error is only printed, and the caller's picture comparison has to notice the failure.
    if (!MapPicture(set, &picture, &error)) {
        qWarning("%s", qPrintable(error));
    }
    return picture;
}

/// The cells of a TMX file's layer, read with an XML reader of Qt's: tile ids, firstgid taken off.
std::vector<int> CellsOfMap(const QByteArray& tmx) {
    QXmlStreamReader reader(tmx);
    int firstGid = 0;
    std::vector<int> cells;
    // readNextStartElement gives false at a closing tag, so the second condition carries the loop
    // on to the elements that follow. atEnd is also true after an XML error, which ends the loop
    // with the cells found so far.
    while (reader.readNextStartElement() || !reader.atEnd()) {
        if (reader.isStartElement() && reader.name() == u"tileset") {
            // This has to be read before the layer's data, because the ids are shifted while the
            // cells are being collected. One tileset per map is assumed: a later one would replace
            // the value.
            firstGid = reader.attributes().value(QStringLiteral("firstgid")).toInt();
        }
        if (reader.isStartElement() && reader.name() == u"data") {
            for (const QString& cell : reader.readElementText().split(u',', Qt::SkipEmptyParts)) {
                // A line break between rows stays attached to a neighbouring number, hence the
                // trimming. With a firstgid of 1, the text 8 becomes tile 7, and TMX's 0 for an
                // empty cell becomes -1, which is no tile id.
                cells.push_back(cell.trimmed().toInt() - firstGid);
            }
        }
        // readElementText leaves the reader on the closing tag of data, so this step also runs
        // after the cells are read. On a start element nothing is skipped, and its children are
        // visited next.
        if (!reader.isStartElement()) {
            reader.readNext();
        }
    }
    return cells;
}

// The weights repeat as 0.5, 1.5, 2.5, so a count of 4 gives "0.5,1.5,2.5,0.5". readBackByTiled
// repeats the formula for the probabilities it expects. None of them is 0, so every variant can
// turn up in the map.
QString Weights(int count) {
    QStringList weights;
    for (int k = 0; k < count; ++k) {
        weights << QString::number(0.5 + k % 3);
    }
    return weights.join(u',');
}

}  // namespace

// Each test runs grass-tile inside a temporary directory, lets Tiled turn the files written there
// into JSON or a picture, and compares the result with values worked out here. Since QCOMPARE and
// QVERIFY return from the function on failure, later steps of a test may build on earlier ones.
// The two larger tests take their cases from the _data slot of the same name and run once per row.
class TestGrassTileTiled : public QObject {
    Q_OBJECT

  private:
    // One object serves all the tests, so they share this directory, and cleanup has to empty it
    // between them.
    QTemporaryDir dir_;
    TiledTools tiled_;

    // The test process does not work inside dir_, so it needs full paths, while grass-tile is
    // started there and gets bare names.
    QString In(const QString& name) const { return dir_.filePath(name); }

    // The arguments go to the program as a list with no shell between, so a file name with blanks
    // arrives as one argument. Relative names end up in dir_, where In finds them.
    Outcome Run(const QStringList& arguments) const {
        QProcess process;
        process.setWorkingDirectory(dir_.path());
        process.start(QStringLiteral(GRASS_TILE), arguments);
        return Finished(process, 120000);
    }

  private slots:
    void init() { QVERIFY(dir_.isValid()); }

    // Qt Test calls this after every test function and every data row. removeRecursively deletes
    // the directory itself too, so it is made again at the same path. Without this, a Meadow.tmx
    // from one row would still be there in the next, where readBackByTiled may require that none
    // exists.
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
        // Each pair is a tile count and its expected columns, the smallest divisor not below the
        // root: 7 has only 1 and 7, so it gets 7 columns and one row, and 64 gets 8 by 8. Crossed
        // with two scales, map or no map, and weights or none, they make 24 rows.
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
        // No sheet is named here, so its name has to come from the tileset's. The check of "image"
        // below expects Meadow.png for Meadow.tsx.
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
        // The columns divide the count, so the division leaves no remainder: 64 tiles in 8 columns
        // are 8 rows of cells.
        QCOMPARE(tileset.value("imageheight").toInt(), count / columns * cell);
        const QJsonArray properties = tileset.value("properties").toArray();
        QCOMPARE(properties.size(), 1);
        QCOMPARE(properties[0].toObject().value("name").toString(), QStringLiteral("columns"));
        // The property's value is a piece of command line, which is why it can be split at its
        // blanks further down and handed back to grass-tile.
        const QString columnArguments = properties[0].toObject().value("value").toString();
        QCOMPARE(columnArguments, QString::fromLatin1(kDefaultColumns));

        // Every variant: its probability (a missing one is 1) and its seed.
        std::map<int, QJsonObject> tiles;
        // The tiles are keyed by id, so their order in the JSON does not matter. Two entries with
        // one id would fall together and make the size check fail.
        for (const QJsonValue& tile : tileset.value("tiles").toArray()) {
            tiles[tile.toObject().value("id").toInt()] = tile.toObject();
        }
        QCOMPARE(int(tiles.size()), count);
        for (int k = 0; k < count; ++k) {
            const QJsonObject& tile = tiles[k];
            // Variant 4 of a weighted set expects 0.5 + 4 % 3 = 1.5. Without weights, every
            // variant expects 1.
            QCOMPARE(tile.value("probability").toDouble(1.0), weighted ? 0.5 + k % 3 : 1.0);
            const QJsonArray seed = tile.value("properties").toArray();
            QCOMPARE(seed.size(), 1);
            QCOMPARE(seed[0].toObject().value("name").toString(), QStringLiteral("seed"));
            // Variant k is drawn from the first seed plus k, so variant 63 of the largest set
            // carries seed 74. The value is compared as text, so "74.0" would not pass.
            QCOMPARE(seed[0].toObject().value("value").toString(), QString::number(11 + k));
        }

        // The sheet that Tiled names, decoded here: each cell its variant.
        const QImage sheet(In(tileset.value("image").toString()));
        // A sheet that cannot be read gives a null QImage of size 0 by 0, which stops the test
        // here, before any cell is cut out.
        QCOMPARE(sheet.size(), QSize(columns * cell, count / columns * cell));
        for (int k = 0; k < count; ++k) {
            // Variants fill the sheet row by row: in 8 columns, variant 10 sits in column 2 of row
            // 1.
            const QImage cellImage =
                sheet.copy((k % columns) * cell, (k / columns) * cell, cell, cell);
            const QString mismatch = PictureMismatch(cellImage, Variant(kSeed + float(k), scale));
            QVERIFY2(mismatch.isEmpty(),
                     qPrintable(QStringLiteral("variant %1: %2").arg(k).arg(mismatch)));
        }

        // The first variant of each row of the sheet, made again from its properties alone.
        for (int row = 0; row < count / columns; ++row) {
            const int k = row * columns;
            // The seed is taken from what Tiled read and not worked out from k, so this shows that
            // the properties alone are enough to get the tile back.
            const QString seed =
                tiles[k].value("properties").toArray()[0].toObject().value("value").toString();
            const QString remade = QStringLiteral("again%1.bmp").arg(k);
            // The property holds five pairs of "--column" and a value, so the split gives ten
            // arguments. None of the values contains a blank.
            QStringList again = columnArguments.split(u' ');
            again << "--seed" << seed << "--scale" << QString::number(scale) << remade;
            QCOMPARE(Run(again).exitCode, 0);
            // The remade tile goes through the test's own BMP decoder and not through Qt's image
            // reader.
            const bmp::Decoded decoded = bmp::DecodeFile(In(remade));
            QVERIFY2(decoded.ok, qPrintable(decoded.problem));
            const QImage cellImage =
                sheet.copy((k % columns) * cell, (k / columns) * cell, cell, cell);
            for (int y = 0; y < cell; ++y) {
                for (int x = 0; x < cell; ++x) {
                    const QRgb pixel = cellImage.pixel(x, y);
                    // The pixel is packed as the decoder's values are compared, with red in the
                    // low byte, the reverse of the unpacking in Variant. The decoded pixels are
                    // indexed row by row from the top.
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
            // Tiled's JSON holds global ids too. Taking off the firstgid on both sides leaves
            // plain tile ids, so the check does not depend on which firstgid was written.
            QCOMPARE(data[int(i)].toInt() - firstGid, cells[i]);
            QVERIFY(cells[i] >= 0 && cells[i] < count);
            used.insert(cells[i]);
        }
        // With 7 weighted variants the lightest has 0.5 of a total of 9.5, about 10 of the 192
        // cells. With 64 variants there are only 3 cells for each on average, so some may well be
        // absent.
        if (count <= 7) {
            QCOMPARE(int(used.size()), count);  // 192 cells: every one of a few variants
        }

        problem =
            tiled_.Render(QStringLiteral("Meadow.tmx"), QStringLiteral("render.png"), dir_.path());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // Both pictures come from the same sheet and cells, and the sheet has already been checked
        // above. A difference here therefore lies in how the map is put together, not in how the
        // grass is drawn.
        const QString mismatch =
            PictureMismatch(QImage(In("render.png")), ComposedMap(cells, 16, sheet, columns, cell));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    /// A weight of 0 is Tiled's probability 0: the tile stays in the set, as Tiled reads it, and
    /// the sample map never paints it, while it paints every tile of a weight above 0.
    void aWeightOfZeroKeepsItsTileUnpainted() {
        // The map of 1600 cells is large enough that a tile with any share of the weight should
        // show: tile 1 has a third of it and tile 3 two thirds.
        const Outcome made =
            Run({"--seed", "11", "--count", "4", "--weights", "0,1,0,2", "--tileset", "Meadow.tsx",
                 "--map", "Meadow.tmx", "--map-size", "40x40"});
        QCOMPARE(made.exitCode, 0);
        QCOMPARE(made.err, QString());
        QString problem;
        const QJsonObject tileset =
            tiled_.Export(QStringLiteral("--export-tileset"), QStringLiteral("Meadow.tsx"),
                          dir_.path(), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(tileset.value("tilecount").toInt(), 4);
        std::map<int, double> probabilities;
        for (const QJsonValue& tile : tileset.value("tiles").toArray()) {
            // A probability of 0 that was left out of the file would be read as 1 here, and the
            // comparison below would fail.
            probabilities[tile.toObject().value("id").toInt()] =
                tile.toObject().value("probability").toDouble(1.0);
        }
        QCOMPARE(probabilities, (std::map<int, double>{{0, 0.0}, {1, 1.0}, {2, 0.0}, {3, 2.0}}));
        const QJsonObject map = tiled_.Export(QStringLiteral("--export-map"),
                                              QStringLiteral("Meadow.tmx"), dir_.path(), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const int firstGid =
            map.value("tilesets").toArray()[0].toObject().value("firstgid").toInt();
        std::map<int, int> painted;
        for (const QJsonValue& cell :
             map.value("layers").toArray()[0].toObject().value("data").toArray()) {
            ++painted[cell.toInt() - firstGid];
        }
        // The size and the keys are checked before painted is indexed, because operator[] on a
        // std::map adds a missing key. Two keys that are 1 and 3 leave no room for tiles 0 and 2,
        // nor for an empty cell, which would count under a negative key.
        QCOMPARE(int(painted.size()), 2);
        QVERIFY(painted.count(1) == 1 && painted.count(3) == 1);
        QCOMPARE(painted[1] + painted[3], 40 * 40);
    }

    void terrainReadBackByTiled_data() {
        QTest::addColumn<int>("grassCount");
        QTest::addColumn<int>("groundCount");
        QTest::addColumn<int>("transitionCount");
        QTest::addColumn<int>("scale");
        QTest::addColumn<bool>("withMap");
        QTest::addColumn<int>("columns");  // the divisor of the tile count nearest its root
        // The four rows give 16, 20, 30 and 32 tiles. The columns are again the smallest divisor
        // not below the root: 4, 5, 6 and 8.
        QTest::newRow("the 16 corner tiles") << 1 << 1 << 1 << 1 << true << 4;
        QTest::newRow("fill variants") << 3 << 3 << 1 << 1 << true << 5;
        QTest::newRow("transition variants, doubled") << 1 << 1 << 2 << 2 << true << 6;
        QTest::newRow("everything, tripled, no map") << 2 << 2 << 2 << 3 << false << 8;
    }

    void terrainReadBackByTiled() {
        QFETCH(int, grassCount);
        QFETCH(int, groundCount);
        QFETCH(int, transitionCount);
        QFETCH(int, scale);
        QFETCH(bool, withMap);
        QFETCH(int, columns);
        const int cell = kTileSize * scale;
        // Two terrains on four corners give 16 tiles. All grass and all ground are among them and
        // count as the first variant of each fill, hence the two - 1. The other 14 are mixed, and
        // each further transition variant repeats them all. For counts 2, 2 and 2 that is 16 + 1 +
        // 1 + 14 = 32.
        const int count = 16 + (grassCount - 1) + (groundCount - 1) + 14 * (transitionCount - 1);
        QStringList arguments = {"--seed",
                                 "5",
                                 "--terrain",
                                 "Land.tsx",
                                 "--count",
                                 QString::number(grassCount),
                                 "--ground-count",
                                 QString::number(groundCount),
                                 "--transition-count",
                                 QString::number(transitionCount),
                                 "--scale",
                                 QString::number(scale)};
        if (withMap) {
            arguments << "--map"
                      << "Land.tmx";
        }
        const Outcome made = Run(arguments);
        QCOMPARE(made.exitCode, 0);
        QCOMPARE(made.err, QString());

        QString problem;
        const QJsonObject tileset = tiled_.Export(
            QStringLiteral("--export-tileset"), QStringLiteral("Land.tsx"), dir_.path(), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(tileset.value("tilecount").toInt(), count);
        QCOMPARE(tileset.value("columns").toInt(), columns);
        QCOMPARE(tileset.value("tilewidth").toInt(), cell);

        // The wang set: two colours, the layers' backgrounds, and every tile with its corners.
        const QJsonArray wangSets = tileset.value("wangsets").toArray();
        QCOMPARE(wangSets.size(), 1);
        const QJsonObject wang = wangSets[0].toObject();
        QCOMPARE(wang.value("type").toString(), QStringLiteral("corner"));
        const QJsonArray colours = wang.value("colors").toArray();
        QCOMPARE(colours.size(), 2);
        QCOMPARE(colours[0].toObject().value("name").toString(), QStringLiteral("Grass"));
        // #307730 is 48,119,48 in decimal, the colour given to column 4 in kDefaultColumns.
        QCOMPARE(colours[0].toObject().value("color").toString(), QStringLiteral("#307730"));
        QCOMPARE(colours[1].toObject().value("name").toString(), QStringLiteral("Ground"));
        QCOMPARE(colours[1].toObject().value("color").toString(), QStringLiteral("#9e7f58"));
        const QJsonArray wangTiles = wang.value("wangtiles").toArray();
        QCOMPARE(wangTiles.size(), count);
        // The entries start as zeros, while a corner in use holds colour 1 (grass) or 2 (ground).
        // A tile with no wangtiles entry keeps its zeros and fails the comparison with
        // expectedCorners, and so does one displaced by a duplicate id.
        std::vector<std::array<int, 4>> corners(static_cast<std::size_t>(count));  // TL TR BR BL
        for (const QJsonValue& entry : wangTiles) {
            const int id = entry.toObject().value("tileid").toInt();
            const QJsonArray wangId = entry.toObject().value("wangid").toArray();
            QCOMPARE(wangId.size(), 8);
            // A wangid goes clockwise from the top edge, so edges have even places and corners odd
            // ones. In a set of type corner the edges stay 0.
            for (const int edge : {0, 2, 4, 6}) {
                QCOMPARE(wangId[edge].toInt(), 0);
            }
            // Places 7, 1, 3 and 5 are top left, top right, bottom right and bottom left. The map
            // check and the corner blocks below index by this order.
            corners[std::size_t(id)] = {wangId[7].toInt(), wangId[1].toInt(), wangId[3].toInt(),
                                        wangId[5].toInt()};
        }
        // The documented order: corner tile i has grass (1) where bit 1 (top left), 2 (top
        // right), 4 (bottom right), 8 (bottom left) of i is set; then the grass fills, the ground
        // fills, and each further variant of tiles 1 to 14.
        const auto expectedCorners = [](int i) {
            return std::array<int, 4>{i & 1 ? 1 : 2, i & 2 ? 1 : 2, i & 4 ? 1 : 2, i & 8 ? 1 : 2};
        };
        for (int id = 0; id < count; ++id) {
            const int fills = 16 + (grassCount - 1);
            // With two of everything, fills is 17: tile 16 is a grass fill like 15, tile 17 a
            // ground fill like 0, and tiles 18 to 31 repeat 1 to 14, as 1 + (18 - 17 - 1) % 14 = 1
            // and 1 + (31 - 17 - 1) % 14 = 14.
            const int tile = id < 16      ? id
                             : id < fills ? 15
                             : id < fills + groundCount - 1
                                 ? 0
                                 : 1 + (id - fills - (groundCount - 1)) % 14;
            QVERIFY2(corners[std::size_t(id)] == expectedCorners(tile),
                     qPrintable(QStringLiteral("tile %1").arg(id)));
        }

        // The layers, made with the columns and seeds the tileset names: grass variant k from
        // seed 5 + k - 1, ground variant k from 5 - k.
        std::map<QString, QString> properties;
        for (const QJsonValue& property : tileset.value("properties").toArray()) {
            properties[property.toObject().value("name").toString()] =
                property.toObject().value("value").toString();
        }
        QCOMPARE(properties[QStringLiteral("seed")], QStringLiteral("5"));
        // The order matters: all grass variants, then all ground variants, then a grass and ground
        // pair for each transition variant. baseGround is found by its position in it.
        std::vector<QImage> layers;
        const auto makeLayer = [&](const QString& columnArguments, double seed) {
            const QString name = QStringLiteral("layer%1.bmp").arg(layers.size());
            QStringList again = columnArguments.split(u' ');
            // A ground layer is remade as an ordinary single tile, so its columns have to be
            // passed under the plain option name. The grass arguments contain no "--ground-column"
            // and stay as they are.
            again.replaceInStrings(QStringLiteral("--ground-column"), QStringLiteral("--column"));
            again << "--seed" << QString::number(seed) << "--scale" << QString::number(scale)
                  << name;
            QCOMPARE(Run(again).exitCode, 0);
            // The layers and the sheet are brought to the same format, so that pixel() returns
            // equal values for equal colours, with the alpha byte always 255.
            layers.push_back(QImage(In(name)).convertToFormat(QImage::Format_RGB32));
        };
        // Grass seeds go up from 5 and ground seeds down from 4: three of each use 5, 6, 7 and 4,
        // 3, 2, so no fill shares a seed with another.
        for (int k = 1; k <= grassCount; ++k) {
            makeLayer(properties[QStringLiteral("columns")], 5 + k - 1);
        }
        for (int k = 1; k <= groundCount; ++k) {
            makeLayer(properties[QStringLiteral("ground-columns")], 5 - k);
        }
        // Each further transition variant k has a grass and a ground layer from seed 5 + k - 1/2.
        const int transitionVariants = (count - 16 - (grassCount - 1) - (groundCount - 1)) / 14;
        for (int k = 1; k <= transitionVariants; ++k) {
            makeLayer(properties[QStringLiteral("columns")], 5 + k - 0.5);
            makeLayer(properties[QStringLiteral("ground-columns")], 5 + k - 0.5);
        }
        // These references point into the vector, so they may only be taken once the last layer is
        // in: a later push_back could move the images.
        const QImage& baseGrass = layers.front();
        const QImage& baseGround = layers[std::size_t(grassCount)];

        // The sheet that Tiled names: every pixel one of a layer's at the same place, and each
        // corner's 6 x 6 block wholly its corner's base layer.
        const QImage sheet =
            QImage(In(tileset.value("image").toString())).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(sheet.size(), QSize(columns * cell, count / columns * cell));
        const int block = 6 * scale;
        for (int id = 0; id < count; ++id) {
            const int left = (id % columns) * cell;
            const int top = (id / columns) * cell;
            for (int y = 0; y < cell; ++y) {
                for (int x = 0; x < cell; ++x) {
                    const QRgb pixel = sheet.pixel(left + x, top + y);
                    // This asks only that the colour occurs in some layer at the same place in the
                    // tile. It rejects blended or shifted pixels but does not say where the border
                    // between grass and ground has to run.
                    const bool fromALayer = std::any_of(
                        layers.begin(), layers.end(),
                        [&](const QImage& layer) { return layer.pixel(x, y) == pixel; });
                    QVERIFY2(fromALayer,
                             qPrintable(QStringLiteral("tile %1 (%2, %3)").arg(id).arg(x).arg(y)));
                    // The result is the pixel's corner, numbered as in corners, or -1 outside the
                    // four blocks. In a cell of 32 at scale 1 the blocks cover 0 to 5 and 26 to
                    // 31, so x = 2, y = 30 is corner 3, bottom left.
                    const int corner = y < block           ? (x < block           ? 0
                                                              : x >= cell - block ? 1
                                                                                  : -1)
                                       : y >= cell - block ? (x >= cell - block ? 2
                                                              : x < block       ? 3
                                                                                : -1)
                                                           : -1;
                    if (corner >= 0) {
                        // The variants too must show the base layers here, not their own. Any
                        // variant can then lie beside any other with matching corners, since the
                        // pixels around a shared corner come from the same two layers.
                        const QImage& base = corners[std::size_t(id)][std::size_t(corner)] == 1
                                                 ? baseGrass
                                                 : baseGround;
                        QVERIFY2(base.pixel(x, y) == pixel,
                                 qPrintable(QStringLiteral("corner block of tile %1 at (%2, %3)")
                                                .arg(id)
                                                .arg(x)
                                                .arg(y)));
                    }
                }
            }
        }
        if (!withMap) {
            return;
        }

        // The map: Tiled reads the cells written, neighbours agree at their shared corners, and
        // tmxrasterizer draws it as the cells from the sheet.
        const std::vector<int> cells = CellsOfMap(FileBytes(In("Land.tmx")));
        QCOMPARE(int(cells.size()), 16 * 12);
        const QJsonObject map = tiled_.Export(QStringLiteral("--export-map"),
                                              QStringLiteral("Land.tmx"), dir_.path(), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const int firstGid =
            map.value("tilesets").toArray()[0].toObject().value("firstgid").toInt();
        const QJsonArray data = map.value("layers").toArray()[0].toObject().value("data").toArray();
        QCOMPARE(data.size(), int(cells.size()));
        std::set<int> terrains;
        for (int i = 0; i < int(cells.size()); ++i) {
            QCOMPARE(data[i].toInt() - firstGid, cells[std::size_t(i)]);
            const auto& here = corners[std::size_t(cells[std::size_t(i)])];
            terrains.insert(here.begin(), here.end());
            // The last cell of a row has no right neighbour: without this test, cell 15 would be
            // compared with cell 16, the first of the next row. Each cell looks only right and
            // down, which covers every neighbouring pair once.
            if (i % 16 < 15) {
                const auto& right = corners[std::size_t(cells[std::size_t(i + 1)])];
                // The right side of this cell is the left side of the next: top right meets top
                // left, and bottom right meets bottom left.
                QVERIFY(here[1] == right[0] && here[2] == right[3]);
            }
            if (i / 16 < 11) {
                const auto& below = corners[std::size_t(cells[std::size_t(i + 16)])];
                // In the same way, bottom left meets the top left of the cell below, and bottom
                // right its top right.
                QVERIFY(here[3] == below[0] && here[2] == below[1]);
            }
        }
        // A map of one terrain alone would pass all the neighbour checks, so both have to occur.
        QCOMPARE(terrains, (std::set<int>{1, 2}));  // regions of both
        problem =
            tiled_.Render(QStringLiteral("Land.tmx"), QStringLiteral("render.png"), dir_.path());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QString mismatch =
            PictureMismatch(QImage(In("render.png")), ComposedMap(cells, 16, sheet, columns, cell));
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
        // Tile 0 has 8 of 10 parts of the weight, so about 8000 of the 10000 cells. Independent
        // draws would have a standard deviation of 40, so the margin of 400 is ten times that,
        // while equal weights would give only about 3333.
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
        // The second run writes to a directory of its own under the same file names. The tileset
        // and the map name the files they use, so other names would change the bytes for a reason
        // that has nothing to do with the seed.
        QDir(dir_.path()).mkdir(QStringLiteral("b"));
        QCOMPARE(Run(options + QStringList{"--tileset", "b/a.tsx", "--map", "b/a.tmx", "b/a.png"})
                     .exitCode,
                 0);
        for (const char* name : {"a.png", "a.tsx", "a.tmx"}) {
            const QString file = QString::fromLatin1(name);
            // Two empty results would compare as equal, so each file must first be shown to hold
            // something.
            QVERIFY(!FileBytes(In(file)).isEmpty());
            QCOMPARE(FileBytes(In(file)), FileBytes(In("b/" + file)));
        }
    }

    /// Names with blanks, letters beyond ASCII and the last character XML carries come back
    /// from Tiled as they were given.
    void namesBeyondAsciiReadBack() {
        const QString tsx = QStringLiteral("Grüne Wiese \uFFFD.tsx");
        const QString sheet = QStringLiteral("Blätter 草.png");
        const QString tmx = QStringLiteral("Karte für.tmx");
        // The sheet is given as the last argument, without an option, so here its name does not
        // follow from the tileset's. The checks below find it in the tileset as "image", while the
        // tileset's own name is its file name without .tsx.
        QCOMPARE(
            Run({"--seed", "1", "--count", "4", "--tileset", tsx, "--map", tmx, sheet}).exitCode,
            0);
        QString problem;
        const QJsonObject tileset =
            tiled_.Export(QStringLiteral("--export-tileset"), tsx, dir_.path(), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(tileset.value("image").toString(), sheet);
        QCOMPARE(tileset.value("name").toString(), QStringLiteral("Grüne Wiese \uFFFD"));
        const QJsonObject map =
            tiled_.Export(QStringLiteral("--export-map"), tmx, dir_.path(), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(map.value("tilesets").toArray()[0].toObject().value("source").toString(), tsx);
    }

    /// The sheet, the tileset and the map may sit in different directories; each names the
    /// other by its relative path, which Tiled follows.
    void filesInOtherDirectories() {
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("sets/images")));
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("maps")));
        // The three files lie in maps, sets and sets/images. A path counts from the directory of
        // the file that contains it, not from where grass-tile runs, so the map has to say
        // ../sets/g.tsx.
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
        // The tileset's path to its sheet is not compared as text. It is tested by drawing, since
        // tmxrasterizer has to go from the map to the tileset and from there to the sheet.
        problem = tiled_.Render(QStringLiteral("maps/m.tmx"), QStringLiteral("r.png"), dir_.path());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QImage render(In("r.png"));
        QCOMPARE(render.size(), QSize(16 * 32, 12 * 32));
        // Pixel (100, 100) lies in the cell at column 3, row 3, as 100 / 32 = 3. Its being opaque
        // shows that a tile was painted there and the picture is not merely of the right size.
        QCOMPARE(qAlpha(render.pixel(100, 100)), 255);
    }
};

GRASS_TILED_TEST_MAIN(TestGrassTileTiled)
#include "test_grass_tile_tiled.moc"
