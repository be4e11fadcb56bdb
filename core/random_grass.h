// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/canvas.h"
#include "core/color_column.h"
#include "core/random_source.h"

/// Told when a generation run begins and ends; RunEnded always follows RunStarted.
class RunObserver {
  public:
    virtual ~RunObserver() = default;
    virtual void RunStarted() = 0;
    virtual void RunEnded() = 0;
};

/// Which tile pixels a run has painted; cell (X, Y), X the column. Only 0..31 are used.
struct CoverageGrid {
    std::array<std::array<std::int16_t, kTileSize + 1>, kTileSize + 1> cells{};

    /// Sets every cell of the tile, 0..31 × 0..31, to 0.
    void ClearTile() {
        for (auto& column : cells) {
            std::fill(column.begin(), column.begin() + kTileSize, std::int16_t{0});
        }
    }

    /// Marks (x, y) as painted; true when it was not painted before.
    bool Mark(int x, int y) {
        std::int16_t& cell = cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
        if (cell != 0) {
            return false;
        }
        cell = 1;
        return true;
    }
};

/// The least and the greatest side of a tile that a run draws, in pixels.
inline constexpr int kLeastTileSide = 8;
inline constexpr int kMostTileSide = 128;

/// The size of a square tile and the tufts and blades that suit it. At 32 these are the
/// program's own numbers; at other sides the tufts follow the tile's area and the blades'
/// count and length its side, so that a tile of 16 or 64 shows the same grass as one of 32.
class TileGeometry {
  public:
    /// The geometry of a tile `side` pixels square; empty outside kLeastTileSide..kMostTileSide.
    static std::optional<TileGeometry> ForSide(int side);

    /// The program's tile, 32 × 32.
    static TileGeometry Standard();

    int side() const { return side_; }
    int pixelCount() const { return side_ * side_; }
    int mostTufts() const { return mostTufts_; }
    int leastBlades() const { return leastBlades_; }  // blades per tuft
    int mostBlades() const { return mostBlades_; }
    int shortestBlade() const { return shortestBlade_; }  // nominal lengths, in pixels
    int longestBlade() const { return longestBlade_; }

    bool operator==(const TileGeometry&) const = default;

  private:
    TileGeometry() = default;

    int side_ = kTileSize;
    int mostTufts_ = 128;
    int leastBlades_ = 9;
    int mostBlades_ = 16;
    int shortestBlade_ = 5;
    int longestBlade_ = 8;
};

/// Whether a run can draw a tile `side` pixels square; if not, `reason` says why in words.
bool TileSideFits(int side, std::string& reason);

/// Delivers column i (0..4) when the run reads it; the window reads its boxes at that moment.
using ColumnReader = std::function<ColorColumn(int index)>;

/// The five swatch canvases, column 0 first.
using SwatchCanvases = std::array<Canvas*, kColumnCount>;

/// The numbers a run derives from the percentages before it draws.
struct GrassShares {
    std::int64_t grassTotal = 0;
    std::int64_t tileTotal = 0;  // the grass total and the background percentage
    std::array<double, kGrassColumnCount> weights{};
    double target = 0;  // before it is taken to 16 bits
};

/// Why a run could not draw. Each front end words it for its own users; the shares hold the
/// numbers that explain it.
enum class RunProblem {
    None,
    NoGrass,           // the grass percentages add up to 0
    NoShareOfTile,     // the grass and background percentages add up to 0
    TargetOutOfRange,  // the grass's share of the tile's pixels does not fit 16 bits
};

/// How a run ended, with the shares it worked out.
struct RunResult {
    RunProblem problem = RunProblem::None;
    GrassShares shares;

    bool drawn() const { return problem == RunProblem::None; }
};

/// The grass total, the four colour weights and the coverage target of five columns, the
/// target a share of `tilePixels` (the program's tile has 1024).
GrassShares ComputeShares(const std::array<ColorColumn, kColumnCount>& columns,
                          int tilePixels = kTilePixelCount);

