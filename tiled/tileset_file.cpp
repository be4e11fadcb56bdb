// SPDX-License-Identifier: MIT
#include "tiled/tileset_file.h"

#include <QCoreApplication>
#include <QStringList>
#include <QXmlStreamWriter>
#include <array>
#include <cmath>

#include "tiled/decimal_text.h"
#include "tiled/tiled_xml.h"

namespace tiled {

namespace {

/// Tiled keeps a wang colour's number in 8 bits, 0 meaning none.
constexpr int kMostWangColors = 255;

bool CheckProbability(double probability, const QString& owner, QString* error) {
    if (!std::isfinite(probability) || probability < 0) {
        *error =
            QCoreApplication::translate(
                "TiledFiles", "The probability of %1, %2, is not a finite number of at least 0.")
                .arg(owner, ShortestDecimalText(probability));
        return false;
    }
    return true;
}

bool CheckProperties(const Properties& properties, const QString& owner, QString* error) {
    for (const auto& [name, value] : properties) {
        if (name.isEmpty()) {
            *error = QCoreApplication::translate("TiledFiles", "A property of %1 has no name.")
                         .arg(owner);
            return false;
        }
        const QString what =
            QCoreApplication::translate("TiledFiles", "The property \"%1\" of %2").arg(name, owner);
        if (!CheckXmlText(name, what, error) || !CheckXmlText(value, what, error)) {
            return false;
        }
    }
    return true;
}

/// Whether `id` names one of `count` tiles; `what` names the id for the message.
bool CheckTileId(int id, int count, const QString& what, QString* error) {
    if (id < 0 || id >= count) {
        *error = QCoreApplication::translate("TiledFiles",
                                             "%1 is tile %2, outside the tileset's %3 tiles.")
                     .arg(what)
                     .arg(id)
                     .arg(count);
        return false;
    }
    return true;
}

/// Whether `id` follows `previous` (−1 before the first) in increasing order.
bool CheckIncreasing(int id, int previous, const QString& list, QString* error) {
    if (id <= previous) {
        *error =
            QCoreApplication::translate(
                "TiledFiles", "The %1 do not list their tiles in increasing order: %2 after %3.")
                .arg(list)
                .arg(id)
                .arg(previous);
        return false;
    }
    return true;
}

bool CheckGrid(const Tileset& tileset, QString* error) {
    if (tileset.tileWidth < 1 || tileset.tileHeight < 1) {
        *error =
            QCoreApplication::translate("TiledFiles", "A tileset's tiles cannot be %1 × %2 pixels.")
                .arg(tileset.tileWidth)
                .arg(tileset.tileHeight);
        return false;
    }
    if (tileset.tileCount < 1 || tileset.columns < 1 || tileset.tileCount % tileset.columns != 0) {
        *error = QCoreApplication::translate(
                     "TiledFiles", "The tileset's %1 tiles do not fill whole rows of %2 columns.")
                     .arg(tileset.tileCount)
                     .arg(tileset.columns);
        return false;
    }
    // Tiled counts the tiles from the image, so an image of another size changes the tileset.
    const long long width = static_cast<long long>(tileset.columns) * tileset.tileWidth;
    const long long height =
        static_cast<long long>(tileset.tileCount / tileset.columns) * tileset.tileHeight;
    if (tileset.image.width != width || tileset.image.height != height) {
        *error =
            QCoreApplication::translate(
                "TiledFiles", "The tileset's image is %1 × %2 pixels, but its tiles need %3 × %4.")
                .arg(tileset.image.width)
                .arg(tileset.image.height)
                .arg(width)
                .arg(height);
        return false;
    }
    return CheckRelativePath(tileset.image.source,
                             QCoreApplication::translate("TiledFiles", "The tileset's image"),
                             error);
}

bool CheckTileEntries(const Tileset& tileset, QString* error) {
    int previous = -1;
    for (const TileEntry& entry : tileset.tiles) {
        const QString owner = QCoreApplication::translate("TiledFiles", "tile %1").arg(entry.id);
        if (!CheckTileId(entry.id, tileset.tileCount,
                         QCoreApplication::translate("TiledFiles", "A tile entry"), error) ||
            !CheckIncreasing(entry.id, previous,
                             QCoreApplication::translate("TiledFiles", "tile entries"), error) ||
            !CheckProbability(entry.probability, owner, error) ||
            !CheckProperties(entry.properties, owner, error)) {
            return false;
        }
        previous = entry.id;
    }
    return true;
}

bool CheckWangColors(const CornerWangSet& set, int tileCount, QString* error) {
    if (set.colors.empty() || set.colors.size() > kMostWangColors) {
        *error = QCoreApplication::translate(
                     "TiledFiles", "The wang set \"%1\" has %2 colours; Tiled takes 1 to %3.")
                     .arg(set.name)
                     .arg(set.colors.size())
                     .arg(kMostWangColors);
        return false;
    }
    for (const WangColor& color : set.colors) {
        const QString owner =
            QCoreApplication::translate("TiledFiles", "the wang colour \"%1\"").arg(color.name);
        if (!CheckXmlText(color.name,
                          QCoreApplication::translate("TiledFiles", "A wang colour's name"),
                          error) ||
            (color.tile != -1 &&
             !CheckTileId(color.tile, tileCount,
                          QCoreApplication::translate("TiledFiles", "The tile of ") + owner,
                          error)) ||
            !CheckProbability(color.probability, owner, error)) {
            return false;
        }
    }
    return true;
}

/// One place of a wang id: its value, whether it is an edge, and its position in Tiled's
/// order (top, top right, right, bottom right, bottom, bottom left, left, top left).
struct WangPlace {
    int value;
    bool edge;
};

std::array<WangPlace, 8> PlacesOf(const WangId& id) {
    return {{{id.top, true},
             {id.topRight, false},
             {id.right, true},
             {id.bottomRight, false},
             {id.bottom, true},
             {id.bottomLeft, false},
             {id.left, true},
             {id.topLeft, false}}};
}

bool CheckWangId(const WangTile& tile, int colorCount, QString* error) {
    bool anyCorner = false;
    const std::array<WangPlace, 8> places = PlacesOf(tile.wangId);
    for (std::size_t position = 0; position < places.size(); ++position) {
        const auto [value, isEdge] = places[position];
        if (value < 0 || value > colorCount || (isEdge && value != 0)) {
            *error =
                QCoreApplication::translate("TiledFiles",
                                            "The wang id of tile %1 has %2 at position %3, where a "
                                            "corner set takes %4.")
                    .arg(tile.tileId)
                    .arg(value)
                    .arg(position)
                    .arg(
                        isEdge
                            ? QCoreApplication::translate("TiledFiles", "only 0")
                            : QCoreApplication::translate("TiledFiles", "0 to %1").arg(colorCount));
            return false;
        }
        anyCorner = anyCorner || value != 0;
    }
    if (!anyCorner) {
        // Tiled drops a wang tile whose corners are all unset.
        *error = QCoreApplication::translate("TiledFiles",
                                             "The wang id of tile %1 gives no corner a colour.")
                     .arg(tile.tileId);
        return false;
    }
    return true;
}

bool CheckWangSet(const CornerWangSet& set, int tileCount, QString* error) {
    if (!CheckXmlText(set.name, QCoreApplication::translate("TiledFiles", "The wang set's name"),
                      error) ||
        (set.tile != -1 &&
         !CheckTileId(set.tile, tileCount,
                      QCoreApplication::translate("TiledFiles", "The wang set's tile"), error)) ||
        !CheckWangColors(set, tileCount, error)) {
        return false;
    }
    int previous = -1;
    for (const WangTile& tile : set.tiles) {
        if (!CheckTileId(tile.tileId, tileCount,
                         QCoreApplication::translate("TiledFiles", "A wang tile"), error) ||
            !CheckIncreasing(tile.tileId, previous,
                             QCoreApplication::translate("TiledFiles", "wang tiles"), error) ||
            !CheckWangId(tile, static_cast<int>(set.colors.size()), error)) {
            return false;
        }
        previous = tile.tileId;
    }
    return true;
}

bool CheckTileset(const Tileset& tileset, QString* error) {
    return CheckXmlText(tileset.name,
                        QCoreApplication::translate("TiledFiles", "The tileset's name"), error) &&
           CheckGrid(tileset, error) &&
           CheckProperties(tileset.properties,
                           QCoreApplication::translate("TiledFiles", "the tileset"), error) &&
           CheckTileEntries(tileset, error) &&
           (!tileset.wangSet || CheckWangSet(*tileset.wangSet, tileset.tileCount, error));
}

QString ColorText(QRgb color) {
    return QStringLiteral("#%1").arg(color & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

QString WangIdText(const WangId& id) {
    QStringList values;
    for (const WangPlace& place : PlacesOf(id)) {
        values << QString::number(place.value);
    }
    return values.join(u',');
}

void WriteProperties(QXmlStreamWriter& writer, const Properties& properties) {
    if (properties.empty()) {
        return;
    }
    writer.writeStartElement(QStringLiteral("properties"));
    for (const auto& [name, value] : properties) {
        writer.writeEmptyElement(QStringLiteral("property"));
        writer.writeAttribute(QStringLiteral("name"), name);
        writer.writeAttribute(QStringLiteral("value"), value);
    }
    writer.writeEndElement();
}

void WriteImage(QXmlStreamWriter& writer, const SheetImage& image) {
    writer.writeEmptyElement(QStringLiteral("image"));
    writer.writeAttribute(QStringLiteral("source"), image.source);
    WriteNumber(writer, QStringLiteral("width"), image.width);
    WriteNumber(writer, QStringLiteral("height"), image.height);
}

void WriteTileEntry(QXmlStreamWriter& writer, const TileEntry& entry) {
    if (entry.properties.empty()) {
        writer.writeEmptyElement(QStringLiteral("tile"));
    } else {
        writer.writeStartElement(QStringLiteral("tile"));
    }
    WriteNumber(writer, QStringLiteral("id"), entry.id);
    writer.writeAttribute(QStringLiteral("probability"), ShortestDecimalText(entry.probability));
    if (!entry.properties.empty()) {
        WriteProperties(writer, entry.properties);
        writer.writeEndElement();
    }
}

void WriteWangColor(QXmlStreamWriter& writer, const WangColor& color) {
    writer.writeEmptyElement(QStringLiteral("wangcolor"));
    writer.writeAttribute(QStringLiteral("name"), color.name);
    writer.writeAttribute(QStringLiteral("color"), ColorText(color.color));
    WriteNumber(writer, QStringLiteral("tile"), color.tile);
    writer.writeAttribute(QStringLiteral("probability"), ShortestDecimalText(color.probability));
}

void WriteWangSet(QXmlStreamWriter& writer, const CornerWangSet& set) {
    writer.writeStartElement(QStringLiteral("wangsets"));
    writer.writeStartElement(QStringLiteral("wangset"));
    writer.writeAttribute(QStringLiteral("name"), set.name);
    writer.writeAttribute(QStringLiteral("type"), QStringLiteral("corner"));
    WriteNumber(writer, QStringLiteral("tile"), set.tile);
    for (const WangColor& color : set.colors) {
        WriteWangColor(writer, color);
    }
    for (const WangTile& tile : set.tiles) {
        writer.writeEmptyElement(QStringLiteral("wangtile"));
        WriteNumber(writer, QStringLiteral("tileid"), tile.tileId);
        writer.writeAttribute(QStringLiteral("wangid"), WangIdText(tile.wangId));
    }
    writer.writeEndElement();
    writer.writeEndElement();
}

void WriteTilesetElement(QXmlStreamWriter& writer, const Tileset& tileset) {
    writer.writeStartElement(QStringLiteral("tileset"));
    writer.writeAttribute(QStringLiteral("version"), QLatin1String(kFormatVersion));
    writer.writeAttribute(QStringLiteral("tiledversion"), QLatin1String(kTiledVersion));
    writer.writeAttribute(QStringLiteral("name"), tileset.name);
    WriteNumber(writer, QStringLiteral("tilewidth"), tileset.tileWidth);
    WriteNumber(writer, QStringLiteral("tileheight"), tileset.tileHeight);
    WriteNumber(writer, QStringLiteral("tilecount"), tileset.tileCount);
    WriteNumber(writer, QStringLiteral("columns"), tileset.columns);
    WriteProperties(writer, tileset.properties);
    WriteImage(writer, tileset.image);
    for (const TileEntry& entry : tileset.tiles) {
        WriteTileEntry(writer, entry);
    }
    if (tileset.wangSet) {
        WriteWangSet(writer, *tileset.wangSet);
    }
    writer.writeEndElement();
}

}  // namespace

bool WriteTileset(const Tileset& tileset, QByteArray* tsx, QString* error) {
    if (!CheckTileset(tileset, error)) {
        return false;
    }
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    StartDocument(writer);
    WriteTilesetElement(writer, tileset);
    writer.writeEndDocument();
    if (writer.hasError()) {
        *error =
            QCoreApplication::translate("TiledFiles", "The tileset could not be written as XML.");
        return false;
    }
    *tsx = bytes;
    return true;
}

}  // namespace tiled
