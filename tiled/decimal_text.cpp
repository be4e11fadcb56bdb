// SPDX-License-Identifier: MIT
#include "tiled/decimal_text.h"

#include <array>
#include <charconv>

namespace tiled {

QString ShortestDecimalText(double value) {
    // The longest shortest form: a sign, 17 digits, a point, "e-308".
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return QString::fromLatin1(text.data(), result.ptr - text.data());
}

}  // namespace tiled
