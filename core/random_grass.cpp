// SPDX-License-Identifier: MIT
#include "core/random_grass.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

/// The angle scale: 3.1 × 10⁻¹⁵ below the double nearest π. Blade shapes depend on it.
constexpr double kAngleScale = std::bit_cast<double>(0x400921FB54442D11ULL);

// Where a blade turns from stepping along x to stepping along y and back, in double and in
// this order of operations, since the blade shapes depend on the last bit: π/4, (π · 3)/4,
// (π · 5)/4, (π · 7)/4 and π · 2.
constexpr double kFirstDiagonal = kAngleScale / 4;
constexpr double kSecondDiagonal = (kAngleScale * 3) / 4;
constexpr double kThirdDiagonal = (kAngleScale * 5) / 4;
constexpr double kFourthDiagonal = (kAngleScale * 7) / 4;
constexpr double kFullTurn = kAngleScale * 2;

/// The fewest tufts a run may draw and the shortest blade, at any side.
constexpr int kLeastTufts = 32;
constexpr int kLeastBlade = 2;

/// `number` of the program's 32-pixel tile, scaled to a side of `side` pixels: the nearest
/// whole number, halves up, in integers (both are small and positive).
int ScaledBySide(int number, int side) {
    return (number * side + kTileSize / 2) / kTileSize;
}

/// `number` scaled to the area of a tile `side` pixels square, likewise.
int ScaledByArea(int number, int side) {
    return (number * side * side + kTilePixelCount / 2) / kTilePixelCount;
}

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

/// The five columns as the run read them, each with its colour packed once.
struct ReadColumns {
    std::array<ColorColumn, kColumnCount> columns;
    std::array<ColorValue, kColumnCount> colors;
};

/// The four grass colours and the sums of weights that a colour draw is compared with:
/// w0, w0 + w1 and (w0 + w1) + w2, added in that order, since a draw on a
/// boundary depends on the last bit. Worked out once per run.
class GrassPalette {
  public:
    GrassPalette(const std::array<ColorValue, kColumnCount>& colors,
                 const std::array<double, kGrassColumnCount>& w)
        : colors_{colors[0], colors[1], colors[2], colors[3]},
          bounds_{w[0], w[0] + w[1], (w[0] + w[1]) + w[2]} {}

    /// The colour of the grass column that a random value selects; column 3 takes whatever is
    /// left, with no comparison against the total.
    ColorValue Choose(double r) const {
        if (r < bounds_[0]) {
            return colors_[0];
        }
        if (r < bounds_[1]) {
            return colors_[1];
        }
        if (r < bounds_[2]) {
            return colors_[2];
        }
        return colors_[3];
    }

  private:
    std::array<ColorValue, kGrassColumnCount> colors_;
    std::array<double, kGrassColumnCount - 1> bounds_;
};

/// ⌊scale · r⌋ for a fresh random value r.
int DrawWhole(RandomSource& random, int scale) {
    const double r = random.Next();
    return static_cast<int>(std::floor(scale * r));
}

/// Brings a coordinate of −side..2 · side − 1 back onto a tile `side` pixels wide.
int WrapOnSide(int coordinate, int side) {
    if (coordinate < 0) {
        coordinate += side;
    }
    if (coordinate > side - 1) {
        coordinate -= side;
    }
    return coordinate;
}

/// Brings a coordinate of −32..63 back onto the program's tile.
int WrapOnTile(int coordinate) {
    return WrapOnSide(coordinate, kTileSize);
}

/// The program's 32 × 32 tile: its side known when compiled, its coverage a fixed grid.
class StandardTiling {
  public:
    StandardTiling() { coverage_.ClearTile(); }
    static int Wrap(int coordinate) { return WrapOnTile(coordinate); }
    bool Mark(int x, int y) { return coverage_.Mark(x, y); }

  private:
    CoverageGrid coverage_;
};

