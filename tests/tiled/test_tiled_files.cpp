// SPDX-License-Identifier: MIT
// The TSX and TMX writers: their bytes against files laid out by hand as Tiled lays out its own,
// their text read back with Qt's XML reader, what they refuse, and the map's picture.
#include <QTest>
#include <QXmlStreamReader>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "tiled/map_file.h"
#include "tiled/tileset_file.h"
#include "tiled_fixture.h"

namespace {

using TilesetChange = std::function<void(tiled::Tileset&)>;
using MapChange = std::function<void(tiled::Map&)>;

/// Four tiles in two columns with entries, properties and a corner set of two colours.
tiled::Tileset SmallTileset() {
    // The helper lays the 4 tiles out in 2 columns of 32 pixels, so the image is 64 × 64 here. The
    // size refusals below count on exactly that.
    tiled::Tileset tileset =
        fixture::GridTileset(QStringLiteral("Grass"), 4, 2, 32, 32, QStringLiteral("grass.png"));
    tileset.properties[QStringLiteral("columns")] = QStringLiteral("--column 0=1,2,3,4");
    // Tile 2 has no entry, so index and id part ways: `tiles[2]` is the entry of tile 3. The sum
    // 0.1 + 0.2 is not the double nearest to 0.3; it takes 17 digits, 0.30000000000000004, to
    // write it so that it reads back the same.
    tileset.tiles = {{0, 0.25, {{QStringLiteral("seed"), QStringLiteral("1")}}},
                     {1, 1.0, {}},
                     {3, 0.1 + 0.2, {}}};
    tiled::CornerWangSet set;
    set.name = QStringLiteral("Terrain");
    set.colors = {{QStringLiteral("Grass"), qRgb(0x3c, 0x8a, 0x2e), 3, 1.0},
                  {QStringLiteral("Ground"), qRgb(0x8b, 0x5a, 0x2b), 0, 0.5}};
    // A wang id runs clockwise from the top, so even positions are edges, which stay 0 in a corner
    // set, and odd ones are corners. Colours count from 1 in the order of the list above: tile 1
    // has Grass (1) at its top right corner and Ground (2) at the other three.
    set.tiles = {{0, {0, 2, 0, 2, 0, 2, 0, 2}},
                 {1, {0, 1, 0, 2, 0, 2, 0, 2}},
                 {3, {0, 1, 0, 1, 0, 1, 0, 1}}};
    tileset.wangSet = set;
    return tileset;
}

// A map that the writer accepts as it stands; each refusal row breaks one thing in it. The cells
// run row by row and hold tile ids counted from 0, so with the default first number of 1 the rows
// 0, 1, 0 and 3, 2, 1 are written as 1,2,1 and 4,3,2.
tiled::Map SmallMap() {
    tiled::Map map;
    map.width = 3;
    map.height = 2;
    map.tileWidth = 32;
    map.tileHeight = 32;
    map.tilesetSource = QStringLiteral("grass.tsx");
    map.layerName = QStringLiteral("Grass");
    map.cells = {0, 1, 0, 3, 2, 1};
    return map;
}

// For tilesets the writer should accept. A refusal doesn't stop the test here: the reason goes to
// the log and the caller's comparison fails on the bytes that are missing.
QByteArray TsxOf(const tiled::Tileset& tileset) {
    QByteArray tsx;
    QString error;
    if (!tiled::WriteTileset(tileset, &tsx, &error)) {
        qWarning("%s", qPrintable(error));
    }
    return tsx;
}

// The counterpart of `TsxOf` for maps, with the same handling of a refusal.
QByteArray TmxOf(const tiled::Map& map) {
    QByteArray tmx;
    QString error;
    if (!tiled::WriteMap(map, &tmx, &error)) {
        qWarning("%s", qPrintable(error));
    }
    return tmx;
}

/// Every attribute `name` of every element `element` in `xml`, in document order.
QStringList AttributesOf(const QByteArray& xml, const QString& element, const QString& name) {
    QStringList values;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        // Elements match at any depth, so asking for `property` gives those of the tileset and
        // those of its tiles in one list. An element without the attribute adds an empty string,
        // which keeps one value per element.
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == element) {
            values << reader.attributes().value(name).toString();
        }
    }
    // A parse error becomes one more value, so a file that breaks off after the wanted elements
    // still fails the caller's comparison.
    if (reader.hasError()) {
        values << QStringLiteral("XML error: ") + reader.errorString();
    }
    return values;
}

