// SPDX-License-Identifier: MIT
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/color_column.h"
#include "grass_fixture.h"

// Pins how column text becomes numbers, percents and packed colors, from reading the text through
// rounding to even, limiting to an integer range and packing into one value. Qt Test calls each
// slot that has a partner ending in _data once per row of that table, and QFETCH takes the row's
// values by column name, so names and types must match in both. The slots share no state and can
// run in any order. Later tables lean on the earlier rules: a percent or a color from text is
// right only if reading, rounding and limiting all are.
class TestColorColumn : public QObject {
    Q_OBJECT

  private slots:
    void readNumber_data();
    void readNumber();
    void readNumberOfHugeTexts();
    void roundHalfEven_data();
    void roundHalfEven();
    void fitsInt16_data();
    void fitsInt16();
    void roundToInt16_data();
    void roundToInt16();
    void roundToInt32_data();
    void roundToInt32();
    void roundingOfSlopesAgreesWithAPlainRounding();
    void readColumnPercent_data();
    void readColumnPercent();
    void readColumnGivesDefaultsFromTheirTexts();
    void packColor_data();
    void packColor();
    void readColumnColor();
    void numberText();
};

// The rows fix one rule: skip blanks, take the longest leading piece that forms a decimal number,
// ignore the rest, and give 0 if there is no such piece. So "12abc" is 12, "1.2.3" is 1.2, and
// "1e+" falls back to 1 because the exponent has no digits.
void TestColorColumn::readNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("plain integer") << "128" << 128.0;
    QTest::newRow("zero") << "0" << 0.0;
    QTest::newRow("leading zeros") << "007" << 7.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks only") << "   " << 0.0;
    QTest::newRow("blanks around") << " 12 " << 12.0;
    QTest::newRow("tab before") << "\t8" << 8.0;
    QTest::newRow("trailing letters") << "12abc" << 12.0;
    QTest::newRow("letters only") << "abc" << 0.0;
    QTest::newRow("minus") << "-5" << -5.0;
    QTest::newRow("plus") << "+7" << 7.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("sign then blank") << "- 5" << 0.0;
    QTest::newRow("fraction") << "3.5" << 3.5;
    QTest::newRow("fraction without whole part") << ".5" << 0.5;
    QTest::newRow("point without fraction") << "5." << 5.0;
    QTest::newRow("point alone") << "." << 0.0;
    QTest::newRow("two points") << "1.2.3" << 1.2;
    QTest::newRow("exponent") << "1e2" << 100.0;
    QTest::newRow("exponent with sign") << "25E-1" << 2.5;
    QTest::newRow("exponent without digits") << "1e" << 1.0;
    QTest::newRow("exponent sign without digits") << "1e+" << 1.0;
    // Overflow must come out as infinity and underflow as 0, not as a failed read; the later steps
    // turn infinity into the end of their range.
    QTest::newRow("too large") << "1e309" << inf;
    QTest::newRow("too large negative") << "-1e309" << -inf;
    QTest::newRow("too small") << "1e-400" << 0.0;
    // The range is judged on the whole value, not on the exponent alone: 0.001e312 is 1e309 and
    // too large, while 0.001e300 is 1e297 and fits.
    QTest::newRow("too large from a fraction") << "0.001e312" << inf;
    QTest::newRow("in range from a tiny fraction") << "0.001e300" << 1e297;
    QTest::newRow("zero with huge exponent") << "0e99999" << 0.0;
    // An exponent of twenty nines exceeds 64 bits, so a reader that gathers it in an integer has
    // to stop growing it; wrapping around could turn a huge exponent into a small or negative one.
    QTest::newRow("exponent beyond every range") << "1e99999999999999999999" << inf;
    QTest::newRow("negative exponent beyond every range") << "5e-99999999999999999999" << 0.0;
    // The C library's strtod accepts "nan", "inf" and hexadecimal; here the words give 0, and
    // "0x1F" stops at the x after reading 0.
    QTest::newRow("nan") << "nan" << 0.0;
    QTest::newRow("inf") << "inf" << 0.0;
    QTest::newRow("hexadecimal") << "0x1F" << 0.0;
    // In UTF-8 each of these digits is three bytes, none of them an ASCII digit, so no number
    // starts here.
    QTest::newRow("full-width digits") << QString::fromUtf8("２５５") << 0.0;
    QTest::newRow("three nines") << "999" << 999.0;
    QTest::newRow("twenty digits") << "99999999999999999999" << 1e20;
    QTest::newRow("comma is no decimal point") << "2,5" << 2.0;
}

