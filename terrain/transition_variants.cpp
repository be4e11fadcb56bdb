// SPDX-License-Identifier: MIT
#include "terrain/transition_variants.h"

#include <algorithm>
#include <bitset>
#include <cmath>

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

/// Each corner's weight at every pixel: the base field's or a variant's.
using CornerWeights = PerPixel<std::array<double, 4>>;

/// Which pixels of a tile show grass, bit PixelIndex(x, y).
using GrassBits = std::bitset<kTilePixelCount>;

/// One tile of a variant, and where it shows grass.
struct TileDraw {
    PerPixel<MaskPixel> mask;
    GrassBits grass;
};

Offset PixelCentre(int x, int y) {
    return {x + 0.5, y + 0.5};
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

/// How much of a variant's own field each pixel shows: 0 on the seam band and the corner
/// blocks.
const PerPixel<double>& CrossoverShare() {
    static const PerPixel<double> share = [] {
        PerPixel<double> values;
        for (int y = 0; y < kTileSize; ++y) {
            for (int x = 0; x < kTileSize; ++x) {
                const Offset p = PixelCentre(x, y);
                values[static_cast<std::size_t>(PixelIndex(x, y))] =
                    InAnyCornerBlock(x, y) ? 0.0 : Crossover(p.x) * Crossover(p.y);
            }
        }
        return values;
    }();
    return share;
}

CornerWeights WeightsOf(const PerPixel<Offset>& displacement,
                        const std::array<double, 4>& strengths) {
    CornerWeights weights;
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            const auto i = static_cast<std::size_t>(PixelIndex(x, y));
            const Offset p = PixelCentre(x, y);
            const Offset q = {p.x + displacement[i].x, p.y + displacement[i].y};
            for (std::size_t c = 0; c < kCorners.size(); ++c) {
                const double dx = q.x - kCorners[c].x;
                const double dy = q.y - kCorners[c].y;
                weights[i][c] = strengths[c] * CornerWeight(dx * dx + dy * dy);
            }
        }
    }
    return weights;
}

/// F / Σw of these corners' weights; 0 where no corner reaches.
double NormalisedField(const std::array<Terrain, 4>& terrains, const std::array<double, 4>& w) {
    double sum = 0;
    double weight = 0;
    for (std::size_t c = 0; c < terrains.size(); ++c) {
        sum += (terrains[c] == Terrain::Grass ? w[c] : -w[c]);
        weight += w[c];
    }
    return weight > 0 ? sum / weight : 0.0;
}

/// Classified as ClassifyField does, from the normalised field alone.
MaskPixel ClassifyNormalised(double f) {
    if (f >= kTieLimit) {
        return MaskPixel::Grass;
    }
    return f > -kFringeDepth ? MaskPixel::Fringe : MaskPixel::Ground;
}

/// Whether pixel (x, y) has the other terrain on both sides, across or down.
bool IsThin(const PerPixel<MaskPixel>& mask, int x, int y) {
    const auto grass = [&mask](int u, int v) {
        return mask[static_cast<std::size_t>(PixelIndex(u, v))] == MaskPixel::Grass;
    };
    const bool own = grass(x, y);
    const bool across =
        x > 0 && x < kTileSize - 1 && grass(x - 1, y) != own && grass(x + 1, y) != own;
    const bool down =
        y > 0 && y < kTileSize - 1 && grass(x, y - 1) != own && grass(x, y + 1) != own;
    return across || down;
}

/// Where a variant's boundary meets the band's at an angle it can leave a notch or a spike one
/// pixel wide: such pixels outside the band take the other terrain (grass, or fringe for
/// ground), until none is left or kMostSmoothings passes have gone.
void SmoothThinPixels(PerPixel<MaskPixel>* mask) {
    constexpr int kMostSmoothings = 4;
    const PerPixel<double>& share = CrossoverShare();
    for (int pass = 0; pass < kMostSmoothings; ++pass) {
        bool changed = false;
        for (int y = 1; y < kTileSize - 1; ++y) {
            for (int x = 1; x < kTileSize - 1; ++x) {
                const auto i = static_cast<std::size_t>(PixelIndex(x, y));
                if (share[i] > 0 && IsThin(*mask, x, y)) {
                    (*mask)[i] =
                        (*mask)[i] == MaskPixel::Grass ? MaskPixel::Fringe : MaskPixel::Grass;
                    changed = true;
                }
            }
        }
        if (!changed) {
            return;
        }
    }
}

/// How far the fringe reaches from a variant's own grass, in pixels across or down or both.
constexpr int kVariantFringe = 2;

