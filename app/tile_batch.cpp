#include "tile_batch.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>

#include "save/tile_image.h"

namespace {

constexpr int kBytesPerPixel = 3;  // every image here is 24-bit RGB

int DigitsOf(int value) {
    int digits = 1;
    for (; value >= 10; value /= 10) {
        ++digits;
    }
    return digits;
}

/// A sheet's pixels, taken once so that workers can fill their own cells side by side.
struct SheetPixels {
    uchar* bits = nullptr;
    qsizetype bytesPerLine = 0;
    int columns = 1;
};

/// Copies `cell` into cell `index` of the sheet, whose cells run left to right, then down.
void PlaceCell(const SheetPixels& sheet, int index, const QImage& cell) {
    const int left = (index % sheet.columns) * cell.width();
    const int top = (index / sheet.columns) * cell.height();
    const auto rowBytes = static_cast<std::size_t>(cell.width()) * kBytesPerPixel;
    for (int y = 0; y < cell.height(); ++y) {
        uchar* row = sheet.bits + (top + y) * sheet.bytesPerLine;
        std::memcpy(row + static_cast<std::size_t>(left) * kBytesPerPixel, cell.constScanLine(y),
                    rowBytes);
    }
}

QImage BlankSheet(int count, int columns, int cell) {
    // The options have kept the sheet within an image's largest side.
    const SheetExtent size = SheetSize(count, columns, cell);
    QImage sheet(static_cast<int>(size.width), static_cast<int>(size.height),
                 QImage::Format_RGB888);
    sheet.fill(Qt::black);
    return sheet;
}

SheetPixels PixelsOf(QImage& sheet, int columns) {
    return {sheet.bits(), sheet.bytesPerLine(), columns};
}

bool Emit(const ImageSink& sink, const QImage& image, const QString& path, QString* error) {
    return sink(image, path, ImageFormatFor(path), error);
}

/// Why a run could not draw, in grass-tile's words: its columns are numbered as --column
/// numbers them.
QString RunProblemText(RunProblem problem) {
    switch (problem) {
        case RunProblem::NoGrass:
            return QCoreApplication::translate(
                "grass-tile",
                "There is no grass to draw: the percentages of the grass columns 0 to 3 add up "
                "to 0. Give at least one of them a percentage above 0 with --column.");
        case RunProblem::NoShareOfTile:
            return QCoreApplication::translate(
                "grass-tile",
                "The grass has no share of the tile: the percentages of columns 0 to 3 and of "
                "the background column 4 add up to 0. Use percentages from 0 to 100.");
        case RunProblem::TargetOutOfRange:
            return QCoreApplication::translate(
                "grass-tile",
                "These percentages give the grass a share of the tile that cannot be drawn. "
                "Use percentages from 0 to 100.");
        case RunProblem::None:
            break;
    }
    return {};
}

/// One batch: workers take variants in turn, draw them and write them or place them in the
/// sheets; the first failure, by variant number, is the one reported.
class Batch {
  public:
    Batch(const TileOptions& options, const std::vector<float>& seeds, const ImageSink& sink,
          const ProgressCallback& progress)
        : options_(options), seeds_(seeds), sink_(sink), progress_(progress) {
        if (packed()) {
            tileSheet_ = BlankSheet(options.count, options.sheetColumns, kTileSize * options.scale);
            tilePixels_ = PixelsOf(tileSheet_, options.sheetColumns);
        }
        if (packed() && wantsPreview()) {
            previewSheet_ =
                BlankSheet(options.count, options.sheetColumns, kPreviewSize * options.scale);
            previewPixels_ = PixelsOf(previewSheet_, options.sheetColumns);
        }
    }

    bool Run(int workers, QString* error) {
        if (!SheetsReady()) {
            *error = QCoreApplication::translate("grass-tile",
                                                 "There is not enough memory for the sheet.");
            return false;
        }
        RunWorkers(workers);
        if (failedAt_ == kNoFailure && packed()) {
            RecordFailure(options_.count, WriteSheetsOrWhy());
        }
        *error = failure_;
        return failedAt_ == kNoFailure;
    }

  private:
    static constexpr int kNoFailure = std::numeric_limits<int>::max();

    bool wantsPreview() const { return !options_.preview.isEmpty(); }
    bool packed() const { return options_.sheetColumns > 0; }

    QString NameOf(const QString& path, int index) const {
        return options_.numbered ? VariantFileName(path, index + 1, options_.count) : path;
    }

    bool SheetsReady() const {
        return !packed() || (!tileSheet_.isNull() && (!wantsPreview() || !previewSheet_.isNull()));
    }

    /// This thread and workers - 1 more, until every variant is made or one has failed.
    void RunWorkers(int workers) {
        std::vector<std::jthread> threads;
        for (int i = 1; i < std::min(workers, options_.count); ++i) {
            threads.emplace_back([this] { Work(); });
        }
        Work();
    }

