// SPDX-License-Identifier: MIT
#include "tile/map_cells.h"

#include <map>

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <limits>

#include "tiled/decimal_text.h"

namespace {

bool CheckMapSize(int width, int height, QString* error) {
    if (width < 1 || height < 1) {
        *error = QCoreApplication::translate("grass-tile",
                                             "A map of %1 × %2 cells has no cells to draw.")
                     .arg(width)
                     .arg(height);
        return false;
    }
    if (static_cast<long long>(width) * height > std::numeric_limits<int>::max()) {
        *error = QCoreApplication::translate("grass-tile",
                                             "A map of %1 × %2 cells has too many cells to draw.")
                     .arg(width)
                     .arg(height);
        return false;
    }
    return true;
}

/// The running sums of `probabilities`; fails when no cell can be drawn from them.
bool RunningSums(const std::vector<double>& probabilities, std::vector<double>* sums,
                 QString* error) {
    if (probabilities.empty()) {
        *error = QCoreApplication::translate(
            "grass-tile", "A map needs at least one variant to draw its cells from.");
        return false;
    }
    double sum = 0;
    sums->clear();
    for (std::size_t k = 0; k < probabilities.size(); ++k) {
        if (!std::isfinite(probabilities[k]) || probabilities[k] < 0) {
            *error = QCoreApplication::translate(
                         "grass-tile",
                         "The probability of variant %1, %2, is not a finite number "
                         "of at least 0.")
                         .arg(k + 1)
                         .arg(tiled::ShortestDecimalText(probabilities[k]));
            return false;
        }
        sum += probabilities[k];
        sums->push_back(sum);
    }
    if (!(sum > 0) || !std::isfinite(sum)) {
        *error = QCoreApplication::translate(
                     "grass-tile",
                     "The variants' probabilities add up to %1, so no cell can be "
                     "drawn from them.")
                     .arg(tiled::ShortestDecimalText(sum));
        return false;
    }
    return true;
}

/// The running sums of `count` equal weights: 1, 2, ... count.
std::vector<double> EqualSums(int count) {
    std::vector<double> sums;
    for (int k = 1; k <= count; ++k) {
        sums.push_back(k);
    }
    return sums;
}

}  // namespace

int WeightedPick(const std::vector<double>& sums, float u) {
    // u < 1 keeps the target below the total, so some running sum exceeds it; only where the
    // total is so small that u x total rounds up to it (weights of 5e-324) does none, and then
    // the last variant of a weight above 0 takes it: the first whose running sum is the total.
    const double target = static_cast<double>(u) * sums.back();
    auto picked = std::upper_bound(sums.begin(), sums.end(), target);
    if (picked == sums.end()) {
        picked = std::lower_bound(sums.begin(), sums.end(), sums.back());
    }
    return static_cast<int>(picked - sums.begin());
}

bool DrawMapCells(int width, int height, const std::vector<double>& probabilities,
                  RandomSource& random, std::vector<int>* cells, QString* error) {
    std::vector<double> sums;
    if (!CheckMapSize(width, height, error) || !RunningSums(probabilities, &sums, error)) {
        return false;
    }
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    cells->assign(count, 0);
    for (int& cell : *cells) {
        cell = WeightedPick(sums, random.Next());
    }
    return true;
}

bool DrawMapCells(int width, int height, const std::vector<double>& probabilities, float seed,
                  std::vector<int>* cells, QString* error) {
    StandardRandomSource random(seed);
    return DrawMapCells(width, height, probabilities, random, cells, error);
}

std::vector<int> ChooseMapTiles(const CornerGrid& grid, const TerrainSetLayout& layout,
                                RandomSource& random) {
    std::vector<int> tiles;
    tiles.reserve(static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height));
    // The sums for each number of variants, made once: a map has up to a million cells and only
    // three such numbers.
    std::map<int, std::vector<double>> sumsOf;
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            const CornerTerrains corners = grid.OfTile(x, y);
            const int count = VariantCount(layout, corners);
            auto [sums, added] = sumsOf.try_emplace(count);
            if (added) {
                sums->second = EqualSums(count);
            }
            const int variant = WeightedPick(sums->second, random.Next());
            tiles.push_back(TerrainTileIndex(layout, corners, variant));
        }
    }
    return tiles;
}

TerrainMap SampleTerrainMap(int width, int height, const TerrainSetLayout& layout, float seed) {
    StandardRandomSource random(seed);
    TerrainMap map;
    map.corners = DrawCornerGrid(width, height, random);
    map.tiles = ChooseMapTiles(map.corners, layout, random);
    return map;
}
