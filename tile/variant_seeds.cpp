// SPDX-License-Identifier: MIT
#include "tile/variant_seeds.h"

#include <charconv>
#include <iterator>

std::optional<std::vector<float>> VariantSeeds(float first, int count) {
    std::vector<float> seeds;
    seeds.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const float seed = static_cast<float>(static_cast<double>(first) + k);
        if (!seeds.empty() && seed == seeds.back()) {
            return std::nullopt;
        }
        seeds.push_back(seed);
    }
    return seeds;
}

QString SeedText(float seed) {
    char text[32];
    const auto result = std::to_chars(std::begin(text), std::end(text), seed);
    return QString::fromLatin1(text, result.ptr - text);
}