/// A tile of any side from 8 to 128, its coverage one flag a pixel.
class SizedTiling {
  public:
    explicit SizedTiling(int side)
        : side_(side), covered_(static_cast<std::size_t>(side) * static_cast<std::size_t>(side)) {}
    int Wrap(int coordinate) const { return WrapOnSide(coordinate, side_); }
    bool Mark(int x, int y) {
        std::uint8_t& cell =
            covered_[static_cast<std::size_t>(y) * static_cast<std::size_t>(side_) +
                     static_cast<std::size_t>(x)];
        if (cell != 0) {
            return false;
        }
        cell = 1;
        return true;
    }

  private:
    int side_;
    std::vector<std::uint8_t> covered_;
};

/// FillBox on a canvas of any size, clipped to its drawing area at each call.
class ClippingView {
  public:
    explicit ClippingView(Canvas& canvas) : canvas_(canvas) {}
    void FillBox(int x1, int y1, int x2, int y2, ColorValue color) {
        canvas_.FillBox(x1, y1, x2, y2, color);
    }

  private:
    Canvas& canvas_;
};

/// Stands for the preview in a run that paints none.
struct NoPreview {};

/// The tile's ClippingView that also tells a DotTrace of each dot before it is wrapped.
class TracingView : public ClippingView {
  public:
    TracingView(Canvas& canvas, const DotTrace& trace) : ClippingView(canvas), trace_(trace) {}
    void Trace(int x, int y, ColorValue color) const { trace_(x, y, color); }

  private:
    const DotTrace& trace_;
};

/// Paints the dots of one run on the tile and counts the tile pixels covered; unless the
/// preview is NoPreview, it first paints each dot 64 times on the 8 × 8 preview. Without the
/// preview, the tile and the moment the run stops are the same. The views are FixedSizeView
/// for the program's canvases, ClippingView for canvases of other sizes. The tiling wraps the
/// dots and keeps the coverage: StandardTiling for the 32 × 32 tile, SizedTiling for others
/// (which have no preview).
template <typename Tiling, typename TileView, typename PreviewView>
class GrassPainter {
  public:
    static constexpr bool kWithPreview = !std::is_same_v<PreviewView, NoPreview>;
    static_assert(!kWithPreview || std::is_same_v<Tiling, StandardTiling>);

    GrassPainter(Tiling tiling, TileView tile, PreviewView preview, std::int16_t target)
        : tile_(tile), preview_(preview), tiling_(std::move(tiling)), target_(target) {}

    /// Paints one blade pixel; true when the grass has reached its share and the run must stop.
    bool PaintDot(int x, int y, ColorValue color) {
        if constexpr (requires { tile_.Trace(x, y, color); }) {
            tile_.Trace(x, y, color);
        }
        x = tiling_.Wrap(x);
        y = tiling_.Wrap(y);
        if constexpr (kWithPreview) {
            for (int m = 0; m < kPreviewCopies; ++m) {
                // Unrolled, a column of copies on the program's preview is eight stores at
                // constant offsets from one address.
#pragma GCC unroll 8
                for (int q = 0; q < kPreviewCopies; ++q) {
                    const int px = x + kTileSize * m;
                    const int py = y + kTileSize * q;
                    preview_.FillBox(px, py, px, py, color);
                }
            }
        }
        if (tiling_.Mark(x, y)) {
            ++covered_;
        }
        tile_.FillBox(x, y, x, y, color);
        return covered_ >= target_;
    }