/// Why a run with these shares cannot draw; RunProblem::None when it can.
RunProblem SharesProblem(const GrassShares& shares);

/// Whether a blade at angle θ (radians, 0 ≤ θ < 2π) steps along x rather than along y.
bool BladeStepsAlongX(double theta);

/// What QuickMinorOffset gives for an offset that it cannot be sure of.
inline constexpr int kUnsureOffset = -1;

/// The minor offset of a blade's pixel k from its quick slope, sin θ / cos θ for a blade that
/// steps along x and cos θ / sin θ along y, from the sine and cosine that the blade has
/// already. It stands for |k · tan θ| or |k / tan θ|, taken to 16 bits, wherever
/// it surely rounds as that does; kUnsureOffset where it is not below 16 or lies within 1e-12
/// of a half, and the offset is then worked out from std::tan(θ) itself. (The two slopes
/// lie within a few units in the last place of each other, so an offset below 16 is within
/// 1e-14 of the one from std::tan. With glibc 2.36 on x86-64 no single-precision r in [0, 1), as an
/// angle (r · π) · 2, gives an offset within 1e-12 of a half.)
inline int QuickMinorOffset(double quickSlope, int k) {
    const double offset = k * quickSlope;
    if (!(std::abs(offset) < 16)) {
        return kUnsureOffset;
    }
    const double whole = NearestWhole(offset);
    if (!(std::abs(offset - whole) < 0.5 - 1e-12)) {
        return kUnsureOffset;
    }
    return std::abs(static_cast<int>(whole));
}

/// Paints one random, seamless grass tile and its 8 × 8 preview. Reads the columns, paints the
/// swatches (when given), erases both canvases to the background colour and scatters tufts
/// until the grass covers its share of the tile or 128 tufts are drawn. When the percentages
/// leave nothing to draw, the canvases keep what they held and the result says why.
RunResult DrawRandomGrass(const ColumnReader& columns, Canvas& tile, Canvas& preview,
                          const SwatchCanvases* swatches, RandomSource& random, float timeOfDay,
                          RunObserver* observer);

/// DrawRandomGrass without the preview, for callers that show none: the same columns read,
/// the same random draws, the same tile and the same result, from the same painter with the 64
/// preview dots of each tile dot left out. Paints no swatches; erases the tile as
/// PrepareCanvases does (PrepareTile).
RunResult DrawRandomGrassTile(const ColumnReader& columns, Canvas& tile, RandomSource& random,
                              float timeOfDay, RunObserver* observer);

/// The tile that a run with these columns draws at the time of day `seed`, without its preview,
/// from the program's own random source: the same seed gives the same tile on every machine.
RunResult DrawTileOfSeed(const std::array<ColorColumn, kColumnCount>& columns, float seed,
                         Canvas& tile);

/// A ColumnReader over five columns already read.
ColumnReader FixedColumns(const std::array<ColorColumn, kColumnCount>& columns);

/// DrawRandomGrassTile on a tile of any geometry: `tile` must be geometry.side() pixels square.
/// The coverage target is the grass's share of the tile's pixels, and every blade wraps around
/// the tile's edges. At 32 this is DrawRandomGrassTile: the same random draws, the same tile.
RunResult DrawSizedGrassTile(const ColumnReader& columns, const TileGeometry& geometry,
                             Canvas& tile, RandomSource& random, float timeOfDay,
                             RunObserver* observer);

/// Told of every dot of a run, where its blade put it before it was wrapped onto the tile.
using DotTrace = std::function<void(int x, int y, ColorValue color)>;

/// DrawSizedGrassTile that also tells `trace` of each dot, in the order it is painted, so that
/// a test can fold the blades back onto the tile itself.
RunResult TraceSizedGrassTile(const ColumnReader& columns, const TileGeometry& geometry,
                              Canvas& tile, RandomSource& random, float timeOfDay,
                              const DotTrace& trace);