// Stricter than `==`, which takes 0.0 and -0.0 for equal. A probability whose sign or last bit is
// lost on the way through text counts as changed.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// Qt Test keeps the values of a data column as meta types, so the two function types have to be
// declared as such before `addColumn` and `QFETCH` use them. The macro must stand outside any
// namespace.
Q_DECLARE_METATYPE(TilesetChange)
Q_DECLARE_METATYPE(MapChange)

class TestTiledFiles : public QObject {
    Q_OBJECT

  private slots:
    void tilesetIsLaidOutAsTiledLaysItOut();
    void mapIsLaidOutAsTiledLaysItOut();
    // Qt Test pairs slots by name: a slot ending in `_data` fills the table, and the slot without
    // that ending runs once per row. Renaming one of the two without the other breaks the pair.
    void textsReadBack_data();
    void textsReadBack();
    void probabilitiesReadBackExactly();
    void wangColoursAtTheirLimits_data();
    void wangColoursAtTheirLimits();
    void tilesetRefusals_data();
    void tilesetRefusals();
    void mapRefusals_data();
    void mapRefusals();
};

// Compares whole files byte for byte, since indentation, the order of attributes and the form of
// numbers are lost once an XML reader has been over them.
void TestTiledFiles::tilesetIsLaidOutAsTiledLaysItOut() {
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<tileset version=\"1.8\" tiledversion=\"1.8.0\" name=\"Grass\" tilewidth=\"32\" "
        "tileheight=\"32\" tilecount=\"4\" columns=\"2\">\n"
        " <properties>\n"
        "  <property name=\"columns\" value=\"--column 0=1,2,3,4\"/>\n"
        " </properties>\n"
        " <image source=\"grass.png\" width=\"64\" height=\"64\"/>\n"
        " <tile id=\"0\" probability=\"0.25\">\n"
        "  <properties>\n"
        "   <property name=\"seed\" value=\"1\"/>\n"
        "  </properties>\n"
        " </tile>\n"
        " <tile id=\"1\" probability=\"1\"/>\n"
        " <tile id=\"3\" probability=\"0.30000000000000004\"/>\n"
        " <wangsets>\n"
        "  <wangset name=\"Terrain\" type=\"corner\" tile=\"-1\">\n"
        "   <wangcolor name=\"Grass\" color=\"#3c8a2e\" tile=\"3\" probability=\"1\"/>\n"
        "   <wangcolor name=\"Ground\" color=\"#8b5a2b\" tile=\"0\" probability=\"0.5\"/>\n"
        "   <wangtile tileid=\"0\" wangid=\"0,2,0,2,0,2,0,2\"/>\n"
        "   <wangtile tileid=\"1\" wangid=\"0,1,0,2,0,2,0,2\"/>\n"
        "   <wangtile tileid=\"3\" wangid=\"0,1,0,1,0,1,0,1\"/>\n"
        "  </wangset>\n"
        " </wangsets>\n"
        "</tileset>\n";
    QCOMPARE(TsxOf(SmallTileset()), expected);

    // Properties are written in the order of their names, so the same values give the same bytes.
    tiled::Tileset named = SmallTileset();
    // The names go in backwards, zeta before alpha, so the order read back can't come from the
    // order of insertion. The trailing `seed` belongs to tile 0, whose element follows the
    // tileset's properties.
    named.properties.clear();
    named.properties[QStringLiteral("zeta")] = QStringLiteral("z");
    named.properties[QStringLiteral("alpha")] = QStringLiteral("a");
    QCOMPARE(AttributesOf(TsxOf(named), QStringLiteral("property"), QStringLiteral("name")),
             (QStringList{"alpha", "zeta", "seed"}));
}

