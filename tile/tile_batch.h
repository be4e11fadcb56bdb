// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <functional>
#include <thread>
#include <vector>

#include <QImage>
#include <QString>

#include "core/canvas.h"
#include "core/random_grass.h"
#include "tile/tile_options.h"

/// One variant's canvas, reused from variant to variant.
/// The preview of a tile (24-bit): the tile repeated 8 × 8, the picture that the run paints dot
/// by dot on its preview (256 × 256 for a 32 × 32 tile). A scaled tile gives the scaled preview.
QImage RepeatedPreview(const QImage& tile);

/// Why a run could not draw, in grass-tile's words: its columns are numbered as --column numbers
/// them.
QString RunProblemText(RunProblem problem);

/// Where a batch puts its images: the files, or memory for measuring and testing. Returns false
/// with the reason in `error` when the image cannot be put there.
using ImageSink = std::function<bool(const QImage& image, const QString& path, const char* format,
                                     QString* error)>;

/// Told how far a batch has come: `done` of `total` variants drawn.
using ProgressCallback = std::function<void(int done, int total)>;

/// Starts a thread that runs `work`; throws std::system_error when it cannot, as std::jthread
/// does.
using ThreadStarter = std::function<std::jthread(std::function<void()> work)>;

/// A std::jthread running `work`.
std::jthread StartStandardThread(std::function<void()> work);

/// Draws and writes every variant the options ask for, on `workers` threads (this one and
/// workers - 1 that `startThread` starts; those that cannot be started leave their share to the
/// others). Each variant depends on its seed alone, so the files are the same whatever the
/// number of threads. Stops at the first variant that cannot be drawn or image that cannot be
/// written: `error` gives the lowest-numbered failure with its variant number and seed, and no
/// variant beyond it + workers - 1 has been written. Files already written stay, each
/// complete. `sink` and `progress` are called from the workers, `progress` one call at a time.
bool MakeTiles(const TileOptions& options, const ImageSink& sink, const ProgressCallback& progress,
               int workers, QString* error, const ThreadStarter& startThread = StartStandardThread);

/// One worker per processor.
int DefaultWorkerCount();