    /// Paints a blade of nominal length `length` from (x0, y0) at angle θ, a digital straight
    /// line that steps one pixel at a time along its major axis, the minor offset rounded from
    /// the slope. True when the run must stop, which may leave the rest of the blade unpainted.
    bool PaintBlade(int x0, int y0, double theta, int length, ColorValue color) {
        const double cosine = std::cos(theta);
        const double sine = std::sin(theta);
        const int dx = RoundToInt16(length * cosine);
        const int dy = RoundToInt16(length * sine);
        const bool alongX = BladeStepsAlongX(theta);
        const Blade blade{x0,
                          y0,
                          dx >= 0 ? 1 : -1,
                          dy >= 0 ? 1 : -1,
                          alongX ? std::abs(dx) : std::abs(dy),
                          alongX,
                          theta,
                          color};
        if (blade.pixels == 0) {
            return false;
        }
        // Pixel 0 is the tuft's own point whatever the slope, so its stores need not wait for
        // the sine, the cosine and the slope to be worked out.
        if (PaintDot(x0, y0, color)) {
            return true;
        }
        return PaintPixels<true>(blade, alongX ? sine / cosine : cosine / sine, 1);
    }

  private:
    struct Blade {
        int x0;
        int y0;
        int sx;
        int sy;
        int pixels;
        bool alongX;
        double theta;
        ColorValue color;
    };

    /// Paints a blade's pixels from `first` on; true when the run must stop. Pixel k lies k
    /// steps along the major axis and, along the other, |k · tan θ| (stepping along x) or
    /// |k / tan θ| (along y), taken to 16 bits. With kQuickSlope the offsets come from the quick
    /// slope (QuickMinorOffset); at the first that it cannot be sure of, the rest of the blade
    /// takes them from std::tan(θ) itself. Out of line, so that the compiler gives its
    /// registers to this loop alone: the preview's stores leave little in the nearest cache to
    /// read spilled values back from.
    template <bool kQuickSlope>
    [[gnu::noinline]] bool PaintPixels(const Blade& blade, double slope, int first) {
        // Field by field, each read as it was written: a wider read of narrower writes would
        // wait for every preview store before it to reach the cache.
        const int x0 = blade.x0;
        const int y0 = blade.y0;
        const int sx = blade.sx;
        const int sy = blade.sy;
        const int pixels = blade.pixels;
        const bool alongX = blade.alongX;
        const ColorValue color = blade.color;
        for (int k = first; k < pixels; ++k) {
            int offset = 0;
            if constexpr (kQuickSlope) {
                offset = QuickMinorOffset(slope, k);
                if (offset == kUnsureOffset) {
                    return PaintPixels<false>(blade, std::tan(blade.theta), k);
                }
            } else {
                offset = std::abs(RoundToInt16(alongX ? k * slope : k / slope));
            }
            const bool stop = alongX ? PaintDot(x0 + k * sx, y0 + sy * offset, color)
                                     : PaintDot(x0 + sx * offset, y0 + k * sy, color);
            if (stop) {
                return true;
            }
        }
        return false;
    }

    TileView tile_;
    PreviewView preview_;
    Tiling tiling_;
    // 16 bits, as the target is, and so of a type that no pixel store can alias: the compiler
    // need not read them again after every store.
    std::int16_t covered_ = 0;
    std::int16_t target_;
};

/// Reads the five columns in order, painting each swatch as soon as its column is read.
ReadColumns ReadColumnsAndPaintSwatches(const ColumnReader& columns,
                                        const SwatchCanvases* swatches) {
    ReadColumns read;
    for (int i = 0; i < kColumnCount; ++i) {
        const ColorColumn& column = read.columns[i] = columns(i);
        read.colors[i] = PackColor(column.red, column.green, column.blue);
        Canvas* swatch = swatches != nullptr ? (*swatches)[i] : nullptr;
        if (swatch != nullptr) {
            PaintSwatch(*swatch, read.colors[i]);
        }
    }
    return read;
}