void TestTiledFiles::mapIsLaidOutAsTiledLaysItOut() {
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<map version=\"1.8\" tiledversion=\"1.8.0\" orientation=\"orthogonal\" "
        "renderorder=\"right-down\" width=\"3\" height=\"2\" tilewidth=\"32\" tileheight=\"32\" "
        "infinite=\"0\" nextlayerid=\"2\" nextobjectid=\"1\">\n"
        " <tileset firstgid=\"1\" source=\"grass.tsx\"/>\n"
        " <layer id=\"1\" name=\"Grass\" width=\"3\" height=\"2\">\n"
        "  <data encoding=\"csv\">\n"
        "1,2,1,\n"
        "4,3,2\n"
        "</data>\n"
        " </layer>\n"
        "</map>\n";
    QCOMPARE(TmxOf(SmallMap()), expected);

    // A number in the file is the first tile number plus the tile's id: with 10, the rows 0, 1, 0
    // and 3, 2, 1 become 10,11,10 and 13,12,11.
    tiled::Map later = SmallMap();
    later.firstGid = 10;
    QVERIFY(TmxOf(later).contains("firstgid=\"10\""));
    QVERIFY(TmxOf(later).contains("\n10,11,10,\n13,12,11\n"));

    // The largest number that still fits is taken; one more is among the refusals.
    tiled::Map largest = SmallMap();
    // The limit applies to the sum, not to the cell: 0x1FFFFFFD + 2 = 0x1FFFFFFF is still taken.
    // The refusal row uses the same first number with a cell one higher.
    largest.firstGid = 2;
    largest.cells[5] = 0x1FFFFFFD;
    QByteArray tmx;
    QString error;
    QVERIFY2(tiled::WriteMap(largest, &tmx, &error), qPrintable(error));
}

void TestTiledFiles::textsReadBack_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("markup") << QStringLiteral("<b>&amp;</b> \"quoted\" 'single' a>b");
    // The last character lies beyond U+FFFF, so a QString holds it as two surrogates, which have
    // to reach the file as one character.
    QTest::newRow("beyond ASCII") << QStringLiteral("Grün ✓ 草 \U0001F331");
    // An XML reader turns a bare line break or tab in an attribute into a space, so this row
    // passes only if the writer puts them down as character references.
    QTest::newRow("line breaks and tabs") << QStringLiteral("two\nlines\tand a\r return");
    QTest::newRow("spaces at the ends") << QStringLiteral("  spaced  ");
    QTest::newRow("empty") << QString();
}

/// Every text a file holds comes back from an XML reader as it was given.
void TestTiledFiles::textsReadBack() {
    QFETCH(QString, text);
    tiled::Tileset tileset = SmallTileset();
    tileset.name = text;
    // The suffix here and the `key ` prefix below keep the path and the property's name from being
    // empty in the last row, where the writer would refuse them. The other texts may be empty.
    tileset.image.source = text + QStringLiteral(".png");
    tileset.properties = {{QStringLiteral("key ") + text, text}};
    tileset.tiles[0].properties = {{QStringLiteral("seed"), text}};
    tileset.wangSet->name = text;
    tileset.wangSet->colors[1].name = text;
    const QByteArray tsx = TsxOf(tileset);
    QCOMPARE(AttributesOf(tsx, QStringLiteral("tileset"), QStringLiteral("name")),
             QStringList{text});
    QCOMPARE(AttributesOf(tsx, QStringLiteral("image"), QStringLiteral("source")),
             QStringList{text + QStringLiteral(".png")});
    // The tileset's own property comes first and tile 0's second, as their elements stand in the
    // file.
    QCOMPARE(AttributesOf(tsx, QStringLiteral("property"), QStringLiteral("name")),
             (QStringList{QStringLiteral("key ") + text, QStringLiteral("seed")}));
    QCOMPARE(AttributesOf(tsx, QStringLiteral("property"), QStringLiteral("value")),
             (QStringList{text, text}));
    QCOMPARE(AttributesOf(tsx, QStringLiteral("wangset"), QStringLiteral("name")),
             QStringList{text});
    QCOMPARE(AttributesOf(tsx, QStringLiteral("wangcolor"), QStringLiteral("name")),
             (QStringList{QStringLiteral("Grass"), text}));

    tiled::Map map = SmallMap();
    map.tilesetSource = text + QStringLiteral(".tsx");
    map.layerName = text;
    const QByteArray tmx = TmxOf(map);
    QCOMPARE(AttributesOf(tmx, QStringLiteral("tileset"), QStringLiteral("source")),
             QStringList{text + QStringLiteral(".tsx")});
    QCOMPARE(AttributesOf(tmx, QStringLiteral("layer"), QStringLiteral("name")), QStringList{text});
}

