// SPDX-License-Identifier: MIT
#include "terrain/transition_variants.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "terrain/ease.h"
#include "terrain/terrain_tiles.h"

namespace {

/// How far in from the seam band's inner side a variant's own field takes over wholly.
constexpr double kCrossoverWidth = 3;
/// A corner's strength in a variant's own field lies between 1 / kStrengthRange and
/// kStrengthRange, so the boundary comes nearer the grass corners in one variant and farther in
/// the next.
constexpr double kStrengthRange = 1.5;

/// The corners' positions, in the order FieldAt sums them.
constexpr std::array<Offset, 4> kCorners = {{
    {0, 0},
    {kTileSize, 0},
    {kTileSize, kTileSize},
    {0, kTileSize},
}};

/// Which pixels of a tile show grass: bit x of row y.
using GrassRows = std::array<std::uint32_t, kTileSize>;
static_assert(kTileSize == 32, "a row of a tile's pixels is one 32-bit word");

constexpr std::uint32_t kWholeRow = 0xFFFFFFFF;

/// One tile of a variant, and where it shows grass.
struct TileDraw {
    PerPixel<MaskPixel> mask;
    GrassRows grass;
};

Offset PixelCentre(int x, int y) {
    return {x + 0.5, y + 0.5};
}

bool HasPixel(const GrassRows& rows, int x, int y) {
    return ((rows[static_cast<std::size_t>(y)] >> x) & 1U) != 0;
}

std::array<Terrain, 4> CornerList(const CornerTerrains& corners) {
    return {corners.topLeft, corners.topRight, corners.bottomRight, corners.bottomLeft};
}

/// 0 up to the seam band's inner side, easing to 1 kCrossoverWidth further in.
double Crossover(double centre) {
    const double fromEdge = std::min(centre, kTileSize - centre);
    if (fromEdge <= kSeamBand) {
        return 0;
    }
    return Ease(std::min(1.0, (fromEdge - kSeamBand) / kCrossoverWidth));
}

bool InAnyCornerBlock(int x, int y) {
    const bool nearX = x < kCornerBlock || x >= kTileSize - kCornerBlock;
    const bool nearY = y < kCornerBlock || y >= kTileSize - kCornerBlock;
    return nearX && nearY;
}

/// How much of a variant's own field a pixel shows: 0 on the seam band and the corner blocks.
double CrossoverShare(int x, int y) {
    const Offset p = PixelCentre(x, y);
    return InAnyCornerBlock(x, y) ? 0.0 : Crossover(p.x) * Crossover(p.y);
}

/// How far a variant's own field is lifted or lowered at most, in units of the normalised field.
constexpr double kBiasReach = 2;
/// The bias lattice's spacing in pixels, and its points across a tile, edges included.
constexpr int kBiasSpacing = 8;
constexpr int kBiasSide = kTileSize / kBiasSpacing + 1;

using BiasLattice = std::array<double, kBiasSide * kBiasSide>;

/// Where a pixel centre's coordinate falls in the bias lattice: the point before it and the
/// eased fraction to the next.
struct BiasSpan {
    std::size_t before;
    double fraction;
};

/// BiasSpan of each pixel centre of a row (or column).
const std::array<BiasSpan, kTileSize>& BiasSpans() {
    static const std::array<BiasSpan, kTileSize> spans = [] {
        std::array<BiasSpan, kTileSize> all;
        for (int x = 0; x < kTileSize; ++x) {
            const double centre = x + 0.5;
            const int before = static_cast<int>(centre) / kBiasSpacing;
            all[std::size_t(x)] = {std::size_t(before), Ease(centre / kBiasSpacing - before)};
        }
        return all;
    }();
    return spans;
}

/// The bias lattice mixed across at every pixel centre of a row, for each of its rows.
using BiasRows = std::array<std::array<double, kTileSize>, kBiasSide>;

BiasRows MixedAcross(const BiasLattice& lattice) {
    BiasRows rows;
    for (std::size_t j = 0; j < rows.size(); ++j) {
        for (std::size_t x = 0; x < rows[j].size(); ++x) {
            const BiasSpan& across = BiasSpans()[x];
            const double before = lattice[j * kBiasSide + across.before];
            const double after = lattice[j * kBiasSide + across.before + 1];
            rows[j][x] = before * (1 - across.fraction) + after * across.fraction;
        }
    }
    return rows;
}

/// The pixels where a variant's own field shows: the crossover share above 0.
const PerPixel<double>& Shares() {
    static const PerPixel<double> shares = [] {
        PerPixel<double> all;
        for (int y = 0; y < kTileSize; ++y) {
            for (int x = 0; x < kTileSize; ++x) {
                all[static_cast<std::size_t>(PixelIndex(x, y))] = CrossoverShare(x, y);
            }
        }
        return all;
    }();
    return shares;
}

/// The pixels whose crossover share is above 0, the only ones a draw changes; they all lie in
/// the square inside the seam band.
const GrassRows& InteriorRows() {
    static const GrassRows rows = [] {
        GrassRows bits{};
        for (int y = 0; y < kTileSize; ++y) {
            for (int x = 0; x < kTileSize; ++x) {
                if (Shares()[static_cast<std::size_t>(PixelIndex(x, y))] > 0) {
                    bits[static_cast<std::size_t>(y)] |= 1U << x;
                }
            }
        }
        return bits;
    }();
    return rows;
}

constexpr int kInsideFirst = kSeamBand;
constexpr int kInsideEnd = kTileSize - kSeamBand;

/// Calls visit(x, y) for every interior pixel, row by row.
template <typename Visit>
void ForEachInterior(Visit visit) {
    const GrassRows& interior = InteriorRows();
    for (int y = kInsideFirst; y < kInsideEnd; ++y) {
        for (int x = kInsideFirst; x < kInsideEnd; ++x) {
            if (HasPixel(interior, x, y)) {
                visit(x, y);
            }
        }
    }
}

/// Grass as ClassifyField has it, from the normalised field alone.
bool IsGrassField(double f) {
    return f >= kTieLimit;
}

GrassRows GrassRowsOf(const PerPixel<MaskPixel>& mask) {
    GrassRows rows{};
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            if (mask[static_cast<std::size_t>(PixelIndex(x, y))] == MaskPixel::Grass) {
                rows[static_cast<std::size_t>(y)] |= 1U << x;
            }
        }
    }
    return rows;
}

