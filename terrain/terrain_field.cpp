// SPDX-License-Identifier: MIT
#include "terrain/terrain_field.h"

#include <cmath>

#include "core/random_source.h"
#include "terrain/ease.h"

namespace {

constexpr double kPeriod = kTileSize;

/// Sixteen unit directions, 22.5° apart, counter-clockwise from +x (with y downward, clockwise
/// on screen).
constexpr std::array<Offset, 16> kDirections = {{
    {1, 0},
    {0.92387953251128674, 0.38268343236508978},
    {0.70710678118654752, 0.70710678118654752},
    {0.38268343236508978, 0.92387953251128674},
    {0, 1},
    {-0.38268343236508978, 0.92387953251128674},
    {-0.70710678118654752, 0.70710678118654752},
    {-0.92387953251128674, 0.38268343236508978},
    {-1, 0},
    {-0.92387953251128674, -0.38268343236508978},
    {-0.70710678118654752, -0.70710678118654752},
    {-0.38268343236508978, -0.92387953251128674},
    {0, -1},
    {0.38268343236508978, -0.92387953251128674},
    {0.70710678118654752, -0.70710678118654752},
    {0.92387953251128674, -0.38268343236508978},
}};

/// A lattice of offsets that repeats every 32 px: Side × Side points, row by row.
template <int Side>
using Lattice = std::array<Offset, Side * Side>;

/// One lattice point of the base displacement: a direction of kDirections and a length ≤ 1.
struct LatticeEntry {
    int direction;
    double length;
};

// The base displacement's noise: a coarse lattice, 16 px apart, for the boundary's sweep across
// the tile, and a fine one, 8 px apart, for its ragged detail, weighing half each. Chosen by
// looking at the tiles and at maps painted from them: no pixel islands, no folds that leave
// spikes, and a boundary that moves by 5 px or more in every transition.
// clang-format off
constexpr std::array<LatticeEntry, 4> kCoarseEntries = {{
    {8, 0.75}, {6, 0.79},
    {2, 0.92}, {14, 0.90},
}};
constexpr std::array<LatticeEntry, 16> kFineEntries = {{
    {11, 0.71}, {7, 0.62}, {13, 0.80}, {6, 0.97},
    {0, 0.94}, {7, 0.65}, {15, 0.67}, {13, 0.97},
    {4, 0.61}, {14, 0.68}, {14, 0.83}, {13, 0.96},
    {4, 0.94}, {15, 0.71}, {15, 0.80}, {6, 0.81},
}};
// clang-format on
constexpr double kCoarseWeight = 0.5;

template <int Side>
Lattice<Side> LatticeOf(const std::array<LatticeEntry, Side * Side>& entries) {
    Lattice<Side> lattice;
    for (std::size_t i = 0; i < lattice.size(); ++i) {
        const Offset& unit = kDirections[static_cast<std::size_t>(entries[i].direction)];
        lattice[i] = {unit.x * entries[i].length, unit.y * entries[i].length};
    }
    return lattice;
}

/// Two draws per point, row by row: a direction of kDirections, then a length in [0.5, 1).
template <int Side>
Lattice<Side> DrawLattice(RandomSource& random) {
    Lattice<Side> lattice;
    for (Offset& point : lattice) {
        const auto direction = static_cast<std::size_t>(random.Next() * kDirections.size());
        const double length = 0.5 + 0.5 * static_cast<double>(random.Next());
        const Offset& unit = kDirections[direction];
        point = {unit.x * length, unit.y * length};
    }
    return lattice;
}

/// x brought into [0, 32).
double Wrapped(double x) {
    return x - kPeriod * std::floor(x / kPeriod);
}

/// 16 t² (1 − t)²: 0 at t = 0 and t = 1, 1 at t = ½.
double Bump(double t) {
    const double u = t * (1 - t);
    return 16 * u * u;
}

Offset Mix(const Offset& a, const Offset& b, double t) {
    return {a.x * (1 - t) + b.x * t, a.y * (1 - t) + b.y * t};
}

/// Where a coordinate falls in a lattice of Side points across, periodic: the points before and
/// after it, and the eased fraction between them.
struct LatticeSpan {
    std::size_t before;
    std::size_t after;
    double fraction;
};

template <int Side>
LatticeSpan SpanOf(double x) {
    constexpr double spacing = kPeriod / Side;
    const double u = Wrapped(x) / spacing;
    const int cell = static_cast<int>(u);
    return {static_cast<std::size_t>(cell % Side), static_cast<std::size_t>((cell + 1) % Side),
            Ease(u - cell)};
}

/// The lattice's points in one of its rows mixed across to the span.
template <int Side>
Offset MixedAcross(const Lattice<Side>& lattice, const LatticeSpan& across, std::size_t row) {
    const std::size_t first = row * Side;
    return Mix(lattice[first + across.before], lattice[first + across.after], across.fraction);
}

/// The lattice's value noise at (x, y), periodic in both, mixed across and then down: each
/// component a convex combination of the lattice points, so never longer than the longest of
/// them.
template <int Side>
Offset LatticeNoise(const Lattice<Side>& lattice, double x, double y) {
    const LatticeSpan across = SpanOf<Side>(x);
    const LatticeSpan down = SpanOf<Side>(y);
    return Mix(MixedAcross<Side>(lattice, across, down.before),
               MixedAcross<Side>(lattice, across, down.after), down.fraction);
}

/// The envelope times the two lattices' noise, the coarse one weighing kCoarseWeight.
Offset EnvelopedNoise(const Offset& fine, const Offset& coarse, double envelope) {
    const Offset noise = Mix(fine, coarse, kCoarseWeight);
    return {envelope * noise.x, envelope * noise.y};
}

Offset LatticeDisplacement(const Lattice<2>& coarse, const Lattice<4>& fine, double x, double y) {
    return EnvelopedNoise(LatticeNoise<4>(fine, x, y), LatticeNoise<2>(coarse, x, y),
                          DisplacementEnvelope(x, y));
}

/// Where each pixel centre of a row (or column) falls in a lattice of Side points across.
template <int Side>
const std::array<LatticeSpan, kTileSize>& PixelSpans() {
    static const std::array<LatticeSpan, kTileSize> spans = [] {
        std::array<LatticeSpan, kTileSize> all;
        for (int x = 0; x < kTileSize; ++x) {
            all[static_cast<std::size_t>(x)] = SpanOf<Side>(x + 0.5);
        }
        return all;
    }();
    return spans;
}

/// A lattice mixed across at every pixel centre of a row, for each of its rows: LatticeNoise's
/// first step, the same for every pixel row, so that a pixel needs only the mix down.
template <int Side>
struct AcrossMixes {
    std::array<std::array<Offset, kTileSize>, Side> rows;

