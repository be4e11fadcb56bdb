// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "core/color_column.h"

namespace cli {

/// A picture read back from a file, top row first, each pixel red + 256 green + 65536 blue.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<ColorValue> pixels;

    ColorValue at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

/// The chunk types of a PNG file in their order; empty when it is not a PNG.
inline QStringList PngChunkTypes(const QByteArray& bytes) {
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    QStringList types;
    if (!bytes.startsWith(signature)) {
        return types;
    }
    for (qsizetype at = signature.size(); at + 8 <= bytes.size();) {
        const std::uint32_t length =
            static_cast<std::uint32_t>((static_cast<std::uint8_t>(bytes[at]) << 24) |
                                       (static_cast<std::uint8_t>(bytes[at + 1]) << 16) |
                                       (static_cast<std::uint8_t>(bytes[at + 2]) << 8) |
                                       static_cast<std::uint8_t>(bytes[at + 3]));
        types << QString::fromLatin1(bytes.mid(at + 4, 4));
        at += 12 + static_cast<qsizetype>(length);  // length, type, data, CRC
    }
    return types;
}

}  // namespace cli