    void Work() {
        VariantCanvases canvases;
        for (int index = next_++; index < options_.count && !stopped_; index = next_++) {
            QString why = MakeVariantOrWhy(index, canvases);
            if (!why.isEmpty()) {
                RecordFailure(index, std::move(why));
                return;
            }
            ReportProgress();
        }
    }

    /// Draws variant `index` and writes or places it; the reason when it cannot.
    QString MakeVariantOrWhy(int index, VariantCanvases& canvases) {
        const RunResult run =
            DrawVariant(options_.columns, seeds_[static_cast<std::size_t>(index)], canvases);
        if (!run.drawn()) {
            return RunProblemText(run.problem);
        }
        const QImage tile = ScaledImage(CanvasImage(canvases.tile), options_.scale);
        const QImage preview =
            wantsPreview() ? ScaledImage(CanvasImage(canvases.preview), options_.scale) : QImage();
        if (packed()) {
            PlaceCell(tilePixels_, index, tile);
            if (wantsPreview()) {
                PlaceCell(previewPixels_, index, preview);
            }
            return {};
        }
        QString why;
        if (!Emit(sink_, tile, NameOf(options_.output, index), &why)) {
            return why;
        }
        if (wantsPreview() && !Emit(sink_, preview, NameOf(options_.preview, index), &why)) {
            return why;
        }
        return {};
    }

    QString WriteSheetsOrWhy() {
        QString why;
        if (!Emit(sink_, tileSheet_, options_.output, &why)) {
            return why;
        }
        if (wantsPreview() && !Emit(sink_, previewSheet_, options_.preview, &why)) {
            return why;
        }
        return {};
    }

    void RecordFailure(int index, QString why) {
        if (why.isEmpty()) {
            return;
        }
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        if (index < failedAt_) {
            failedAt_ = index;
            failure_ = std::move(why);
        }
    }

    void ReportProgress() {
        if (progress_) {
            const std::lock_guard lock(mutex_);
            progress_(++done_, options_.count);
        }
    }

    const TileOptions& options_;
    const std::vector<float>& seeds_;
    const ImageSink& sink_;
    const ProgressCallback& progress_;
    QImage tileSheet_;
    QImage previewSheet_;
    SheetPixels tilePixels_;
    SheetPixels previewPixels_;
    std::atomic<int> next_ = 0;
    int done_ = 0;  // guarded by mutex_
    std::atomic<bool> stopped_ = false;
    std::mutex mutex_;
    int failedAt_ = kNoFailure;
    QString failure_;
};

}  // namespace

std::optional<std::vector<float>> VariantSeeds(float first, int count) {
    std::vector<float> seeds;
    seeds.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const float seed = static_cast<float>(static_cast<double>(first) + k);
        if (!seeds.empty() && seed == seeds.back()) {
            return std::nullopt;
        }
        seeds.push_back(seed);
    }
    return seeds;
}

QString SeedText(float seed) {
    char text[32];
    const auto result = std::to_chars(std::begin(text), std::end(text), seed);
    return QString::fromLatin1(text, result.ptr - text);
}

QString VariantFileName(const QString& path, int number, int count) {
    const QString digits =
        QStringLiteral("%1").arg(number, std::max(2, DigitsOf(count)), 10, QLatin1Char('0'));
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot <= slash) {
        return path + digits;
    }
    return path.left(dot) + digits + path.mid(dot);
}

const char* ImageFormatFor(const QString& path) {
    return path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ? "PNG" : "BMP";
}

QImage ScaledImage(const QImage& image, int scale) {
    if (scale == 1) {
        return image;
    }
    QImage scaled(image.width() * scale, image.height() * scale, image.format());
    for (int y = 0; y < scaled.height(); ++y) {
        const uchar* source = image.constScanLine(y / scale);
        uchar* target = scaled.scanLine(y);
        for (int x = 0; x < scaled.width(); ++x) {
            std::memcpy(target + x * kBytesPerPixel, source + (x / scale) * kBytesPerPixel,
                        kBytesPerPixel);
        }
    }
    return scaled;
}

SheetExtent SheetSize(int count, int columns, int cell) {
    const qint64 rows = (qint64(count) + columns - 1) / columns;
    return {qint64(columns) * cell, rows * cell};
}

RunResult DrawVariant(const std::array<ColorColumn, kColumnCount>& columns, float seed,
                      VariantCanvases& canvases) {
    // The run reseeds its source from the time of day it is given, so the seed goes there.
    StandardRandomSource random;
    return DrawRandomGrass(FixedColumns(columns), canvases.tile, canvases.preview, nullptr, random,
                           seed, nullptr);
}

bool MakeTiles(const TileOptions& options, const std::vector<float>& seeds, const ImageSink& sink,
               const ProgressCallback& progress, int workers, QString* error) {
    Batch batch(options, seeds, sink, progress);
    return batch.Run(workers, error);
}

int DefaultWorkerCount() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}
