// SPDX-License-Identifier: MIT
#include "terrain/terrain_map.h"

#include <algorithm>

#include "terrain/ease.h"

namespace {

// Decides which corners of a map are grass, then pastes tile pixels into one map image.
// DrawCornerGrid blends two ValueLattice noises and splits the result at its median; OfTile hands
// out the four corners of one tile, and neighbouring tiles read the same stored corners, so they
// agree along their edge. AssembleMap works apart from the grid, from tile indexes its caller
// supplies.
constexpr int kCoarseSpacing = 4;
constexpr int kFineSpacing = 2;
constexpr double kCoarseWeight = 2.0 / 3.0;
constexpr double kFineWeight = 1.0 / 3.0;

/// Values on a lattice `spacing` corners apart that covers a grid of corners.
class ValueLattice {
  public:
    ValueLattice(int cornersAcross, int cornersDown, int spacing, RandomSource& random)
        : spacing_(spacing), across_((cornersAcross - 1) / spacing + 2) {
        // One point past the last corner's cell, since At also reads i + 1 and j + 1: 9 corners at
        // spacing 4 need 8 / 4 + 2 = 4 points, and corner 8 reads points 2 and 3.
        const int down = (cornersDown - 1) / spacing + 2;
        values_.resize(static_cast<std::size_t>(across_) * static_cast<std::size_t>(down));
        for (double& value : values_) {
            value = random.Next();
        }
    }

    /// The eased bilinear value at corner (column, row).
    double At(int column, int row) const {
        const int i = column / spacing_;
        const int j = row / spacing_;
        // Corner 5 at spacing 4 lies a quarter into cell 1, so s = Ease(0.25) = 0.15625; a corner
        // on a lattice point gets s = 0 and takes that point's value.
        const double s = Ease(static_cast<double>(column % spacing_) / spacing_);
        const double t = Ease(static_cast<double>(row % spacing_) / spacing_);
        const double top = Value(i, j) * (1 - s) + Value(i + 1, j) * s;
        const double bottom = Value(i, j + 1) * (1 - s) + Value(i + 1, j + 1) * s;
        return top * (1 - t) + bottom * t;
    }

  private:
    double Value(int i, int j) const {
        return values_[static_cast<std::size_t>(j) * static_cast<std::size_t>(across_) +
                       static_cast<std::size_t>(i)];
    }

    int spacing_;
    int across_;
    std::vector<double> values_;
};

}  // namespace

Terrain CornerGrid::At(int column, int row) const {
    // A row holds width + 1 corners, one more than its tiles. Nothing is range-checked: column
    // must be in 0..width and row in 0..height.
    return corners[static_cast<std::size_t>(row) * static_cast<std::size_t>(width + 1) +
                   static_cast<std::size_t>(column)];
}

CornerTerrains CornerGrid::OfTile(int x, int y) const {
    return {At(x, y), At(x + 1, y), At(x + 1, y + 1), At(x, y + 1)};
}

CornerGrid DrawCornerGrid(int width, int height, RandomSource& random) {
    const int across = width + 1;
    const int down = height + 1;
    const ValueLattice coarse(across, down, kCoarseSpacing, random);
    // Both lattices draw from the same source, so swapping these two lines would change the map a
    // seed gives.
    const ValueLattice fine(across, down, kFineSpacing, random);
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(across) * static_cast<std::size_t>(down));
    for (int row = 0; row < down; ++row) {
        for (int column = 0; column < across; ++column) {
            values.push_back(kCoarseWeight * coarse.At(column, row) +
                             kFineWeight * fine.At(column, row));
        }
    }
    // nth_element reorders its input, while values must stay in corner order for the grid.
    std::vector<double> sorted = values;
    // With an even count this is the upper middle: of 4 values, the third smallest. Values equal
    // to it become grass too.
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    const double median = *middle;
    CornerGrid grid{width, height, {}};
    grid.corners.reserve(values.size());
    for (const double value : values) {
        grid.corners.push_back(value >= median ? Terrain::Grass : Terrain::Ground);
    }
    return grid;
}

std::vector<ColorValue> AssembleMap(const std::vector<TerrainTile>& set, int width, int height,
                                    const std::vector<int>& tiles) {
    const std::size_t rowLength = static_cast<std::size_t>(width) * kTileSize;
    std::vector<ColorValue> pixels(rowLength * static_cast<std::size_t>(height) * kTileSize);
    for (int ty = 0; ty < height; ++ty) {
        for (int tx = 0; tx < width; ++tx) {
            const std::size_t cell =
                static_cast<std::size_t>(ty) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(tx);
            // Each entry of tiles is an index into set, unchecked, one per map cell row by row.
            const TilePixels& tile = set[static_cast<std::size_t>(tiles[cell])].pixels;
            for (int y = 0; y < kTileSize; ++y) {
                const auto source = tile.begin() + PixelIndex(0, y);
                const std::size_t row = static_cast<std::size_t>(ty * kTileSize + y);
                // Tile (1, 1) of a map 2 tiles wide puts its row 3 in map row 35, from pixel 35 ·
                // 64 + 32 = 2272.
                std::copy(source, source + kTileSize,
                          pixels.begin() +
                              static_cast<std::ptrdiff_t>(
                                  row * rowLength + static_cast<std::size_t>(tx) * kTileSize));
            }
        }
    }
    return pixels;
}
