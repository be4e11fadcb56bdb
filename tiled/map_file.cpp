// SPDX-License-Identifier: MIT
#include "tiled/map_file.h"

#include <QCoreApplication>
#include <QXmlStreamWriter>

#include "tiled/tiled_xml.h"

namespace tiled {

namespace {

/// A map's tile numbers keep their top three bits for flipping, so this is the largest.
constexpr long long kMostGid = 0x1FFFFFFF;

// Must run before the other checks: CheckCells and CsvText divide by the width, which has to be at
// least 1 by then.
bool HasCellsToShow(const Map& map, QString* error) {
    if (map.width < 1 || map.height < 1 || map.tileWidth < 1 || map.tileHeight < 1) {
        *error = QCoreApplication::translate(
                     "TiledFiles", "A map of %1 × %2 cells of %3 × %4 pixels has nothing to show.")
                     .arg(map.width)
                     .arg(map.height)
                     .arg(map.tileWidth)
                     .arg(map.tileHeight);
        return false;
    }
    return true;
}

bool LayerFillsMap(const Map& map, QString* error) {
    // The product is taken in long long, as two int sides can overflow an int: 100000 × 100000 is
    // 10000000000. The match must be exact, since the rows of the layer are told apart by the
    // width alone.
    if (static_cast<long long>(map.cells.size()) !=
        static_cast<long long>(map.width) * map.height) {
        *error = QCoreApplication::translate(
                     "TiledFiles", "A map of %1 × %2 cells cannot hold a layer of %3 tiles.")
                     .arg(map.width)
                     .arg(map.height)
                     .arg(map.cells.size());
        return false;
    }
    return true;
}

bool CheckCells(const Map& map, QString* error) {
    if (map.firstGid < 1) {
        *error = QCoreApplication::translate("TiledFiles",
                                             "A map's first tile number is at least 1, not %1.")
                     .arg(map.firstGid);
        return false;
    }
    for (std::size_t at = 0; at < map.cells.size(); ++at) {
        const int tile = map.cells[at];
        // The sum is also taken in long long, so a large tile id cannot wrap round and pass. With
        // a first number of 1, the largest tile id accepted is 536870910.
        if (tile < 0 || map.firstGid + static_cast<long long>(tile) > kMostGid) {
            *error = QCoreApplication::translate(
                         "TiledFiles", "The map's cell (%1, %2) holds %3, which is no tile id.")
                         .arg(at % map.width)
                         .arg(at / map.width)
                         .arg(tile);
            return false;
        }
    }
    return true;
}

// The checks run from the size to the cells to the texts, each relying on those before it where it
// needs them. The first to fail stops the rest, so `error` holds one reason.
bool CheckMap(const Map& map, QString* error) {
    return HasCellsToShow(map, error) && LayerFillsMap(map, error) && CheckCells(map, error) &&
           CheckRelativePath(map.tilesetSource,
                             QCoreApplication::translate("TiledFiles", "The map's tileset"),
                             error) &&
           CheckXmlText(map.layerName,
                        QCoreApplication::translate("TiledFiles", "The map's layer name"), error);
}

/// The layer's tile numbers, one row a line, each followed by a comma but the last, as Tiled
/// writes them.
QString CsvText(const Map& map) {
    // The leading line break puts the first row on a line of its own. Cells 0, 1, 2, 3 in a map 2
    // wide with first number 1 give the lines "1,2," and "3,4".
    QString text(QLatin1Char('\n'));
    for (std::size_t at = 0; at < map.cells.size(); ++at) {
        // Cells hold tile ids counted from 0, while Tiled reads 0 in a layer as an empty cell, so
        // the first number is added to each.
        text += QString::number(map.firstGid + static_cast<long long>(map.cells[at]));
        if (at + 1 < map.cells.size()) {
            text += QLatin1Char(',');
        }
        // `at` counts from 0, so a row is complete when at + 1 is a multiple of the width: after
        // cells 15 and 31 in a map 16 wide.
        if ((at + 1) % map.width == 0) {
            text += QLatin1Char('\n');
        }
    }
    return text;
}

// Expects a map that has passed CheckMap. The order of calls is the order of the XML: attributes
// go to the element opened last, so they must be written before its text or the next element.
void WriteMapElement(QXmlStreamWriter& writer, const Map& map) {
    writer.writeStartElement(QStringLiteral("map"));
    writer.writeAttribute(QStringLiteral("version"), QLatin1String(kFormatVersion));
    writer.writeAttribute(QStringLiteral("tiledversion"), QLatin1String(kTiledVersion));
    writer.writeAttribute(QStringLiteral("orientation"), QStringLiteral("orthogonal"));
    writer.writeAttribute(QStringLiteral("renderorder"), QStringLiteral("right-down"));
    WriteNumber(writer, QStringLiteral("width"), map.width);
    WriteNumber(writer, QStringLiteral("height"), map.height);
    WriteNumber(writer, QStringLiteral("tilewidth"), map.tileWidth);
    WriteNumber(writer, QStringLiteral("tileheight"), map.tileHeight);
    // 0 marks a map of fixed size, whose layer data is one block and not split into chunks.
    WriteNumber(writer, QStringLiteral("infinite"), 0);
    // The next free ids: the one layer below takes id 1, so the next is 2, and with no objects the
    // first object id is still 1. Adding a layer here means raising this number.
    WriteNumber(writer, QStringLiteral("nextlayerid"), 2);
    WriteNumber(writer, QStringLiteral("nextobjectid"), 1);

    // An empty element still takes the attributes that follow and is closed by the writer itself,
    // so it has no writeEndElement of its own. The three at the end close data, layer and map.
    writer.writeEmptyElement(QStringLiteral("tileset"));
    WriteNumber(writer, QStringLiteral("firstgid"), map.firstGid);
    writer.writeAttribute(QStringLiteral("source"), map.tilesetSource);

    writer.writeStartElement(QStringLiteral("layer"));
    WriteNumber(writer, QStringLiteral("id"), 1);
    writer.writeAttribute(QStringLiteral("name"), map.layerName);
    WriteNumber(writer, QStringLiteral("width"), map.width);
    WriteNumber(writer, QStringLiteral("height"), map.height);
    writer.writeStartElement(QStringLiteral("data"));
    writer.writeAttribute(QStringLiteral("encoding"), QStringLiteral("csv"));
    writer.writeCharacters(CsvText(map));
    writer.writeEndElement();
    writer.writeEndElement();

    writer.writeEndElement();
}

}  // namespace

// Checks the whole map before writing any XML, and builds the document in a local buffer. `tmx` is
// assigned in the last step, so it keeps its old content on failure.
bool WriteMap(const Map& map, QByteArray* tmx, QString* error) {
    if (!CheckMap(map, error)) {
        return false;
    }
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    StartDocument(writer);
    WriteMapElement(writer, map);
    writer.writeEndDocument();
    // The writer remembers an error instead of reporting it at each call, so one test after the
    // document's end covers all the writes above.
    if (writer.hasError()) {
        *error = QCoreApplication::translate("TiledFiles", "The map could not be written as XML.");
        return false;
    }
    *tmx = bytes;
    return true;
}

}  // namespace tiled