    explicit AcrossMixes(const Lattice<Side>& lattice) {
        const std::array<LatticeSpan, kTileSize>& spans = PixelSpans<Side>();
        for (std::size_t row = 0; row < rows.size(); ++row) {
            for (std::size_t x = 0; x < spans.size(); ++x) {
                rows[row][x] = MixedAcross<Side>(lattice, spans[x], row);
            }
        }
    }

    /// LatticeNoise at pixel x of a row whose centre falls at `down` in the lattice.
    Offset MixedDown(const LatticeSpan& down, std::size_t x) const {
        return Mix(rows[down.before][x], rows[down.after][x], down.fraction);
    }
};

/// The inner part of the tile where an interior displacement may move pixels: pixel centres
/// strictly between 6 and 26, clear of the seam band and the corner blocks.
constexpr double kInteriorStart = kCornerBlock;
constexpr double kInteriorEnd = kTileSize - kCornerBlock;

/// A bump over the interior span, exactly 0 outside it.
double InteriorBump(double x) {
    if (x <= kInteriorStart || x >= kInteriorEnd) {
        return 0;
    }
    return Bump((x - kInteriorStart) / (kInteriorEnd - kInteriorStart));
}

/// The pixel centres of a tile, in its pixel coordinates.
Offset PixelCentre(int x, int y) {
    return {x + 0.5, y + 0.5};
}

/// The corners' positions, in the order FieldAt sums them.
constexpr std::array<Offset, 4> kCornerPositions = {{
    {0, 0},
    {kTileSize, 0},
    {kTileSize, kTileSize},
    {0, kTileSize},
}};

double SquaredDistance(const Offset& a, const Offset& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

double Sign(Terrain terrain) {
    return terrain == Terrain::Grass ? 1.0 : -1.0;
}

}  // namespace

double DisplacementEnvelope(double x, double y) {
    const double hx = Bump(Wrapped(x) / kPeriod);
    const double hy = Bump(Wrapped(y) / kPeriod);
    return kEdgeDisplacement + (kInnerDisplacement - kEdgeDisplacement) * (hx * hy);
}

Offset Displacement(double x, double y) {
    static const Lattice<2> coarse = LatticeOf<2>(kCoarseEntries);
    static const Lattice<4> fine = LatticeOf<4>(kFineEntries);
    return LatticeDisplacement(coarse, fine, x, y);
}

PerPixel<Offset> BaseDisplacement() {
    PerPixel<Offset> displacement;
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            const Offset p = PixelCentre(x, y);
            displacement[static_cast<std::size_t>(PixelIndex(x, y))] = Displacement(p.x, p.y);
        }
    }
    return displacement;
}