void TestColorColumn::readNumber() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    const std::string utf8 = text.toStdString();
    QCOMPARE(ReadNumber(utf8), expected);
}

void TestColorColumn::readNumberOfHugeTexts() {
    // A percent box takes text of any length.
    QCOMPARE(ReadNumber(std::string(100000, '7')), std::numeric_limits<double>::infinity());
    // The 1 stands at decimal place 100,000, so the value is 1e-100000 times 1e100000, exactly 1.
    // Digits and exponent must be weighed together, as either one alone lies far outside the range
    // of a double.
    QCOMPARE(ReadNumber("0." + std::string(99999, '0') + "1e100000"), 1.0);
    QCOMPARE(ReadNumber(std::string(100000, ' ') + "42"), 42.0);
}

void TestColorColumn::roundHalfEven_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    // Each branch with an even and an odd whole part: under a half, at it, over it.
    QTest::newRow("2.45, even, under a half") << 2.45 << 2.0;
    QTest::newRow("3.45, odd, under a half") << 3.45 << 3.0;
    QTest::newRow("just under 2.5") << std::nextafter(2.5, 0.0) << 2.0;
    QTest::newRow("just under 3.5") << std::nextafter(3.5, 0.0) << 3.0;
    QTest::newRow("2.5 to even below") << 2.5 << 2.0;
    QTest::newRow("3.5 to even above") << 3.5 << 4.0;
    QTest::newRow("just over 3.5") << std::nextafter(3.5, 4.0) << 4.0;
    QTest::newRow("2.55, even, over a half") << 2.55 << 3.0;
    QTest::newRow("3.55, odd, over a half") << 3.55 << 4.0;
    QTest::newRow("a whole even number") << 4.0 << 4.0;
    QTest::newRow("a whole odd number") << 5.0 << 5.0;
    QTest::newRow("30.5") << 30.5 << 30.0;
    QTest::newRow("0.5") << 0.5 << 0.0;
    QTest::newRow("-2.5") << -2.5 << -2.0;
    QTest::newRow("-3.5") << -3.5 << -4.0;
    // Below zero the whole part below is the next lower one: -2.45 lies 0.55 above -3.
    QTest::newRow("-2.45, over a half above -3") << -2.45 << -2.0;
    QTest::newRow("-2.55, under a half above -3") << -2.55 << -3.0;
    QTest::newRow("-3.45, over a half above -4") << -3.45 << -3.0;
    QTest::newRow("-3.55, under a half above -4") << -3.55 << -4.0;
    // The result may carry a minus sign, since -0.0 and 0.0 compare equal.
    QTest::newRow("-0.5") << -0.5 << 0.0;
    // This is the largest double below 0.5. Adding 0.5 to it rounds up to 1.0, so rounding by
    // floor(value + 0.5) would give 1 instead of 0.
    QTest::newRow("just below a half") << 0.49999999999999994 << 0.0;
    QTest::newRow("just above a half") << 2.5000000000000004 << 3.0;
    QTest::newRow("614.4") << 614.4 << 614.0;
    QTest::newRow("921.6") << 921.6 << 922.0;
    // This is 2^52 + 1, where doubles lie 1 apart and hold no fraction. Adding 0.5 would be a tie
    // that goes to the even neighbour, 2^52 + 2, so a whole number this large must not pass
    // through such a sum.
    QTest::newRow("large odd integer") << 4503599627370497.0 << 4503599627370497.0;
    // The ends of the 16-bit range, where the coverage target is checked.
    QTest::newRow("32767.4") << 32767.4 << 32767.0;
    // RoundHalfEven gives a double and does not limit it, so results past the 16-bit ends must
    // stay visible to its callers.
    QTest::newRow("32767.5 to even above the top") << 32767.5 << 32768.0;
    QTest::newRow("32766.5 to even below") << 32766.5 << 32766.0;
    QTest::newRow("-32768.4") << -32768.4 << -32768.0;
    QTest::newRow("-32768.5 to even, the bottom") << -32768.5 << -32768.0;
    QTest::newRow("-32768.6") << -32768.6 << -32769.0;
    QTest::newRow("-32769.5 to even below the bottom") << -32769.5 << -32770.0;
}