bool AnyPixel(const GrassRows& rows) {
    return std::any_of(rows.begin(), rows.end(), [](std::uint32_t row) { return row != 0; });
}

/// The pixels that have the other terrain on both sides, across or down.
GrassRows ThinPixels(const GrassRows& grass) {
    constexpr std::uint32_t kInnerColumns = kWholeRow & ~1U & ~(1U << (kTileSize - 1));
    GrassRows thin{};
    for (std::size_t y = 0; y < grass.size(); ++y) {
        const std::uint32_t own = grass[y];
        // Bit x of own << 1 is pixel x − 1, of own >> 1 pixel x + 1.
        std::uint32_t both = (own ^ (own << 1)) & (own ^ (own >> 1)) & kInnerColumns;
        if (y > 0 && y + 1 < grass.size()) {
            both |= (own ^ grass[y - 1]) & (own ^ grass[y + 1]);
        }
        thin[y] = both;
    }
    return thin;
}

/// Whether pixel (x, y) has the other terrain on both sides, across or down.
bool IsThin(const GrassRows& grass, int x, int y) {
    const bool own = HasPixel(grass, x, y);
    const bool across = x > 0 && x < kTileSize - 1 && HasPixel(grass, x - 1, y) != own &&
                        HasPixel(grass, x + 1, y) != own;
    const bool down = y > 0 && y < kTileSize - 1 && HasPixel(grass, x, y - 1) != own &&
                      HasPixel(grass, x, y + 1) != own;
    return across || down;
}

/// Where a variant's boundary meets the band's at an angle it can leave a notch or a spike one
/// pixel wide: such pixels outside the band take the other terrain, row by row, each pass
/// seeing the pixels it has changed already, until none is left or kMostSmoothings passes have
/// gone. The fringe is placed afterwards, so only grass matters here.
void SmoothThinPixels(GrassRows* grass) {
    constexpr int kMostSmoothings = 4;
    const GrassRows& interior = InteriorRows();
    for (int pass = 0; pass < kMostSmoothings; ++pass) {
        GrassRows thin = ThinPixels(*grass);
        for (std::size_t y = 0; y < thin.size(); ++y) {
            thin[y] &= interior[y];
        }
        if (!AnyPixel(thin)) {
            return;
        }
        ForEachInterior([grass](int x, int y) {
            if (IsThin(*grass, x, y)) {
                (*grass)[static_cast<std::size_t>(y)] ^= 1U << x;
            }
        });
    }
}

/// How far the fringe reaches from a variant's own grass, in pixels across or down or both.
constexpr int kVariantFringe = 2;