/// Outside the band, the ground within kVariantFringe of grass is fringe and the rest plain
/// ground: a variant's lifted field is flatter than the base one, and its fringe would spread.
void PlaceFringe(PerPixel<MaskPixel>* mask) {
    const PerPixel<double>& share = CrossoverShare();
    const PerPixel<MaskPixel> cut = *mask;
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            const auto i = static_cast<std::size_t>(PixelIndex(x, y));
            if (share[i] == 0 || cut[i] == MaskPixel::Grass) {
                continue;
            }
            bool nearGrass = false;
            for (int v = std::max(0, y - kVariantFringe);
                 v <= std::min(kTileSize - 1, y + kVariantFringe); ++v) {
                for (int u = std::max(0, x - kVariantFringe);
                     u <= std::min(kTileSize - 1, x + kVariantFringe); ++u) {
                    nearGrass = nearGrass || cut[std::size_t(PixelIndex(u, v))] == MaskPixel::Grass;
                }
            }
            (*mask)[i] = nearGrass ? MaskPixel::Fringe : MaskPixel::Ground;
        }
    }
}

/// A tile's mask cut along a variant's own boundary: the base mask where the crossover share
/// is 0, and elsewhere the base field's and the variant's normalised fields mixed by that
/// share, the variant's lifted by its bias; then smoothed, and its fringe placed.
PerPixel<MaskPixel> CrossedMask(int transition, const PerPixel<MaskPixel>& base,
                                const CornerWeights& own, const PerPixel<double>& bias) {
    static const CornerWeights baseWeights = WeightsOf(BaseDisplacement(), {1, 1, 1, 1});
    const PerPixel<double>& share = CrossoverShare();
    const std::array<Terrain, 4> terrains = CornerList(TransitionCorners(transition));
    PerPixel<MaskPixel> mask = base;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (share[i] > 0) {
            const double f = (1 - share[i]) * NormalisedField(terrains, baseWeights[i]) +
                             share[i] * (NormalisedField(terrains, own[i]) + bias[i]);
            mask[i] = ClassifyNormalised(f);
        }
    }
    SmoothThinPixels(&mask);
    PlaceFringe(&mask);
    return mask;
}

GrassBits GrassOf(const PerPixel<MaskPixel>& mask) {
    GrassBits bits;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        bits[i] = mask[i] == MaskPixel::Grass;
    }
    return bits;
}

bool InBlockOf(std::size_t corner, int x, int y) {
    const bool left = corner == 0 || corner == 3;
    const bool top = corner == 0 || corner == 1;
    return (left ? x < kCornerBlock : x >= kTileSize - kCornerBlock) &&
           (top ? y < kCornerBlock : y >= kTileSize - kCornerBlock);
}

/// Whether every 4-connected region of grass, and of what is not grass, reaches a corner block
/// (each wholly its corner's terrain): nothing floats apart from the corners.
bool NoIslands(const GrassBits& grass) {
    std::bitset<kTilePixelCount> reached;
    std::vector<int> stack;
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            const auto i = static_cast<std::size_t>(PixelIndex(x, y));
            for (std::size_t c = 0; c < kCorners.size(); ++c) {
                if (InBlockOf(c, x, y) && !reached[i]) {
                    reached[i] = true;
                    stack.push_back(PixelIndex(x, y));
                }
            }
        }
    }
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        const int x = at % kTileSize;
        const int y = at / kTileSize;
        const bool isGrass = grass[static_cast<std::size_t>(at)];
        const std::array<std::array<int, 2>, 4> steps = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
        for (const auto& step : steps) {
            const int nx = x + step[0];
            const int ny = y + step[1];
            if (nx < 0 || ny < 0 || nx >= kTileSize || ny >= kTileSize) {
                continue;
            }
            const auto n = static_cast<std::size_t>(PixelIndex(nx, ny));
            if (!reached[n] && grass[n] == isGrass) {
                reached[n] = true;
                stack.push_back(PixelIndex(nx, ny));
            }
        }
    }
    return reached.all();
}

/// Whether no pixel has the other terrain on both sides, across or down: nothing is a single
/// pixel wide.
bool AtLeastTwoWide(const PerPixel<MaskPixel>& mask) {
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            if (IsThin(mask, x, y)) {
                return false;
            }
        }
    }
    return true;
}

/// How far a variant's own field is lifted or lowered at most, in units of the normalised field.
constexpr double kBiasReach = 2;
/// The bias lattice's spacing in pixels, and its points across a tile, edges included.
constexpr int kBiasSpacing = 8;
constexpr int kBiasSide = kTileSize / kBiasSpacing + 1;