DrawnLattices DrawLattices(RandomSource& random) {
    DrawnLattices lattices;
    lattices.coarse = DrawLattice<2>(random);
    lattices.fine = DrawLattice<4>(random);
    return lattices;
}

void DrawnDisplacement(const DrawnLattices& lattices, int first, int last,
                       PerPixel<Offset>* displacement) {
    static const PerPixel<double> envelopes = [] {
        PerPixel<double> all;
        for (int y = 0; y < kTileSize; ++y) {
            for (int x = 0; x < kTileSize; ++x) {
                const Offset p = PixelCentre(x, y);
                all[static_cast<std::size_t>(PixelIndex(x, y))] = DisplacementEnvelope(p.x, p.y);
            }
        }
        return all;
    }();
    const AcrossMixes<2> coarse(lattices.coarse);
    const AcrossMixes<4> fine(lattices.fine);
    for (int y = first; y < last; ++y) {
        const LatticeSpan& coarseDown = PixelSpans<2>()[static_cast<std::size_t>(y)];
        const LatticeSpan& fineDown = PixelSpans<4>()[static_cast<std::size_t>(y)];
        for (int x = first; x < last; ++x) {
            const auto i = static_cast<std::size_t>(PixelIndex(x, y));
            const auto column = static_cast<std::size_t>(x);
            (*displacement)[i] = EnvelopedNoise(fine.MixedDown(fineDown, column),
                                                coarse.MixedDown(coarseDown, column), envelopes[i]);
        }
    }
}

CornerField FieldAt(const CornerTerrains& corners, Offset q) {
    const std::array<Terrain, 4> terrains = {corners.topLeft, corners.topRight, corners.bottomRight,
                                             corners.bottomLeft};
    CornerField field;
    for (std::size_t i = 0; i < terrains.size(); ++i) {
        const double w = CornerWeight(SquaredDistance(q, kCornerPositions[i]));
        field.sum += Sign(terrains[i]) * w;
        field.weight += w;
    }
    return field;
}

MaskPixel ClassifyField(const CornerField& field) {
    if (field.sum >= kTieLimit) {
        return MaskPixel::Grass;
    }
    const double f = field.sum > -kTieLimit ? 0.0 : field.sum / field.weight;
    return f > -kFringeDepth ? MaskPixel::Fringe : MaskPixel::Ground;
}

PerPixel<MaskPixel> TransitionMask(const CornerTerrains& corners,
                                   const PerPixel<Offset>& displacement) {
    PerPixel<MaskPixel> mask;
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            const auto i = static_cast<std::size_t>(PixelIndex(x, y));
            const Offset p = PixelCentre(x, y);
            mask[i] =
                ClassifyField(FieldAt(corners, {p.x + displacement[i].x, p.y + displacement[i].y}));
        }
    }
    return mask;
}

PerPixel<Offset> InteriorDisplacement(float seed) {
    StandardRandomSource random(seed);
    const Lattice<2> coarse = DrawLattice<2>(random);
    PerPixel<Offset> displacement;
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            const Offset p = PixelCentre(x, y);
            const double envelope = kInteriorDisplacement * (InteriorBump(p.x) * InteriorBump(p.y));
            const Offset noise = LatticeNoise<2>(coarse, p.x, p.y);
            displacement[static_cast<std::size_t>(PixelIndex(x, y))] = {envelope * noise.x,
                                                                        envelope * noise.y};
        }
    }
    return displacement;
}

PerPixel<Offset> AddDisplacements(const PerPixel<Offset>& base, const PerPixel<Offset>& extra) {
    PerPixel<Offset> sum;
    for (std::size_t i = 0; i < sum.size(); ++i) {
        sum[i] = {base[i].x + extra[i].x, base[i].y + extra[i].y};
    }
    return sum;
}

PerPixel<bool> FillMask(const PerPixel<Offset>& interior) {
    constexpr CornerTerrains anyCorners{};
    PerPixel<bool> mask;
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            const auto i = static_cast<std::size_t>(PixelIndex(x, y));
            const Offset p = PixelCentre(x, y);
            const CornerField field =
                FieldAt(anyCorners, {p.x + interior[i].x, p.y + interior[i].y});
            mask[i] = field.weight < kFillThreshold;
        }
    }
    return mask;
}
