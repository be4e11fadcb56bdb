// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <vector>

#include <QString>

/// The seeds of `count` variants: variant k (from 1) gets GrassLayerSeed(first, k), first + k - 1.
/// None when the seeds are too large for a float to tell them apart.
std::optional<std::vector<float>> VariantSeeds(float first, int count);

/// The exact value of `seed` in plain decimals: 16000000, 51234.5703125, -0.5.
QString SeedText(float seed);
