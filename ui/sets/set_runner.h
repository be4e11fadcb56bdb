// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <memory>

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include "tile/set_files.h"
#include "tile/tile_batch.h"
#include "ui/sets/set_job.h"

/// Makes a set in memory; called off the user-interface thread. A test replaces it with one it
/// holds.
using SetMaker = std::function<bool(const SetJob& job, const RunControl& control, SetResult* result,
                                    QString* error)>;

/// The runners of tile/ on one worker per processor.
bool MakeSetInMemory(const SetJob& job, const RunControl& control, SetResult* result,
                     QString* error);

/// Runs one job at a time off the user-interface thread: a newer job stops the run still going
/// and supersedes it, so only the newest run's result or failure is ever reported. Its progress
/// is reported at most every kProgressInterval, never sooner than that after the start, and the
/// latest value always reaches the user-interface thread.
class SetRunner : public QObject {
    Q_OBJECT

  public:
    explicit SetRunner(SetMaker maker, QObject* parent = nullptr);
    /// Stops every run and waits for them.
    ~SetRunner() override;

    /// Starts making `job`, stopping the run that is going.
    void Start(const SetJob& job);
    /// Stops the run that is going; nothing of it is reported.
    void Cancel();
    bool Running() const { return running_; }

    static constexpr std::chrono::milliseconds kProgressInterval{50};

  signals:
    void Progressed(int done, int total);
    void Made(const SetResult& result);
    void Failed(const QString& reason);

  private:
    using Clock = std::chrono::steady_clock;

    struct Run {
        std::shared_ptr<std::atomic<bool>> stop;
        std::shared_ptr<std::atomic<bool>> finished;
    };

    /// A run's latest progress, written by its thread and read by the user-interface thread.
    /// `posted` is set while a notice of it is on its way or waiting for its time, so that a
    /// run sends at most one notice at a time however often it reports.
    struct Progress {
        std::atomic<quint64> latest{0};  // done in the low half, total in the high half
        std::atomic<bool> posted{false};
    };

    void StopCurrent();
    void ForgetFinishedRuns();
    void Report(quint64 generation, bool made, const SetResult& result, const QString& error);
    void OnProgressPosted(quint64 generation);
    void ShowLatestProgress();

    SetMaker maker_;
    quint64 generation_ = 0;
    bool running_ = false;
    std::list<Run> runs_;                 // the runs not yet finished, the newest last
    std::shared_ptr<Progress> progress_;  // the newest run's
    Clock::time_point lastProgress_;      // the newest run's start, then its last report
    QTimer progressDue_;                  // runs out when the next report may go
    QThreadPool pool_;
};