void TestColorColumn::roundHalfEven() {
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(RoundHalfEven(value), expected);
}

// Whether a value fits is decided after rounding, so the accepted range is -32768.5 up to, but not
// including, 32767.5. The lower tie goes to the even -32768, which fits; the upper one goes to
// 32768, which does not.
void TestColorColumn::fitsInt16_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("fits");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("0") << 0.0 << true;
    QTest::newRow("the top") << 32767.0 << true;
    QTest::newRow("32767.4, odd, under a half") << 32767.4 << true;
    QTest::newRow("just under 32767.5") << std::nextafter(32767.5, 0.0) << true;
    QTest::newRow("32767.5 rounds to 32768") << 32767.5 << false;
    QTest::newRow("32768") << 32768.0 << false;
    QTest::newRow("32766.5 rounds to 32766") << 32766.5 << true;
    QTest::newRow("the bottom") << -32768.0 << true;
    QTest::newRow("-32768.4") << -32768.4 << true;
    QTest::newRow("-32768.5 rounds to the bottom") << -32768.5 << true;
    QTest::newRow("just below -32768.5") << std::nextafter(-32768.5, -1e9) << false;
    QTest::newRow("-32767.5 rounds to the bottom") << -32767.5 << true;
    QTest::newRow("-32769") << -32769.0 << false;
    QTest::newRow("infinite") << inf << false;
    QTest::newRow("minus infinite") << -inf << false;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false;
}

void TestColorColumn::fitsInt16() {
    QFETCH(double, value);
    QFETCH(bool, fits);
    QCOMPARE(FitsInt16(value), fits);
}

// Where FitsInt16 answers false, RoundToInt16 still has to give a result: the nearer end of the
// range, or 0 for a value that is not a number.
void TestColorColumn::roundToInt16_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("2.5 to even below") << 2.5 << 2;
    QTest::newRow("3.5 to even above") << 3.5 << 4;
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("-0.5") << -0.5 << 0;
    QTest::newRow("-2.5") << -2.5 << -2;
    QTest::newRow("-3.5") << -3.5 << -4;
    QTest::newRow("-0.3") << -0.3 << 0;
    QTest::newRow("-0.7") << -0.7 << -1;
    QTest::newRow("just below a half") << 0.49999999999999994 << 0;
    QTest::newRow("just above a half") << 2.5000000000000004 << 3;
    QTest::newRow("just below 7.5") << 7.499999999999999 << 7;
    QTest::newRow("a tiny value") << 1e-300 << 0;
    QTest::newRow("minus zero") << -0.0 << 0;
    QTest::newRow("32766.5 to even below") << 32766.5 << 32766;
    QTest::newRow("32767.4") << 32767.4 << 32767;
    QTest::newRow("32767.5 rounds to 32768, kept at the top") << 32767.5 << 32767;
    QTest::newRow("-32768.5 to even, the bottom") << -32768.5 << -32768;
    QTest::newRow("-32767.5 to even, the bottom") << -32767.5 << -32768;
    QTest::newRow("-32769") << -32769.0 << -32768;
    QTest::newRow("far above") << 1e10 << 32767;
    QTest::newRow("far below") << -1e10 << -32768;
    // Adding 1.5 * 2^52 leaves the rounded integer in the low bits of a double only while the
    // value stays below about 2^51 in size. At 1e17 those bits mean nothing, so the limit has to
    // take effect first.
    QTest::newRow("beyond the shift of 1.5 * 2^52") << 1e17 << 32767;
    QTest::newRow("infinite") << inf << 32767;
    QTest::newRow("minus infinite") << -inf << -32768;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
}

void TestColorColumn::roundToInt16() {
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(int(RoundToInt16(value)), expected);
}

// Expected values are 64 bits wide, and the result is widened to match before comparing. The ties
// near the top, 2147483645.5 and 2147483646.5, both go to 2147483646, the even number between
// them.
void TestColorColumn::roundToInt32_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expected");
    const qint64 most = std::numeric_limits<std::int32_t>::max();
    const qint64 least = std::numeric_limits<std::int32_t>::min();
    QTest::newRow("1.5") << 1.5 << qint64(2);
    QTest::newRow("-1.5") << -1.5 << qint64(-2);
    QTest::newRow("2147483645.5 to even above") << 2147483645.5 << qint64(2147483646);
    QTest::newRow("2147483646.5 to even below") << 2147483646.5 << qint64(2147483646);
    QTest::newRow("the top") << 2147483647.0 << most;
    // Rounding gives 2147483648, one more than 32 bits can hold, so the limit applies after
    // rounding too.
    QTest::newRow("2147483647.5 kept at the top") << 2147483647.5 << most;
    QTest::newRow("-2147483647.5 to even, the bottom") << -2147483647.5 << least;
    QTest::newRow("far above") << 3e9 << most;
    QTest::newRow("far below") << -3e9 << least;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
}

