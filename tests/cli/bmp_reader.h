/*
 * Turns the bytes of image files into values that a test can compare. ReadBmp checks the header
 * fields first and only then fills a Picture, flipping the bottom-up rows so that Picture::at
 * counts from the top. The byte helpers take offsets as they are, so their callers must have
 * checked the length before. PngChunkTypes decodes no pixels: it walks from chunk to chunk and
 * lists their types.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "color_column.h"

namespace cli {

/// A picture read back from a file, top row first, each pixel red + 256 green + 65536 blue.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<ColorValue> pixels;

    ColorValue at(int x, int y) const {
        // There is no range check: x and y must lie inside the picture.
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

inline std::uint32_t LittleEndian(const QByteArray& bytes, int offset, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        // Goes from the last byte to the first, so the bytes 0x10 0x27 become 0x2710 = 10000. The
        // cast to an unsigned byte keeps values above 0x7F from being sign-extended into the
        // higher bits.
        value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
    }
    return value;
}

inline std::int32_t SignedLittleEndian32(const QByteArray& bytes, int offset) {
    return static_cast<std::int32_t>(LittleEndian(bytes, offset, 4));
}

/// Reads an uncompressed 24-bit BMP with a 40-byte header and bottom-up rows of blue, green,
/// red padded to four bytes. Anything else is refused with the reason in `error`.
inline bool ReadBmp(const QByteArray& bytes, Picture* picture, QString* error) {
    constexpr int kFileHeader = 14;
    constexpr int kInfoHeader = 40;
    if (bytes.size() < kFileHeader + kInfoHeader || !bytes.startsWith("BM")) {
        *error = QStringLiteral("not a BMP file");
        return false;
    }
    const std::int32_t width = SignedLittleEndian32(bytes, 18);
    const std::int32_t height = SignedLittleEndian32(bytes, 22);
    const std::uint32_t dataOffset = LittleEndian(bytes, 10, 4);
    // Rounds the row up to a multiple of four bytes: a width of 5 needs 15 and takes 16, a width
    // of 32 needs 96 and takes 96.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    // Collects the fields that are wrong, so that one message names them together.
    QStringList wrong;
    if (LittleEndian(bytes, 2, 4) != static_cast<std::uint32_t>(bytes.size())) {
        wrong << QStringLiteral("file size field");
    }
    if (LittleEndian(bytes, 14, 4) != kInfoHeader) {
        wrong << QStringLiteral("header size");
    }
    if (width <= 0 || height <= 0) {
        wrong << QStringLiteral("size (rows must run bottom-up)");
    }
    if (LittleEndian(bytes, 26, 2) != 1 || LittleEndian(bytes, 28, 2) != 24) {
        wrong << QStringLiteral("planes or bits per pixel");
    }
    if (LittleEndian(bytes, 30, 4) != 0) {
        wrong << QStringLiteral("compression");
    }
    // The pixel rows must end exactly where the file does, so neither a short file nor trailing
    // bytes pass. This is also what keeps the reads below within the data.
    if (static_cast<qint64>(dataOffset) + static_cast<qint64>(rowBytes) * height != bytes.size()) {
        wrong << QStringLiteral("pixel data length");
    }
    if (!wrong.isEmpty()) {
        *error = QStringLiteral("wrong BMP fields: ") + wrong.join(QStringLiteral(", "));
        return false;
    }
    picture->width = width;
    picture->height = height;
    picture->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        // Row 0 of the picture is the last one stored, so the file's rows are taken from the end
        // backwards.
        const int row = static_cast<int>(dataOffset) + (height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const ColorValue blue = static_cast<std::uint8_t>(bytes[row + 3 * x]);
            const ColorValue green = static_cast<std::uint8_t>(bytes[row + 3 * x + 1]);
            const ColorValue red = static_cast<std::uint8_t>(bytes[row + 3 * x + 2]);
            picture->pixels[static_cast<std::size_t>(y * width + x)] =
                red | (green << 8) | (blue << 16);
        }
    }
    return true;
}

/// The chunk types of a PNG file in their order; empty when it is not a PNG.
inline QStringList PngChunkTypes(const QByteArray& bytes) {
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    QStringList types;
    if (!bytes.startsWith(signature)) {
        return types;
    }
    // Needs eight bytes for a length and a type; fewer end the walk. An IHDR chunk with 13 bytes
    // of data moves the position from 8 to 8 + 12 + 13 = 33.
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
