#include "color_column.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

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

/// The longest leading part of `text` of the form [sign] digits [. digits] [e [sign] digits].
std::string_view LeadingNumber(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    const std::size_t wholeDigits = DigitRun(text, at);
    at += wholeDigits;
    std::size_t fractionDigits = 0;
    if (at < text.size() && text[at] == '.') {
        fractionDigits = DigitRun(text, at + 1);
        if (wholeDigits > 0 || fractionDigits > 0) {
            at += 1 + fractionDigits;
        }
    }
    if (wholeDigits == 0 && fractionDigits == 0) {
        return {};
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        const std::size_t exponentDigits = DigitRun(text, exponent);
        if (exponentDigits > 0) {
            at = exponent + exponentDigits;
        }
    }
    return text.substr(0, at);
}

/// For a number that a double cannot hold: whether it is too large (rather than too small).
bool IsOverflow(std::string_view number) {
    // The decimal exponent of the first non-zero digit decides; it saturates, so an exponent of
    // any length is safe.
    std::size_t at = (number[0] == '+' || number[0] == '-') ? 1 : 0;
    long long leadingExponent = 0;
    bool seenNonZero = false;
    bool inFraction = false;
    for (; at < number.size() && number[at] != 'e' && number[at] != 'E'; ++at) {
        const char c = number[at];
        if (c == '.') {
            inFraction = true;
        } else if (!seenNonZero && c != '0') {
            seenNonZero = true;
            if (inFraction) {
                --leadingExponent;
            }
        } else if (seenNonZero && !inFraction) {
            ++leadingExponent;
        } else if (!seenNonZero && inFraction) {
            --leadingExponent;
        }
    }
    long long exponent = 0;
    if (at < number.size()) {
        ++at;
        const bool negative = number[at] == '-';
        if (number[at] == '+' || number[at] == '-') {
            ++at;
        }
        for (; at < number.size(); ++at) {
            exponent = std::min(exponent * 10 + (number[at] - '0'), 1'000'000'000LL);
        }
        if (negative) {
            exponent = -exponent;
        }
    }
    return leadingExponent + exponent > 0;
}

}  // namespace

std::array<ColorColumn, kColumnCount> DefaultColorColumns() {
    std::array<ColorColumn, kColumnCount> columns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ColumnDefaultRow& row = ColumnDefaults[i];
        columns[i] = {double(row.red), double(row.green), double(row.blue), row.percent};
    }
    return columns;
}

double ReadNumber(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) {
        ++start;
    }
    std::string_view number = LeadingNumber(text.substr(start));
    if (number.empty()) {
        return 0;
    }
    const bool negative = number[0] == '-';
    // from_chars takes no '+' and is independent of the locale, unlike strtod.
    std::string_view unsigned_number = (number[0] == '+' || negative) ? number.substr(1) : number;
    double value = 0;
    const auto [end, error] = std::from_chars(
        unsigned_number.data(), unsigned_number.data() + unsigned_number.size(), value);
    if (error == std::errc::result_out_of_range) {
        value = IsOverflow(number) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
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

namespace {

/// RoundHalfEven to a whole-number type: NaN becomes 0, values beyond its range its nearest end.
template <typename Whole>
Whole RoundToWhole(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double rounded = RoundHalfEven(value);
    if (rounded <= std::numeric_limits<Whole>::min()) {
        return std::numeric_limits<Whole>::min();
    }
    if (rounded >= std::numeric_limits<Whole>::max()) {
        return std::numeric_limits<Whole>::max();
    }
    return static_cast<Whole>(rounded);
}

}  // namespace

// A percent beyond 32 bits reads as the nearest end of the range; NaN reads as 0.
std::int32_t RoundToInt32(double value) {
    return RoundToWhole<std::int32_t>(value);
}

// A component or a target beyond 16 bits becomes the nearest end of the range; NaN becomes 0.
std::int16_t RoundToInt16(double value) {
    return RoundToWhole<std::int16_t>(value);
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
