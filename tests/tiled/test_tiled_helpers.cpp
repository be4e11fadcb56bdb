// SPDX-License-Identifier: MIT
// The decimal text of the numbers that a tileset and a map hold.
#include <QTest>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "tiled/decimal_text.h"

namespace {

/// printf's %g text of `value` with the fewest significant digits that read back exactly.
QString FewestDigitsText(double value) {
    char text[40];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value) {
            break;
        }
    }
    return QString::fromLatin1(text);
}

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

class TestTiledHelpers : public QObject {
    Q_OBJECT

  private slots:
    void shortestDecimalText_data();
    void shortestDecimalText();
    void shortestDecimalTextReadsBackExactlyAndIsShortest();
};

void TestTiledHelpers::shortestDecimalText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("one") << 1.0 << "1";
    QTest::newRow("a hundred") << 100.0 << "100";
    QTest::newRow("a quarter") << 0.25 << "0.25";
    QTest::newRow("a tenth") << 0.1 << "0.1";
    QTest::newRow("two thirds") << 2.0 / 3.0 << "0.6666666666666666";
    QTest::newRow("a tenth plus two tenths") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("small") << 1e-7 << "1e-07";
    QTest::newRow("large") << 1e21 << "1e+21";
    QTest::newRow("a fraction of a large number") << 123456.789 << "123456.789";
    QTest::newRow("the smallest subnormal")
        << std::numeric_limits<double>::denorm_min() << "5e-324";
    QTest::newRow("the largest double")
        << std::numeric_limits<double>::max() << "1.7976931348623157e+308";
    QTest::newRow("negative") << -2.5 << "-2.5";
    // Every digit of a whole number is fewer characters than its shortest exponent form.
    QTest::newRow("two to the 60th") << std::ldexp(1.0, 60) << "1152921504606846976";
}

void TestTiledHelpers::shortestDecimalText() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(tiled::ShortestDecimalText(value), text);
}

void TestTiledHelpers::shortestDecimalTextReadsBackExactlyAndIsShortest() {
    std::mt19937_64 bits(20240601);
    int checked = 0;
    while (checked < 20000) {
        const std::uint64_t pattern = bits();
        double value;
        std::memcpy(&value, &pattern, sizeof value);
        if (!std::isfinite(value)) {
            continue;
        }
        const QString text = tiled::ShortestDecimalText(value);
        bool ok = false;
        // Tiled reads attributes with QString::toDouble; strtod is the C library's reader.
        QVERIFY2(SameBits(text.toDouble(&ok), value) && ok, qPrintable(text));
        QVERIFY2(SameBits(std::strtod(text.toLatin1().constData(), nullptr), value),
                 qPrintable(text));
        // Shortest in characters: %g picks its notation by the exponent, not by the length.
        const QString printed = FewestDigitsText(value);
        QVERIFY2(text.size() <= printed.size(), qPrintable(text + QStringLiteral(" ") + printed));
        ++checked;
    }
}

QTEST_APPLESS_MAIN(TestTiledHelpers)
#include "test_tiled_helpers.moc"
