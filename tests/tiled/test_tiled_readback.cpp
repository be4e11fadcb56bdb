// SPDX-License-Identifier: MIT
// Tilesets and maps read back by Tiled itself: `tiled --export-tileset json` and `--export-map
// json` compared field by field with what was written, the sheet that Tiled names decoded, and
// the map rendered by tmxrasterizer compared pixel for pixel with the map put together here.
// Without Tiled the test reports itself skipped (exit status 77), never passed.
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tile/map_cells.h"
#include "tile/sheet.h"
#include "tiled/map_file.h"
#include "tiled/tileset_file.h"
#include "tiled_fixture.h"
#include "tiled_tools.h"

namespace {

/// The probabilities the tiles take in turn: whole, short, 17 digits, tiny, zero, large.
const std::vector<double> kProbabilities{1.0, 0.25, 0.1 + 0.2, 1.0 / 3.0,
                                         2.0, 1e-7, 0.0,       123456.789};

/// What a test row writes.
struct Shape {
    QString name;  ///< the tileset's name and the start of its file names
    int count = 1;
    int tileWidth = 32;
    int tileHeight = 32;
    bool cornerSet = false;
    int mapWidth = 1;
    int mapHeight = 1;
    int firstGid = 1;
};

/// Corner tile t has grass (colour 1) where its bit is set (top right, bottom right, bottom left,
/// top left from bit 0) and ground (colour 2) elsewhere; tiles from 16 on are fills.
tiled::CornerWangSet CornerSet(int count) {
    tiled::CornerWangSet set;
    set.name = QStringLiteral("Grass and ground");
    const int allGrass = std::min(count - 1, 15);
    set.tile = allGrass;
    set.colors = {{QStringLiteral("Grass"), qRgb(0x4a, 0x8c, 0x2a), allGrass, 1.0},
                  {QStringLiteral("Ground"), qRgb(0x8b, 0x6b, 0x3e), 0, 0.5}};
    for (int tile = 0; tile < count; ++tile) {
        const int bits = tile < 16 ? tile : (tile % 2 == 0 ? 15 : 0);
        const auto corner = [bits](int bit) { return (bits >> bit & 1) != 0 ? 1 : 2; };
        // Top right, bottom right, bottom left, top left; the edges 0.
        set.tiles.push_back({tile, {0, corner(0), 0, corner(1), 0, corner(2), 0, corner(3)}});
    }
    return set;
}

tiled::Tileset TilesetOf(const Shape& shape, const QString& sheetName) {
    tiled::Tileset tileset =
        fixture::GridTileset(shape.name, shape.count, DefaultSheetColumns(shape.count),
                             shape.tileWidth, shape.tileHeight, sheetName);
    tileset.properties[QStringLiteral("columns")] =
        QStringLiteral("--column 0=10,120,20,40 --column 4=") + shape.name;
    tileset.properties[QStringLiteral("markup <>&\"'")] = shape.name + QStringLiteral("\nsecond");
    for (int tile = 0; tile < shape.count; ++tile) {
        // Every third tile is left without an entry: Tiled must not make one up.
        if (tile % 3 == 2) {
            continue;
        }
        tiled::TileEntry entry{
            tile, kProbabilities[static_cast<std::size_t>(tile) % kProbabilities.size()], {}};
        // Tile 0, of probability 1 and without properties, has nothing for Tiled to keep.
        if (tile != 0) {
            entry.properties[QStringLiteral("seed")] = QString::number(1000 + tile);
        }
        tileset.tiles.push_back(entry);
    }
    if (shape.cornerSet) {
        tileset.wangSet = CornerSet(shape.count);
    }
    return tileset;
}

/// A probability as Tiled 1.8 writes it into JSON: to 15 significant digits.
double AsTiledExportsIt(double probability) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", probability);
    return std::strtod(text, nullptr);
}

