// SPDX-License-Identifier: MIT
#include <QTest>

#include <charconv>
#include <cmath>
#include <limits>

#include "core/random_source.h"
#include "reference_file.h"

// Checks the bit-to-float conversion by itself, then the seeded source by its range, repeatability
// and pinned output, then the replaying source that other tests feed with fixed values. Each test
// builds its own sources, so the order of the slots does not matter.
class TestRandomSource : public QObject {
    Q_OBJECT

  private slots:
    void unitFloatFromBits_data();
    void unitFloatFromBits();
    void standardValuesLieInTheUnitInterval();
    void standardSourceRepeatsAfterTheSameSeed();
    void standardValuesArePinned();
    void differentSeedsGiveDifferentValues();
    void replayGivesItsValuesInOrderAndStartsOverOnReseed();
    void replayKeepsEveryValueInTheUnitInterval();
};

void TestRandomSource::unitFloatFromBits_data() {
    QTest::addColumn<quint32>("bits");
    QTest::addColumn<float>("expected");
    QTest::newRow("zero") << quint32(0) << 0.0f;
    QTest::newRow("below the lowest step") << quint32(0xFF) << 0.0f;
    // The low eight bits are dropped and the other 24 count steps of 2^-24: 0x100 is one step,
    // while 0xFF is none.
    QTest::newRow("the lowest step") << quint32(0x100) << 0x1.0p-24f;
    QTest::newRow("a half") << quint32(0x80000000) << 0.5f;
    // A plain conversion of these to float rounds up to 1.0.
    QTest::newRow("all bits") << quint32(0xFFFFFFFF) << 1.0f - 0x1.0p-24f;
    QTest::newRow("the top 24 bits") << quint32(0xFFFFFF00) << 1.0f - 0x1.0p-24f;
    QTest::newRow("just below the top") << quint32(0xFFFFFF80) << 1.0f - 0x1.0p-24f;
}

void TestRandomSource::unitFloatFromBits() {
    QFETCH(quint32, bits);
    QFETCH(float, expected);
    QCOMPARE(UnitFloatFromBits(bits), expected);
    // QCOMPARE on floats allows a small relative difference, so it would accept 1.0 for 1 - 2^-24.
    // This strict test is what keeps 1.0 out.
    QVERIFY(UnitFloatFromBits(bits) < 1.0f);
}

void TestRandomSource::standardValuesLieInTheUnitInterval() {
    StandardRandomSource random(12345.5f);
    double sum = 0;
    float largest = 0;
    constexpr int kDraws = 2'000'000;
    for (int i = 0; i < kDraws; ++i) {
        const float value = random.Next();
        QVERIFY(value >= 0.0f && value < 1.0f);
        largest = std::max(largest, value);
        sum += value;
    }
    // For even values the mean of 2,000,000 draws strays by about 0.0002, so 0.002 leaves roughly
    // ten times that.
    QVERIFY(std::abs(sum / kDraws - 0.5) < 0.002);
    QVERIFY(largest > 0.9999f);
}

void TestRandomSource::standardSourceRepeatsAfterTheSameSeed() {
    StandardRandomSource first(43200.25f);
    StandardRandomSource second;
    // Moves the source off its starting state, so the match below shows that Reseed discards
    // earlier draws.
    second.Next();
    second.Reseed(43200.25f);
    for (int i = 0; i < 100; ++i) {
        QCOMPARE(first.Next(), second.Next());
    }
}

namespace {

QString ShortestText(float value) {
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float, so
    // different values never share a text. It adds no terminating zero, hence the length from
    // result.ptr.
    const auto result = std::to_chars(std::begin(text), std::end(text), value);
    return QString::fromLatin1(text, result.ptr - text);
}

}  // namespace

/// The first values after a few seeds, as this build makes them and as every earlier one did:
/// "the same seed gives the same file" holds across builds only while these stay.
void TestRandomSource::standardValuesArePinned() {
    QString text;
    for (const float seed : {0.0f, 1.0f, 43200.5f}) {
        StandardRandomSource random(seed);
        text += QStringLiteral("seed %1:").arg(ShortestText(seed));
        for (int i = 0; i < 12; ++i) {
            text += u' ' + ShortestText(random.Next());
        }
        text += u'\n';
    }
    const QString mismatch =
        reference::Mismatch(QStringLiteral("standard_random_source.txt"), text.toLatin1());
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestRandomSource::differentSeedsGiveDifferentValues() {
    // Seeds a quarter of a second apart, as two clicks of "Random Grass" might be.
    StandardRandomSource first(43200.25f);
    StandardRandomSource second(43200.5f);
    int same = 0;
    for (int i = 0; i < 100; ++i) {
        // A few chance matches are tolerated, since two unrelated sequences may agree at some
        // position.
        same += first.Next() == second.Next() ? 1 : 0;
    }
    QVERIFY(same < 5);
}

void TestRandomSource::replayGivesItsValuesInOrderAndStartsOverOnReseed() {
    ReplayRandomSource random({0.25f, 0.5f, 0.75f});
    QCOMPARE(random.Next(), 0.25f);
    QCOMPARE(random.Next(), 0.5f);
    QCOMPARE(random.Next(), 0.75f);
    QCOMPARE(random.Next(), 0.25f);
    // The count runs on past the wrap: four draws from three values give 4, not 1.
    QCOMPARE(random.drawn(), std::size_t(4));
    random.Reseed(99.0f);
    QCOMPARE(random.drawn(), std::size_t(0));
    QCOMPARE(random.Next(), 0.25f);
}

void TestRandomSource::replayKeepsEveryValueInTheUnitInterval() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Values outside [0, 1) become 0 and are not clamped to the nearest end: 1.0 and 2.0 both give
    // 0.
    ReplayRandomSource random({1.0f, -0.1f, nan, inf, 2.0f, 0.999f});
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(random.Next(), 0.0f);
    }
    QCOMPARE(random.Next(), 0.999f);
    // With no values to replay, a draw still gives 0.
    ReplayRandomSource empty({});
    QCOMPARE(empty.Next(), 0.0f);
}

QTEST_APPLESS_MAIN(TestRandomSource)
#include "test_random_source.moc"