/// Scatters tufts until the painter reports that the target is reached or the geometry's most
/// tufts are drawn (128 on the program's tile). Inline in the run, as it was when its numbers
/// were constants: out of line, the program's run took a few per cent longer.
template <typename Painter>
[[gnu::always_inline]] inline void ScatterTufts(const TileGeometry& geometry,
                                                const GrassPalette& palette, Painter& painter,
                                                RandomSource& random) {
    const int side = geometry.side();
    const int leastBlades = geometry.leastBlades();
    const int bladeCounts = geometry.mostBlades() - leastBlades + 1;
    const int shortest = geometry.shortestBlade();
    const int lengths = geometry.longestBlade() - shortest + 1;
    const int mostTufts = geometry.mostTufts();
    for (int tuft = 1; tuft <= mostTufts; ++tuft) {
        const int x0 = DrawWhole(random, side);
        const int y0 = DrawWhole(random, side);
        const int blades = leastBlades + DrawWhole(random, bladeCounts);
        for (int blade = 1; blade <= blades; ++blade) {
            const ColorValue color = palette.Choose(random.Next());
            const double theta = (static_cast<double>(random.Next()) * kAngleScale) * 2;
            const int length = shortest + DrawWhole(random, lengths);
            if (painter.PaintBlade(x0, y0, theta, length, color)) {
                return;
            }
        }
    }
}

using TileView = FixedSizeView<kTileSize, kTileSize>;
using PreviewView = FixedSizeView<kPreviewSize, kPreviewSize>;

/// The canvases of a full run: the tile and its preview.
struct TileAndPreview {
    Canvas& tile;
    Canvas& preview;

    void Erase(ColorValue background) { PrepareCanvases(tile, preview, background); }

    /// Calls paint(tiling, tile view, preview view) with the views that suit the canvases' sizes.
    template <typename Paint>
    void WithViews(const Paint& paint) {
        if (tile.HasSize(kTileSize, kTileSize) && preview.HasSize(kPreviewSize, kPreviewSize)) {
            paint(StandardTiling(), TileView(tile), PreviewView(preview));
        } else {
            paint(StandardTiling(), ClippingView(tile), ClippingView(preview));
        }
    }
};

/// The canvas of a run that paints the tile alone.
struct TileOnly {
    Canvas& tile;

    void Erase(ColorValue background) { PrepareTile(tile, background); }

    template <typename Paint>
    void WithViews(const Paint& paint) {
        if (tile.HasSize(kTileSize, kTileSize)) {
            paint(StandardTiling(), TileView(tile), NoPreview{});
        } else {
            paint(StandardTiling(), ClippingView(tile), NoPreview{});
        }
    }
};

/// The canvas of a run that paints a tile of another geometry, the tile alone; at 32 the
/// program's own views, so that it costs what DrawRandomGrassTile does.
struct SizedTile {
    Canvas& tile;
    int side;

    void Erase(ColorValue background) { PrepareTile(tile, background); }

    template <typename Paint>
    void WithViews(const Paint& paint) {
        if (side == kTileSize) {
            TileOnly{tile}.WithViews(paint);
        } else {
            paint(SizedTiling(side), ClippingView(tile), NoPreview{});
        }
    }
};

/// The canvas of a traced run: the tile alone, each dot told to the trace.
struct TracedTile {
    Canvas& tile;
    int side;
    const DotTrace& trace;

    void Erase(ColorValue background) { PrepareTile(tile, background); }

    template <typename Paint>
    void WithViews(const Paint& paint) {
        paint(SizedTiling(side), TracingView(tile, trace), NoPreview{});
    }
};

/// A whole run: the observer told, the columns read and the swatches painted, the shares worked
/// out and, when they allow a run, the canvases erased, the source reseeded and the grass
/// scattered.
template <typename Canvases>
RunResult DrawRun(const ColumnReader& columns, const TileGeometry& geometry, Canvases canvases,
                  const SwatchCanvases* swatches, RandomSource& random, float timeOfDay,
                  RunObserver* observer) {
    const RunScope scope(observer);
    const ReadColumns read = ReadColumnsAndPaintSwatches(columns, swatches);
    RunResult result;
    result.shares = ComputeShares(read.columns, geometry.pixelCount());
    result.problem = SharesProblem(result.shares);
    if (!result.drawn()) {
        return result;
    }
    canvases.Erase(read.colors[kBackgroundColumn]);
    random.Reseed(timeOfDay);
    const GrassPalette palette(read.colors, result.shares.weights);
    const std::int16_t target = RoundToInt16(result.shares.target);
    canvases.WithViews([&](auto tiling, auto tile, auto preview) {
        GrassPainter painter(std::move(tiling), tile, preview, target);
        ScatterTufts(geometry, palette, painter, random);
    });
    return result;
}

}  // namespace