void TestColorColumn::roundToInt32() {
    QFETCH(double, value);
    QFETCH(qint64, expected);
    QCOMPARE(qint64(RoundToInt32(value)), expected);
}

void TestColorColumn::roundingOfSlopesAgreesWithAPlainRounding() {
    // The values a run rounds for every dot, k · tan θ and k / tan θ for k up to 7, beside every
    // half from -40,000 to 40,000 with its neighbours, against a rounding written out plainly.
    const auto plainRounding = [](double value) {
        // Limiting before the cast matters: converting a double outside the range of int is
        // undefined. Clamping does not help with a value that is not a number, so the loop below
        // filters those out before calling this.
        return int(std::clamp(fixture::PlainRoundHalfEven(value), -32768.0, 32767.0));
    };
    std::vector<double> values;
    // The seed is fixed and the standard defines this engine's sequence, so the same draws come up
    // in every run and a difference can be reproduced.
    std::mt19937_64 engine(42);
    for (int i = 0; i < 200000; ++i) {
        // The shift keeps the top 53 bits, as many as a double holds exactly; scaling by 2^-53
        // gives a draw in [0, 1), and the last factor stretches it over a full turn.
        const double theta = double(engine() >> 11) * 0x1.0p-53 * 6.283185307179586;
        for (int k = 0; k < 8; ++k) {
            values.push_back(k * std::tan(theta));
            values.push_back(k / std::tan(theta));
        }
    }
    // The halves reach past both ends of the 16-bit range, so limiting is tested along with
    // rounding. Around 2.5, for instance, the three values must give 2, 2 and 3.
    for (int whole = -40000; whole <= 40000; ++whole) {
        const double half = whole + 0.5;
        values.insert(values.end(), {half, std::nextafter(half, -1e9), std::nextafter(half, 1e9)});
    }
    // Differences are counted instead of compared one by one, because QCOMPARE leaves the function
    // at the first failure and would hide the others.
    int differences = 0;
    for (const double value : values) {
        // A tangent of zero would make k / tan θ infinite or, for k = 0, not a number, which the
        // plain rounding cannot cast.
        if (std::isfinite(value) && int(RoundToInt16(value)) != plainRounding(value)) {
            ++differences;
            // Seventeen significant digits identify a double exactly, so a logged value can be
            // copied into a table row.
            qWarning("RoundToInt16(%.17g) = %d", value, int(RoundToInt16(value)));
        }
    }
    QCOMPARE(differences, 0);
}

// A percent is rounded to even and limited only to the range of int, so 1000 stays 1000; keeping
// it within 100 is not part of reading.
void TestColorColumn::readColumnPercent_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain") << "30" << 30;
    QTest::newRow("not clamped to 100") << "1000" << 1000;
    QTest::newRow("half to even below") << "30.5" << 30;
    QTest::newRow("half to even above") << "3.5" << 4;
    QTest::newRow("negative half") << "-2.5" << -2;
    QTest::newRow("beyond 32 bits") << "2147483648" << std::numeric_limits<int>::max();
    QTest::newRow("beyond 32 bits negative") << "-2147483649" << std::numeric_limits<int>::min();
    QTest::newRow("infinite") << "1e309" << std::numeric_limits<int>::max();
    QTest::newRow("infinite negative") << "-1e309" << std::numeric_limits<int>::min();
    QTest::newRow("no number") << "abc" << 0;
}

void TestColorColumn::readColumnPercent() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    // Three different color texts make a swapped argument show up, and the checks below confirm
    // that an odd percent text leaves the colors alone.
    const ColorColumn column = ReadColumn("1", "2", "3", text.toStdString());
    QCOMPARE(column.percent, expected);
    QCOMPARE(column.red, 1.0);
    QCOMPARE(column.green, 2.0);
    QCOMPARE(column.blue, 3.0);
}

