// SPDX-License-Identifier: MIT
#include "tile/option_readers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <charconv>
#include <cmath>
#include <numeric>
#include <regex>
#include <string>

#include "tile/refusal.h"
#include "tile/variant_seeds.h"

namespace {

// Turns the text of grass-tile's option values into numbers, sizes and colour columns, and refuses
// what does not fit. The readers that can fail check the form first, then the range, then whatever
// the text alone cannot show, such as a sum. A refusal goes through Refuse, whose result the
// reader returns unless it still has a column index to record. The two text patterns guard Qt's
// and the standard library's parsers, which take more spellings than the options do, and
// SignificantDigits shows where a parsed number no longer equals its text.
bool IsWholeNumberText(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

/// A decimal number as the window's boxes take them: an optional sign, digits with an optional
/// fraction, an optional exponent.
bool IsDecimalNumberText(const QString& text) {
    // A digit has to stand on at least one side of the point, so "1." and ".5" pass while "." does
    // not. "inf", "nan" and hexadecimal forms have no match either.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return number.match(text).hasMatch();
}

/// A decimal number's value as text that two equal numbers share: its sign, its digits without
/// leading or trailing zeros, and where the point stands among them ("-25@1" for -2.5, -0.25e1
/// and -00250e-2). Empty when the text is no decimal number.
std::string SignificantDigits(const std::string& text) {
    // The groups are the sign, the digits before the point, the digits after it and the exponent.
    // Joining the second and third gives the digits without their point, whose place `point`
    // keeps.
    static const std::regex form("([+-]?)([0-9]*)(?:\\.([0-9]*))?(?:[eE]([+-]?[0-9]+))?");
    std::smatch parts;
    if (!std::regex_match(text, parts, form)) {
        return {};
    }
    std::string digits = parts[2].str() + parts[3].str();
    long long point = static_cast<long long>(parts[2].length());
    const std::size_t first = digits.find_first_not_of('0');
    // With no digit but zeros, the sign and the exponent mean nothing, so "-0", "0.00" and "0e5"
    // all come out as "0".
    if (first == std::string::npos) {
        return "0";
    }
    if (parts[4].matched) {
        long long exponent = 0;
        const std::string exponentText = parts[4].str();
        // from_chars takes a minus but no plus, so a leading plus is stepped over.
        const char* begin = exponentText.data() + (exponentText.front() == '+' ? 1 : 0);
        // An exponent too long for a long long gives the empty text, which equals neither "0" nor
        // the digits of a real number, so the callers' comparisons fail and they refuse the value.
        if (std::from_chars(begin, exponentText.data() + exponentText.size(), exponent).ec !=
            std::errc()) {
            return {};
        }
        point += exponent;
    }
    digits = digits.substr(first, digits.find_last_not_of('0') + 1 - first);
    // Each leading zero dropped moves the point one place left. For "-0.25e1" the digits are "025"
    // and the point 1; the exponent makes it 2, the dropped zero 1, and the result is "-25@1".
    point -= static_cast<long long>(first);
    return parts[1].str() + digits + "@" + std::to_string(point);
}

}  // namespace

/// A whole number from `least` to `most`, written in plain digits.
bool ReadBoundedWhole(const QString& option, const QString& text, int least, int most, int* value,
                      Refusal* refusal) {
    bool fits = false;
    const qlonglong number = text.toLongLong(&fits);
    // toLongLong also takes signs and surrounding spaces, which the digits test keeps out; `fits`
    // catches digits too many for 64 bits. Comparing before the cast to int means that no value is
    // cut short.
    if (!IsWholeNumberText(text) || !fits || number < least || number > most) {
        return Refuse(option.section(u' ', 0, 0),
                      QCoreApplication::translate(
                          "grass-tile", "%1 needs a whole number from %2 to %3, not \"%4\".")
                          .arg(option)
                          .arg(least)
                          .arg(most)
                          .arg(text),
                      refusal);
    }
    *value = static_cast<int>(number);
    return true;
}

// Reads the text as a double, then checks that narrowing to float loses nothing by comparing the
// digits typed with those SeedText gives for the float. The comparison is on SignificantDigits, so
// the spelling does not matter: "0.5" and "5e-1" both reduce to "5@0".
bool ReadSeed(const QString& text, float* seed, Refusal* refusal) {
    const QString option = QStringLiteral("--seed");
    // from_chars takes a minus but no plus; a plus is dropped, and only when a number follows.
    const bool plus = text.startsWith(u'+') && text.size() > 1 && text[1] != u'-';
    const std::string digits = plus ? text.mid(1).toStdString() : text.toStdString();
    double value = 0;
    const auto [end, problem] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A number such as 1e999 is well formed but too large for a double. from_chars then leaves
    // `value` at 0, so the first test lets it through and the range message below answers it.
    const bool outOfRange = problem == std::errc::result_out_of_range;
    // The end has to be the end of the text, or "12abc" would pass as 12. from_chars also reads
    // "inf" and "nan", which isfinite turns away.
    if (digits.empty() || (problem != std::errc() && !outOfRange) ||
        end != digits.data() + digits.size() || !std::isfinite(value)) {
        return Refuse(option,
                      QCoreApplication::translate(
                          "grass-tile", "--seed needs a number, such as 12345 or 0.5, not \"%1\".")
                          .arg(text),
                      refusal);
    }
    // The generator takes its seed in single precision, whose whole numbers stop being one apart
    // beyond 2^24; a seed it would round is refused rather than silently replaced.
    if (outOfRange || std::fabs(value) > kMostSeed ||
        SignificantDigits(digits) !=
            SignificantDigits(SeedText(static_cast<float>(value)).toStdString())) {
        // 16777217 is the first whole number a float cannot hold: it becomes 16777216, and the two
        // digit strings differ.
        return Refuse(
            option,
            QCoreApplication::translate("grass-tile",
                                        "--seed needs a number from -%1 to %1 that single "
                                        "precision holds exactly, such as 12345 or 0.5 "
                                        "(not 0.1), not \"%2\".")
                .arg(kMostSeed)
                .arg(text),
            refusal);
    }
    *seed = static_cast<float>(value);
    // The caller's seed is written only here, after every check, so a refused text leaves it as it
    // was.
    return true;
}

bool ReadColumnOption(const QString& option, const QString& text,
                      std::array<ColorColumn, kColumnCount>* columns, Refusal* refusal) {
    const QString form =
        QCoreApplication::translate(
            "grass-tile",
            "%1 needs the form I=R,G,B,P with I from 0 to 4, such as 4=48,119,48,40, "
            "not \"%2\".")
            .arg(option, text);
    // Without an equals sign this is -1. left(-1) and mid(0) then both give the whole text, so the
    // lines below stay within it until the test of `equals` refuses it.
    const qsizetype equals = text.indexOf(u'=');
    const QString index = text.left(equals).trimmed();
    // Empty parts are kept, so "4=1,,2,3" has its four values and is refused for the empty one,
    // not for its form.
    const QStringList values = text.mid(equals + 1).split(u',');
    bool fits = false;
    const int column = index.toInt(&fits);
    // The digits test rules out a minus sign, so the column needs only its upper bound checked
    // before it is used as an index.
    if (equals < 0 || !IsWholeNumberText(index) || !fits || column >= kColumnCount ||
        values.size() != 4) {
        return Refuse(option, form, refusal);
    }
    std::array<std::string, 4> numbers;
    for (int i = 0; i < 4; ++i) {
        const QString value = values[i].trimmed();
        if (!IsDecimalNumberText(value)) {
            // The result of Refuse is not returned directly because the column index is recorded
            // after it; `refusal` must therefore not be null.
            Refuse(option,
                   QCoreApplication::translate("grass-tile", "%1 %2: \"%3\" is not a number.")
                       .arg(option, index, value),
                   refusal);
            refusal->column = column;
            return false;
        }
        numbers[static_cast<std::size_t>(i)] = value.toStdString();
    }
    const ColorColumn read = ReadColumn(numbers[0], numbers[1], numbers[2], numbers[3]);
    // The window takes any percentage and fails only when it draws; here the range is a usage
    // error, checked on the percentage as the window reads it (100.5 is 100).
    if (read.percent < 0 || read.percent > kMostPercent) {
        Refuse(option,
               QCoreApplication::translate("grass-tile",
                                           "%1 %2: the percentage needs to be from 0 to %3, not "
                                           "\"%4\".")
                   .arg(option, index)
                   .arg(kMostPercent)
                   .arg(values[3].trimmed()),
               refusal);
        refusal->column = column;
        return false;
    }
    (*columns)[static_cast<std::size_t>(column)] = read;
    // The column is replaced as a whole and only after all its values passed, so a refused text
    // changes none of `columns`.
    return true;
}

bool ReadWeights(const QString& text, int count, std::vector<double>* weights, Refusal* refusal) {
    const QString option = QStringLiteral("--weights");
    const QStringList parts = text.split(u',');
    // An empty text splits into one empty part, so with a count of 1 it passes here and is refused
    // below as a weight.
    if (parts.size() != count) {
        return Refuse(option,
                      QCoreApplication::translate("grass-tile",
                                                  "--weights needs one weight for each of the %1 "
                                                  "variants, not %2: \"%3\".")
                          .arg(count)
                          .arg(parts.size())
                          .arg(text),
                      refusal);
    }
    weights->clear();
    for (const QString& part : parts) {
        const QString weight = part.trimmed();
        // The -1 stands for text that is no decimal number and fails the next test just as a
        // negative weight does.
        const double value = IsDecimalNumberText(weight) ? ReadNumber(weight.toStdString()) : -1;
        if (!(value >= 0) || !std::isfinite(value)) {
            return Refuse(
                option,
                QCoreApplication::translate("grass-tile",
                                            "--weights: \"%1\" is not a finite number of at "
                                            "least 0, such as 1, 0.25 or 0.")
                    .arg(weight),
                refusal);
        }
        // A text such as "1e-400" can be read as 0 although its digits are "1@-399"; "0.000" gives
        // "0" and stays a true zero.
        if (value == 0 && SignificantDigits(weight.toStdString()) != "0") {
            return Refuse(
                option,
                QCoreApplication::translate("grass-tile",
                                            "--weights: \"%1\" is too small for a number to "
                                            "hold and would be read as 0: give 0 itself or a "
                                            "larger weight.")
                    .arg(weight),
                refusal);
        }
        weights->push_back(value + 0.0);  // -0 as 0, which the TSX writes as "0"
    }
    // Tiled and the sample map divide by the sum, which must be a number too, and above 0.
    const double sum = std::accumulate(weights->begin(), weights->end(), 0.0);
    // No weight is negative here, so a sum of 0 means that each of them is 0.
    if (sum == 0) {
        return Refuse(
            option,
            QCoreApplication::translate("grass-tile",
                                        "--weights are all 0: Tiled's random mode and the "
                                        "sample map would have no variant to paint. Give at "
                                        "least one a weight above 0, such as 1,0,0."),
            refusal);
    }
    // Weights that are finite one by one can still overflow together, as 1e308 and 1e308 do.
    if (!std::isfinite(sum)) {
        return Refuse(
            option,
            QCoreApplication::translate("grass-tile",
                                        "--weights add up to more than a number can hold: "
                                        "give smaller weights, such as 4,1,1."),
            refusal);
    }
    return true;
}

// Wraps the reader above in RefusalText, so that callers who want a message in place of a Refusal
// get the same rules.
bool ReadSeed(const QString& text, float* seed, QString* error) {
    return RefusalText(error, [&](Refusal* refusal) { return ReadSeed(text, seed, refusal); });
}

bool ReadWeights(const QString& text, int count, std::vector<double>* weights, QString* error) {
    return RefusalText(
        error, [&](Refusal* refusal) { return ReadWeights(text, count, weights, refusal); });
}

bool ReadMapSize(const QString& text, int most, int* width, int* height, Refusal* refusal) {
    const QString option = QStringLiteral("--map-size");
    // Nine digits at most keep both numbers below the int limit of 2147483647, so toInt cannot
    // overflow.
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,9})[xX]([0-9]{1,9})$"));
    const QRegularExpressionMatch match = form.match(text);
    *width = match.hasMatch() ? match.captured(1).toInt() : 0;
    *height = match.hasMatch() ? match.captured(2).toInt() : 0;
    // A text of another form was set to 0 x 0 above and fails here too. Both sides are written
    // even when the size is refused.
    if (*width < 1 || *height < 1 || *width > most || *height > most) {
        return Refuse(option,
                      QCoreApplication::translate("grass-tile",
                                                  "--map-size needs WxH with W and H from 1 to %1, "
                                                  "such as 16x12, not \"%2\".")
                          .arg(most)
                          .arg(text),
                      refusal);
    }
    return true;
}

