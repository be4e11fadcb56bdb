#include "tile_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <string>

#include "tile_batch.h"

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("grass-tile", text);
}

/// Thrown inside the parser's helpers and turned into the one-line Fail text.
struct BadArgument {
    QString reason;
};

struct Options {
    QCommandLineOption column{{"c", "column"},
                              Tr("Sets column I (0-4; 4 is the background) to red R, green G, "
                                 "blue B (0-255) and percentage P (0-100). May be repeated; "
                                 "unset columns keep the window's defaults."),
                              Tr("I=R,G,B,P")};
    QCommandLineOption seed{{"s", "seed"},
                            Tr("Seeds the random source with S, so that the same seed and "
                               "columns give the same file. Without it the time of day seeds "
                               "it, and the seed used is printed."),
                            Tr("S")};
    QCommandLineOption count{{"n", "count"},
                             Tr("Makes N variants (1-1000000), variant k seeded with S + k - 1, "
                                "and numbers the file names: Grass.bmp gives Grass01.bmp, "
                                "Grass02.bmp, ..."),
                             Tr("N")};
    QCommandLineOption sheet{"sheet",
                             Tr("Packs the variants into one tileset image of C columns, "
                                "left to right and top to bottom, instead of one file each."),
                             Tr("C")};
    QCommandLineOption preview{{"p", "preview"},
                               Tr("Also writes the 256 x 256 preview, the tile repeated 8 x 8, "
                                  "named and packed like the tiles."),
                               Tr("FILE")};
    QCommandLineOption scale{"scale",
                             Tr("Enlarges every written image K times (1-16), each pixel a "
                                "K x K block."),
                             Tr("K")};
};

bool IsWholeNumberText(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

/// A whole number from `least` to `most`, written in plain digits.
int ReadBoundedWhole(const QString& option, const QString& text, int least, int most) {
    bool fits = false;
    const qlonglong value = text.toLongLong(&fits);
    if (!IsWholeNumberText(text) || !fits || value < least || value > most) {
        throw BadArgument{Tr("--%1 needs a whole number from %2 to %3, not \"%4\".")
                              .arg(option)
                              .arg(least)
                              .arg(most)
                              .arg(text)};
    }
    return static_cast<int>(value);
}

float ReadSeed(const QString& text) {
    const std::string digits =
        text.startsWith(u'+') ? text.mid(1).toStdString() : text.toStdString();
    float seed = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        !std::isfinite(seed)) {
        throw BadArgument{Tr("--seed needs a number, such as 12345 or 0.5, not \"%1\".").arg(text)};
    }
    return seed;
}

/// A decimal number as the window's boxes take them: an optional sign, digits with an optional
/// fraction, an optional exponent.
bool IsDecimalNumberText(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return number.match(text).hasMatch();
}

void ReadColumnOption(const QString& text, std::array<ColorColumn, kColumnCount>& columns) {
    const QString form =
        Tr("--column needs the form I=R,G,B,P with I from 0 to 4, such as 4=48,119,48,40, "
           "not \"%1\".")
            .arg(text);
    const qsizetype equals = text.indexOf(u'=');
    const QString index = text.left(equals).trimmed();
    if (equals < 0 || !IsWholeNumberText(index) || index.toInt() >= kColumnCount) {
        throw BadArgument{form};
    }
    const QStringList values = text.mid(equals + 1).split(u',');
    if (values.size() != 4) {
        throw BadArgument{form};
    }
    std::array<std::string, 4> numbers;
    for (int i = 0; i < 4; ++i) {
        const QString value = values[i].trimmed();
        if (!IsDecimalNumberText(value)) {
            throw BadArgument{Tr("--column %1: \"%2\" is not a number.").arg(index, value)};
        }
        numbers[static_cast<std::size_t>(i)] = value.toStdString();
    }
    columns[static_cast<std::size_t>(index.toInt())] =
        ReadColumn(numbers[0], numbers[1], numbers[2], numbers[3]);
}

