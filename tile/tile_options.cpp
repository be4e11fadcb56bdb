#include "tile/tile_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "core/canvas.h"
#include "tile/sheet.h"
#include "tile/variant_seeds.h"

namespace {

struct Options {
    QCommandLineOption column{
        {"c", "column"},
        QCoreApplication::translate("grass-tile",
                                    "Sets column I (0-4; 4 is the background) to red R, green G, "
                                    "blue B (0-255) and percentage P (0-100). May be repeated; "
                                    "unset columns keep the window's defaults."),
        QCoreApplication::translate("grass-tile", "I=R,G,B,P")};
    QCommandLineOption seed{
        {"s", "seed"},
        QCoreApplication::translate("grass-tile",
                                    "Seeds the random source with S, so that the same seed and "
                                    "columns give the same file. Without it the time of day seeds "
                                    "it, and the seed used is printed."),
        QCoreApplication::translate("grass-tile", "S")};
    QCommandLineOption count{{"n", "count"},
                             QCoreApplication::translate(
                                 "grass-tile",
                                 "Makes N variants (1-1000000), variant k seeded with S + k - 1, "
                                 "and numbers the file names: Grass.bmp gives Grass01.bmp, "
                                 "Grass02.bmp, ..."),
                             QCoreApplication::translate("grass-tile", "N")};
    QCommandLineOption sheet{
        "sheet",
        QCoreApplication::translate("grass-tile",
                                    "Packs the variants into one tileset image of C columns, "
                                    "left to right and top to bottom, instead of one file each."),
        QCoreApplication::translate("grass-tile", "C")};
    QCommandLineOption preview{
        {"p", "preview"},
        QCoreApplication::translate("grass-tile",
                                    "Also writes the 256 x 256 preview, the tile repeated 8 x 8, "
                                    "named and packed like the tiles."),
        QCoreApplication::translate("grass-tile", "FILE")};
    QCommandLineOption scale{
        "scale",
        QCoreApplication::translate("grass-tile",
                                    "Enlarges every written image K times (1-16), each pixel a "
                                    "K x K block."),
        QCoreApplication::translate("grass-tile", "K")};
    QCommandLineOption format{
        "format",
        QCoreApplication::translate("grass-tile",
                                    "The format of a picture written to standard output, named "
                                    "-: bmp (the default) or png. A file's name decides its own "
                                    "format."),
        QCoreApplication::translate("grass-tile", "FORMAT")};
};

const QString kStandardOutput = QStringLiteral("-");

bool IsWholeNumberText(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

/// A whole number from `least` to `most`, written in plain digits.
bool ReadBoundedWhole(const QString& option, const QString& text, int least, int most, int* value,
                      QString* error) {
    bool fits = false;
    const qlonglong number = text.toLongLong(&fits);
    if (!IsWholeNumberText(text) || !fits || number < least || number > most) {
        *error = QCoreApplication::translate("grass-tile",
                                             "--%1 needs a whole number from %2 to %3, not \"%4\".")
                     .arg(option)
                     .arg(least)
                     .arg(most)
                     .arg(text);
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}

bool ReadSeed(const QString& text, float* seed, QString* error) {
    // from_chars takes a minus but no plus; a plus is dropped, and only when a number follows.
    const bool plus = text.startsWith(u'+') && text.size() > 1 && text[1] != u'-';
    const std::string digits = plus ? text.mid(1).toStdString() : text.toStdString();
    const auto [end, problem] =
        std::from_chars(digits.data(), digits.data() + digits.size(), *seed);
    if (digits.empty() || problem != std::errc() || end != digits.data() + digits.size() ||
        !std::isfinite(*seed)) {
        *error = QCoreApplication::translate(
                     "grass-tile", "--seed needs a number, such as 12345 or 0.5, not \"%1\".")
                     .arg(text);
        return false;
    }
    return true;
}

/// A decimal number as the window's boxes take them: an optional sign, digits with an optional
/// fraction, an optional exponent.
bool IsDecimalNumberText(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return number.match(text).hasMatch();
}

bool ReadColumnOption(const QString& text, std::array<ColorColumn, kColumnCount>& columns,
                      QString* error) {
    const QString form =
        QCoreApplication::translate(
            "grass-tile",
            "--column needs the form I=R,G,B,P with I from 0 to 4, such as 4=48,119,48,40, "
            "not \"%1\".")
            .arg(text);
    const qsizetype equals = text.indexOf(u'=');
    const QString index = text.left(equals).trimmed();
    const QStringList values = text.mid(equals + 1).split(u',');
    bool fits = false;
    const int column = index.toInt(&fits);
    if (equals < 0 || !IsWholeNumberText(index) || !fits || column >= kColumnCount ||
        values.size() != 4) {
        *error = form;
        return false;
    }
    std::array<std::string, 4> numbers;
    for (int i = 0; i < 4; ++i) {
        const QString value = values[i].trimmed();
        if (!IsDecimalNumberText(value)) {
            *error =
                QCoreApplication::translate("grass-tile", "--column %1: \"%2\" is not a number.")
                    .arg(index, value);
            return false;
        }
        numbers[static_cast<std::size_t>(i)] = value.toStdString();
    }
    columns[static_cast<std::size_t>(column)] =
        ReadColumn(numbers[0], numbers[1], numbers[2], numbers[3]);
    return true;
}

bool ReadOutput(const QStringList& positional, QString* output, QString* error) {
    if (positional.size() == 1 && positional.front().isEmpty()) {
        *error = QCoreApplication::translate("grass-tile",
                                             "OUTPUT is empty: give the name of the file to "
                                             "write, such as Grass.bmp, or - for standard output.");
        return false;
    }
    if (positional.isEmpty()) {
        *error = QCoreApplication::translate(
            "grass-tile", "Give the name of the file to write, such as Grass.bmp.");
        return false;
    }
    if (positional.size() > 1) {
        *error = QCoreApplication::translate("grass-tile", "Give one file to write, not %1: %2.")
                     .arg(positional.size())
                     .arg(positional.join(QStringLiteral(", ")));
        return false;
    }
    *output = positional.front();
    return true;
}

bool CheckSheetSize(const TileOptions& options, QString* error) {
    if (options.sheetColumns > options.count) {
        *error =
            QCoreApplication::translate(
                "grass-tile", "--sheet %1 asks for more columns than the %2 variants of --count.")
                .arg(options.sheetColumns)
                .arg(options.count);
        return false;
    }
    const int cell = (options.preview.isEmpty() ? kTileSize : kPreviewSize) * options.scale;
    const SheetExtent size = SheetSize(options.count, options.sheetColumns, cell);
    if (size.width > kMostImageSide || size.height > kMostImageSide) {
        *error = QCoreApplication::translate(
                     "grass-tile", "The sheet would be %1 x %2 pixels; the most is %3 on a side.")
                     .arg(size.width)
                     .arg(size.height)
                     .arg(kMostImageSide);
        return false;
    }
    return true;
}

bool CheckDistinctFiles(const TileOptions& options, QString* error) {
    if (!options.preview.isEmpty() && QFileInfo(options.preview).absoluteFilePath() ==
                                          QFileInfo(options.output).absoluteFilePath()) {
        *error = QCoreApplication::translate(
                     "grass-tile", "The preview and the tile would both be written to \"%1\".")
                     .arg(options.output);
        return false;
    }
    return true;
}

/// The variants' seeds from the first one; a usage error when a float cannot tell them apart.
bool ReadVariantSeeds(float first, const QString& firstText, TileOptions* options, QString* error) {
    std::optional<std::vector<float>> seeds = VariantSeeds(first, options->count);
    if (!seeds) {
        *error = QCoreApplication::translate(
                     "grass-tile", "--seed %1 is too large to give %2 variants seeds of their own.")
                     .arg(firstText)
                     .arg(options->count);
        return false;
    }
    options->seeds = std::move(*seeds);
    return true;
}

/// A name that grass-tile can write a picture under: not a directory, not another image format,
/// and "-" only for a single picture.
bool CheckImageName(const QString& option, const QString& path, bool numbered, QString* error) {
    if (path == kStandardOutput && numbered) {
        *error = QCoreApplication::translate("grass-tile",
                                             "%1 - (standard output) takes one picture, not %2 "
                                             "numbered ones: give --sheet as well, or name a "
                                             "file.")
                     .arg(option)
                     .arg(QStringLiteral("--count"));
        return false;
    }
    if (path != kStandardOutput && QFileInfo(path).isDir()) {
        *error = QCoreApplication::translate("grass-tile",
                                             "%1 \"%2\" is a directory: name a file in it, such "
                                             "as %3.")
                     .arg(option, path, QDir(path).filePath(QStringLiteral("Grass.bmp")));
        return false;
    }
    if (NamesAnotherImageFormat(path)) {
        *error = QCoreApplication::translate("grass-tile",
                                             "%1 \"%2\" names a format that grass-tile does not "
                                             "write; it writes BMP and PNG: end the name in "
                                             ".bmp or .png.")
                     .arg(option, path);
        return false;
    }
    return true;
}

/// The format of what goes to standard output; --format is refused where nothing goes there.
bool ReadFormat(const QCommandLineParser& parser, const Options& known, TileOptions* options,
                QString* error) {
    if (!parser.isSet(known.format)) {
        return true;
    }
    const QString format = parser.value(known.format).toLower();
    if (format != u"bmp" && format != u"png") {
        *error = QCoreApplication::translate("grass-tile", "--format needs bmp or png, not \"%1\".")
                     .arg(parser.value(known.format));
        return false;
    }
    if (options->output != kStandardOutput && options->preview != kStandardOutput) {
        *error = QCoreApplication::translate("grass-tile",
                                             "--format is for a picture written to standard "
                                             "output (-); a file's name decides its format.");
        return false;
    }
    options->standardOutputFormat = format == u"png" ? "PNG" : "BMP";
    return true;
}

bool ReadOptions(const QCommandLineParser& parser, const Options& known, float timeOfDay,
                 TileOptions* options, QString* error) {
    if (!ReadOutput(parser.positionalArguments(), &options->output, error)) {
        return false;
    }
    options->columns = DefaultColorColumns();
    for (const QString& column : parser.values(known.column)) {
        if (!ReadColumnOption(column, options->columns, error)) {
            return false;
        }
    }
    float firstSeed = timeOfDay;
    options->seedFromClock = !parser.isSet(known.seed);
    if (!options->seedFromClock && !ReadSeed(parser.value(known.seed), &firstSeed, error)) {
        return false;
    }
    if (parser.isSet(known.count)) {
        if (!ReadBoundedWhole("count", parser.value(known.count), 1, kMostCount, &options->count,
                              error)) {
            return false;
        }
        options->numbered = true;
    }
    options->preview = parser.value(known.preview);
    if (parser.isSet(known.preview) && options->preview.isEmpty()) {
        *error = QCoreApplication::translate("grass-tile",
                                             "--preview is empty: give the name of the preview's "
                                             "file, such as Preview.bmp.");
        return false;
    }
    if (parser.isSet(known.scale) && !ReadBoundedWhole("scale", parser.value(known.scale), 1,
                                                       kMostScale, &options->scale, error)) {
        return false;
    }
    if (parser.isSet(known.sheet)) {
        if (!ReadBoundedWhole("sheet", parser.value(known.sheet), 1, kMostCount,
                              &options->sheetColumns, error)) {
            return false;
        }
        options->numbered = false;
        if (!CheckSheetSize(*options, error)) {
            return false;
        }
    }
    return CheckImageName(QStringLiteral("OUTPUT"), options->output, options->numbered, error) &&
           (options->preview.isEmpty() ||
            CheckImageName(QStringLiteral("--preview"), options->preview, options->numbered,
                           error)) &&
           ReadFormat(parser, known, options, error) && CheckDistinctFiles(*options, error) &&
           ReadVariantSeeds(firstSeed, parser.value(known.seed), options, error);
}

}  // namespace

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
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 && kOtherFormats.contains(name.mid(dot + 1).toLower());
}

bool ParseTileCommandLine(const QStringList& arguments, float timeOfDay, ParsedCommandLine* parsed,
                          QString* error) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "grass-tile",
        "Paints random seamless 32 x 32 grass tiles and writes them as 24-bit BMP files, "
        "or as PNG files when the name ends in .png."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const Options known;
    parser.addOptions({known.column, known.seed, known.count, known.sheet, known.preview,
                       known.scale, known.format});
    parser.addPositionalArgument(
        QStringLiteral("OUTPUT"),
        QCoreApplication::translate("grass-tile",
                                    "The file to write: a BMP, or a PNG when it ends in .png."));

    if (!parser.parse(arguments)) {
        *error = QCoreApplication::translate("grass-tile", "%1 Try \"%2 --help\".")
                     .arg(parser.errorText(), QCoreApplication::applicationName());
        return false;
    }
    if (parser.isSet(help)) {
        parsed->action = ParsedCommandLine::Action::ShowHelp;
        parsed->text = parser.helpText();
        return true;
    }
    if (parser.isSet(version)) {
        parsed->action = ParsedCommandLine::Action::ShowVersion;
        parsed->text = QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                     QCoreApplication::applicationVersion());
        return true;
    }
    parsed->action = ParsedCommandLine::Action::Make;
    return ReadOptions(parser, known, timeOfDay, &parsed->options, error);
}
