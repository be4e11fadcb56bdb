// SPDX-License-Identifier: MIT
// The geometry of every blade the program can draw, pinned as one digest: for each of the 2^24
// angles that a single-precision draw r in [0, 1) gives, (r · π) · 2, and each length from 5 to
// 8, the end point (dx, dy), the axis it steps along and the minor offset of each pixel, worked
// out as the painter does (core/random_grass.cpp, PaintBlade and PaintPixels). The sine, cosine
// and tangent of another C library may differ in the last bit; this shows whether a blade comes
// out differently.
#include <QtTest>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/random_grass.h"
#include "reference_file.h"

namespace {

/// The painter's angle scale, 3.1 × 10⁻¹⁵ below the double nearest π.
constexpr double kAngleScale = std::bit_cast<double>(0x400921FB54442D11ULL);

/// FNV-1a, 64 bits: enough to tell two sequences of a few hundred million bytes apart.
class Digest {
  public:
    void Add(int value) {
        hash_ ^= static_cast<std::uint8_t>(value);
        hash_ *= 0x100000001B3ULL;
    }
    std::uint64_t value() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xCBF29CE484222325ULL;
};

/// Adds one blade's end point, its major axis and its minor offsets, pixel 1 on (pixel 0 is the
/// tuft's own point).
void AddBlade(double theta, double cosine, double sine, int length, Digest& digest) {
    const int dx = RoundToInt16(length * cosine);
    const int dy = RoundToInt16(length * sine);
    digest.Add(dx);
    digest.Add(dy);
    const bool alongX = BladeStepsAlongX(theta);
    digest.Add(alongX ? 1 : 0);
    const int pixels = alongX ? std::abs(dx) : std::abs(dy);
    const double quickSlope = alongX ? sine / cosine : cosine / sine;
    bool quick = true;
    double tangent = 0;
    for (int k = 1; k < pixels; ++k) {
        int offset = quick ? QuickMinorOffset(quickSlope, k) : kUnsureOffset;
        if (quick && offset == kUnsureOffset) {
            quick = false;  // from here on, as the painter does, from std::tan itself
            tangent = std::tan(theta);
        }
        if (!quick) {
            offset = std::abs(RoundToInt16(alongX ? k * tangent : k / tangent));
        }
        digest.Add(offset);
    }
}

}  // namespace

class TestBladeGeometry : public QObject {
    Q_OBJECT

  private slots:
    /// Every drawable angle at every length gives the blades it gave when the digest was made.
    void everyDrawableBladeIsAsPinned() {
        Digest digest;
        for (std::uint32_t top = 0; top < (1U << 24); ++top) {
            const float r = UnitFloatFromBits(top << 8);
            const double theta = (static_cast<double>(r) * kAngleScale) * 2;
            const double cosine = std::cos(theta);
            const double sine = std::sin(theta);
            for (int length = 5; length <= 8; ++length) {
                AddBlade(theta, cosine, sine, length, digest);
            }
        }
        const QByteArray text = QByteArray::number(qulonglong(digest.value()), 16) + '\n';
        const QString mismatch = reference::Mismatch(QStringLiteral("blade_geometry.txt"), text);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch + QStringLiteral(": ") + text));
    }
};

QTEST_GUILESS_MAIN(TestBladeGeometry)
#include "test_blade_geometry.moc"