/// The pixels within kVariantFringe of grass, across or down or both.
GrassRows NearGrass(const GrassRows& grass) {
    GrassRows across{};
    for (std::size_t y = 0; y < grass.size(); ++y) {
        across[y] = grass[y];
        for (int d = 1; d <= kVariantFringe; ++d) {
            across[y] |= (grass[y] << d) | (grass[y] >> d);
        }
    }
    GrassRows near{};
    for (int y = 0; y < kTileSize; ++y) {
        for (int v = std::max(0, y - kVariantFringe);
             v <= std::min(kTileSize - 1, y + kVariantFringe); ++v) {
            near[static_cast<std::size_t>(y)] |= across[static_cast<std::size_t>(v)];
        }
    }
    return near;
}

/// A variant's mask from where it shows grass: the base mask where the crossover share is 0,
/// and elsewhere grass, or fringe within kVariantFringe of grass, or plain ground (a variant's
/// lifted field is flatter than the base one, and its fringe would spread).
PerPixel<MaskPixel> VariantMask(const PerPixel<MaskPixel>& base, const GrassRows& grass) {
    const GrassRows near = NearGrass(grass);
    PerPixel<MaskPixel> mask = base;
    ForEachInterior([&](int x, int y) {
        mask[static_cast<std::size_t>(PixelIndex(x, y))] = HasPixel(grass, x, y) ? MaskPixel::Grass
                                                           : HasPixel(near, x, y)
                                                               ? MaskPixel::Fringe
                                                               : MaskPixel::Ground;
    });
    return mask;
}

/// `reached` grown, 4-connected, over the pixels of `within` until it grows no more.
void Spread(const GrassRows& within, GrassRows* reached) {
    GrassRows& rows = *reached;
    bool grew = true;
    while (grew) {
        grew = false;
        for (std::size_t y = 0; y < rows.size(); ++y) {
            std::uint32_t row = rows[y];
            if (y > 0) {
                row |= rows[y - 1];
            }
            if (y + 1 < rows.size()) {
                row |= rows[y + 1];
            }
            row &= within[y];
            // Along the row as far as it goes.
            for (std::uint32_t before = 0; row != before;) {
                before = row;
                row = (row | (row << 1) | (row >> 1)) & within[y];
            }
            grew = grew || row != rows[y];
            rows[y] = row;
        }
    }
}

/// Whether every 4-connected region of grass, and of what is not grass, reaches a corner block
/// (each wholly its corner's terrain): nothing floats apart from the corners.
bool NoIslands(const GrassRows& grass) {
    constexpr std::uint32_t kBlockColumns =
        ((1U << kCornerBlock) - 1) | ~(kWholeRow >> kCornerBlock);
    GrassRows ground{};
    GrassRows reachedGrass{};
    GrassRows reachedGround{};
    for (int y = 0; y < kTileSize; ++y) {
        const auto row = static_cast<std::size_t>(y);
        const bool blockRow = y < kCornerBlock || y >= kTileSize - kCornerBlock;
        ground[row] = ~grass[row];
        reachedGrass[row] = blockRow ? grass[row] & kBlockColumns : 0;
        reachedGround[row] = blockRow ? ground[row] & kBlockColumns : 0;
    }
    Spread(grass, &reachedGrass);
    Spread(ground, &reachedGround);
    for (std::size_t y = 0; y < grass.size(); ++y) {
        if ((reachedGrass[y] | reachedGround[y]) != kWholeRow) {
            return false;
        }
    }
    return true;
}

/// Whether the draw has no island and nothing a single pixel wide.
bool IsClean(const GrassRows& grass) {
    return !AnyPixel(ThinPixels(grass)) && NoIslands(grass);
}

int Differing(const GrassRows& a, const GrassRows& b) {
    int count = 0;
    for (std::size_t y = 0; y < a.size(); ++y) {
        count += std::popcount(a[y] ^ b[y]);
    }
    return count;
}

/// A smooth bias over the tile: values in [−kBiasReach, kBiasReach) on a lattice kBiasSpacing
/// apart, eased in between; drawn row by row, one draw a point.
BiasLattice DrawBias(RandomSource& random) {
    BiasLattice lattice;
    for (double& value : lattice) {
        value = kBiasReach * (2 * static_cast<double>(random.Next()) - 1);
    }
    return lattice;
}

std::array<double, 4> DrawStrengths(RandomSource& random) {
    std::array<double, 4> strengths;
    for (double& strength : strengths) {
        strength = std::pow(kStrengthRange, 2 * static_cast<double>(random.Next()) - 1);
    }
    return strengths;
}

