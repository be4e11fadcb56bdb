// SPDX-License-Identifier: MIT
#include "core/color_column.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

/// Length of the run of digits that starts at `from`.
std::size_t DigitRun(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && IsDigit(text[end])) {
        ++end;
    }
    return end - from;
}

/// A leading decimal number, [sign] whole [. fraction] [e [sign] exponent], in its parts.
struct LeadingDecimal {
    bool negative = false;
    std::string_view unsignedText;  // everything after the sign, as from_chars reads it
    std::string_view whole;
    std::string_view fraction;
    bool negativeExponent = false;
    std::string_view exponent;  // its digits, without the sign
};

/// The longest leading part of `text` that is a decimal number; none when it starts with none.
std::optional<LeadingDecimal> ScanLeadingDecimal(std::string_view text) {
    LeadingDecimal number;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        number.negative = text[at] == '-';
        ++at;
    }
    const std::size_t start = at;
    number.whole = text.substr(at, DigitRun(text, at));
    at += number.whole.size();
    if (at < text.size() && text[at] == '.') {
        number.fraction = text.substr(at + 1, DigitRun(text, at + 1));
        if (!number.whole.empty() || !number.fraction.empty()) {
            at += 1 + number.fraction.size();
        }
    }
    if (number.whole.empty() && number.fraction.empty()) {
        return std::nullopt;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponent = at + 1;
        const bool hasSign =
            exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-');
        if (hasSign) {
            ++exponent;
        }
        const std::size_t digits = DigitRun(text, exponent);
        if (digits > 0) {
            number.negativeExponent = hasSign && text[exponent - 1] == '-';
            number.exponent = text.substr(exponent, digits);
            at = exponent + digits;
        }
    }
    number.unsignedText = text.substr(start, at - start);
    return number;
}

/// For a number that a double cannot hold: whether it is too large rather than too small. The
/// decimal place of its first non-zero digit decides; the exponent saturates, so one of any
/// length is safe.
bool IsOverflow(const LeadingDecimal& number) {
    long long place = 0;
    const std::size_t firstWhole = number.whole.find_first_not_of('0');
    if (firstWhole != std::string_view::npos) {
        place = static_cast<long long>(number.whole.size() - firstWhole) - 1;
    } else {
        place = -static_cast<long long>(number.fraction.find_first_not_of('0')) - 1;
    }
    long long exponent = 0;
    for (const char digit : number.exponent) {
        exponent = std::min(exponent * 10 + (digit - '0'), 1'000'000'000LL);
    }
    return place + (number.negativeExponent ? -exponent : exponent) > 0;
}

}  // namespace

std::array<ColorColumn, kColumnCount> ColumnsOfRows(
    const std::array<ColumnDefaultRow, kColumnCount>& rows) {
    std::array<ColorColumn, kColumnCount> columns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ColumnDefaultRow& row = rows[i];
        columns[i] = {double(row.red), double(row.green), double(row.blue), row.percent};
    }
    return columns;
}

std::array<ColorColumn, kColumnCount> DefaultColorColumns() {
    return ColumnsOfRows(ColumnDefaults);
}

double ReadNumber(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) {
        ++start;
    }
    const std::optional<LeadingDecimal> number = ScanLeadingDecimal(text.substr(start));
    if (!number) {
        return 0;
    }
    // from_chars is independent of the locale, unlike strtod.
    const std::string_view digits = number->unsignedText;
    double value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        value = IsOverflow(*number) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return number->negative ? -value : value;
}

ColorColumn ReadColumn(std::string_view red, std::string_view green, std::string_view blue,
                       std::string_view percent) {
    ColorColumn column;
    column.red = ReadNumber(red);
    column.green = ReadNumber(green);
    column.blue = ReadNumber(blue);
    column.percent = RoundToInt32(ReadNumber(percent));
    return column;
}

double RoundHalfEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction < 0.5) {
        return below;
    }
    if (fraction > 0.5) {
        return below + 1;
    }
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

bool FitsInt16(double value) {
    const double rounded = RoundHalfEven(value);
    return rounded >= std::numeric_limits<std::int16_t>::min() &&
           rounded <= std::numeric_limits<std::int16_t>::max();
}

namespace {

/// A component as a byte: rounded to 16 bits, then anything below 0 is 0 and above 255 is 255.
ColorValue ComponentByte(double component) {
    const int whole = RoundToInt16(component);
    return static_cast<ColorValue>(std::clamp(whole, 0, 255));
}

}  // namespace

ColorValue PackColor(double red, double green, double blue) {
    return ComponentByte(red) + 256 * ComponentByte(green) + 65536 * ComponentByte(blue);
}

ColorValue ReadColumnColor(std::string_view red, std::string_view green, std::string_view blue) {
    const double redValue = ReadNumber(red);
    const double greenValue = ReadNumber(green);
    const double blueValue = ReadNumber(blue);
    return PackColor(redValue, greenValue, blueValue);
}

std::string NumberText(int value) {
    return std::to_string(value);
}
