// SPDX-License-Identifier: MIT
#include "core/random_grass.h"

#include <bit>
#include <cmath>
#include <cstdlib>

namespace {

/// The angle scale: 3.1 × 10⁻¹⁵ below the double nearest π. Blade shapes depend on it.
const double kAngleScale = std::bit_cast<double>(0x400921FB54442D11ULL);

constexpr int kMostTufts = 128;
constexpr int kLeastBlades = 9;
constexpr int kMostBlades = 16;
constexpr int kShortestBlade = 5;
constexpr int kLongestBlade = 8;
constexpr int kTilePixels = kTileSize * kTileSize;

/// Calls RunEnded when the run leaves, whichever way it leaves.
class RunScope {
  public:
    explicit RunScope(RunObserver* observer) : observer_(observer) {
        if (observer_ != nullptr) {
            observer_->RunStarted();
        }
    }
    ~RunScope() {
        if (observer_ != nullptr) {
            observer_->RunEnded();
        }
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

  private:
    RunObserver* observer_;
};

/// ⌊scale · r⌋ for a fresh random value r.
int DrawWhole(RandomSource& random, int scale) {
    const double r = random.Next();
    return static_cast<int>(std::floor(scale * r));
}

/// The grass column (0..3) that a random value selects; column 3 takes whatever is left.
int ChooseColumn(double r, const std::array<double, kGrassColumnCount>& w) {
    if (r < w[0]) {
        return 0;
    }
    if (r < w[0] + w[1]) {
        return 1;
    }
    if (r < (w[0] + w[1]) + w[2]) {
        return 2;
    }
    return 3;
}

/// Brings a coordinate of −32..63 back onto the tile.
int WrapOnTile(int coordinate) {
    if (coordinate < 0) {
        coordinate += kTileSize;
    }
    if (coordinate > kTileSize - 1) {
        coordinate -= kTileSize;
    }
    return coordinate;
}

/// Paints the dots of one run on the tile and its preview and counts the tile pixels covered.
class GrassPainter {
  public:
    GrassPainter(Canvas& tile, Canvas& preview, int target)
        : tile_(tile), preview_(preview), target_(target) {
        coverage_.ClearTile();
    }

    /// Paints one blade pixel; true when the grass has reached its share and the run must stop.
    bool PaintDot(int x, int y, ColorValue color) {
        x = WrapOnTile(x);
        y = WrapOnTile(y);
        for (int m = 0; m < kPreviewCopies; ++m) {
            for (int q = 0; q < kPreviewCopies; ++q) {
                const int px = x + kTileSize * m;
                const int py = y + kTileSize * q;
                preview_.FillBox(px, py, px, py, color);
            }
        }
        if (coverage_.Mark(x, y)) {
            ++covered_;
        }
        tile_.FillBox(x, y, x, y, color);
        return covered_ >= target_;
    }

    /// Paints a blade of nominal length `length` from (x0, y0) at angle θ; true when the run
    /// must stop.
    bool PaintBlade(int x0, int y0, double theta, int length, ColorValue color) {
        const int dx = RoundToInt16(length * std::cos(theta));
        const int dy = RoundToInt16(length * std::sin(theta));
        const int sx = dx >= 0 ? 1 : -1;
        const int sy = dy >= 0 ? 1 : -1;
        const double slope = std::tan(theta);
        if (BladeStepsAlongX(theta)) {
            for (int k = 0; k < std::abs(dx); ++k) {
                const int offset = std::abs(RoundToInt16(k * slope));
                if (PaintDot(x0 + k * sx, y0 + sy * offset, color)) {
                    return true;
                }
            }
        } else {
            for (int k = 0; k < std::abs(dy); ++k) {
                const int offset = std::abs(RoundToInt16(k / slope));
                if (PaintDot(x0 + sx * offset, y0 + k * sy, color)) {
                    return true;
                }
            }
        }
        return false;
    }

