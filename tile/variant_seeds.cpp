// SPDX-License-Identifier: MIT
#include "tile/variant_seeds.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>

#include "terrain/terrain_seeds.h"

std::optional<std::vector<float>> VariantSeeds(float first, int count) {
    std::optional<TerrainSeeds> layers = TerrainLayerSeeds(first, count, 0);
    if (!layers) {
        return std::nullopt;
    }
    return std::move(layers->grass);
}

QString SeedText(float seed) {
    // A float is a binary fraction, so its decimal expansion ends after as many digits as it has
    // bits after the point; written with that many, the text is its exact value.
    int exponent = 0;
    std::frexp(seed, &exponent);
    const int fractionDigits = std::max(0, std::numeric_limits<float>::digits - exponent);
    char text[256];
    const auto result = std::to_chars(std::begin(text), std::end(text), seed,
                                      std::chars_format::fixed, fractionDigits);
    std::string_view digits(text, static_cast<std::size_t>(result.ptr - text));
    if (digits.find('.') != std::string_view::npos) {
        digits.remove_suffix(digits.size() - 1 - digits.find_last_not_of('0'));
        if (digits.back() == '.') {
            digits.remove_suffix(1);
        }
    }
    return QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size()));
}
