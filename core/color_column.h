// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

/// A colour packed as red + 256 × green + 65536 × blue; the top byte is always 0.
using ColorValue = std::uint32_t;

/// One settings column as read from its four boxes.
struct ColorColumn {
    double red = 0;
    double green = 0;
    double blue = 0;
    std::int32_t percent = 0;

    friend bool operator==(const ColorColumn&, const ColorColumn&) = default;
};

/// One row of the column defaults, as whole numbers.
struct ColumnDefaultRow {
    int red;
    int green;
    int blue;
    int percent;
};

inline constexpr int kColumnCount = 5;
inline constexpr int kGrassColumnCount = 4;
inline constexpr int kBackgroundColumn = 4;

/// The boxes' texts when the window opens, and what "Re- set" writes back.
inline constexpr std::array<ColumnDefaultRow, kColumnCount> ColumnDefaults = {{
    {47, 128, 79, 30},
    {80, 144, 64, 20},
    {95, 152, 96, 6},
    {111, 167, 95, 4},
    {48, 119, 48, 40},
}};

/// Five columns as a table of rows reads, column 0 first.
std::array<ColorColumn, kColumnCount> ColumnsOfRows(
    const std::array<ColumnDefaultRow, kColumnCount>& rows);

/// The five columns as the defaults read.
std::array<ColorColumn, kColumnCount> DefaultColorColumns();

/// Reads the longest leading decimal number of `text` (blanks before it skipped, an optional
/// sign, digits with an optional fraction and exponent). Text with no leading number reads 0;
/// a number too large for a double reads as ±infinity, one too small as 0.
double ReadNumber(std::string_view text);

/// Reads one column from its texts in the order red, green, blue, percent.
ColorColumn ReadColumn(std::string_view red, std::string_view green, std::string_view blue,
                       std::string_view percent);

/// Packs three components into a colour. Each is rounded half to even; a component below 0
/// counts as 0 and one above 255 as 255, so the result is always a real 24-bit colour.
ColorValue PackColor(double red, double green, double blue);

/// PackColor of the three component texts; the percent text plays no part.
ColorValue ReadColumnColor(std::string_view red, std::string_view green, std::string_view blue);

/// The text written into a box for a whole number: its decimal digits, nothing else.
std::string NumberText(int value);

/// Rounds to the nearest integer, a value exactly halfway going to the even one.
double RoundHalfEven(double value);

/// RoundHalfEven of a value of magnitude below 2^51, inline. Added to 1.5 · 2^52, where doubles
/// are whole numbers one apart, the value is rounded to the nearest, a half to the even one
/// (the default rounding, which this program never changes); taking 1.5 · 2^52 away again is
/// exact. It is std::nearbyint of the value, without a library call.
inline double NearestWhole(double value) {
    static_assert(FLT_EVAL_METHOD == 0, "each operation on doubles must round to a double");
    constexpr double kShift = 0x1.8p52;
    return (value + kShift) - kShift;
}

/// RoundHalfEven to a whole-number type of at most 32 bits: NaN becomes 0, values beyond its
/// range its nearest end. Inline, because a run rounds a slope for every dot it paints.
template <typename Whole>
inline Whole RoundToWhole(double value) {
    using Limits = std::numeric_limits<Whole>;
    static_assert(Limits::is_integer && Limits::digits <= 31);
    // Strictly inside the range, which leaves NaN out.
    if (value > Limits::min() && value < Limits::max()) {
        return static_cast<Whole>(NearestWhole(value));
    }
    if (std::isnan(value)) {
        return 0;
    }
    return value <= Limits::min() ? Limits::min() : Limits::max();
}

/// RoundHalfEven to 32 bits: NaN becomes 0, values beyond the range its nearest end.
inline std::int32_t RoundToInt32(double value) {
    return RoundToWhole<std::int32_t>(value);
}

/// RoundHalfEven to 16 bits: NaN becomes 0, values beyond the range its nearest end.
inline std::int16_t RoundToInt16(double value) {
    return RoundToWhole<std::int16_t>(value);
}

/// Whether RoundHalfEven(value) lies within the 16-bit signed range.
bool FitsInt16(double value);