QJsonArray PropertiesJson(const tiled::Properties& properties) {
    QJsonArray array;
    for (const auto& [name, value] : properties) {
        array.append(QJsonObject{{"name", name}, {"type", "string"}, {"value", value}});
    }
    return array;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace

Q_DECLARE_METATYPE(Shape)

class TestTiledReadback : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir scratch_;
    TiledTools tiled_;

    QString WorkDir() const { return scratch_.filePath(QStringLiteral("work")); }
    QString InWork(const QString& name) const { return WorkDir() + QLatin1Char('/') + name; }

    /// The JSON object that Tiled exports `file` to with `option`.
    QJsonObject Exported(const QString& option, const QString& file) {
        QString problem;
        const QJsonObject json = tiled_.Export(option, file, WorkDir(), &problem);
        if (!problem.isEmpty()) {
            qWarning("%s", qPrintable(problem));
        }
        return json;
    }

    void CompareTileset(const QJsonObject& json, const tiled::Tileset& tileset);
    void CompareTiles(const QJsonObject& json, const tiled::Tileset& tileset);
    void CompareWangSet(const QJsonObject& json, const tiled::Tileset& tileset);
    void CompareSheet(const QJsonObject& json, const tiled::Tileset& tileset);
    void CompareMap(const QJsonObject& json, const tiled::Map& map);

  private slots:
    void initTestCase();
    void cleanup();
    void readBackByTiled_data();
    void readBackByTiled();
};

void TestTiledReadback::initTestCase() {
    QVERIFY(scratch_.isValid());
    QVERIFY(QDir(scratch_.path()).mkpath(QStringLiteral("work")));
}

void TestTiledReadback::cleanup() {
    QVERIFY(QDir(WorkDir()).removeRecursively());
    QVERIFY(QDir(scratch_.path()).mkpath(QStringLiteral("work")));
}

void TestTiledReadback::readBackByTiled_data() {
    QTest::addColumn<Shape>("shape");
    const auto row = [](const char* name, Shape shape) { QTest::newRow(name) << shape; };
    row("one tile", {"One", 1, 32, 32, false, 4, 3, 1});
    row("seven in one row", {"Seven", 7, 32, 32, false, 16, 12, 1});
    row("64 at scale 3", {"Sixty-four", 64, 96, 96, false, 5, 4, 1});
    row("corner set with fills", {"Corners", 18, 32, 32, true, 8, 6, 1});
    row("tiles wider than tall, a later first gid", {"Wide", 12, 24, 16, false, 6, 5, 7});
    row("markup and text beyond ASCII",
        {QStringLiteral("Gras <b> & \"c\" 'd' — Grün ✓ 草 \U0001F331"), 4, 32, 32, true, 3, 2, 1});
}

