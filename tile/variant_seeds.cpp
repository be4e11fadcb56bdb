// SPDX-License-Identifier: MIT
#include "tile/variant_seeds.h"

#include <charconv>
#include <iterator>

#include "terrain/terrain_seeds.h"

std::optional<std::vector<float>> VariantSeeds(float first, int count) {
    std::optional<TerrainSeeds> layers = TerrainLayerSeeds(first, count, 0);
    if (!layers) {
        return std::nullopt;
    }
    return std::move(layers->grass);
}

QString SeedText(float seed) {
    char text[32];
    const auto result = std::to_chars(std::begin(text), std::end(text), seed);
    return QString::fromLatin1(text, result.ptr - text);
}
