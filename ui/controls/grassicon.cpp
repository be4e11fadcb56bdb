// SPDX-License-Identifier: MIT
#include "ui/controls/grassicon.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QImage>
#include <QPixmap>

// The XPM files are C arrays: compiled in, they are read directly, where a file would be looked
// up through the image format plugins, each of which is loaded for it.
#include "grass_icon_16.xpm"
#include "grass_icon_32.xpm"
#include "grass_icon_48.xpm"

namespace {

constexpr int kLargestIcon = 256;

/// Whether `text` is exactly six hexadecimal digits.
bool IsRgbHex(const char* text) {
    return std::strlen(text) == 6 && std::all_of(text, text + 6, [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}

/// The picture of an XPM array of one character a pixel whose colours are "None" or #RRGGBB,
/// as icons/make_icons.py writes them; a null image for any other. Qt's own XPM reader takes
/// about ten times as long, which is a part of every start.
QImage ReadPlainXpm(const char* const* xpm) {
    int width = 0;
    int height = 0;
    int colors = 0;
    int perPixel = 0;
    if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colors, &perPixel) != 4 ||
        perPixel != 1 || width <= 0 || height <= 0 || width > kLargestIcon ||
        height > kLargestIcon || colors <= 0 || colors > 256) {
        return {};
    }
    std::array<QRgb, 256> table{};  // a character that names no colour is transparent
    for (int i = 0; i < colors; ++i) {
        const char* line = xpm[1 + i];
        if (line[0] == '\0') {
            return {};
        }
        const auto key = static_cast<unsigned char>(line[0]);
        if (std::strcmp(line + 1, " c None") == 0) {
            table[key] = 0;
        } else if (std::strncmp(line + 1, " c #", 4) == 0 && IsRgbHex(line + 5)) {
            table[key] = 0xff000000u | QRgb(std::strtoul(line + 5, nullptr, 16));
        } else {
            return {};
        }
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return {};
    }
    for (int y = 0; y < height; ++y) {
        const char* row = xpm[1 + colors + y];
        if (std::strlen(row) != std::size_t(width)) {
            return {};
        }
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            pixels[x] = table[static_cast<unsigned char>(row[x])];
        }
    }
    return image;
}

}  // namespace

QIcon GrassIcon() {
    QIcon icon;
    for (const char* const* xpm : {grass_icon_16_xpm, grass_icon_32_xpm, grass_icon_48_xpm}) {
        icon.addPixmap(QPixmap::fromImage(ReadPlainXpm(xpm)));
    }
    return icon;
}
