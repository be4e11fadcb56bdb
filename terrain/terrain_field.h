// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

#include "core/canvas.h"
#include "core/random_source.h"

/// The terrain of one tile corner.
enum class Terrain : std::uint8_t { Ground, Grass };

/// A tile's four corners, clockwise from the top-left.
struct CornerTerrains {
    Terrain topLeft = Terrain::Ground;
    Terrain topRight = Terrain::Ground;
    Terrain bottomRight = Terrain::Ground;
    Terrain bottomLeft = Terrain::Ground;

    friend bool operator==(const CornerTerrains&, const CornerTerrains&) = default;
};

/// A shift in pixels; y grows downward.
struct Offset {
    double x = 0;
    double y = 0;
};

/// One value for every pixel of a tile, row by row from the top like Canvas::RetainedImage().
template <typename T>
using PerPixel = std::array<T, kTilePixelCount>;

/// Where pixel (x, y) sits in a PerPixel array.
constexpr int PixelIndex(int x, int y) {
    return y * kTileSize + x;
}

// The mask field. A pixel p = (x + ½, y + ½) of a tile (its centre, in pixels from the tile's
// top-left) is moved to q = p + D(p), and each corner c of the tile weighs in with
// s(c) · w(|q − c|), s = +1 for grass and −1 for ground. The sum F is one field over any map
// painted from the tiles: the constants below keep every other tile's corners out of reach.

/// N: |D| near the tile's edges, where the boundary must meet the neighbours exactly.
inline constexpr double kEdgeDisplacement = 2;
/// M: |D| at most, in the middle of the tile, where the boundary wanders.
inline constexpr double kInnerDisplacement = 10;
/// R: the radius at which a corner's weight falls to 0.
inline constexpr double kCornerReach = 25;
/// b: along each edge, this many pixel rows (columns) depend only on that edge's two corners.
inline constexpr int kSeamBand = 5;
/// Each corner's block of kCornerBlock × kCornerBlock pixels is wholly its own terrain.
inline constexpr int kCornerBlock = 6;
/// |F| below this counts as ground, so that ties give the same bytes in every tile.
inline constexpr double kTieLimit = 1e-9;
/// ε: a ground pixel whose normalised field f = F / Σw lies above −ε shows the grass layer's
/// blades over the ground (the fringe). Away from the boundary f falls by about 0.5 per pixel
/// in the middle of the tile, where all four weights are small, and by about 0.15 per pixel
/// near its edges, so the fringe reaches one pixel into the ground in the middle and up to four
/// near the edges. In the corner blocks f stays below −0.9, so they never get fringe.
inline constexpr double kFringeDepth = 0.5;

/// The envelope N + (M − N) · h(x) · h(y), h(x) = 16 t² (1 − t)² with t = (x mod 32) / 32: the
/// largest |D| at (x, y).
double DisplacementEnvelope(double x, double y);

/// D at (x, y): the envelope times a periodic value noise of unit length at most, drawn from a
/// fixed table. Period 32 in x and y; polynomials and table look-ups only, so it is the same
/// on every machine.
Offset Displacement(double x, double y);

/// D at every pixel centre of a tile.
PerPixel<Offset> BaseDisplacement();

/// The two lattices of a displacement of D's kind drawn from `random` rather than taken from the
/// fixed tables: the coarse one (2 × 2 points), then the fine one (4 × 4), two draws a point as
/// InteriorDisplacement's.
struct DrawnLattices {
    std::array<Offset, 4> coarse;
    std::array<Offset, 16> fine;
};
DrawnLattices DrawLattices(RandomSource& random);

/// The displacement of D's kind, its envelope alike, with these lattices, at the pixel centres
/// of the square from (first, first) to (last − 1, last − 1); the other pixels are left as they
/// are. Each value is the very one Displacement gives there for the fixed tables, but the
/// lattices are mixed across once for the whole tile, so a variant's tile can be drawn many
/// times over cheaply.
void DrawnDisplacement(const DrawnLattices& lattices, int first, int last,
                       PerPixel<Offset>* displacement);

/// w = (1 − d² / R²)² for a squared distance d² < R², else exactly 0. It falls from 1 at d = 0
/// to 0 at d = R, smoothly, and needs no square root. Inline: a variant's tile weighs four
/// corners at every pixel of every draw.
inline double CornerWeight(double squaredDistance) {
    constexpr double reachSquared = kCornerReach * kCornerReach;
    if (squaredDistance >= reachSquared) {
        return 0;
    }
    const double t = 1 - squaredDistance / reachSquared;
    return t * t;
}

/// F and Σw at a (displaced) point of a tile.
struct CornerField {
    double sum = 0;     // F = Σ s(c) · w(|q − c|)
    double weight = 0;  // Σ w(|q − c|), over the same four corners
};

/// The field of a tile with these corners at q, in the tile's pixel coordinates. The corners
/// are summed in the order top-left, top-right, bottom-right, bottom-left.
CornerField FieldAt(const CornerTerrains& corners, Offset q);

/// What a pixel of a transition tile shows.
enum class MaskPixel : std::uint8_t {
    Ground,  // the ground layer
    Fringe,  // the ground layer, with the grass layer's blade pixels over it
    Grass,   // the grass layer
};

/// Grass where F ≥ kTieLimit; otherwise fringe where f = F / Σw > −kFringeDepth (a tie counts
/// as f = 0), and ground below that.
MaskPixel ClassifyField(const CornerField& field);

/// The mask of a transition tile: each pixel classified at p + displacement(p).
PerPixel<MaskPixel> TransitionMask(const CornerTerrains& corners,
                                   const PerPixel<Offset>& displacement);

// Interior displacements and masks. A variant of a tile differs from it only away from the
// seam band and the corner blocks: its extra displacement is exactly 0 there.

/// The largest |E| of an interior displacement, in the middle of the tile.
inline constexpr double kInteriorDisplacement = 8;
/// A fill variant shows its own layer where Σw at p + E(p) stays below this. Along the seam band
/// and on the corner blocks Σw is at least 0.62, so they keep the base layer.
inline constexpr double kFillThreshold = 0.6;

/// An extra displacement E from `seed`: exactly 0 on every pixel within kSeamBand of an edge
/// and on every corner block, and up to kInteriorDisplacement in between, where it is a bump
/// (16 t² (1 − t)² in x and in y over the pixel centres 6..26) times a value noise on a 2 × 2
/// lattice 16 px apart. The lattice is drawn from a StandardRandomSource seeded with `seed`,
/// two draws a point, row by row: a direction of 16, then a length in [0.5, 1).
PerPixel<Offset> InteriorDisplacement(float seed);

/// base + extra, pixel by pixel.
PerPixel<Offset> AddDisplacements(const PerPixel<Offset>& base, const PerPixel<Offset>& extra);

/// Which pixels of a fill variant show the variant's own layer: those where the sum of the four
/// corners' weights at p + interior(p) is below kFillThreshold: a blob in the middle of the
/// tile, about three quarters of what lies inside the seam band.
PerPixel<bool> FillMask(const PerPixel<Offset>& interior);
