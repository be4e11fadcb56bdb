// SPDX-License-Identifier: MIT
#pragma once

// A small BMP reader of the tests' own, so that the written files are checked against the
// format rather than against Qt's reader of what Qt's writer wrote.

#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QString>

#include "colors.h"
#include "file_bytes.h"

namespace bmp {

/// What a BMP file holds, as far as the tests look: the two headers' fields and the pixels,
/// row by row from the top, each as a ColorValue (red + 256 × green + 65536 × blue).
struct Decoded {
    bool ok = false;
    QString problem;  // why the file is not a BMP this reader takes, when !ok

    // BITMAPFILEHEADER
    QByteArray signature;  // "BM"
    std::uint32_t fileSize = 0;
    std::uint32_t pixelOffset = 0;
    // BITMAPINFOHEADER (or a later header that begins like it)
    std::uint32_t headerSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;  // as stored: positive for bottom-up rows
    std::uint16_t planes = 0;
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t compression = 0;

    std::vector<std::uint32_t> pixels;
    int rowStride = 0;  // bytes per stored row, padding included
};

inline std::uint32_t U32(const QByteArray& data, qsizetype at) {
    return std::uint32_t(std::uint8_t(data[at])) | std::uint32_t(std::uint8_t(data[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(data[at + 2])) << 16 |
           std::uint32_t(std::uint8_t(data[at + 3])) << 24;
}
inline std::uint16_t U16(const QByteArray& data, qsizetype at) {
    return std::uint16_t(std::uint8_t(data[at]) | std::uint8_t(data[at + 1]) << 8);
}

/// Decodes an uncompressed 24-bit BMP; anything else comes back !ok with the reason.
inline Decoded Decode(const QByteArray& data) {
    Decoded result;
    const auto fail = [&result](const char* why) {
        result.ok = false;
        result.problem = QString::fromLatin1(why);
        return result;
    };
    if (data.size() < 14 + 40) {
        return fail("shorter than the two headers");
    }
    result.signature = data.left(2);
    result.fileSize = U32(data, 2);
    result.pixelOffset = U32(data, 10);
    result.headerSize = U32(data, 14);
    result.width = std::int32_t(U32(data, 18));
    result.height = std::int32_t(U32(data, 22));
    result.planes = U16(data, 26);
    result.bitsPerPixel = U16(data, 28);
    result.compression = U32(data, 30);
    if (result.signature != "BM") {
        return fail("no BM signature");
    }
    if (result.headerSize < 40) {
        return fail("not a BITMAPINFOHEADER");
    }
    if (result.bitsPerPixel != 24 || result.compression != 0) {
        return fail("not an uncompressed 24-bit bitmap");
    }
    if (result.width <= 0 || result.height == 0) {
        return fail("no pixels");
    }
    const bool bottomUp = result.height > 0;
    const int width = result.width;
    const int height = bottomUp ? result.height : -result.height;
    // Each row is padded to a multiple of 4 bytes.
    result.rowStride = (width * 3 + 3) / 4 * 4;
    const qsizetype needed = qsizetype(result.pixelOffset) + qsizetype(result.rowStride) * height;
    if (result.pixelOffset < 14 + result.headerSize || data.size() < needed) {
        return fail("pixel data missing");
    }
    result.pixels.resize(std::size_t(width) * height);
    for (int stored = 0; stored < height; ++stored) {
        const int y = bottomUp ? height - 1 - stored : stored;
        const qsizetype row = qsizetype(result.pixelOffset) + qsizetype(result.rowStride) * stored;
        for (int x = 0; x < width; ++x) {
            const qsizetype at = row + 3 * x;  // blue, green, red
            result.pixels[std::size_t(y) * width + x] = rgb::Pack(
                std::uint8_t(data[at + 2]), std::uint8_t(data[at + 1]), std::uint8_t(data[at]));
        }
    }
    result.ok = true;
    return result;
}

inline Decoded DecodeFile(const QString& path) {
    return Decode(FileBytes(path));
}

}  // namespace bmp
