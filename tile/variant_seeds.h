// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <vector>

#include <QString>

/// The seeds of `count` variants: variant k (from 1) gets GrassLayerSeed(first, k), first + k - 1.
/// None when the seeds are too large for a float to tell them apart.
std::optional<std::vector<float>> VariantSeeds(float first, int count);

/// The shortest text that reads back as exactly `seed`.
QString SeedText(float seed);
