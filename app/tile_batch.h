#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "canvas.h"
#include "random_grass.h"
#include "tile_options.h"

/// No written image is wider or taller than this.
inline constexpr int kMostImageSide = 16384;

/// The seeds of `count` variants: the first is `first`, variant k (from 1) gets first + k - 1.
/// None when the seeds are too large for a float to tell them apart.
std::optional<std::vector<float>> VariantSeeds(float first, int count);

/// The shortest text that reads back as exactly `seed`.
QString SeedText(float seed);

/// `path` with variant `number` (from 1) before its extension, in as many digits as `count`
/// needs and at least two: "Grass.bmp", 3 of 12 gives "Grass03.bmp".
QString VariantFileName(const QString& path, int number, int count);

/// "PNG" when `path` ends in .png, whatever the case; "BMP" otherwise.
const char* ImageFormatFor(const QString& path);

/// `image` enlarged `scale` times, each pixel a scale × scale block.
QImage ScaledImage(const QImage& image, int scale);

/// The size of a sheet of `count` square cells of `cell` pixels in `columns` columns, in 64
/// bits: a million 4096-pixel cells would overflow an int.
struct SheetExtent {
    qint64 width = 0;
    qint64 height = 0;
};
SheetExtent SheetSize(int count, int columns, int cell);

/// One variant's canvases, reused from variant to variant.
struct VariantCanvases {
    Canvas tile{kTileSize, kTileSize};
    Canvas preview{kPreviewSize, kPreviewSize};
};

/// Draws one variant from `seed`, as the window's run would with that time of day.
RunResult DrawVariant(const std::array<ColorColumn, kColumnCount>& columns, float seed,
                      VariantCanvases& canvases);

/// Where a batch puts its images: the files, or memory for measuring.
using ImageSink = std::function<bool(const QImage& image, const QString& path, const char* format,
                                     QString* error)>;

/// Told how far a batch has come: `done` of `total` variants drawn.
using ProgressCallback = std::function<void(int done, int total)>;

/// Draws and writes every variant the options ask for, on `workers` threads; each variant
/// depends on its seed alone, so the files are the same whatever the number of threads. Stops
/// at the first variant that cannot be drawn or image that cannot be written, with the reason
/// in `error`; files already written stay, each complete. `sink` and `progress` are called
/// from the workers, `progress` one call at a time.
bool MakeTiles(const TileOptions& options, const std::vector<float>& seeds, const ImageSink& sink,
               const ProgressCallback& progress, int workers, QString* error);

/// One worker per processor.
int DefaultWorkerCount();