  private:
    Canvas& tile_;
    Canvas& preview_;
    CoverageGrid coverage_;
    int covered_ = 0;
    int target_;
};

/// Reads the five columns in order, painting each swatch as soon as its column is read.
std::array<ColorColumn, kColumnCount> ReadColumnsAndPaintSwatches(const ColumnReader& columns,
                                                                  const SwatchCanvases* swatches) {
    std::array<ColorColumn, kColumnCount> read;
    for (int i = 0; i < kColumnCount; ++i) {
        read[i] = columns(i);
        Canvas* swatch = swatches != nullptr ? (*swatches)[i] : nullptr;
        if (swatch != nullptr) {
            PaintSwatch(*swatch, PackColor(read[i].red, read[i].green, read[i].blue));
        }
    }
    return read;
}

/// Erases both canvases and scatters tufts until the target is reached or 128 are drawn.
void ScatterTufts(const std::array<ColorColumn, kColumnCount>& columns, const GrassShares& shares,
                  Canvas& tile, Canvas& preview, RandomSource& random, float timeOfDay) {
    const ColorColumn& background = columns[kBackgroundColumn];
    PrepareCanvases(tile, preview, PackColor(background.red, background.green, background.blue));
    random.Reseed(timeOfDay);
    GrassPainter painter(tile, preview, RoundToInt16(shares.target));
    for (int tuft = 1; tuft <= kMostTufts; ++tuft) {
        const int x0 = DrawWhole(random, kTileSize);
        const int y0 = DrawWhole(random, kTileSize);
        const int blades = kLeastBlades + DrawWhole(random, kMostBlades - kLeastBlades + 1);
        for (int blade = 1; blade <= blades; ++blade) {
            const ColorColumn& grass = columns[ChooseColumn(random.Next(), shares.weights)];
            const ColorValue color = PackColor(grass.red, grass.green, grass.blue);
            const double theta = (static_cast<double>(random.Next()) * kAngleScale) * 2;
            const int length =
                kShortestBlade + DrawWhole(random, kLongestBlade - kShortestBlade + 1);
            if (painter.PaintBlade(x0, y0, theta, length, color)) {
                return;
            }
        }
    }
}

}  // namespace

bool BladeStepsAlongX(double theta) {
    const double pi = kAngleScale;
    return (theta >= 0 && theta < pi / 4) || (theta >= (pi * 3) / 4 && theta < (pi * 5) / 4) ||
           (theta >= (pi * 7) / 4 && theta < pi * 2);
}

void CoverageGrid::ClearTile() {
    for (int x = 0; x < kTileSize; ++x) {
        for (int y = 0; y < kTileSize; ++y) {
            cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = 0;
        }
    }
}

GrassShares ComputeShares(const std::array<ColorColumn, kColumnCount>& columns) {
    // Wide enough for any four 32-bit percentages and for G · 1024.
    GrassShares shares;
    for (int i = 0; i < kGrassColumnCount; ++i) {
        shares.grassTotal += columns[i].percent;
    }
    if (shares.grassTotal != 0) {
        for (int i = 0; i < kGrassColumnCount; ++i) {
            shares.weights[i] = columns[i].percent / static_cast<double>(shares.grassTotal);
        }
    }
    shares.tileTotal = shares.grassTotal + columns[kBackgroundColumn].percent;
    if (shares.tileTotal != 0) {
        shares.target = static_cast<double>(shares.grassTotal * kTilePixels) /
                        static_cast<double>(shares.tileTotal);
    }
    return shares;
}

RunProblem SharesProblem(const GrassShares& shares) {
    if (shares.grassTotal == 0) {
        return RunProblem::NoGrass;
    }
    if (shares.tileTotal == 0) {
        return RunProblem::NoShareOfTile;
    }
    if (!FitsInt16(shares.target)) {
        return RunProblem::TargetOutOfRange;
    }
    return RunProblem::None;
}

RunResult DrawRandomGrass(const ColumnReader& columns, Canvas& tile, Canvas& preview,
                          const SwatchCanvases* swatches, RandomSource& random, float timeOfDay,
                          RunObserver* observer) {
    const RunScope scope(observer);
    const auto read = ReadColumnsAndPaintSwatches(columns, swatches);
    RunResult result;
    result.shares = ComputeShares(read);
    result.problem = SharesProblem(result.shares);
    if (result.drawn()) {
        ScatterTufts(read, result.shares, tile, preview, random, timeOfDay);
    }
    return result;
}

ColumnReader FixedColumns(const std::array<ColorColumn, kColumnCount>& columns) {
    return [columns](int index) { return columns[static_cast<std::size_t>(index)]; };
}
