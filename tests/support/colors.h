// SPDX-License-Identifier: MIT
#pragma once

// The tests' own colour conversions, written apart from the program's, so that what a test
// expects does not come from the code it checks. A ColorValue is red + 256 × green + 65536 ×
// blue; Qt's QRgb is 0xAARRGGBB. Nothing here includes Qt: the fuzzer's build has none.

#include <cstdint>

#include "core/color_column.h"

namespace rgb {

/// One colour's components, each 0 to 255.
struct Components {
    int red = 0;
    int green = 0;
    int blue = 0;

    friend bool operator==(const Components&, const Components&) = default;
};

/// The ColorValue of three components, each 0 to 255.
constexpr ColorValue Pack(int red, int green, int blue) {
    return ColorValue(red) | ColorValue(green) << 8 | ColorValue(blue) << 16;
}

constexpr Components Unpack(ColorValue value) {
    return {int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF)};
}

/// The opaque QRgb of a ColorValue, as QImage::pixel() gives it.
constexpr std::uint32_t ToQRgb(ColorValue value) {
    const Components c = Unpack(value);
    return 0xFF000000u | std::uint32_t(c.red) << 16 | std::uint32_t(c.green) << 8 |
           std::uint32_t(c.blue);
}

/// The ColorValue of a QRgb; its alpha plays no part.
constexpr ColorValue FromQRgb(std::uint32_t qrgb) {
    return Pack(int(qrgb >> 16 & 0xFF), int(qrgb >> 8 & 0xFF), int(qrgb & 0xFF));
}

}  // namespace rgb
