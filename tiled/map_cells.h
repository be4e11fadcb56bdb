// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <vector>

#include "core/random_source.h"

namespace tiled {

/// Fills `cells` with `width` × `height` variant numbers (0 to probabilities.size() − 1), row by
/// row from the top left, each drawn with one value of `random` so that variant k comes up in
/// proportion to probabilities[k]: the value u picks the first k whose running sum of
/// probabilities exceeds u × their total (u in [0, 1), as every RandomSource gives). A variant of
/// probability 0 never comes up. Uses the source as it is, without reseeding it. Fails when the
/// size is not positive or its cells do not fit an int, or when the probabilities are empty, one of
/// them is negative or not finite, or they add up to 0 or to infinity.
bool DrawMapCells(int width, int height, const std::vector<double>& probabilities,
                  RandomSource& random, std::vector<int>* cells, QString* error);

/// The same, drawn with the program's own StandardRandomSource seeded with `seed`: the same
/// seed gives the same cells on every machine.
bool DrawMapCells(int width, int height, const std::vector<double>& probabilities, float seed,
                  std::vector<int>* cells, QString* error);

}  // namespace tiled
