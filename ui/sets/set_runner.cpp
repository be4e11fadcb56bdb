// SPDX-License-Identifier: MIT
#include "ui/sets/set_runner.h"

#include <QMetaObject>

#include "image/tile_image.h"
#include "tile/terrain_maker.h"
#include "tile/tileset_maker.h"

TileJob AsTileJob(const SetJob& job) {
    return std::visit([](const auto& kind) { return TileJob(kind); }, job);
}

SetPaths PathsOfSet(const SetJob& job) {
    return std::visit([](const auto& kind) { return PathsOf(kind); }, job);
}

bool MakeSetInMemory(const SetJob& job, const RunControl& control, SetResult* result,
                     QString* error) {
    if (const auto* tileset = std::get_if<TilesetJob>(&job)) {
        return RunTilesetJob(*tileset, control, DefaultWorkerCount(), result, error);
    }
    return RunTerrainJob(std::get<TerrainJob>(job), control, DefaultWorkerCount(), result, error);
}

SetRunner::SetRunner(SetMaker maker, QObject* parent) : QObject(parent), maker_(std::move(maker)) {
    // Each run's thread ends when its set is made, and the window's save threads end too: the
    // user-interface thread, which outlives them, finds the image formats for all of them.
    FindImageFormats();
}

SetRunner::~SetRunner() {
    for (Run& run : runs_) {
        run.stop->store(true);
    }
    runs_.clear();  // each jthread joins as it goes
}

void SetRunner::Start(const SetJob& job) {
    StopCurrent();
    ForgetFinishedRuns();
    const quint64 generation = ++generation_;
    running_ = true;
    Run run{
        std::make_shared<std::atomic<bool>>(false), std::make_shared<std::atomic<bool>>(false), {}};
    auto stop = run.stop;
    auto finished = run.finished;
    run.thread = std::jthread([this, job, generation, stop, finished]() {
        int lastPercent = -1;
        const RunControl control = [this, generation, stop, &lastPercent](int done, int total) {
            // One report a percent, so that a large set does not flood the event queue.
            const int percent = total > 0 ? static_cast<int>(qint64(done) * 100 / total) : 100;
            if (percent != lastPercent) {
                lastPercent = percent;
                QMetaObject::invokeMethod(
                    this,
                    [this, generation, done, total]() { ReportProgress(generation, done, total); },
                    Qt::QueuedConnection);
            }
            return !stop->load();
        };
        SetResult result;
        QString error;
        const bool made = maker_(job, control, &result, &error);
        if (!stop->load()) {
            QMetaObject::invokeMethod(
                this,
                [this, generation, made, result, error]() {
                    Report(generation, made, result, error);
                },
                Qt::QueuedConnection);
        }
        finished->store(true);
    });
    runs_.push_back(std::move(run));
}

void SetRunner::Cancel() {
    StopCurrent();
    ++generation_;  // whatever the stopped run still sends is stale
}

void SetRunner::StopCurrent() {
    if (!runs_.empty()) {
        runs_.back().stop->store(true);
    }
    running_ = false;
}

void SetRunner::ForgetFinishedRuns() {
    runs_.remove_if([](const Run& run) { return run.finished->load(); });
}

void SetRunner::Report(quint64 generation, bool made, const SetResult& result,
                       const QString& error) {
    if (generation != generation_) {
        return;
    }
    running_ = false;
    if (made) {
        emit Made(result);
    } else {
        emit Failed(error);
    }
}

void SetRunner::ReportProgress(quint64 generation, int done, int total) {
    if (generation == generation_ && running_) {
        emit Progressed(done, total);
    }
}