void TestTiledFiles::probabilitiesReadBackExactly() {
    // Values that a fixed or short number of digits would change: two that need about 17 digits,
    // one with a far exponent, the smallest double above zero, and zero itself.
    const std::vector<double> probabilities{0.1 + 0.2, 1.0 / 3.0, 1e-300,
                                            std::numeric_limits<double>::denorm_min(), 0.0};
    tiled::Tileset tileset =
        fixture::GridTileset(QStringLiteral("p"), 5, 5, 8, 8, QStringLiteral("p.png"));
    // Ids go up with k, as the writer demands of tile entries, so `texts[k]` below is the text of
    // `probabilities[k]`.
    for (std::size_t k = 0; k < probabilities.size(); ++k) {
        tileset.tiles.push_back({static_cast<int>(k), probabilities[k], {}});
    }
    const QStringList texts =
        AttributesOf(TsxOf(tileset), QStringLiteral("tile"), QStringLiteral("probability"));
    // Checked first because the loop indexes `texts` by the number of probabilities; a mismatch
    // ends the test here.
    QCOMPARE(texts.size(), qsizetype(probabilities.size()));
    for (std::size_t k = 0; k < probabilities.size(); ++k) {
        // Tiled reads them with QString::toDouble.
        QVERIFY2(SameBits(texts[static_cast<qsizetype>(k)].toDouble(), probabilities[k]),
                 qPrintable(texts[static_cast<qsizetype>(k)]));
    }
}

void TestTiledFiles::wangColoursAtTheirLimits_data() {
    QTest::addColumn<int>("colours");
    QTest::addColumn<bool>("taken");
    QTest::newRow("none") << 0 << false;
    QTest::newRow("one") << 1 << true;
    QTest::newRow("255, the most") << 255 << true;
    QTest::newRow("256") << 256 << false;
}

/// Tiled keeps a wang colour's number in 8 bits: a set takes 1 to 255 colours.
void TestTiledFiles::wangColoursAtTheirLimits() {
    QFETCH(int, colours);
    QFETCH(bool, taken);
    tiled::Tileset tileset = SmallTileset();
    // Shrinks the list or fills it up with copies of the first colour, so the taken row of 255
    // also shows that colours may share a name.
    tileset.wangSet->colors.resize(std::size_t(colours), tileset.wangSet->colors.front());
    // The fixture's ids also use colour 2, which is gone when one colour is left. With colour 1
    // alone in them, that row can't be refused for its wang ids.
    for (tiled::WangTile& tile : tileset.wangSet->tiles) {
        tile.wangId = {0, 1, 0, 1, 0, 1, 0, 1};
    }
    QByteArray tsx;
    QString error;
    QCOMPARE(tiled::WriteTileset(tileset, &tsx, &error), taken);
    if (taken) {
        QCOMPARE(AttributesOf(tsx, QStringLiteral("wangcolor"), QStringLiteral("name")).size(),
                 qsizetype(colours));
    } else {
        QVERIFY2(error.contains(QStringLiteral("Tiled takes 1 to 255")), qPrintable(error));
    }
}