// Each default row goes out through NumberText and back through ReadColumn, and must return
// unchanged. The last check uses literal texts, so it depends on neither NumberText nor the table.
void TestColorColumn::readColumnGivesDefaultsFromTheirTexts() {
    for (const ColumnDefaultRow& row : ColumnDefaults) {
        const ColorColumn column = ReadColumn(NumberText(row.red), NumberText(row.green),
                                              NumberText(row.blue), NumberText(row.percent));
        QCOMPARE(column,
                 (ColorColumn{double(row.red), double(row.green), double(row.blue), row.percent}));
    }
    QCOMPARE(ReadColumn("47", "128", "79", "30"), (ColorColumn{47, 128, 79, 30}));
}

// The packed value is red + 256 · green + 65536 · blue. For the first row that is 47 + 32768 +
// 5177344 = 5210159.
void TestColorColumn::packColor_data() {
    QTest::addColumn<double>("red");
    QTest::addColumn<double>("green");
    QTest::addColumn<double>("blue");
    QTest::addColumn<uint>("expected");
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("first default") << 47.0 << 128.0 << 79.0 << 5210159u;
    QTest::newRow("background default") << 48.0 << 119.0 << 48.0 << 3176240u;
    QTest::newRow("red is the low byte") << 255.0 << 0.0 << 0.0 << 255u;
    QTest::newRow("blue is the third byte") << 0.0 << 0.0 << 255.0 << 16711680u;
    QTest::newRow("green in the middle") << 0.0 << 1.0 << 0.0 << 256u;
    QTest::newRow("half rounds to even below") << 2.5 << 0.0 << 0.0 << 2u;
    QTest::newRow("half rounds to even above") << 3.5 << 0.0 << 0.0 << 4u;
    // Rounding comes before limiting, and without the limit 256 would carry into the green byte
    // and leave red at 0.
    QTest::newRow("255.5 rounds to 256, kept at 255") << 255.5 << 0.0 << 0.0 << 255u;
    QTest::newRow("above 255 is 255") << 999.0 << 0.0 << 0.0 << 255u;
    // Unlimited, 300 · 256 would be 0x12C00 and spill into blue.
    QTest::newRow("above 255 stays in its byte") << 0.0 << 300.0 << 0.0 << 0xFF00u;
    QTest::newRow("below 0 is 0") << -5.0 << 10.0 << 0.0 << 0xA00u;
    QTest::newRow("beyond 16 bits") << 0.0 << 0.0 << 1e10 << 0xFF0000u;
    QTest::newRow("infinite") << inf << -inf << 0.0 << 0xFFu;
    QTest::newRow("not a number") << nan << nan << nan << 0u;
}

void TestColorColumn::packColor() {
    QFETCH(double, red);
    QFETCH(double, green);
    QFETCH(double, blue);
    QFETCH(uint, expected);
    const ColorValue color = PackColor(red, green, blue);
    QCOMPARE(color, expected);
    // Three bytes hold the color, so the top byte has to stay clear.
    QCOMPARE(color >> 24, 0u);
}

void TestColorColumn::readColumnColor() {
    QCOMPARE(ReadColumnColor("255", "0", "0"), 255u);
    QCOMPARE(ReadColumnColor("47", "128", "79"), 5210159u);
    // Color texts follow the rules of ReadNumber: " 12 " and "12abc" both count as 12, which puts
    // 12 + 3072 in the two low bytes.
    QCOMPARE(ReadColumnColor(" 12 ", "12abc", ""), 12u + 256u * 12u);
    // Infinity from the text ends at 255 and minus infinity at 0, while "nan" is not read as a
    // number and gives 0.
    QCOMPARE(ReadColumnColor("1e309", "-1e309", "nan"), 255u);
}

void TestColorColumn::numberText() {
    // Wrapping the literals in std::string gives QCOMPARE the same type on both sides and compares
    // contents.
    QCOMPARE(NumberText(4), std::string("4"));
    QCOMPARE(NumberText(167), std::string("167"));
    QCOMPARE(NumberText(0), std::string("0"));
}

// This main creates no application object, so a slot added here must not need an event loop. The
// moc include after it is required because the Q_OBJECT class is declared in a source file.
QTEST_APPLESS_MAIN(TestColorColumn)
#include "test_color_column.moc"