QString OnlyOutput(const QStringList& positional) {
    if (positional.isEmpty()) {
        throw BadArgument{Tr("Give the name of the file to write, such as Grass.bmp.")};
    }
    if (positional.size() > 1) {
        throw BadArgument{Tr("Give one file to write, not %1: %2.")
                              .arg(positional.size())
                              .arg(positional.join(QStringLiteral(", ")))};
    }
    return positional.front();
}

void CheckSheetSize(const TileOptions& options) {
    if (options.sheetColumns > options.count) {
        throw BadArgument{Tr("--sheet %1 asks for more columns than the %2 variants of --count.")
                              .arg(options.sheetColumns)
                              .arg(options.count)};
    }
    const int cell = (options.preview.isEmpty() ? kTileSize : kPreviewSize) * options.scale;
    const SheetExtent size = SheetSize(options.count, options.sheetColumns, cell);
    if (size.width > kMostImageSide || size.height > kMostImageSide) {
        throw BadArgument{Tr("The sheet would be %1 x %2 pixels; the most is %3 on a side.")
                              .arg(size.width)
                              .arg(size.height)
                              .arg(kMostImageSide)};
    }
}

void CheckDistinctFiles(const TileOptions& options) {
    if (!options.preview.isEmpty() && QFileInfo(options.preview).absoluteFilePath() ==
                                          QFileInfo(options.output).absoluteFilePath()) {
        throw BadArgument{
            Tr("The preview and the tile would both be written to \"%1\".").arg(options.output)};
    }
}

TileOptions ReadOptions(const QCommandLineParser& parser, const Options& known) {
    TileOptions options;
    options.output = OnlyOutput(parser.positionalArguments());
    options.columns = DefaultColorColumns();
    for (const QString& column : parser.values(known.column)) {
        ReadColumnOption(column, options.columns);
    }
    if (parser.isSet(known.seed)) {
        options.seed = ReadSeed(parser.value(known.seed));
    }
    if (parser.isSet(known.count)) {
        options.count = ReadBoundedWhole("count", parser.value(known.count), 1, kMostCount);
        options.numbered = true;
    }
    options.preview = parser.value(known.preview);
    if (parser.isSet(known.scale)) {
        options.scale = ReadBoundedWhole("scale", parser.value(known.scale), 1, kMostScale);
    }
    if (parser.isSet(known.sheet)) {
        options.sheetColumns = ReadBoundedWhole("sheet", parser.value(known.sheet), 1, kMostCount);
        options.numbered = false;
        CheckSheetSize(options);
    }
    CheckDistinctFiles(options);
    if (options.seed && !VariantSeeds(*options.seed, options.count)) {
        throw BadArgument{Tr("--seed %1 is too large to give %2 variants seeds of their own.")
                              .arg(parser.value(known.seed))
                              .arg(options.count)};
    }
    return options;
}

}  // namespace

ParsedCommandLine ParseTileCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        Tr("Paints random seamless 32 x 32 grass tiles and writes them as 24-bit BMP files, "
           "or as PNG files when the name ends in .png."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const Options known;
    parser.addOptions(
        {known.column, known.seed, known.count, known.sheet, known.preview, known.scale});
    parser.addPositionalArgument(QStringLiteral("OUTPUT"),
                                 Tr("The file to write: a BMP, or a PNG when it ends in .png."));

    ParsedCommandLine parsed;
    if (!parser.parse(arguments)) {
        parsed.text = Tr("%1 Try \"%2 --help\".")
                          .arg(parser.errorText(), QCoreApplication::applicationName());
        return parsed;
    }
    if (parser.isSet(help)) {
        parsed.action = ParsedCommandLine::Action::ShowHelp;
        parsed.text = parser.helpText();
        return parsed;
    }
    if (parser.isSet(version)) {
        parsed.action = ParsedCommandLine::Action::ShowVersion;
        parsed.text = QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                    QCoreApplication::applicationVersion());
        return parsed;
    }
    try {
        parsed.options = ReadOptions(parser, known);
        parsed.action = ParsedCommandLine::Action::Make;
    } catch (const BadArgument& bad) {
        parsed.text = bad.reason;
    }
    return parsed;
}