/// One mixed tile: its base, and what every draw of it shares.
struct MixedTile {
    /// +1 for each grass corner, −1 for each ground one, in the order FieldAt sums them.
    std::array<double, 4> signs;
    TileDraw base;
    /// At each interior pixel, the base field's part of the mixed field: (1 − share) · f.
    PerPixel<double> baseTerm;
};

/// A mixed tile's variants so far.
struct TileSearch {
    const MixedTile* tile;
    /// Where each variant shows grass, the base one first.
    std::vector<GrassRows> variants;
    /// Whether a variant of this tile has missed the least difference from the earlier ones.
    bool crowded = false;
};

constexpr int kInsideWidth = kInsideEnd - kInsideFirst;

/// A value at each pixel of a row inside the seam band.
using InsideRow = std::array<double, kInsideWidth>;

/// The pixel centres of row y inside the seam band, each moved by its displacement.
struct MovedRow {
    InsideRow x;
    InsideRow y;
};

MovedRow MovedCentres(const PerPixel<Offset>& displacement, int y) {
    MovedRow q;
    for (int k = 0; k < kInsideWidth; ++k) {
        const int x = kInsideFirst + k;
        const Offset p = PixelCentre(x, y);
        const Offset& d = displacement[static_cast<std::size_t>(PixelIndex(x, y))];
        q.x[std::size_t(k)] = p.x + d.x;
        q.y[std::size_t(k)] = p.y + d.y;
    }
    return q;
}

/// F / Σw at each point of the row, the corners weighing in with these signs (+1 grass, −1
/// ground) and strengths; 0 where no corner reaches. Each pixel sums its corners in FieldAt's
/// order.
InsideRow NormalisedFields(const MovedRow& q, const std::array<double, 4>& signs,
                           const std::array<double, 4>& strengths) {
    InsideRow sum{};
    InsideRow weight{};
    for (std::size_t c = 0; c < kCorners.size(); ++c) {
        for (std::size_t k = 0; k < sum.size(); ++k) {
            const double dx = q.x[k] - kCorners[c].x;
            const double dy = q.y[k] - kCorners[c].y;
            const double w = strengths[c] * CornerWeight(dx * dx + dy * dy);
            sum[k] += signs[c] * w;
            weight[k] += w;
        }
    }
    InsideRow f;
    for (std::size_t k = 0; k < f.size(); ++k) {
        f[k] = weight[k] > 0 ? sum[k] / weight[k] : 0.0;
    }
    return f;
}

MixedTile MixedTileOf(int transition, const PerPixel<Offset>& baseDisplacement) {
    MixedTile tile;
    const std::array<Terrain, 4> terrains = CornerList(TransitionCorners(transition));
    for (std::size_t c = 0; c < terrains.size(); ++c) {
        tile.signs[c] = terrains[c] == Terrain::Grass ? 1.0 : -1.0;
    }
    const PerPixel<MaskPixel> mask =
        TransitionMask(TransitionCorners(transition), baseDisplacement);
    tile.base = {mask, GrassRowsOf(mask)};
    tile.baseTerm.fill(0);
    for (int y = kInsideFirst; y < kInsideEnd; ++y) {
        const InsideRow f =
            NormalisedFields(MovedCentres(baseDisplacement, y), tile.signs, {1, 1, 1, 1});
        for (int k = 0; k < kInsideWidth; ++k) {
            const auto i = static_cast<std::size_t>(PixelIndex(kInsideFirst + k, y));
            tile.baseTerm[i] = (1 - Shares()[i]) * f[std::size_t(k)];
        }
    }
    return tile;
}

/// The mixed tiles 1 to 14, tile i at [i − 1]: the same in every set, so worked out once.
const std::vector<MixedTile>& MixedTiles() {
    static const std::vector<MixedTile> tiles = [] {
        const PerPixel<Offset> baseDisplacement = BaseDisplacement();
        std::vector<MixedTile> all;
        for (int t = 1; t <= kMixedTileCount; ++t) {
            all.push_back(MixedTileOf(t, baseDisplacement));
        }
        return all;
    }();
    return tiles;
}