void TestTiledFiles::tilesetRefusals_data() {
    QTest::addColumn<TilesetChange>("change");
    QTest::addColumn<QString>("mentions");
    // Taking the change as a `TilesetChange` turns each lambda into the exact type of the column,
    // which `<<` needs. The texts are read as UTF-8 because several contain the sign ×.
    const auto row = [](const char* name, TilesetChange change, const char* mentions) {
        QTest::newRow(name) << change << QString::fromUtf8(mentions);
    };
    using tiled::Tileset;
    row(
        "no tile width", [](Tileset& t) { t.tileWidth = 0; }, "0 × 32 pixels");
    row(
        "negative tile height", [](Tileset& t) { t.tileHeight = -32; }, "32 × -32 pixels");
    row(
        "no tiles", [](Tileset& t) { t.tileCount = 0; }, "0 tiles");
    row(
        "no columns", [](Tileset& t) { t.columns = 0; }, "rows of 0 columns");
    // Three tiles fill one row of 2 and half of the next, and 64 pixels is the height of those two
    // rows, so the image isn't at fault. The entry of tile 3 is now out of range as well, so the
    // expected text also holds the writer to reporting the shape first.
    row(
        "a row left open",
        [](Tileset& t) {
            t.tileCount = 3;
            t.image.height = 64;
        },
        "3 tiles do not fill whole rows of 2 columns");
    row(
        "image one column short", [](Tileset& t) { t.image.width = 32; },
        "image is 32 × 64 pixels, but its tiles need 64 × 64");
    // The image has to match the grid exactly, not just hold it: 4 tiles in 2 columns need 2 × 32
    // = 64 pixels of height, and 96 is refused.
    row(
        "image a row too tall", [](Tileset& t) { t.image.height = 96; }, "image is 64 × 96 pixels");
    row(
        "image without a source", [](Tileset& t) { t.image.source.clear(); },
        "image, \"\", is not a relative path");
    row(
        "image by an absolute path", [](Tileset& t) { t.image.source = "/srv/grass.png"; },
        "\"/srv/grass.png\", is not a relative path");
    row(
        "entry beyond the tiles", [](Tileset& t) { t.tiles[2].id = 4; },
        "tile 4, outside the tileset's 4 tiles");
    row(
        "entry below the tiles", [](Tileset& t) { t.tiles[0].id = -1; }, "tile -1, outside");
    // The ids become 0, 3, 3. All are within the tileset, so only the repeat is wrong: increasing
    // means strictly increasing.
    row(
        "entries out of order", [](Tileset& t) { t.tiles[1].id = 3; },
        "tile entries do not list their tiles in increasing order: 3 after 3");
    row(
        "entries twice", [](Tileset& t) { t.tiles[1].id = 0; }, "increasing order: 0 after 0");
    row(
        "probability negative", [](Tileset& t) { t.tiles[1].probability = -1; },
        "probability of tile 1, -1,");
    // NaN compares false with everything, so a plain test for values below zero would let it
    // through.
    row(
        "probability not a number", [](Tileset& t) { t.tiles[1].probability = std::nan(""); },
        "probability of tile 1, nan,");
    row(
        "probability infinite",
        [](Tileset& t) { t.tiles[2].probability = std::numeric_limits<double>::infinity(); },
        "probability of tile 3, inf,");
    row(
        "property without a name", [](Tileset& t) { t.properties[QString()] = "x"; },
        "A property of the tileset has no name");
    row(
        "tile property without a name", [](Tileset& t) { t.tiles[0].properties[QString()] = "x"; },
        "A property of tile 0 has no name");
    // The `z` ends the escape; a hexadecimal digit in its place would be read as part of the
    // character's number.
    row(
        "property value with a control character",
        [](Tileset& t) { t.properties["columns"] = QStringLiteral("a\x01z"); },
        "property \"columns\" of the tileset holds a character");
    // 0xD83C is the first half of a surrogate pair, and `b` is no second half, so the string has
    // no valid encoding in the file.
    row(
        "name with an unpaired surrogate",
        [](Tileset& t) { t.name = QStringLiteral("a") + QChar(0xD83C) + QStringLiteral("b"); },
        "tileset's name holds a character");
    // A well-formed UTF-16 unit, yet XML 1.0 leaves U+FFFE out of its characters.
    row(
        "name with U+FFFE", [](Tileset& t) { t.name = QString(QChar(0xFFFE)); },
        "tileset's name holds a character");
    row(
        "wang set without colours", [](Tileset& t) { t.wangSet->colors.clear(); },
        "has 0 colours; Tiled takes 1 to 255");
    row(
        "wang set with 256 colours",
        [](Tileset& t) { t.wangSet->colors.resize(256, t.wangSet->colors[0]); }, "has 256 colours");
    row(
        "wang set's tile beyond the tiles", [](Tileset& t) { t.wangSet->tile = 4; },
        "wang set's tile is tile 4, outside");
    row(
        "wang colour's tile beyond the tiles", [](Tileset& t) { t.wangSet->colors[1].tile = 7; },
        "tile of the wang colour \"Ground\" is tile 7, outside");
    row(
        "wang colour's probability negative",
        [](Tileset& t) { t.wangSet->colors[0].probability = -0.5; },
        "probability of the wang colour \"Grass\", -0.5,");
    row(
        "wang colour's name with a control character",
        [](Tileset& t) { t.wangSet->colors[0].name = QStringLiteral("\x1b"); },
        "wang colour's name holds a character");
    // The set has two colours, so 3 is the first number that names none. Position 1 in the message
    // is the top right corner, counting from the top as 0.
    row(
        "wang id beyond the colours", [](Tileset& t) { t.wangSet->tiles[1].wangId.topRight = 3; },
        "wang id of tile 1 has 3 at position 1, where a corner set takes 0 to 2");
    row(
        "wang id negative", [](Tileset& t) { t.wangSet->tiles[1].wangId.topLeft = -1; },
        "has -1 at position 7");
    // Colour 1 exists, so the value itself is fine; it's refused because position 0 is an edge.
    row(
        "wang id with an edge", [](Tileset& t) { t.wangSet->tiles[0].wangId.top = 1; },
        "wang id of tile 0 has 1 at position 0, where a corner set takes only 0");
    row(
        "wang id without corners", [](Tileset& t) { t.wangSet->tiles[2].wangId = {}; },
        "wang id of tile 3 gives no corner a colour");
    // The ids 0, 1, 4 still increase, so the range is the only rule broken.
    row(
        "wang tile beyond the tiles", [](Tileset& t) { t.wangSet->tiles[2].tileId = 4; },
        "A wang tile is tile 4, outside");
    // The ids become 2, 1, 3. Tile 2 exists, so this row is about order alone.
    row(
        "wang tiles out of order", [](Tileset& t) { t.wangSet->tiles[0].tileId = 2; },
        "wang tiles do not list their tiles in increasing order: 1 after 2");
}

