// SPDX-License-Identifier: MIT
#include "tile/variant_seeds.h"

#include <QCoreApplication>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>

// Derives a seed for each variant or terrain layer from one starting seed, and refuses when two
// come out equal. VariantSeeds is the terrain case with no ground layers, keeping just the grass
// seeds. Both functions work on a local set and move it out after the check, so a failure leaves
// the caller's seeds as they were. SeedText gives the exact value for their messages.
bool VariantSeeds(float first, int count, std::vector<float>* seeds, QString* error) {
    TerrainSeeds layers = TerrainLayerSeeds(first, count, 0);
    // From 16777216 on, floats are 2 apart: a first seed of 16777216 plus 1 rounds back to
    // 16777216, so two variants would look the same.
    if (!AllDistinct(layers)) {
        *error = QCoreApplication::translate(
                     "grass-tile", "--seed %1 is too large to give %2 variants seeds of their own.")
                     .arg(SeedText(first))
                     .arg(count);
        return false;
    }
    *seeds = std::move(layers.grass);
    return true;
}

bool TerrainSeedsOf(float first, int grassCount, int groundCount, int transitionCount,
                    TerrainSeeds* seeds, QString* error) {
    // The message for failure mentions transition variants only when there is more than one, and
    // counts them less the base one, which has no seed of its own here.
    TerrainSeeds layers = TerrainLayerSeeds(first, grassCount, groundCount, transitionCount);
    if (AllDistinct(layers)) {
        *seeds = std::move(layers);
        return true;
    }
    *error = transitionCount == 1
                 ? QCoreApplication::translate("grass-tile",
                                               "--seed %1 is too large to give %2 grass and %3 "
                                               "ground layers seeds of their own.")
                       .arg(SeedText(first))
                       .arg(grassCount)
                       .arg(groundCount)
                 : QCoreApplication::translate("grass-tile",
                                               "--seed %1 is too large to give %2 grass and %3 "
                                               "ground layers and %4 transition variants seeds "
                                               "of their own.")
                       .arg(SeedText(first))
                       .arg(grassCount)
                       .arg(groundCount)
                       .arg(transitionCount - 1);
    return false;
}

QString SeedText(float seed) {
    // A float is a binary fraction, so its decimal expansion ends after as many digits as it has
    // bits after the point; written with that many, the text is its exact value.
    int exponent = 0;
    std::frexp(seed, &exponent);
    // frexp scales the value to below 1, so the last of a float's 24 bits is worth 2^(exponent -
    // 24). For 51234.5703125 the exponent is 16, which leaves 8 digits.
    const int fractionDigits = std::max(0, std::numeric_limits<float>::digits - exponent);
    // The longest text is that of the smallest negative float, with 172 digits after the point, so
    // the buffer has room to spare.
    char text[256];
    const auto result = std::to_chars(std::begin(text), std::end(text), seed,
                                      std::chars_format::fixed, fractionDigits);
    std::string_view digits(text, static_cast<std::size_t>(result.ptr - text));
    // Zeros are trimmed only after a point; without this test 16000000 would shrink to 16.
    if (digits.find('.') != std::string_view::npos) {
        digits.remove_suffix(digits.size() - 1 - digits.find_last_not_of('0'));
        // A whole number such as 2 was written with zeros after its point, and loses the point as
        // well.
        if (digits.back() == '.') {
            digits.remove_suffix(1);
        }
    }
    return QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size()));
}
