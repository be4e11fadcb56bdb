// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <concepts>
#include <functional>
#include <thread>
#include <vector>

#include <QImage>
#include <QString>
#include <QStringList>

#include "core/canvas.h"
#include "core/random_grass.h"
#include "tile/jobs.h"

/// One variant's canvas, reused from variant to variant.
/// The preview of a tile (24-bit): the tile repeated 8 × 8, the picture that the run paints dot
/// by dot on its preview (256 × 256 for a 32 × 32 tile). A scaled tile gives the scaled preview.
QImage RepeatedPreview(const QImage& tile);

/// Why a run could not draw, in grass-tile's words: its columns are numbered as --column numbers
/// them.
QString RunProblemText(RunProblem problem);

/// Why a run stopped when memory ran out, in grass-tile's words.
QString NotEnoughMemoryText();

/// Gives an image to its place under `path`; false with the reason in `error` when it cannot be
/// put there.
using ImagePut = std::function<bool(const QImage& image, const QString& path, const char* format,
                                    QString* error)>;

/// Makes final the images put under `paths`; false with the reason in `error` when it cannot.
using ImageCommit = std::function<bool(const QStringList& paths, QString* error)>;

/// Where a batch puts its images: the files, or memory for measuring and testing. `put` is called
/// from the workers at once; `commit`, when there is one, one call at a time in variant order,
/// for the images of each variant once every variant before it has been committed. What was put
/// and never committed is for the sink to drop.
struct ImageSink {
    template <typename Put>
    requires std::constructible_from<ImagePut, Put> ImageSink(
        Put put, ImageCommit commit = {})  // not explicit: a put function alone is a sink
        : put(std::move(put)), commit(std::move(commit)) {}

    ImagePut put;
    ImageCommit commit;
};

/// Told how far a run has come, `done` of `total` steps, from the workers one call at a time;
/// returns false to ask the run to stop, which it then does soon, reporting the stop as its
/// error. An empty control lets the run go to its end.
using RunControl = std::function<bool(int done, int total)>;

/// Starts a thread that runs `work`; throws std::system_error when it cannot, as std::jthread
/// does.
using ThreadStarter = std::function<std::jthread(std::function<void()> work)>;

/// A std::jthread running `work`.
std::jthread StartStandardThread(std::function<void()> work);

/// Runs `work` on this thread and on `workers` - 1 more that `startThread` starts, and returns
/// once each has ended. A thread that cannot be started leaves its share to those that could, so
/// `work` takes its tasks in turn until none is left.
void RunOnWorkers(int workers, const ThreadStarter& startThread, const std::function<void()>& work);

/// Draws and gives to `sink` every variant of the job, on `workers` threads (this one and
/// workers - 1 that `startThread` starts; those that cannot be started leave their share to the
/// others). Each variant depends on its seed alone, so the files are the same whatever the
/// number of threads. Stops at the first variant that cannot be drawn, put or committed: `error`
/// gives the lowest-numbered failure with its variant number and seed. Every variant below it is
/// committed, none at or beyond it; no variant beyond it + workers - 1 has been put. `control`
/// is told of every variant drawn; when it asks for a stop, no further variant is started and
/// no sheet is given to the sink.
bool RunTilesJob(const TilesJob& job, const ImageSink& sink, const RunControl& control, int workers,
                 QString* error, const ThreadStarter& startThread = StartStandardThread);

/// The message of a run that stopped because its control asked it to, after `done` of `total`.
QString StoppedText(int done, int total);

/// One worker per processor.
int DefaultWorkerCount();
