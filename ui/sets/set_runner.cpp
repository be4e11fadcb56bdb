// SPDX-License-Identifier: MIT
#include "ui/sets/set_runner.h"

#include <chrono>

#include <QMetaObject>

#include "tile/terrain_maker.h"
#include "tile/tileset_maker.h"

namespace {

constexpr int kMostThreads = 64;

quint64 PackedProgress(int done, int total) {
    return (quint64(quint32(total)) << 32) | quint32(done);
}

}  // namespace

bool MakeSetInMemory(const SetJob& job, const RunControl& control, SetResult* result,
                     QString* error) {
    if (const auto* tileset = std::get_if<TilesetJob>(&job)) {
        return RunTilesetJob(*tileset, control, DefaultWorkerCount(), result, error);
    }
    return RunTerrainJob(std::get<TerrainJob>(job), control, DefaultWorkerCount(), result, error);
}

SetRunner::SetRunner(SetMaker maker, QObject* parent) : QObject(parent), maker_(std::move(maker)) {
    // Runs go to threads kept from earlier runs: starting a thread costs more than a small set's
    // map takes to paint. A superseded run may still be stopping, so there is room for several.
    pool_.setMaxThreadCount(kMostThreads);
    pool_.setExpiryTimeout(-1);
    // Precise: a coarse timer may run out up to a twentieth early.
    progressDue_.setSingleShot(true);
    progressDue_.setTimerType(Qt::PreciseTimer);
    connect(&progressDue_, &QTimer::timeout, this, &SetRunner::ShowLatestProgress);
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
    progress_ = std::make_shared<Progress>();
    lastProgress_ = Clock::now();
    pool_.start([this, job, generation, stop, finished, progress = progress_]() {
        // Each report is kept; a notice goes only when none is on its way, so that a run that
        // reports often costs the user-interface thread one notice per report it shows.
        const RunControl control = [this, generation, stop, progress](int done, int total) {
            progress->latest.store(PackedProgress(done, total));
            if (!progress->posted.exchange(true)) {
                QMetaObject::invokeMethod(
                    this, [this, generation]() { OnProgressPosted(generation); },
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
    progressDue_.stop();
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
    progressDue_.stop();
    if (made) {
        emit Made(result);
    } else {
        emit Failed(error);
    }
}

void SetRunner::OnProgressPosted(quint64 generation) {
    if (generation != generation_ || !running_) {
        return;
    }
    // The bar repaints at once on each report, which would cost a quick run more than the run
    // itself: a report goes no sooner than kProgressInterval after the last one or the start.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
        lastProgress_ + kProgressInterval - Clock::now());
    if (wait.count() > 0) {
        progressDue_.start(wait);
        return;
    }
    ShowLatestProgress();
}

void SetRunner::ShowLatestProgress() {
    if (Clock::now() < lastProgress_ + kProgressInterval) {
        OnProgressPosted(generation_);
        return;
    }
    // Cleared before the latest is read: a report made after this sends a notice of its own.
    progress_->posted.store(false);
    const quint64 latest = progress_->latest.load();
    emit Progressed(int(quint32(latest)), int(quint32(latest >> 32)));
    // Taken after the report is shown, so that the next one is shown at least an interval later.
    lastProgress_ = Clock::now();
}