/// A smooth bias over the tile: values in [−kBiasReach, kBiasReach) on a lattice kBiasSpacing
/// apart, eased in between; drawn row by row, one draw a point.
PerPixel<double> DrawBias(RandomSource& random) {
    std::array<double, kBiasSide * kBiasSide> lattice;
    for (double& value : lattice) {
        value = kBiasReach * (2 * static_cast<double>(random.Next()) - 1);
    }
    const auto at = [&lattice](int i, int j) {
        return lattice[static_cast<std::size_t>(j * kBiasSide + i)];
    };
    PerPixel<double> bias;
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            const Offset p = PixelCentre(x, y);
            const int i = static_cast<int>(p.x) / kBiasSpacing;
            const int j = static_cast<int>(p.y) / kBiasSpacing;
            const double s = Ease(p.x / kBiasSpacing - i);
            const double t = Ease(p.y / kBiasSpacing - j);
            const double top = at(i, j) * (1 - s) + at(i + 1, j) * s;
            const double bottom = at(i, j + 1) * (1 - s) + at(i + 1, j + 1) * s;
            bias[static_cast<std::size_t>(PixelIndex(x, y))] = top * (1 - t) + bottom * t;
        }
    }
    return bias;
}

std::array<double, 4> DrawStrengths(RandomSource& random) {
    std::array<double, 4> strengths;
    for (double& strength : strengths) {
        strength = std::pow(kStrengthRange, 2 * static_cast<double>(random.Next()) - 1);
    }
    return strengths;
}

GrassBits GrassOf(const PerPixel<MaskPixel>& mask);

TileDraw TileDrawOf(const PerPixel<MaskPixel>& mask) {
    return {mask, GrassOf(mask)};
}

/// One draw of a tile's boundary: its corners' strengths, its displacement, then its bias.
TileDraw DrawTile(int transition, const PerPixel<MaskPixel>& base, RandomSource& random) {
    const std::array<double, 4> strengths = DrawStrengths(random);
    const PerPixel<Offset> displacement = DrawnDisplacement(random);
    const PerPixel<double> bias = DrawBias(random);
    return TileDrawOf(CrossedMask(transition, base, WeightsOf(displacement, strengths), bias));
}

bool IsClean(const TileDraw& draw) {
    return NoIslands(draw.grass) && AtLeastTwoWide(draw.mask);
}

/// The fewest pixels in which the draw differs from the same tile of an earlier variant.
int LeastDifference(const TileDraw& draw, const std::vector<const TileDraw*>& earlier) {
    int least = kTilePixelCount;
    for (const TileDraw* other : earlier) {
        least = std::min(least, static_cast<int>((draw.grass ^ other->grass).count()));
    }
    return least;
}

/// The first clean draw that differs enough from the tile in every earlier variant, or failing
/// that within kMostVariantDraws, the clean one that differs most; the base tile when no draw
/// is clean.
TileDraw ChooseTile(int transition, const std::vector<const TileDraw*>& earlier,
                    RandomSource& random) {
    const TileDraw& base = *earlier.front();
    TileDraw best = base;
    int bestDifference = -1;
    for (int n = 0; n < kMostVariantDraws; ++n) {
        TileDraw draw = DrawTile(transition, base.mask, random);
        if (!IsClean(draw)) {
            continue;
        }
        const int difference = LeastDifference(draw, earlier);
        if (difference >= kLeastVariantDifference) {
            return draw;
        }
        if (difference > bestDifference) {
            bestDifference = difference;
            best = std::move(draw);
        }
    }
    return best;
}

}  // namespace

std::vector<MixedMasks> TransitionVariantMasks(const std::vector<float>& seeds) {
    const PerPixel<Offset> baseDisplacement = BaseDisplacement();
    // draws[t] holds tile t + 1 of the base and of each variant so far.
    std::vector<std::vector<TileDraw>> draws(kMixedTileCount);
    for (int t = 1; t <= kMixedTileCount; ++t) {
        draws[std::size_t(t - 1)].reserve(seeds.size() + 1);
        draws[std::size_t(t - 1)].push_back(
            TileDrawOf(TransitionMask(TransitionCorners(t), baseDisplacement)));
    }
    for (const float seed : seeds) {
        StandardRandomSource random(seed);
        for (int t = 1; t <= kMixedTileCount; ++t) {
            std::vector<TileDraw>& tile = draws[std::size_t(t - 1)];
            std::vector<const TileDraw*> earlier;
            for (const TileDraw& draw : tile) {
                earlier.push_back(&draw);
            }
            TileDraw chosen = ChooseTile(t, earlier, random);
            tile.push_back(std::move(chosen));
        }
    }
    std::vector<MixedMasks> masks(seeds.size() + 1);
    for (std::size_t v = 0; v < masks.size(); ++v) {
        for (std::size_t t = 0; t < draws.size(); ++t) {
            masks[v][t] = draws[t][v].mask;
        }
    }
    return masks;
}

int TerrainDifference(const PerPixel<MaskPixel>& a, const PerPixel<MaskPixel>& b) {
    return static_cast<int>((GrassOf(a) ^ GrassOf(b)).count());
}