void TestTiledFiles::tilesetRefusals() {
    QFETCH(TilesetChange, change);
    QFETCH(QString, mentions);
    tiled::Tileset tileset = SmallTileset();
    // Each row starts from a fresh tileset that is otherwise accepted, so the refusal can be put
    // down to the row's change.
    change(tileset);
    // The marker shows that a refusal leaves the caller's bytes alone rather than clearing them or
    // writing half a file.
    QByteArray tsx("untouched");
    QString error;
    QVERIFY(!tiled::WriteTileset(tileset, &tsx, &error));
    QVERIFY2(error.contains(mentions), qPrintable(error));
    // Messages are whole sentences. An empty one fails at `endsWith`, so `at(0)` isn't reached
    // without a first character.
    QVERIFY2(error.endsWith(u'.') && error.at(0).isUpper(), qPrintable(error));
    QCOMPARE(tsx, QByteArray("untouched"));
}

void TestTiledFiles::mapRefusals_data() {
    QTest::addColumn<MapChange>("change");
    QTest::addColumn<QString>("mentions");
    const auto row = [](const char* name, MapChange change, const char* mentions) {
        QTest::newRow(name) << change << QString::fromUtf8(mentions);
    };
    using tiled::Map;
    row(
        "no width", [](Map& m) { m.width = 0; }, "0 × 2 cells of 32 × 32 pixels");
    row(
        "no tile height", [](Map& m) { m.tileHeight = 0; }, "3 × 2 cells of 32 × 0 pixels");
    row(
        "a cell short", [](Map& m) { m.cells.pop_back(); }, "cannot hold a layer of 5 tiles");
    row(
        "a cell over", [](Map& m) { m.cells.push_back(0); }, "cannot hold a layer of 7 tiles");
    // Cells are named by column and row from 0: index 4 in a map 3 wide is column 1 of row 1.
    row(
        "a negative cell", [](Map& m) { m.cells[4] = -2; }, "cell (1, 1) holds -2");
    row(
        "a cell beyond the tile numbers",
        [](Map& m) {
            // One more than the largest accepted cell: 0x1FFFFFFE + 2 = 0x20000000. The message
            // gives the cell's own value, 536870910, not the sum.
            m.firstGid = 2;
            m.cells[5] = 0x1FFFFFFE;
        },
        "cell (2, 1) holds 536870910");
    row(
        "first tile number 0", [](Map& m) { m.firstGid = 0; }, "at least 1, not 0");
    row(
        "tileset by an absolute path", [](Map& m) { m.tilesetSource = "/srv/grass.tsx"; },
        "tileset, \"/srv/grass.tsx\", is not a relative path");
    row(
        "tileset without a path", [](Map& m) { m.tilesetSource.clear(); }, "not a relative path");
    // XML 1.0 allows U+007F, so it's the U+0002 after it that makes the name unwritable.
    row(
        "layer name with a control character",
        [](Map& m) { m.layerName = QStringLiteral("a\x7f\x02"); }, "layer name holds a character");
}

// Works as `tilesetRefusals` does, on a fresh map for each row, but without the check on the form
// of the sentence.
void TestTiledFiles::mapRefusals() {
    QFETCH(MapChange, change);
    QFETCH(QString, mentions);
    tiled::Map map = SmallMap();
    change(map);
    QByteArray tmx("untouched");
    QString error;
    QVERIFY(!tiled::WriteMap(map, &tmx, &error));
    QVERIFY2(error.contains(mentions), qPrintable(error));
    QCOMPARE(tmx, QByteArray("untouched"));
}

// Makes a `main` without an application object, as nothing here needs an event loop. The include
// after it brings in the code moc generates, needed because the class with `Q_OBJECT` is declared
// in a source file instead of a header.
QTEST_APPLESS_MAIN(TestTiledFiles)
#include "test_tiled_files.moc"
