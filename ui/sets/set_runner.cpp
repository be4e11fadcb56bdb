// SPDX-License-Identifier: MIT
#include "ui/sets/set_runner.h"

#include <chrono>

#include <QMetaObject>

#include "image/tile_image.h"
#include "tile/terrain_maker.h"
#include "tile/tileset_maker.h"

namespace {

constexpr std::chrono::milliseconds kProgressInterval(50);
constexpr int kMostThreads = 64;

}  // namespace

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
    // The runs' threads and the window's save threads may end before the window does: the
    // user-interface thread, which outlives them, finds the image formats for all of them.
    FindImageFormats();
    // Runs go to threads kept from earlier runs: starting a thread costs more than a small set's
    // map takes to paint. A superseded run may still be stopping, so there is room for several.
    pool_.setMaxThreadCount(kMostThreads);
    pool_.setExpiryTimeout(-1);
}

SetRunner::~SetRunner() {
    for (Run& run : runs_) {
        run.stop->store(true);
    }
    pool_.waitForDone();
}

void SetRunner::Start(const SetJob& job) {
    StopCurrent();
    ForgetFinishedRuns();
    const quint64 generation = ++generation_;
    running_ = true;
    Run run{std::make_shared<std::atomic<bool>>(false), std::make_shared<std::atomic<bool>>(false)};
    auto stop = run.stop;
    auto finished = run.finished;
    runs_.push_back(std::move(run));
    pool_.start([this, job, generation, stop, finished]() {
        int lastPercent = -1;
        auto lastReport = std::chrono::steady_clock::now();
        const RunControl control = [this, generation, stop, &lastPercent, &lastReport](int done,
                                                                                       int total) {
            // A report when the percent has changed, and no sooner than kProgressInterval after
            // the start or the last report: the bar repaints at once on each, which would cost
            // a quick run more than the run itself.
            const int percent = total > 0 ? static_cast<int>(qint64(done) * 100 / total) : 100;
            const auto now = std::chrono::steady_clock::now();
            if (percent != lastPercent && now - lastReport >= kProgressInterval) {
                lastPercent = percent;
                lastReport = now;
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
