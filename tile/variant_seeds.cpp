// SPDX-License-Identifier: MIT
#include "tile/variant_seeds.h"

#include <QCoreApplication>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>

namespace {

/// The refusal of a first seed `first` whose sequences would give two of `what` one seed: a seed
/// lies too far from 0, above it or below it, for single precision to step through them.
QString SeedTooFarText(float first, const QString& what) {
    return (first < 0 ? QCoreApplication::translate("grass-tile",
                                                    "--seed %1 is too small to give %2 seeds of "
                                                    "their own.")
                      : QCoreApplication::translate("grass-tile",
                                                    "--seed %1 is too large to give %2 seeds of "
                                                    "their own."))
        .arg(SeedText(first), what);
}

/// What a terrain set seeds: its grass and ground layers and its further transition variants.
QString TerrainLayersText(int grassCount, int groundCount, int transitionVariants) {
    const QString layers =
        QCoreApplication::translate("grass-tile", "%1 grass and %2 ground layers")
            .arg(grassCount)
            .arg(groundCount);
    if (transitionVariants == 0) {
        return layers;
    }
    return transitionVariants == 1
               ? QCoreApplication::translate("grass-tile", "%1 and 1 transition variant")
                     .arg(layers)
               : QCoreApplication::translate("grass-tile", "%1 and %2 transition variants")
                     .arg(layers)
                     .arg(transitionVariants);
}

}  // namespace

bool VariantSeeds(float first, int count, std::vector<float>* seeds, QString* error) {
    TerrainSeeds layers = TerrainLayerSeeds(first, count, 0);
    if (!AllDistinct(layers)) {
        *error = SeedTooFarText(
            first, QCoreApplication::translate("grass-tile", "%1 variants").arg(count));
        return false;
    }
    *seeds = std::move(layers.grass);
    return true;
}

bool TerrainSeedsOf(float first, int grassCount, int groundCount, int transitionCount,
                    TerrainSeeds* seeds, QString* error) {
    TerrainSeeds layers = TerrainLayerSeeds(first, grassCount, groundCount, transitionCount);
    if (AllDistinct(layers)) {
        *seeds = std::move(layers);
        return true;
    }
    *error = SeedTooFarText(first, TerrainLayersText(grassCount, groundCount, transitionCount - 1));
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