bool NamesAnotherImageFormat(const QString& path) {
    static const QStringList kOtherFormats = {
        QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("jpe"),
        QStringLiteral("jfif"), QStringLiteral("gif"),  QStringLiteral("tif"),
        QStringLiteral("tiff"), QStringLiteral("webp"), QStringLiteral("ico"),
        QStringLiteral("cur"),  QStringLiteral("svg"),  QStringLiteral("svgz"),
        QStringLiteral("ppm"),  QStringLiteral("pgm"),  QStringLiteral("pbm"),
        QStringLiteral("pnm"),  QStringLiteral("xpm"),  QStringLiteral("xbm"),
        QStringLiteral("tga"),  QStringLiteral("icns"), QStringLiteral("heic"),
        QStringLiteral("heif"), QStringLiteral("avif"), QStringLiteral("jxl"),
        QStringLiteral("jp2"),  QStringLiteral("j2k"),  QStringLiteral("exr"),
        QStringLiteral("hdr"),  QStringLiteral("psd"),  QStringLiteral("dds"),
        QStringLiteral("wbmp"), QStringLiteral("pcx"),  QStringLiteral("qoi")};
    // Only the file name is searched, so a dot in a directory, as in "a.gif/tile", does not count.
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // The last dot decides: "tile.gif.png" gives "png", which is not in the list.
    return dot >= 0 && kOtherFormats.contains(name.mid(dot + 1).toLower());
}

bool HasExtension(const QString& path, const QString& extension) {
    // The name has to be longer than the extension, so a file called just ".tsx" does not have it.
    return QFileInfo(path).fileName().endsWith(extension, Qt::CaseInsensitive) &&
           QFileInfo(path).fileName().size() > extension.size();
}