/// One draw of a tile's boundary, from its corners' strengths, its displacement's lattices and
/// its bias lattice, drawn in that order: where it shows grass, thin pixels smoothed. At each
/// interior pixel the base field and the draw's own normalised field, lifted by the bias, mix
/// by the crossover share; elsewhere the tile is the base one.
GrassRows DrawGrass(const MixedTile& tile, RandomSource& random) {
    const std::array<double, 4> strengths = DrawStrengths(random);
    const DrawnLattices lattices = DrawLattices(random);
    const BiasRows bias = MixedAcross(DrawBias(random));
    PerPixel<Offset> displacement;
    DrawnDisplacement(lattices, kInsideFirst, kInsideEnd, &displacement);
    const PerPixel<double>& shares = Shares();
    const GrassRows& interior = InteriorRows();
    GrassRows grass = tile.base.grass;
    for (int y = kInsideFirst; y < kInsideEnd; ++y) {
        const InsideRow own =
            NormalisedFields(MovedCentres(displacement, y), tile.signs, strengths);
        const BiasSpan& down = BiasSpans()[std::size_t(y)];
        const std::array<double, kTileSize>& biasAbove = bias[down.before];
        const std::array<double, kTileSize>& biasBelow = bias[down.before + 1];
        std::uint32_t row = 0;
        for (int k = 0; k < kInsideWidth; ++k) {
            const int x = kInsideFirst + k;
            const auto i = static_cast<std::size_t>(PixelIndex(x, y));
            const auto column = static_cast<std::size_t>(x);
            const double lift =
                biasAbove[column] * (1 - down.fraction) + biasBelow[column] * down.fraction;
            const double f = tile.baseTerm[i] + shares[i] * (own[std::size_t(k)] + lift);
            row |= static_cast<std::uint32_t>(IsGrassField(f)) << x;
        }
        const auto r = static_cast<std::size_t>(y);
        grass[r] = (grass[r] & ~interior[r]) | (row & interior[r]);
    }
    SmoothThinPixels(&grass);
    return grass;
}

/// The fewest pixels in which the draw differs from the tile in an earlier variant, or any
/// figure at or below `enough` once it is known to lie there.
int LeastDifference(const GrassRows& draw, const std::vector<GrassRows>& earlier, int enough) {
    int least = kTilePixelCount;
    for (auto other = earlier.begin(); other != earlier.end() && least > enough; ++other) {
        least = std::min(least, Differing(draw, *other));
    }
    return least;
}

/// A variant's tile, and whether it lies kLeastVariantDifference from every earlier one.
struct Choice {
    TileDraw draw;
    bool apart = false;
};

/// The first clean draw that differs enough from the tile in every earlier variant, or failing
/// that within `mostDraws`, the clean one that differs most; the base tile when no draw is
/// clean. Only a draw that would be kept is checked for cleanness.
Choice ChooseTile(const TileSearch& search, int mostDraws, RandomSource& random) {
    const MixedTile& tile = *search.tile;
    GrassRows best{};
    int bestDifference = -1;
    for (int n = 0; n < mostDraws; ++n) {
        const GrassRows draw = DrawGrass(tile, random);
        const int difference = LeastDifference(draw, search.variants, bestDifference);
        const bool apart = difference >= kLeastVariantDifference;
        if ((!apart && difference <= bestDifference) || !IsClean(draw)) {
            continue;
        }
        if (apart) {
            return {{VariantMask(tile.base.mask, draw), draw}, true};
        }
        bestDifference = difference;
        best = draw;
    }
    if (bestDifference < 0) {
        return {tile.base, false};
    }
    return {{VariantMask(tile.base.mask, best), best}, false};
}

/// How many draws the tile's next variant may take: kMostVariantDraws for its first
/// kSearchedVariants variants, and for later ones as long as none of its variants has missed
/// the least difference; kFewVariantDraws once one has.
int DrawsFor(const TileSearch& search) {
    const bool searched = static_cast<int>(search.variants.size()) < kSearchedVariants;
    return searched || !search.crowded ? kMostVariantDraws : kFewVariantDraws;
}

}  // namespace

std::vector<MixedMasks> TransitionVariantMasks(const std::vector<float>& seeds) {
    std::vector<TileSearch> searches;
    std::vector<MixedMasks> masks(seeds.size() + 1);
    for (const MixedTile& tile : MixedTiles()) {
        masks[0][searches.size()] = tile.base.mask;
        searches.push_back({&tile, {tile.base.grass}});
    }
    for (std::size_t v = 1; v < masks.size(); ++v) {
        StandardRandomSource random(seeds[v - 1]);
        for (std::size_t t = 0; t < searches.size(); ++t) {
            TileSearch& search = searches[t];
            const Choice choice = ChooseTile(search, DrawsFor(search), random);
            search.variants.push_back(choice.draw.grass);
            search.crowded = search.crowded || !choice.apart;
            masks[v][t] = choice.draw.mask;
        }
    }
    return masks;
}

int TerrainDifference(const PerPixel<MaskPixel>& a, const PerPixel<MaskPixel>& b) {
    return Differing(GrassRowsOf(a), GrassRowsOf(b));
}