void TestTiledReadback::readBackByTiled() {
    QFETCH(Shape, shape);
    const QString base =
        QStringLiteral("grass-%1").arg(QTest::currentDataTag()).replace(u' ', u'_');
    const QString sheetName = base + QStringLiteral(" & sheet.png");
    const QString tsxName = base + QStringLiteral(".tsx");
    const QString tmxName = base + QStringLiteral(".tmx");

    const tiled::Tileset tileset = TilesetOf(shape, sheetName);
    const QImage sheet =
        fixture::MakeSheet(shape.count, tileset.columns, shape.tileWidth, shape.tileHeight);
    QVERIFY(sheet.save(InWork(sheetName), "PNG"));
    QByteArray tsx;
    QString error;
    QVERIFY2(tiled::WriteTileset(tileset, &tsx, &error), qPrintable(error));
    QVERIFY(WriteFile(InWork(tsxName), tsx));

    const QJsonObject exportedTileset = Exported(QStringLiteral("--export-tileset"), tsxName);
    QVERIFY(!exportedTileset.isEmpty());
    CompareTileset(exportedTileset, tileset);
    if (QTest::currentTestFailed()) {
        return;
    }
    CompareSheet(exportedTileset, tileset);
    if (QTest::currentTestFailed()) {
        return;
    }

    tiled::Map map;
    map.width = shape.mapWidth;
    map.height = shape.mapHeight;
    map.tileWidth = shape.tileWidth;
    map.tileHeight = shape.tileHeight;
    map.tilesetSource = tsxName;
    map.firstGid = shape.firstGid;
    map.layerName = shape.name;
    std::vector<double> probabilities(static_cast<std::size_t>(shape.count), 1.0);
    for (const tiled::TileEntry& entry : tileset.tiles) {
        probabilities[static_cast<std::size_t>(entry.id)] = entry.probability;
    }
    QVERIFY2(DrawMapCells(map.width, map.height, probabilities, 5.0f, &map.cells, &error),
             qPrintable(error));
    QByteArray tmx;
    QVERIFY2(tiled::WriteMap(map, &tmx, &error), qPrintable(error));
    QVERIFY(WriteFile(InWork(tmxName), tmx));

    CompareMap(Exported(QStringLiteral("--export-map"), tmxName), map);
    if (QTest::currentTestFailed()) {
        return;
    }

    const QString rendered = base + QStringLiteral(".render.png");
    const QString failure = tiled_.Render(tmxName, rendered, WorkDir());
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QImage render = QImage(InWork(rendered)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(render.size(), QSize(map.width * map.tileWidth, map.height * map.tileHeight));
    // Every map pixel is the pixel its cell's tile was drawn with.
    for (int y = 0; y < render.height(); ++y) {
        for (int x = 0; x < render.width(); ++x) {
            const int tile = map.cells[static_cast<std::size_t>(y / map.tileHeight * map.width +
                                                                x / map.tileWidth)];
            QCOMPARE(render.pixel(x, y),
                     fixture::CellPixel(tile, x % map.tileWidth, y % map.tileHeight));
        }
    }
}

void TestTiledReadback::CompareTileset(const QJsonObject& json, const tiled::Tileset& tileset) {
    QCOMPARE(json.value("type").toString(), QStringLiteral("tileset"));
    QCOMPARE(json.value("name").toString(), tileset.name);
    QCOMPARE(json.value("tilewidth").toInt(-1), tileset.tileWidth);
    QCOMPARE(json.value("tileheight").toInt(-1), tileset.tileHeight);
    QCOMPARE(json.value("tilecount").toInt(-1), tileset.tileCount);
    QCOMPARE(json.value("columns").toInt(-1), tileset.columns);
    QCOMPARE(json.value("margin").toInt(-1), 0);
    QCOMPARE(json.value("spacing").toInt(-1), 0);
    QCOMPARE(json.value("image").toString(), tileset.image.source);
    QCOMPARE(json.value("imagewidth").toInt(-1), tileset.image.width);
    QCOMPARE(json.value("imageheight").toInt(-1), tileset.image.height);
    QCOMPARE(json.value("properties").toArray(), PropertiesJson(tileset.properties));
    CompareTiles(json, tileset);
    CompareWangSet(json, tileset);
}

void TestTiledReadback::CompareTiles(const QJsonObject& json, const tiled::Tileset& tileset) {
    // Tiled leaves out a tile with nothing to say: probability 1 (the default) and no properties.
    QJsonArray expected;
    for (const tiled::TileEntry& entry : tileset.tiles) {
        QJsonObject tile{{"id", entry.id}};
        if (entry.probability != 1.0) {
            tile.insert("probability", AsTiledExportsIt(entry.probability));
        }
        if (!entry.properties.empty()) {
            tile.insert("properties", PropertiesJson(entry.properties));
        }
        if (tile.size() > 1) {
            expected.append(tile);
        }
    }
    QCOMPARE(json.value("tiles").toArray(), expected);
}

void TestTiledReadback::CompareWangSet(const QJsonObject& json, const tiled::Tileset& tileset) {
    if (!tileset.wangSet) {
        QVERIFY(!json.contains("wangsets"));
        return;
    }
    // Tiled drops a whole wang set without a word when one wang id is wrong.
    const QJsonArray sets = json.value("wangsets").toArray();
    QCOMPARE(sets.size(), 1);
    const QJsonObject set = sets.at(0).toObject();
    QCOMPARE(set.value("name").toString(), tileset.wangSet->name);
    QCOMPARE(set.value("type").toString(), QStringLiteral("corner"));
    QCOMPARE(set.value("tile").toInt(-2), tileset.wangSet->tile);
    QJsonArray colors;
    for (const tiled::WangColor& color : tileset.wangSet->colors) {
        colors.append(QJsonObject{{"name", color.name},
                                  {"color", QColor(color.color).name()},
                                  {"tile", color.tile},
                                  {"probability", AsTiledExportsIt(color.probability)}});
    }
    QCOMPARE(set.value("colors").toArray(), colors);
    QJsonArray tiles;
    for (const tiled::WangTile& tile : tileset.wangSet->tiles) {
        const tiled::WangId& id = tile.wangId;
        // Tiled's order: top, top right, right, bottom right, bottom, bottom left, left, top left.
        const QJsonArray wangId{id.top,    id.topRight,   id.right, id.bottomRight,
                                id.bottom, id.bottomLeft, id.left,  id.topLeft};
        tiles.append(QJsonObject{{"tileid", tile.tileId}, {"wangid", wangId}});
    }
    QCOMPARE(set.value("wangtiles").toArray(), tiles);
}

/// Tiled takes the sizes from the TSX and does not look at the image, so the test does.
void TestTiledReadback::CompareSheet(const QJsonObject& json, const tiled::Tileset& tileset) {
    const QImage sheet(QDir(WorkDir()).filePath(json.value("image").toString()));
    QCOMPARE(sheet.width(), json.value("imagewidth").toInt());
    QCOMPARE(sheet.height(), json.value("imageheight").toInt());
    for (int tile = 0; tile < tileset.tileCount; ++tile) {
        const int left = tile % tileset.columns * tileset.tileWidth;
        const int top = tile / tileset.columns * tileset.tileHeight;
        for (int y = 0; y < tileset.tileHeight; ++y) {
            for (int x = 0; x < tileset.tileWidth; ++x) {
                QCOMPARE(sheet.pixel(left + x, top + y), fixture::CellPixel(tile, x, y));
            }
        }
    }
}

void TestTiledReadback::CompareMap(const QJsonObject& json, const tiled::Map& map) {
    QCOMPARE(json.value("type").toString(), QStringLiteral("map"));
    QCOMPARE(json.value("orientation").toString(), QStringLiteral("orthogonal"));
    QCOMPARE(json.value("renderorder").toString(), QStringLiteral("right-down"));
    QCOMPARE(json.value("infinite").toBool(true), false);
    QCOMPARE(json.value("width").toInt(-1), map.width);
    QCOMPARE(json.value("height").toInt(-1), map.height);
    QCOMPARE(json.value("tilewidth").toInt(-1), map.tileWidth);
    QCOMPARE(json.value("tileheight").toInt(-1), map.tileHeight);
    // Tiled numbers its tilesets anew from 1 when it writes a map, so the cells are compared by
    // the tiles they name, not by their numbers.
    const QJsonArray tilesets = json.value("tilesets").toArray();
    QCOMPARE(tilesets.size(), 1);
    QCOMPARE(tilesets.at(0).toObject().value("source").toString(), map.tilesetSource);
    const int firstGid = tilesets.at(0).toObject().value("firstgid").toInt(-1);
    QCOMPARE(firstGid, 1);
    const QJsonArray layers = json.value("layers").toArray();
    QCOMPARE(layers.size(), 1);
    const QJsonObject layer = layers.at(0).toObject();
    QCOMPARE(layer.value("type").toString(), QStringLiteral("tilelayer"));
    QCOMPARE(layer.value("name").toString(), map.layerName);
    QCOMPARE(layer.value("width").toInt(-1), map.width);
    QCOMPARE(layer.value("height").toInt(-1), map.height);
    QCOMPARE(layer.value("visible").toBool(false), true);
    QCOMPARE(layer.value("opacity").toDouble(-1), 1.0);
    QJsonArray data;
    for (int cell : map.cells) {
        data.append(firstGid + cell);
    }
    QCOMPARE(layer.value("data").toArray(), data);
}

GRASS_TILED_TEST_MAIN(TestTiledReadback)
#include "test_tiled_readback.moc"