std::optional<TileGeometry> TileGeometry::ForSide(int side) {
    if (side < kLeastTileSide || side > kMostTileSide) {
        return std::nullopt;
    }
    // Below 16 pixels a blade scaled down would be one pixel, the tuft's own point, and the tufts
    // scaled down would cover less than the grass's share; the least blade and the tufts of a
    // 16-pixel tile hold there.
    const TileGeometry standard = Standard();
    TileGeometry geometry;
    geometry.side_ = side;
    geometry.mostTufts_ = std::max(ScaledByArea(standard.mostTufts_, side), kLeastTufts);
    geometry.leastBlades_ = ScaledBySide(standard.leastBlades_, side);
    geometry.mostBlades_ = ScaledBySide(standard.mostBlades_, side);
    geometry.shortestBlade_ = std::max(ScaledBySide(standard.shortestBlade_, side), kLeastBlade);
    geometry.longestBlade_ =
        std::max(ScaledBySide(standard.longestBlade_, side), geometry.shortestBlade_ + 1);
    return geometry;
}

TileGeometry TileGeometry::Standard() {
    return TileGeometry();
}

bool TileSideFits(int side, std::string& reason) {
    if (TileGeometry::ForSide(side)) {
        return true;
    }
    reason = "a tile's side must be " + std::to_string(kLeastTileSide) + " to " +
             std::to_string(kMostTileSide) + " pixels, not " + std::to_string(side);
    return false;
}

bool BladeStepsAlongX(double theta) {
    return (theta >= 0 && theta < kFirstDiagonal) ||
           (theta >= kSecondDiagonal && theta < kThirdDiagonal) ||
           (theta >= kFourthDiagonal && theta < kFullTurn);
}

GrassShares ComputeShares(const std::array<ColorColumn, kColumnCount>& columns, int tilePixels) {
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
        shares.target = static_cast<double>(shares.grassTotal * tilePixels) /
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
    return DrawRun(columns, TileGeometry::Standard(), TileAndPreview{tile, preview}, swatches,
                   random, timeOfDay, observer);
}

RunResult DrawRandomGrassTile(const ColumnReader& columns, Canvas& tile, RandomSource& random,
                              float timeOfDay, RunObserver* observer) {
    return DrawRun(columns, TileGeometry::Standard(), TileOnly{tile}, nullptr, random, timeOfDay,
                   observer);
}

RunResult DrawSizedGrassTile(const ColumnReader& columns, const TileGeometry& geometry,
                             Canvas& tile, RandomSource& random, float timeOfDay,
                             RunObserver* observer) {
    return DrawRun(columns, geometry, SizedTile{tile, geometry.side()}, nullptr, random, timeOfDay,
                   observer);
}

RunResult TraceSizedGrassTile(const ColumnReader& columns, const TileGeometry& geometry,
                              Canvas& tile, RandomSource& random, float timeOfDay,
                              const DotTrace& trace) {
    return DrawRun(columns, geometry, TracedTile{tile, geometry.side(), trace}, nullptr, random,
                   timeOfDay, nullptr);
}

RunResult DrawTileOfSeed(const std::array<ColorColumn, kColumnCount>& columns, float seed,
                         Canvas& tile) {
    // The run reseeds its source from the time of day it is given, so the seed goes there.
    StandardRandomSource random;
    return DrawRandomGrassTile(FixedColumns(columns), tile, random, seed, nullptr);
}

ColumnReader FixedColumns(const std::array<ColorColumn, kColumnCount>& columns) {
    return [columns](int index) { return columns[static_cast<std::size_t>(index)]; };
}
