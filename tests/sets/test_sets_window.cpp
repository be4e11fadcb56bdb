// SPDX-License-Identifier: MIT
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>

#include "file_bytes.h"
#include "scratch_directory.h"
#include "sets_test_support.h"
#include "tile/sheet.h"

namespace {

/// A maker that holds each run until the test releases it, then makes the set unless the run
/// has been asked to stop by then.
class HeldMaker {
  public:
    SetMaker Maker() {
        return [this](const SetJob& job, const RunControl& control, SetResult* result,
                      QString* error) {
            auto run = std::make_shared<Run>();
            std::unique_lock lock(mutex_);
            runs_.push_back(run);
            released_.wait(lock, [&]() { return run->released; });
            lock.unlock();
            // A save's run has no control: nothing stops it.
            run->stopped = control && !control(0, 1);
            if (run->stopped) {
                *error = QStringLiteral("stopped");
                return false;
            }
            const bool made = MakeSetInMemory(job, control, result, error);
            {
                std::lock_guard returnedLock(mutex_);
                run->returned = true;
            }
            returned_.notify_all();
            return made;
        };
    }

    int Runs() {
        std::lock_guard lock(mutex_);
        return int(runs_.size());
    }

    bool WaitForRuns(int count) {
        return QTest::qWaitFor([&]() { return Runs() >= count; }, 5000);
    }

    void Release(int run) {
        {
            std::lock_guard lock(mutex_);
            runs_[std::size_t(run)]->released = true;
        }
        released_.notify_all();
    }

    void ReleaseAll() {
        for (int run = 0; run < Runs(); ++run) {
            Release(run);
        }
    }

    /// Waits, without running the event loop, until the run has made its set and the runner has
    /// had time to send it on: the set then waits in the window's queue of events.
    bool WaitUntilMade(int run) {
        std::unique_lock lock(mutex_);
        if (!returned_.wait_for(lock, std::chrono::seconds(5),
                                [&]() { return runs_[std::size_t(run)]->returned; })) {
            return false;
        }
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return true;
    }

    bool Stopped(int run) {
        std::lock_guard lock(mutex_);
        return runs_[std::size_t(run)]->stopped;
    }

  private:
    struct Run {
        bool released = false;
        bool returned = false;
        std::atomic<bool> stopped = false;
    };
    std::mutex mutex_;
    std::condition_variable released_;
    std::condition_variable returned_;
    std::vector<std::shared_ptr<Run>> runs_;
};

/// Releases every held run when it goes, before the window it is declared after waits for them:
/// a failed check then ends its test instead of leaving a run held for ever.
struct ReleaseAtEnd {
    HeldMaker& held;
    ~ReleaseAtEnd() { held.ReleaseAll(); }
};

/// A maker whose newest run reports the progress that the test asks for, each burst of reports
/// as fast as it can, and makes its set once the test lets it finish; a run that a newer one
/// has superseded ends at once.
class ReportingMaker {
  public:
    SetMaker Maker() {
        return [this](const SetJob& job, const RunControl& control, SetResult* result,
                      QString* error) {
            std::unique_lock lock(mutex_);
            const int run = runs_++;
            asked_.notify_all();
            for (;;) {
                asked_.wait(lock, [&]() { return !bursts_.empty() || finish_ || run + 1 < runs_; });
                if (run + 1 < runs_) {
                    *error = QStringLiteral("superseded");
                    return false;
                }
                if (bursts_.empty()) {
                    break;
                }
                const Burst burst = bursts_.front();
                bursts_.pop_front();
                lock.unlock();
                for (int done = burst.from; done <= burst.to; ++done) {
                    control(done, burst.total);
                }
                lock.lock();
            }
            lock.unlock();
            return MakeSetInMemory(job, control, result, error);
        };
    }

    /// Has the run report from/total to to/total, one after another.
    void Report(int from, int to, int total) {
        {
            std::lock_guard lock(mutex_);
            bursts_.push_back({from, to, total});
        }
        asked_.notify_all();
    }

    void Finish() {
        {
            std::lock_guard lock(mutex_);
            finish_ = true;
        }
        asked_.notify_all();
    }

    /// Waits, without running the event loop, until the maker has been called `count` times.
    bool WaitForRuns(int count) {
        std::unique_lock lock(mutex_);
        return asked_.wait_for(lock, std::chrono::seconds(5), [&]() { return runs_ >= count; });
    }

  private:
    struct Burst {
        int from;
        int to;
        int total;
    };
    std::mutex mutex_;
    std::condition_variable asked_;
    std::deque<Burst> bursts_;
    bool finish_ = false;
    int runs_ = 0;
};

/// Lets the reporting run finish when it goes, before the window it is declared after waits.
struct FinishAtEnd {
    ReportingMaker& maker;
    ~FinishAtEnd() { maker.Finish(); }
};

/// The map that the job's set gives, made here without the window.
QImage MapOf(const SetJob& job) {
    SetResult result;
    QString error;
    if (!MakeSetInMemory(job, {}, &result, &error)) {
        qFatal("the set cannot be made: %s", qPrintable(error));
    }
    QImage picture;
    if (!MapPicture(result, &picture, &error)) {
        qFatal("the map cannot be drawn: %s", qPrintable(error));
    }
    return picture.convertToFormat(QImage::Format_RGB32);
}

QImage ShownMap(const QWidget& window) {
    return Control<TileView>(&window, QStringLiteral("mapView"))->Painted();
}

float SeedOf(const SetJob& job) {
    return std::visit([](const auto& kind) { return kind.seed; }, job);
}

/// A file name that the save dialog answers with.
struct FixedAnswer {
    QString path;
    QString proposed;
    FileNameAsker Asker() {
        return [this](QWidget*, const QString&, const QString& offered, const QString&) {
            proposed = offered;
            return path;
        };
    }
};

}  // namespace

class TestSetsWindow : public QObject {
    Q_OBJECT

  private slots:
    void init() { ScratchSettings::Forget(); }
    void cleanup() { scratch_.Empty(); }

    /// Each control changed in turn: the command shown says so, and grass-tile's reader makes
    /// the window's job of it again.
    void eachControlMakesItsCommand() {
        struct Row {
            const char* name;
            int kind;  // 0 tileset, 1 terrain set
            std::function<void(SetsWindow&)> change;
            QString words;  // what the command holds afterwards
        };
        const auto enter = [](const char* control, const char* text) {
            return [=](SetsWindow& window) { Enter(window, control, text); };
        };
        const std::vector<Row> rows = {
            {"grass colour", 1, enter("grassHex0", "#102030"), "--column 0=16,32,48,30"},
            {"grass percentage", 1, enter("grassPercent2", "9"), "--column 2=95,152,96,9"},
            {"ground background", 1, enter("groundHex4", "#AABBCC"),
             "--ground-column 4=170,187,204,47"},
            {"seed", 1, enter("seed", "1234"), "--seed 1234"},
            {"seed below 0, a half", 1, enter("seed", "-0.5"), "--seed -0.5"},
            {"grass variants", 1, enter("count", "3"), "--count 3"},
            {"ground variants", 1, enter("groundCount", "2"), "--ground-count 2"},
            {"transition variants", 1, enter("transitionCount", "3"), "--transition-count 3"},
            {"sheet columns", 1, enter("sheetColumns", "8"), "--sheet 8"},
            {"scale", 1, enter("scale", "2"), "--scale 2"},
            {"map width", 1, enter("mapWidth", "20"), "--map-size 20x12"},
            {"map height", 1, enter("mapHeight", "5"), "--map-size 16x5"},
            {"a tileset", 1, [](SetsWindow& window) { ChooseKind(window, 0); }, "--tileset"},
            {"a terrain set again", 0, [](SetsWindow& window) { ChooseKind(window, 1); },
             "--terrain"},
            {"tileset variants: the sheet follows", 0, enter("count", "6"), "--count 6"},
            {"tileset weights", 0,
             [](SetsWindow& window) {
                 Enter(window, "count", "3");
                 Enter(window, "weights", "4,1,0.5");
             },
             "--weights 4,1,0.5"},
            {"tileset sheet columns", 0,
             [](SetsWindow& window) {
                 Enter(window, "count", "6");
                 Enter(window, "sheetColumns", "2");
             },
             "--sheet 2"},
            {"seed from the time of day", 1,
             [](SetsWindow& window) { Click(window, "seedFromClock"); }, "--seed "},
        };
        for (const Row& row : rows) {
            FreshSetsWindow window;
            QVERIFY(ShownAsKind(window, row.kind));
            const SetJob before = window.Job();
            row.change(window);
            QVERIFY2(window.Job() != before, row.name);
            const QString command = ShownCommand(window);
            QVERIFY2(command.contains(row.words), qPrintable(row.name + (": " + command)));
            QCOMPARE(command, ShellCommand(WriteCommandLine(AsTileJob(window.Job()))));
            QVERIFY2(JobOfCommand(command) == window.Job(), row.name);
            QVERIFY2(WaitShown(window), row.name);
            QVERIFY2(ShownMap(window) == MapOf(window.Job()), row.name);
        }
    }

    /// A value the readers refuse shows their message beside its setting and keeps the job.
    void refusalsShowBesideTheirSetting() {
        struct Row {
            const char* name;
            int kind;
            std::function<void(SetsWindow&)> change;  // its last entry is refused
            const char* message;                      // the label that shows the refusal
            QString words;
        };
        const std::vector<Row> rows = {
            {"a seed a float cannot hold", 1, [](SetsWindow& w) { Enter(w, "seed", "0.1"); },
             "seedMessage", "0.1"},
            {"a seed past the largest", 1, [](SetsWindow& w) { Enter(w, "seed", "16777217"); },
             "seedMessage", "16777217"},
            {"a colour that is no colour", 1, [](SetsWindow& w) { Enter(w, "grassHex1", "#12"); },
             "grassMessage", "#12"},
            {"a ground colour that is no colour", 1,
             [](SetsWindow& w) { Enter(w, "groundHex3", "green"); }, "groundMessage", "green"},
            {"weights short of the variants", 0,
             [](SetsWindow& w) {
                 Enter(w, "count", "3");
                 Enter(w, "weights", "1,2");
             },
             "weightsMessage", "Weights needs one weight for each of the 3 variants"},
            {"sheet columns that do not divide the variants", 0,
             [](SetsWindow& w) {
                 Enter(w, "count", "6");
                 Enter(w, "sheetColumns", "4");
             },
             "sheetColumnsMessage", "Sheet columns: 4 does not divide the 6 tiles"},
            {"a command's count out of range", 1,
             [](SetsWindow& w) {
                 Enter(w, "command", "grass-tile --seed 1 --count 0 --terrain T.tsx");
             },
             "countMessage", "Variants needs a whole number"},
            {"a command with an unknown option", 1,
             [](SetsWindow& w) { Enter(w, "command", "grass-tile --bogus --terrain T.tsx"); },
             "commandMessage", "bogus"},
            {"a command of tiles, not a set", 1,
             [](SetsWindow& w) { Enter(w, "command", "grass-tile --seed 1 Grass.bmp"); },
             "commandMessage", "--tileset"},
            {"a command whose double quote is not closed", 1,
             [](SetsWindow& w) { Enter(w, "command", "grass-tile --terrain \"T.tsx"); },
             "commandMessage", "quote"},
#if !defined(Q_OS_WIN)
            {"a command whose single quote is not closed", 1,
             [](SetsWindow& w) { Enter(w, "command", "grass-tile --terrain 'T.tsx"); },
             "commandMessage", "quote"},
#endif
        };
        for (const Row& row : rows) {
            FreshSetsWindow window;
            QVERIFY(ShownAsKind(window, row.kind));
            std::optional<SetJob> kept;
            const QMetaObject::Connection watch =
                connect(Control<QLineEdit>(&window, "command"), &QLineEdit::textChanged, &window,
                        [&]() { kept = window.Job(); });
            const SetJob first = window.Job();
            row.change(window);
            disconnect(watch);
            // The job is the one before the refused entry: the first, or the one the entry
            // before it made.
            QVERIFY2(window.Job() == kept.value_or(first), row.name);
            const QString message = MessageOf(window, row.message);
            QVERIFY2(message.contains(row.words), qPrintable(row.name + (": " + message)));
            QVERIFY2(Control<QLabel>(&window, row.message)->isVisibleTo(&window), row.name);
            QVERIFY2(DrawsInMessageColour(*Control<QLabel>(&window, row.message)), row.name);
        }
    }

    /// A command pasted into the field is split as the platform's shell splits it, becomes the
    /// window's job, and is shown quoted for that shell.
    void aPastedCommandBecomesTheJob() {
#if defined(Q_OS_WIN)
        // cmd: only double quotes group words; a single quote is a character like any other.
        const QString pasted = QStringLiteral(
            "grass-tile --seed 7 --count 4 --weights 3,1,1,1 --tileset \"Tom's set.tsx\" "
            "--map \"Tom's set.tmx\" --map-size 9x4");
        const QString shown = QStringLiteral(
            "grass-tile --seed 7 --count 4 --tileset \"Tom's set.tsx\" --weights 3,1,1,1 "
            "--map \"Tom's set.tmx\" --map-size 9x4 \"./Tom's set.png\"");
#else
        const QString pasted = QStringLiteral(
            "grass-tile --seed 7 --count 4 --weights 3,1,1,1 --tileset 'Tom'\\''s set.tsx' "
            "--map \"Tom's set.tmx\" --map-size 9x4");
        const QString shown = QStringLiteral(
            "grass-tile --seed 7 --count 4 --tileset 'Tom'\\''s set.tsx' --weights 3,1,1,1 "
            "--map 'Tom'\\''s set.tmx' --map-size 9x4 './Tom'\\''s set.png'");
#endif
        SetsWindow window;
        QVERIFY(WaitShown(window));
        Enter(window, "command", pasted);
        const auto* tileset = std::get_if<TilesetJob>(&window.Job());
        QVERIFY(tileset != nullptr);
        QCOMPARE(tileset->seed, 7.0F);
        QCOMPARE(tileset->count, 4);
        QCOMPARE(tileset->weights, (std::vector<double>{3, 1, 1, 1}));
        QCOMPARE(tileset->output.paths.tsx, QStringLiteral("Tom's set.tsx"));
        QCOMPARE(tileset->output.paths.map, QStringLiteral("Tom's set.tmx"));
        QCOMPARE(tileset->output.mapWidth, 9);
        QCOMPARE(ShownCommand(window), shown);
        QVERIFY(JobOfCommand(ShownCommand(window)) == window.Job());
        QCOMPARE(Control<QSpinBox>(&window, "count")->value(), 4);
        QCOMPARE(Control<QLineEdit>(&window, "weights")->text(), QStringLiteral("3,1,1,1"));
        QVERIFY(WaitShown(window));
        QVERIFY(ShownMap(window) == MapOf(window.Job()));
    }

    /// A pasted ~/… and $HOME are the home folder, and the command shown again names it, so that
    /// the copied command writes where the pasted one would have, never into a folder named ~.
    void aPastedHomeFolderIsShownAsTheFolder() {
#if defined(Q_OS_WIN)
        QSKIP("cmd has no ~, and its %NAME% has a test of its own");
#else
        SetsWindow window;
        QVERIFY(WaitShown(window));
        Enter(window, "command", "grass-tile --seed 7 --terrain ~/x.tsx --map \"$HOME/y.tmx\"");
        const auto* terrain = std::get_if<TerrainJob>(&window.Job());
        QVERIFY(terrain != nullptr);
        const QString home = qEnvironmentVariable("HOME");
        QCOMPARE(terrain->output.paths.tsx, home + "/x.tsx");
        QCOMPARE(terrain->output.paths.map, home + "/y.tmx");
        const QString shown = ShownCommand(window);
        QVERIFY2(!shown.contains(u'~') && !shown.contains(u'$'), qPrintable(shown));
        QVERIFY(JobOfCommand(shown) == window.Job());
#endif
    }

    /// Colours that a pasted command gives out of the byte range or between two bytes show as
    /// the generator draws them (rounded half to even, then clamped), so that a later change,
    /// which reads the colours back from their boxes, keeps the picture.
    void aPastedColourShowsAsItIsDrawn() {
        struct Row {
            const char* column;  // I=R,G,B,P
            const char* box;
            const char* shown;
        };
        const std::vector<Row> rows = {
            {"0=300,-5,16.5,30", "grassHex0", "#ff0010"},    // above 255, below 0, half: down
            {"1=17.5,16.6,255,20", "grassHex1", "#1211ff"},  // half: up, past a half, at 255
            {"2=0,16.4,254.5,6", "grassHex2", "#0010fe"},    // at 0, short of a half, half: down
        };
        QString pasted = QStringLiteral("grass-tile --seed 3");
        for (const Row& row : rows) {
            pasted += QStringLiteral(" --column ") + row.column;
        }
        pasted += QStringLiteral(" --terrain T.tsx --map T.tmx");
        SetsWindow window;
        QVERIFY(WaitShown(window));
        Enter(window, "command", pasted);
        const std::optional<SetJob> read = JobOfCommand(pasted);
        QVERIFY(read.has_value());
        QVERIFY(window.Job() == *read);
        for (const Row& row : rows) {
            QCOMPARE(Control<QLineEdit>(&window, row.box)->text(), QString::fromLatin1(row.shown));
        }
        Enter(window, "seed", "4");
        SetJob reseeded = *read;
        std::visit([](auto& kind) { kind.seed = 4; }, reseeded);
        QCOMPARE(SeedOf(window.Job()), 4.0F);
        QVERIFY(WaitShown(window));
        QVERIFY(ShownMap(window) == MapOf(reseeded));
    }

    /// A pasted command that names no map makes the set and says why the map is empty, rather
    /// than naming a size that the map size's boxes contradict.
    void aCommandWithNoMapSaysSo() {
        SetsWindow window;
        QVERIFY(WaitShown(window));
        Enter(window, "command", "grass-tile --seed 1 --terrain T.tsx");
        QVERIFY(OutputOf(window.Job()).paths.map.isEmpty());
        QTRY_VERIFY(!window.Busy() && Control<TileView>(&window, "sheetView")->HasPicture());
        QVERIFY(!Control<TileView>(&window, "mapView")->HasPicture());
        const QString status = MessageOf(window, "status");
        QVERIFY2(status.contains(QStringLiteral("no sample map")) &&
                     status.contains(QStringLiteral("--map")),
                 qPrintable(status));
    }

    /// A newer change stops the run still going; the superseded run's map is never shown,
    /// whichever run ends first.
    void aNewerChangeSupersedesTheRunGoing() {
        HeldMaker held;
        SetsWindow window(held.Maker());
        const ReleaseAtEnd release{held};
        QVERIFY(held.WaitForRuns(1));
        Enter(window, "seed", "11");
        QVERIFY(held.WaitForRuns(2));
        const SetJob eleven = window.Job();
        held.Release(1);  // the newer run ends first
        QVERIFY(WaitShown(window));
        QVERIFY(ShownMap(window) == MapOf(eleven));
        held.Release(0);
        QTest::qWait(100);
        QVERIFY(held.Stopped(0));
        QVERIFY(ShownMap(window) == MapOf(eleven));

        Enter(window, "seed", "12");
        QVERIFY(held.WaitForRuns(3));
        Enter(window, "seed", "13");
        QVERIFY(held.WaitForRuns(4));
        const SetJob thirteen = window.Job();
        held.Release(2);  // the superseded run ends first
        QTest::qWait(100);
        QVERIFY(held.Stopped(2));
        QVERIFY(window.Busy());
        QVERIFY(ShownMap(window) == MapOf(eleven));
        held.Release(3);
        QVERIFY(WaitShown(window));
        QVERIFY(!held.Stopped(3));
        QVERIFY(ShownMap(window) == MapOf(thirteen));

        // A run that has made its set, which is on its way to the window when a newer change
        // comes: that set is never shown.
        Enter(window, "seed", "14");
        QVERIFY(held.WaitForRuns(5));
        held.Release(4);
        QVERIFY(held.WaitUntilMade(4));
        Enter(window, "seed", "15");
        QVERIFY(held.WaitForRuns(6));
        const SetJob fifteen = window.Job();
        QTest::qWait(100);
        QVERIFY(window.Busy());
        QVERIFY(ShownMap(window) == MapOf(thirteen));
        held.Release(5);
        QVERIFY(WaitShown(window));
        QVERIFY(ShownMap(window) == MapOf(fifteen));
    }

    /// A run that lasts shows its progress and Cancel, which stops it and shows no map of it;
    /// a run shows neither at its start, so that a quick one does not flash them.
    void cancelStopsTheRun() {
        HeldMaker held;
        SetsWindow window(held.Maker());
        const ReleaseAtEnd release{held};
        auto* cancel = Control<QPushButton>(&window, "cancel");
        auto* progress = Control<QWidget>(&window, "progress");
        QVERIFY(!cancel->isVisibleTo(&window));
        QVERIFY(!progress->isVisibleTo(&window));
        QVERIFY(held.WaitForRuns(1));
        QTRY_VERIFY(cancel->isVisibleTo(&window));
        QVERIFY(progress->isVisibleTo(&window));
        QVERIFY(MessageOf(window, "status").contains(QStringLiteral("Making")));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!window.Busy());
        held.Release(0);
        QTest::qWait(100);
        QVERIFY(held.Stopped(0));
        QVERIFY(!Control<TileView>(&window, "mapView")->HasPicture());
        QVERIFY(MessageOf(window, "status").contains(QStringLiteral("Cancelled")));
    }

    /// Reports made faster than the bar may change move it at most once per 50 ms, counted from
    /// the run's start, and the latest report always shows, though the run then reports nothing.
    void progressShowsAtMostEvery50MsAndTheLatest() {
        using Clock = std::chrono::steady_clock;
        constexpr std::chrono::milliseconds kInterval(50);
        ReportingMaker reporting;
        SetsWindow window(reporting.Maker());
        const FinishAtEnd finish{reporting};
        auto* bar = Control<QProgressBar>(&window, "progress");
        // The run measured is started by a change, the clock read just before it: building the
        // window takes long enough on a slow machine to hide a first report shown at once.
        QVERIFY(reporting.WaitForRuns(1));
        const Clock::time_point started = Clock::now();
        ChooseKind(window, 0);
        QVERIFY(reporting.WaitForRuns(2));
        struct Burst {
            int from;
            int to;
        };
        // The first burst comes at the start, each later one as soon as the one before shows.
        const std::vector<Burst> bursts = {{1, 40}, {41, 41}, {42, 97}, {98, 99}, {100, 100}};
        std::size_t next = 1;  // the burst that the showing of the one before asks for
        std::vector<std::pair<Clock::time_point, int>> shown;
        connect(bar, &QProgressBar::valueChanged, &window, [&](int value) {
            shown.emplace_back(Clock::now(), value);
            if (next < bursts.size() && value == bursts[next - 1].to) {
                reporting.Report(bursts[next].from, bursts[next].to, 100);
                ++next;
            }
        });
        reporting.Report(bursts[0].from, bursts[0].to, 100);
        QTRY_COMPARE_WITH_TIMEOUT(bar->value(), 100, 10000);
        QCOMPARE(next, bursts.size());
        QCOMPARE(bar->maximum(), 100);
        Clock::time_point last = started;
        int before = 0;
        for (const auto& [at, value] : shown) {
            QVERIFY2(value > before,
                     qPrintable(QStringLiteral("%1 after %2").arg(value).arg(before)));
            before = value;
            const auto gap = std::chrono::duration_cast<std::chrono::microseconds>(at - last);
            QVERIFY2(
                gap >= kInterval,
                qPrintable(
                    QStringLiteral("%1 shown %2 µs after the last").arg(value).arg(gap.count())));
            last = at;
        }
        reporting.Finish();
        QVERIFY(WaitShown(window));
        QVERIFY(!bar->isVisibleTo(&window));
    }

    /// Save for Tiled writes, off the user-interface thread, the very files that the shown
    /// command writes, and the command names them afterwards.
    void saveForTiledWritesWhatTheCommandWrites() {
        FixedAnswer answer{scratch_.In("saved/Meadow field.tsx"), {}};
        QVERIFY(QDir().mkpath(scratch_.In("saved")));
        QVERIFY(QDir().mkpath(scratch_.In("elsewhere")));
        // The second window saves over what the first one's command wrote.
        const auto replace = [](QWidget*, const QStringList&) { return true; };
        for (int kind : {1, 0}) {
            FreshSetsWindow window(MakeSetInMemory, answer.Asker(), replace);
            QVERIFY(ShowActive(window));
            QVERIFY(ShownAsKind(window, kind));
            if (kind == 0) {
                Enter(window, "count", "4");
                Enter(window, "weights", "2,1,1,1");
            }
            Enter(window, "seed", "77");
            QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
            QVERIFY(answer.proposed.endsWith(QStringLiteral("Grass.tsx")));
            QVERIFY(QTest::qWaitFor([&]() { return !window.Busy(); }, 20000));
            const QString saved = MessageOf(window, "saveMessage");
            QVERIFY2(saved.startsWith(QStringLiteral("Saved")), qPrintable(saved));
            // %1 is the folder the dialog answered with, in the platform's separators.
#if defined(Q_OS_WIN)
            const QString expected =
                kind == 1 ? QStringLiteral(
                                "grass-tile --seed 77 --terrain \"%1\\Meadow field.tsx\" "
                                "--map \"%1\\Meadow field.tmx\" \"%1\\Meadow field.png\"")
                          : QStringLiteral(
                                "grass-tile --seed 77 --count 4 --tileset "
                                "\"%1\\Meadow field.tsx\" --weights 2,1,1,1 "
                                "--map \"%1\\Meadow field.tmx\" \"%1\\Meadow field.png\"");
#else
            const QString expected =
                kind == 1 ? QStringLiteral(
                                "grass-tile --seed 77 --terrain '%1/Meadow field.tsx' "
                                "--map '%1/Meadow field.tmx' '%1/Meadow field.png'")
                          : QStringLiteral(
                                "grass-tile --seed 77 --count 4 --tileset "
                                "'%1/Meadow field.tsx' --weights 2,1,1,1 "
                                "--map '%1/Meadow field.tmx' '%1/Meadow field.png'");
#endif
            const QString command = ShownCommand(window);
            QCOMPARE(command, expected.arg(QDir::toNativeSeparators(scratch_.In("saved"))));
            const QStringList names = {"Meadow field.png", "Meadow field.tsx", "Meadow field.tmx"};
            std::vector<QByteArray> written;
            for (const QString& name : names) {
                written.push_back(FileBytes(scratch_.In("saved/" + name)));
                QVERIFY(!written.back().isEmpty());
                QVERIFY(QFile::remove(scratch_.In("saved/" + name)));
            }
            const QString problem = RunThroughShell(command, scratch_.In("elsewhere"));
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            for (std::size_t file = 0; file < written.size(); ++file) {
                QVERIFY2(FileBytes(scratch_.In("saved/" + names[qsizetype(file)])) == written[file],
                         qPrintable(names[qsizetype(file)] + QString::number(kind) + command));
            }
            QVERIFY(QDir(scratch_.In("elsewhere")).isEmpty());
        }
    }

    /// Names that hold what the shell would otherwise read as its own (quotes, variables,
    /// escapes, separators) are written by the shown command under the names the window wrote.
    void namesTheShellWouldChangeAreQuoted() {
        // Set, so that the shell would put its value in place of a name that mentions it.
        qputenv("GRASS_SETS_WORD", "changed");
#if defined(Q_OS_WIN)
        const QStringList names = {"Tom & Jerry ^2 (1) 100%", "%GRASS_SETS_WORD% ü é",
                                   "a%GRASS_SETS_WORD%b%c", "x,y;z=1 !w!"};
#else
        const QStringList names = {"Tom's $GRASS_SETS_WORD", "`echo changed` \\ \"q\" ü é",
                                   "a*b?c [d] ~e #f"};
#endif
        const auto replace = [](QWidget*, const QStringList&) { return true; };
        for (const QString& name : names) {
            QVERIFY(QDir().mkpath(scratch_.In("saved")));
            QVERIFY(QDir().mkpath(scratch_.In("elsewhere")));
            FixedAnswer answer{scratch_.In("saved/" + name + ".tsx"), {}};
            FreshSetsWindow window(MakeSetInMemory, answer.Asker(), replace);
            QVERIFY(WaitShown(window));
            Control<QAction>(&window, "saveForTiled")->trigger();
            QVERIFY(QTest::qWaitFor([&]() { return !window.Busy(); }, 20000));
            QVERIFY2(MessageOf(window, "saveMessage").startsWith(QStringLiteral("Saved")),
                     qPrintable(name));
            std::vector<QByteArray> written;
            const QStringList files = QDir(scratch_.In("saved")).entryList(QDir::Files);
            QCOMPARE(files.size(), 3);
            for (const QString& file : files) {
                written.push_back(FileBytes(scratch_.In("saved/" + file)));
                QVERIFY(QFile::remove(scratch_.In("saved/" + file)));
            }
            const QString command = ShownCommand(window);
            const QString problem = RunThroughShell(command, scratch_.In("elsewhere"));
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            QCOMPARE(QDir(scratch_.In("saved")).entryList(QDir::Files), files);
            for (qsizetype file = 0; file < files.size(); ++file) {
                QVERIFY2(
                    FileBytes(scratch_.In("saved/" + files[file])) == written[std::size_t(file)],
                    qPrintable(files[file] + ": " + command));
            }
            QVERIFY(QDir(scratch_.In("elsewhere")).isEmpty());
            scratch_.Empty();
        }
        qunsetenv("GRASS_SETS_WORD");
    }

    /// Each word of a shown command reaches grass-tile as it is, through the platform's shell:
    /// grass-tile's refusal of the word as a seed quotes the word it was handed.
    void eachShownWordReachesGrassTileAsItIs() {
        qputenv("GRASS_SETS_WORD", "changed");
#if defined(Q_OS_WIN)
        // No quotes: no name on Windows holds one, and a pasted word with one is refused.
        const QStringList words = {
            "a&b|c",      "x\\y z\\", "q^r s", "%GRASS_SETS_WORD%", "d\\", "100% !GRASS_SETS_WORD!",
            "< > ( ) ,;="};
#else
        const QStringList words = {"a\"b&c",
                                   "x\\\"y | z",
                                   "q\"r^s t\"",
                                   "%GRASS_SETS_WORD%\"",
                                   "d\\",
                                   "e\\\\\"f",
                                   "\"\" < >",
                                   "100% !GRASS_SETS_WORD!",
                                   "'$GRASS_SETS_WORD' `g`"};
#endif
        for (const QString& word : words) {
            const QString command =
                ShellCommand({QStringLiteral("grass-tile"), QStringLiteral("--seed"), word});
            const QString problem = RunThroughShell(command, scratch_.path());
            QVERIFY2(problem.contains(QStringLiteral("not \"%1\".").arg(word)),
                     qPrintable(command + " -> " + problem));
        }
        qunsetenv("GRASS_SETS_WORD");
    }

    /// A pasted command is split as the platform's shell would hand its words to grass-tile.
    void pastedWordsAreReadAsTheShellReadsThem() {
        qputenv("GRASS_SETS_WORD", "D:\\art");
#if !defined(Q_OS_WIN)
        qputenv("GRASS_SETS_BLANKS", "  my  art ");
        qputenv("GRASS_SETS_PATTERN", "*.tsx");
        qunsetenv("GRASS_SETS_UNSET");
        const QString home = qEnvironmentVariable("HOME");
        const QString pattern = QStringLiteral(
            "The command holds %1 outside quotes, which the shell would replace with the names of "
            "the files it matches: put it in quotes to have it in a name.");
        const QString operatorText = QStringLiteral(
            "The command holds %1 outside quotes, which the shell reads as part of another "
            "command or of a redirection, not of a word: put it in quotes to have it in a name.");
        const QString substitution = QStringLiteral(
            "The command holds a command substitution, whose output the shell would put in its "
            "place: run it in a terminal and paste its result, or put the $ or ` in single "
            "quotes.");
        const QString special = QStringLiteral(
            "The command holds \"%1\", which the shell would replace with a value of its own: "
            "only $NAME and ${NAME} are read here, from the environment. Put a $ meant as itself "
            "in single quotes.");
        const QString braces = QStringLiteral(
            "The command holds \"%1\": of the shell's ${…} forms, only ${NAME} is read here, as "
            "the variable NAME. Write the value itself, or put the $ in single quotes.");
        const QString tilde = QStringLiteral(
            "The command holds \"%1\": a ~ at the start of a word is read only as ~, ~/…, ~NAME "
            "or ~NAME/…, as every shell reads them. Put the ~ in quotes to have it in a name.");
#endif
        struct Row {
            const char* name;
            QString pasted;
            QStringList words;
            QString refused;  // the reason, when the command is refused
        };
        const QString quoted =
            QStringLiteral("\"%1\" holds a quote, which no name on Windows can hold.");
        const std::vector<Row> rows = {
#if defined(Q_OS_WIN)
            {"a caret outside quotes", "a Tom^&Jerry.tsx ^^b", {"a", "Tom&Jerry.tsx", "^b"}, {}},
            {"a caret inside quotes", "a \"x^&y\"", {"a", "x^&y"}, {}},
            {"a set variable, in quotes or not, any case",
             "a \"%GRASS_SETS_WORD%\\b c.tsx\" %grass_sets_word%",
             {"a", "D:\\art\\b c.tsx", "D:\\art"},
             {}},
            {"a variable that is not set",
             "a %GRASS_SETS_UNSET%.tsx 100%",
             {"a", "%GRASS_SETS_UNSET%.tsx", "100%"},
             {}},
            {"a lone % before a set variable",
             "a \"100% %GRASS_SETS_WORD%\\x\"",
             {"a", "100% D:\\art\\x"},
             {}},
            {"even runs of backslashes before quotes",
             "a \"D:\\x\\\\\" b\\\\\\\\\"c d\"",
             {"a", "D:\\x\\", "b\\\\c d"},
             {}},
            {"backslashes before no quote", "a D:\\x\\y\\\\z", {"a", "D:\\x\\y\\\\z"}, {}},
            {"a single quote is a character", "a 'b c'", {"a", "'b", "c'"}, {}},
            {"an odd run of backslashes before a quote", "a b\\\"c", {}, quoted.arg("b\"c")},
            {"a doubled quote inside quotes ends them", "a \"x\"\" y\"\" z", {}, quoted.arg("x\"")},
            {"a doubled quote at the end of quotes",
             "a \"say \"\"hi\"\"\"",
             {},
             quoted.arg("say \"hi\"")},
#else
            {"single quotes", "a 'b \"c\" $d'", {"a", "b \"c\" $d"}, {}},
            {"double quotes", "a \"b \\\"c\\\" \\\\ \\x\"", {"a", "b \"c\" \\ \\x"}, {}},
            {"a backslash outside quotes", "a b\\ c \\'", {"a", "b c", "'"}, {}},
            {"a tilde at a word's start, and elsewhere or quoted",
             "a ~ ~/x.tsx b~ '~'/y \"~\" \\~ ~nosuchuser-grass/z",
             {"a", home, home + "/x.tsx", "b~", "~/y", "~", "~", "~nosuchuser-grass/z"},
             {}},
            {"variables outside and inside double quotes",
             "a $GRASS_SETS_WORD/x.tsx ${GRASS_SETS_WORD}y \"$GRASS_SETS_WORD $HOME\"",
             {"a", "D:\\art/x.tsx", "D:\\arty", "D:\\art " + home},
             {}},
            {"a variable that is not set, with and without quotes",
             "a $GRASS_SETS_UNSET b$GRASS_SETS_UNSET \"$GRASS_SETS_UNSET\" ''${GRASS_SETS_UNSET}",
             {"a", "b", "", ""},
             {}},
            {"a variable's blanks split it outside quotes only",
             "a $GRASS_SETS_BLANKS/x.tsx \"$GRASS_SETS_BLANKS\"",
             {"a", "my", "art", "/x.tsx", "  my  art "},
             {}},
            {"a pattern in a variable's value, quoted",
             "a \"$GRASS_SETS_PATTERN\"",
             {"a", "*.tsx"},
             {}},
            {"a $ that starts no name, and escaped ones",
             "a 100$ $/x \"$\" 5$. \\$HOME \"\\$HOME\"",
             {"a", "100$", "$/x", "$", "5$.", "$HOME", "$HOME"},
             {}},
            {"a comment, and a # or ~ inside a word",
             "a b#c $GRASS_SETS_UNSET#x $GRASS_SETS_UNSET~ #d e",
             {"a", "b#c", "#x", "~"},
             {}},
            {"a backslash before a line's end joins the lines",
             "a b\\\nc \"d\\\ne\"\n",
             {"a", "bc", "de"},
             {}},
            {"more than one line",
             "a b\nc",
             {},
             "The command holds more than one line: the shell would run each line as a command of "
             "its own. Paste one line."},
            {"a pattern outside quotes", "a *.tsx", {}, pattern.arg("*")},
            {"a pattern in a variable outside quotes",
             "a $GRASS_SETS_PATTERN",
             {},
             "$GRASS_SETS_PATTERN holds *, which the shell would replace with the names of the "
             "files it matches: put $GRASS_SETS_PATTERN in double quotes."},
            {"a redirection", "a b >c", {}, operatorText.arg(">")},
            {"a second command", "a b; rm c", {}, operatorText.arg(";")},
            {"a command substitution", "a $(ls)", {}, substitution},
            {"a command substitution in double quotes", "a \"x`ls`\"", {}, substitution},
            {"a positional parameter", "a $1", {}, special.arg("$1")},
            {"the last status", "a \"$?\"", {}, special.arg("$?")},
            {"bash's $'…'", "a $'x'", {}, special.arg("$'")},
            {"a default value", "a ${HOME:-x}", {}, braces.arg("${HOME:-x}")},
            {"an unclosed ${", "a ${HOME", {}, braces.arg("${HOME")},
            {"bash's ~+ and ~-", "a ~-/x", {}, tilde.arg("~-/")},
            {"a quoted part after ~", "a ~'x'", {}, tilde.arg("~'")},
            {"a ~ after NAME=, which bash and sh read apart",
             "a x=~/y",
             {},
             "The command holds \"x=~\": bash reads a ~ after the = of such a word as the home "
             "folder, sh as itself. Write the folder itself, or put the ~ in quotes."},
#endif
            {"blanks between words", "  a \t b  ", {"a", "b"}, {}},
            {"a quote left open",
             "a \"b",
             {},
             QStringLiteral("A quote in the command is not closed.")},
        };
        for (const Row& row : rows) {
            QStringList words;
            QString error;
            const bool taken = SplitShellCommand(row.pasted, &words, &error);
            QVERIFY2(taken == row.refused.isEmpty(), qPrintable(row.name + (": " + error)));
            if (taken) {
                QVERIFY2(words == row.words, qPrintable(row.name + (": " + words.join(u'|'))));
            } else {
                QCOMPARE(error, row.refused);
            }
#if !defined(Q_OS_WIN)
            if (taken) {
                // The shell itself hands the program the same words.
                const QStringList shell = WordsOfShell(row.pasted);
                QVERIFY2(shell == row.words, qPrintable(row.name + (": " + shell.join(u'|'))));
            }
#endif
        }
        // The command the window shows is read back as the words it was made of.
#if defined(Q_OS_WIN)
        const QStringList shown = {"grass-tile", "D:\\art\\%GRASS_SETS_WORD%\\b c.tsx", "a\\\\b\\",
                                   "100% ^& ü"};
#else
        const QStringList shown = {"grass-tile", "D:\\art\\%GRASS_SETS_WORD%\\b c.tsx",
                                   "a\\\\\"b\"\\", "100% ^& ü"};
#endif
        QStringList words;
        QString error;
        QVERIFY(SplitShellCommand(ShellCommand(shown), &words, &error));
        QCOMPARE(words, shown);
        qunsetenv("GRASS_SETS_WORD");
#if !defined(Q_OS_WIN)
        qunsetenv("GRASS_SETS_BLANKS");
        qunsetenv("GRASS_SETS_PATTERN");
#endif
    }

    /// A pasted ~ reads as the shell reads it: ~NAME as that user's home folder, the one that
    /// the shell finds too; and with HOME unset, where sh and bash read ~ apart, a refusal. A
    /// pasted ~ is shown again as the folder it stands for, so the copied command writes there.
    void pastedTildeIsTheHomeFolder() {
#if defined(Q_OS_WIN)
        QSKIP("cmd has no ~");
#else
        QStringList words;
        QString error;
        QVERIFY2(
            SplitShellCommand(QStringLiteral("grass-tile ~root/x.tsx ~/y.tsx"), &words, &error),
            qPrintable(error));
        QCOMPARE(words, WordsOfShell(QStringLiteral("grass-tile ~root/x.tsx ~/y.tsx")));
        QVERIFY2(!words[1].startsWith(u'~'), qPrintable(words[1]));
        QCOMPARE(ShellCommand({QStringLiteral("grass-tile"), words[2]}),
                 QStringLiteral("grass-tile ") +
                     ShellCommand({qEnvironmentVariable("HOME") + "/y.tsx"}));
        const QByteArray home = qgetenv("HOME");
        qunsetenv("HOME");
        const bool taken = SplitShellCommand(QStringLiteral("grass-tile ~/y.tsx"), &words, &error);
        qputenv("HOME", home);
        QVERIFY(!taken);
        QCOMPARE(error, QStringLiteral("The command holds ~, the home folder, but HOME is not set: "
                                       "write the folder itself."));
#endif
    }

    /// The sheet and the map that Save for Tiled writes beside the TSX, which the file dialog
    /// does not ask about, are replaced only when the user says so; the files of the window's
    /// own last save are replaced without a question.
    void saveForTiledAsksBeforeReplacingOtherFiles() {
        struct Row {
            const char* name;
            QStringList existing;  // of Meadow.png and Meadow.tmx, each holding "mine"
            bool answer;
            bool written;
        };
        const std::vector<Row> rows = {
            {"none there", {}, false, true},
            {"the sheet there, kept", {"Meadow.png"}, false, false},
            {"the map there, kept", {"Meadow.tmx"}, false, false},
            {"both there, replaced", {"Meadow.png", "Meadow.tmx"}, true, true},
        };
        for (const Row& row : rows) {
            for (const QString& name : row.existing) {
                QFile file(scratch_.In(name));
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("mine");
            }
            FixedAnswer answer{scratch_.In("Meadow.tsx"), {}};
            QStringList asked;
            const auto replace = [&](QWidget*, const QStringList& existing) {
                asked = existing;
                return row.answer;
            };
            FreshSetsWindow window(MakeSetInMemory, answer.Asker(), replace);
            QVERIFY(WaitShown(window));
            Control<QAction>(&window, "saveForTiled")->trigger();
            QVERIFY(QTest::qWaitFor([&]() { return !window.Busy(); }, 20000));
            QStringList expected;
            for (const QString& name : row.existing) {
                expected.append(QDir::toNativeSeparators(scratch_.In(name)));
            }
            QCOMPARE(asked, expected);
            QVERIFY2(QFile::exists(scratch_.In("Meadow.tsx")) == row.written, row.name);
            for (const QString& name : row.existing) {
                QVERIFY2((FileBytes(scratch_.In(name)) == "mine") != row.written, row.name);
            }
            if (row.written) {
                // Saved again over its own files: no question.
                asked = {QStringLiteral("none")};
                Control<QAction>(&window, "saveForTiled")->trigger();
                QVERIFY(QTest::qWaitFor([&]() { return !window.Busy(); }, 20000));
                QCOMPARE(asked, QStringList{QStringLiteral("none")});
                QVERIFY2(MessageOf(window, "saveMessage").startsWith(QStringLiteral("Saved")),
                         row.name);
            } else {
                QCOMPARE(MessageOf(window, "saveMessage"), QStringLiteral("Nothing was saved."));
            }
            scratch_.Empty();
        }
    }

    /// Save for Tiled names the files after the dialog's answer, in the platform's separators:
    /// .tsx added unless the name ends in it, dots at the end dropped as Windows drops them, the
    /// map NAME.tmx, and the sheet NAME.png, or NAME.bmp when the set's sheet is a BMP (a
    /// pasted command's), which the TSX names.
    void saveForTiledNamesTheFilesAfterTheAnswer() {
        struct Row {
            const char* sheet;    // in the pasted command
            const char* answer;   // of the file dialog
            const char* tsx;      // written
            const char* written;  // the sheet written
            QByteArray start;     // the sheet's first bytes
        };
        const std::vector<Row> rows = {
            {"Grass.png", "Meadow.tsx", "Meadow.tsx", "Meadow.png", "\x89PNG"},
            {"Grass.png", "Meadow", "Meadow.tsx", "Meadow.png", "\x89PNG"},
            {"Grass.png", "Meadow.", "Meadow.tsx", "Meadow.png", "\x89PNG"},
            {"Grass.png", "Meadow.TSX..", "Meadow.TSX", "Meadow.png", "\x89PNG"},
            {"Grass.bmp", "Meadow.tsx", "Meadow.tsx", "Meadow.bmp", "BM"},
            {"Grass.BMP", "Meadow.tsx", "Meadow.tsx", "Meadow.BMP", "BM"},
        };
        for (const Row& row : rows) {
            FixedAnswer answer{scratch_.In(row.answer), {}};
            FreshSetsWindow window(MakeSetInMemory, answer.Asker());
            QVERIFY(WaitShown(window));
            Enter(window, "command",
                  QStringLiteral("grass-tile --seed 3 --terrain Grass.tsx --map Grass.tmx ") +
                      row.sheet);
            QVERIFY(WaitShown(window));
            Control<QAction>(&window, "saveForTiled")->trigger();
            QVERIFY(QTest::qWaitFor([&]() { return !window.Busy(); }, 20000));
            QStringList written = {row.tsx, row.written, "Meadow.tmx"};
            written.sort();
            QCOMPARE(QDir(scratch_.path()).entryList(QDir::Files, QDir::Name), written);
            const SetPaths paths = OutputOf(window.Job()).paths;
            QCOMPARE(paths.tsx, QDir::toNativeSeparators(scratch_.In(row.tsx)));
            QCOMPARE(paths.sheet, QDir::toNativeSeparators(scratch_.In(row.written)));
            QCOMPARE(paths.map, QDir::toNativeSeparators(scratch_.In("Meadow.tmx")));
            QVERIFY2(FileBytes(paths.sheet).startsWith(row.start), row.answer);
            QVERIFY2(FileBytes(paths.tsx).contains(QByteArray("source=\"") + row.written + "\""),
                     row.answer);
            const std::optional<SetJob> shown = JobOfCommand(ShownCommand(window));
            QVERIFY(shown.has_value());
            QVERIFY(*shown == window.Job());
            scratch_.Empty();
        }
    }

    /// Save sheet writes the sheet alone, the same image as the set's, in the format its name
    /// ends in; a name that ends in neither .png nor .bmp gets .png, as grass-tile writes no other.
    void saveSheetWritesTheSheetAlone() {
        struct Row {
            const char* answer;
            const char* written;
            QByteArray start;  // the format's first bytes
        };
        const std::vector<Row> rows = {
            {"Sheet.png", "Sheet.png", "\x89PNG"},     {"Sheet.BMP", "Sheet.BMP", "BM"},
            {"Sheet.jpg", "Sheet.jpg.png", "\x89PNG"}, {"Sheet", "Sheet.png", "\x89PNG"},
            {"Sheet.", "Sheet.png", "\x89PNG"},        {"Sheet.bmp.", "Sheet.bmp", "BM"},
        };
        for (const Row& row : rows) {
            FixedAnswer answer{scratch_.In(row.answer), {}};
            FreshSetsWindow window(MakeSetInMemory, answer.Asker());
            QVERIFY(WaitShown(window));
            Control<QAction>(&window, "saveSheet")->trigger();
            QVERIFY(QTest::qWaitFor([&]() { return !window.Busy(); }, 20000));
            QVERIFY(answer.proposed.endsWith(QStringLiteral("Grass.png")));
            QCOMPARE(QDir(scratch_.path()).entryList(QDir::Files), QStringList{row.written});
            const QString path = scratch_.In(row.written);
            QVERIFY2(FileBytes(path).startsWith(row.start), row.answer);
            const QImage sheet(path);
            QVERIFY(!sheet.isNull());
            SetResult result;
            QString error;
            QVERIFY(MakeSetInMemory(window.Job(), {}, &result, &error));
            QVERIFY(sheet.convertToFormat(QImage::Format_RGB32) ==
                    result.sheet.convertToFormat(QImage::Format_RGB32));
            scratch_.Empty();
        }
    }

    /// A save that fails says why in the window and leaves nothing behind; the job keeps its
    /// names.
    void aFailingSaveSaysWhy() {
        QFile blocker(scratch_.In("not a folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        FixedAnswer answer{scratch_.In("not a folder/Set.tsx"), {}};
        SetsWindow window(MakeSetInMemory, answer.Asker());
        QVERIFY(WaitShown(window));
        const SetJob before = window.Job();
        Control<QAction>(&window, "saveForTiled")->trigger();
        QVERIFY(QTest::qWaitFor([&]() { return !window.Busy(); }, 20000));
        const QString message = MessageOf(window, "saveMessage");
        QVERIFY2(message.startsWith(QStringLiteral("Saving failed: ")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("is not a directory")), qPrintable(message));
        QVERIFY(window.Job() == before);
        QCOMPARE(QDir(scratch_.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"not a folder"});
    }

    /// A change made while Save for Tiled is writing stays: the command takes the saved files'
    /// names, and the map shown is the changed job's.
    void aChangeMadeWhileSavingStays() {
        HeldMaker held;
        FixedAnswer answer{scratch_.In("Kept.tsx"), {}};
        SetsWindow window(held.Maker(), answer.Asker());
        const ReleaseAtEnd release{held};
        QVERIFY(held.WaitForRuns(1));
        held.Release(0);
        QVERIFY(WaitShown(window));
        Control<QAction>(&window, "saveForTiled")->trigger();
        QVERIFY(held.WaitForRuns(2));  // the save's own making of the set
        Enter(window, "seed", "21");
        QVERIFY(held.WaitForRuns(3));
        held.Release(1);
        QTRY_VERIFY(MessageOf(window, "saveMessage").startsWith(QStringLiteral("Saved")));
        held.Release(2);
        QVERIFY(WaitShown(window));
        QCOMPARE(SeedOf(window.Job()), 21.0F);
        QCOMPARE(Control<QLineEdit>(&window, "seed")->text(), QStringLiteral("21"));
        QCOMPARE(OutputOf(window.Job()).paths.tsx, QDir::toNativeSeparators(answer.path));
        QVERIFY(JobOfCommand(ShownCommand(window)) == window.Job());
        QVERIFY(ShownMap(window) == MapOf(window.Job()));
        QVERIFY(QFile::exists(scratch_.In("Kept.tmx")));
    }

    /// Undo and redo walk the list of jobs: each step gives back an earlier job exactly, and a
    /// change after an undo drops what could have been redone.
    void undoAndRedoRestoreEarlierJobs() {
        SetsWindow window;
        QVERIFY(ShowActive(window));
        QVERIFY(WaitShown(window));
        std::vector<SetJob> jobs = {window.Job()};
        Enter(window, "seed", "5");
        jobs.push_back(window.Job());
        Enter(window, "grassHex3", "#445566");
        jobs.push_back(window.Job());
        ChooseKind(window, 0);
        jobs.push_back(window.Job());
        window.setFocus();
        for (int step = 2; step >= 0; --step) {
            QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
            QVERIFY(window.Job() == jobs[std::size_t(step)]);
            QVERIFY(JobOfCommand(ShownCommand(window)) == jobs[std::size_t(step)]);
        }
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);  // nothing before the first
        QVERIFY(window.Job() == jobs[0]);
        QCOMPARE(Control<QLineEdit>(&window, "seed")->text(), QStringLiteral("0"));
        for (std::size_t step = 1; step < jobs.size(); ++step) {
            QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            QVERIFY(window.Job() == jobs[step]);
        }
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(window.Job() == jobs.back());
        QCOMPARE(Control<QComboBox>(&window, "kind")->currentIndex(), 0);
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        window.setFocus();
        Enter(window, "seed", "9");
        window.setFocus();
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(SeedOf(window.Job()), 9.0F);
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);  // back to the job it changed
        QVERIFY(window.Job() == jobs[2]);
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(SeedOf(window.Job()), 9.0F);
        QVERIFY(WaitShown(window));
        QVERIFY(ShownMap(window) == MapOf(window.Job()));
    }

    /// Ctrl+Z and Ctrl+Shift+Z pressed in the box just entered undo and redo the window's
    /// change, whatever box it was; in a box still being typed in they undo and redo the typing
    /// alone.
    void undoFromTheBoxJustEntered() {
        struct Row {
            const char* name;
            const char* box;
            QString entry;
        };
        const std::vector<Row> rows = {
            {"the seed", "seed", "5"},
            {"a colour", "grassHex1", "#445566"},
            {"a spin box", "count", "3"},
            {"the command", "command", "grass-tile --seed 8 --terrain T.tsx --map T.tmx"},
        };
        for (const Row& row : rows) {
            FreshSetsWindow window;
            QVERIFY(ShowActive(window));
            QVERIFY(WaitShown(window));
            const SetJob before = window.Job();
            Enter(window, row.box, row.entry);
            const SetJob after = window.Job();
            QVERIFY2(after != before, row.name);
            QWidget* box = QApplication::focusWidget();
            QVERIFY2(box == Control<QWidget>(&window, row.box), row.name);
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            QVERIFY2(window.Job() == before, row.name);
            QVERIFY2(JobOfCommand(ShownCommand(window)) == before, row.name);
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            QVERIFY2(window.Job() == after, row.name);
            QVERIFY2(JobOfCommand(ShownCommand(window)) == after, row.name);
        }
        FreshSetsWindow window;
        QVERIFY(ShowActive(window));
        QVERIFY(WaitShown(window));
        Enter(window, "seed", "5");
        const SetJob five = window.Job();
        auto* seed = Control<QLineEdit>(&window, "seed");
        QTest::keyClicks(seed, "7");
        QTest::keyClick(seed, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(seed->text(), QStringLiteral("5"));
        QTest::keyClick(seed, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(seed->text(), QStringLiteral("57"));
        QVERIFY(window.Job() == five);
    }

    /// Tab walks the settings top to bottom, then the views, then the command, and round again.
    void tabWalksTheSettingsTheViewsThenTheCommand() {
        const QStringList layer = {"Color0",   "Hex0",     "Percent0", "Color1",   "Hex1",
                                   "Percent1", "Color2",   "Hex2",     "Percent2", "Color3",
                                   "Hex3",     "Percent3", "Color4",   "Hex4",     "Percent4"};
        const auto named = [&](const QString& prefix) {
            QStringList names;
            for (const QString& name : layer) {
                names.append(prefix + name);
            }
            return names;
        };
        const QStringList views = {"qt_tabwidget_tabbar", "mapView", "grid", "command",
                                   "copyCommand"};
        struct Row {
            const char* name;
            int kind;
            QStringList order;  // after the kind of set
        };
        const std::vector<Row> rows = {
            {"a terrain set", 1,
             named("grass") + named("ground") +
                 QStringList{"seed", "seedFromClock", "count", "groundCount", "transitionCount",
                             "sheetColumns", "scale", "mapWidth", "mapHeight"} +
                 views},
            {"a tileset", 0,
             named("grass") +
                 QStringList{"seed", "seedFromClock", "count", "weights", "sheetColumns", "scale",
                             "mapWidth", "mapHeight"} +
                 views},
        };
        for (const Row& row : rows) {
            FreshSetsWindow window;
            QVERIFY(ShowActive(window));
            // Cancel stands in the walk only while a set is made.
            QVERIFY(ShownAsKind(window, row.kind));
            auto* kind = Control<QComboBox>(&window, "kind");
            kind->setFocus();
            QStringList walked;
            for (qsizetype step = 0; step <= row.order.size(); ++step) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                walked.append(QApplication::focusWidget()->objectName());
            }
            QCOMPARE(walked, row.order + QStringList{"kind"});
        }
    }

    /// Each Alt key of the window's captions, buttons, tabs and menus stands for one of them
    /// alone, for either kind of set: one pressed once does what it names.
    void eachAltKeyNamesOneControl() {
        for (int kind : {1, 0}) {
            FreshSetsWindow window;
            QVERIFY(ShowActive(window));
            QVERIFY(ShownAsKind(window, kind));
            std::map<QKeySequence, QStringList> named;
            const auto note = [&](const QString& text) {
                const QKeySequence key = QKeySequence::mnemonic(text);
                if (!key.isEmpty()) {
                    named[key].append(text);
                }
            };
            for (const QWidget* widget : window.findChildren<QWidget*>()) {
                if (!widget->isVisibleTo(&window)) {
                    continue;
                }
                if (const auto* label = qobject_cast<const QLabel*>(widget);
                    label != nullptr && label->buddy() != nullptr) {
                    note(label->text());
                } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
                    note(button->text());
                } else if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
                    for (int tab = 0; tab < tabs->count(); ++tab) {
                        note(tabs->tabText(tab));
                    }
                }
            }
            for (const QAction* menu : window.menuBar()->actions()) {
                note(menu->text());
            }
            for (const auto& [key, texts] : named) {
                QVERIFY2(texts.size() == 1, qPrintable(QStringLiteral("%1 (kind %2): %3")
                                                           .arg(key.toString())
                                                           .arg(kind)
                                                           .arg(texts.join(QStringLiteral(", ")))));
            }
            QVERIFY(named.size() > 10);
            // Alt+V opens the View menu at the first press, not only at the second.
            QTest::keyClick(&window, Qt::Key_V, Qt::AltModifier);
            QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
            QCOMPARE(window.menuBar()->activeAction()->text(), QStringLiteral("&View"));
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        }
    }

    /// The window as it first opens fits its screen's free area with a window manager's frame
    /// around it (Windows' at 100 %: 8-pixel borders and a 31-pixel title bar), so that its
    /// command and status line are not left below a taskbar; where even its least size does not
    /// fit (under Wine's offscreen platform an empty label asks for 1260 pixels), it takes that.
    void theFirstWindowFitsItsScreen() {
        FreshSetsWindow window;
        QVERIFY(ShowActive(window));
        const QSize free = window.screen()->availableGeometry().size();
        const QSize framed = window.size() + QSize(16, 39);
        const QSize least = window.minimumSize();
        QVERIFY2((framed.width() <= free.width() || window.width() == least.width()) &&
                     (framed.height() <= free.height() || window.height() == least.height()),
                 qPrintable(QStringLiteral("%1 × %2 framed, at least %3 × %4, on %5 × %6 free")
                                .arg(framed.width())
                                .arg(framed.height())
                                .arg(least.width())
                                .arg(least.height())
                                .arg(free.width())
                                .arg(free.height())));
    }

    /// Every control that takes the keyboard says what it does, and so do the save actions.
    void everyControlHasItsTooltip() {
        SetsWindow window;
        QVERIFY(ShowActive(window));
        for (const QWidget* control : window.findChildren<QWidget*>()) {
            // A tab bar's tips are its tabs' own.
            if ((control->focusPolicy() & Qt::TabFocus) != 0 && control->focusProxy() == nullptr &&
                control->isVisibleTo(&window) && qobject_cast<const QTabBar*>(control) == nullptr) {
                QVERIFY2(!control->toolTip().isEmpty(), qPrintable(control->objectName()));
            }
        }
        for (const QTabBar* tabs : window.findChildren<QTabBar*>()) {
            for (int tab = 0; tab < tabs->count(); ++tab) {
                QVERIFY2(!tabs->tabToolTip(tab).isEmpty(), qPrintable(tabs->tabText(tab)));
            }
        }
        for (const char* name : {"saveForTiled", "saveSheet"}) {
            const auto* action = Control<QAction>(&window, name);
            QVERIFY2(action->toolTip() != QAction(action->text()).toolTip(), name);
        }
    }

    /// The next window starts with the job and the folder that the last one left.
    void theNextWindowRemembers() {
        FixedAnswer answer{scratch_.In("kept/Sheet.png"), {}};
        QVERIFY(QDir().mkpath(scratch_.In("kept")));
        SetJob changed;
        {
            SetsWindow window(MakeSetInMemory, answer.Asker());
            QVERIFY(WaitShown(window));
            ChooseKind(window, 0);
            Enter(window, "count", "3");
            Enter(window, "weights", "2,1,1");
            Enter(window, "seed", "42");
            changed = window.Job();
            Control<QAction>(&window, "saveSheet")->trigger();
            QVERIFY(QTest::qWaitFor([&]() { return !window.Busy(); }, 20000));
        }
        // Kept in the tests' own settings folder, never in the user's.
        const QString file = QSettings().fileName();
        QVERIFY2(file.startsWith(settings_.Folder() + QLatin1Char('/')), qPrintable(file));
        const QByteArray written = FileBytes(file);
        QVERIFY2(written.contains("--seed, 42") && written.contains("folder="),
                 written.constData());
        SetsWindow next(MakeSetInMemory, answer.Asker());
        QVERIFY(next.Job() == changed);
        QCOMPARE(ShownCommand(next), ShellCommand(WriteCommandLine(AsTileJob(changed))));
        QCOMPARE(Control<QLineEdit>(&next, "weights")->text(), QStringLiteral("2,1,1"));
        QCOMPARE(Control<QLineEdit>(&next, "seed")->text(), QStringLiteral("42"));
        QVERIFY(WaitShown(next));
        QVERIFY(ShownMap(next) == MapOf(changed));
        answer.path.clear();  // the dialog is cancelled
        Control<QAction>(&next, "saveForTiled")->trigger();
        QCOMPARE(answer.proposed, scratch_.In("kept/Grass.tsx"));
    }

    /// With no folder saved in yet, the dialog proposes the folder the program started in,
    /// but the user's pictures when that is the program's own folder (a Start-menu entry starts
    /// it there, where a user may not write), and a named folder as it is.
    void theFirstSaveProposesAFolderTheUserOwns() {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        const QString mine = QDir(pictures).exists() ? pictures : QDir::homePath();
        struct Row {
            const char* name;
            QString started;  // the current folder
            QString pasted;   // a command, or none
            QString proposed;
        };
        const std::vector<Row> rows = {
            {"started elsewhere", scratch_.path(), {}, scratch_.In("Grass.tsx")},
            {"started in the program's folder",
             QCoreApplication::applicationDirPath(),
             {},
             QDir(mine).filePath("Grass.tsx")},
            {"a named folder", QCoreApplication::applicationDirPath(),
             "grass-tile --terrain \"" + scratch_.In("Named.tsx") + "\" Named.png",
             scratch_.In("Named.tsx")},
        };
        const QString before = QDir::currentPath();
        for (const Row& row : rows) {
            QVERIFY(QDir::setCurrent(row.started));
            FixedAnswer answer{{}, {}};  // the dialog is cancelled
            FreshSetsWindow window(MakeSetInMemory, answer.Asker());
            QVERIFY(WaitShown(window));
            if (!row.pasted.isEmpty()) {
                Enter(window, "command", row.pasted);
            }
            Control<QAction>(&window, "saveForTiled")->trigger();
            QVERIFY2(QDir::cleanPath(answer.proposed) == QDir::cleanPath(row.proposed),
                     qPrintable(row.name + (": " + answer.proposed)));
        }
        QVERIFY(QDir::setCurrent(before));
    }

    /// A remembered command line is read by grass-tile's reader; one it refuses now, or one
    /// that makes no set, leaves the window with its defaults.
    void aRememberedLineIsReadAgainOrIgnored() {
        struct Row {
            const char* name;
            QStringList words;
            bool taken;
        };
        const std::vector<Row> rows = {
            {"a terrain set",
             {"grass-tile", "--seed", "3", "--terrain", "T.tsx", "--map", "T.tmx"},
             true},
            {"a tileset",
             {"grass-tile", "--seed", "3", "-n", "2", "--tileset", "T.tsx", "--map", "T.tmx"},
             true},
            {"an unknown option", {"grass-tile", "--bogus", "--terrain", "T.tsx"}, false},
            {"a count out of range",
             {"grass-tile", "--seed", "1", "--count", "0", "--terrain", "T.tsx"},
             false},
            {"tiles, not a set", {"grass-tile", "--seed", "1", "Grass.bmp"}, false},
            {"help", {"grass-tile", "--help"}, false},
            {"a word alone", {"garbage"}, false},
        };
        const SetJob defaults = SetsWindow().Job();
        for (const Row& row : rows) {
            QSettings().setValue(QStringLiteral("job"), row.words);
            SetsWindow window;
            const std::optional<SetJob> written = JobOfCommand(ShellCommand(row.words));
            QVERIFY2(window.Job() == (row.taken ? written.value() : defaults), row.name);
            QVERIFY2(JobOfCommand(ShownCommand(window)) == window.Job(), row.name);
            QVERIFY2(WaitShown(window), row.name);
        }
    }

    /// Ctrl++, Ctrl+-, Ctrl+0 and Ctrl+wheel zoom both views from 1× to 4×, each pixel a block;
    /// the grid and the tile under the pointer.
    void zoomGridAndTheTileUnderThePointer() {
        SetsWindow window;
        window.resize(1280, 720);
        QVERIFY(ShowActive(window));
        QVERIFY(WaitShown(window));
        auto* map = Control<TileView>(&window, "mapView");
        auto* sheet = Control<TileView>(&window, "sheetView");
        const QImage one = map->Painted();
        struct Step {
            QKeyCombination keys;
            int zoom;
        };
        const std::vector<Step> steps = {
            {Qt::CTRL | Qt::Key_Plus, 2},  {Qt::CTRL | Qt::Key_Plus, 3},
            {Qt::CTRL | Qt::Key_Plus, 4},  {Qt::CTRL | Qt::Key_Plus, 4},
            {Qt::CTRL | Qt::Key_Minus, 3}, {Qt::CTRL | Qt::Key_0, 1},
            {Qt::CTRL | Qt::Key_Minus, 1},
        };
        for (const Step& step : steps) {
            QTest::keyClick(&window, step.keys.key(), step.keys.keyboardModifiers());
            QCOMPARE(map->Zoom(), step.zoom);
            QCOMPARE(sheet->Zoom(), step.zoom);
        }
        QWheelEvent wheel(QPointF(10, 10), map->viewport()->mapToGlobal(QPointF(10, 10)), {},
                          {0, 120}, Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(map->viewport(), &wheel);
        QCOMPARE(map->Zoom(), 2);
        const QImage two = map->Painted();
        QCOMPARE(two.size(), one.size() * 2);
        for (int y = 0; y < two.height(); y += 7) {
            for (int x = 0; x < two.width(); x += 5) {
                QCOMPARE(two.pixel(x, y), one.pixel(x / 2, y / 2));
            }
        }

        SetResult result;
        QString error;
        QVERIFY(MakeSetInMemory(window.Job(), {}, &result, &error));
        auto* hover = Control<QLabel>(&window, "hover");
        const int side = result.tileSide * 2;
        QVERIFY(MovePointer(map->viewport(), QPoint(side + side / 2, side / 2)));
        QCOMPARE(hover->text(), QStringLiteral("Tile %1").arg(result.mapCells[1]));
        QVERIFY(MovePointer(map->viewport(), QPoint(side / 2, side + side / 2)));
        QCOMPARE(hover->text(),
                 QStringLiteral("Tile %1").arg(result.mapCells[std::size_t(result.mapWidth)]));

        QVERIFY(two == map->Painted());
        QTest::mouseClick(Control<QCheckBox>(&window, "grid"), Qt::LeftButton);
        const QImage gridded = map->Painted();
        QVERIFY(gridded != two);
        QVERIFY(gridded.pixel(side + 1, 1) == two.pixel(side + 1, 1));
        QVERIFY(gridded.pixel(side, 1) != two.pixel(side, 1));
    }

    /// Zooming keeps in place the point of the map under the pointer (Ctrl+wheel) or in the
    /// middle of the view (the keys), as far as the map can be scrolled.
    void zoomKeepsItsPointInPlace() {
        SetsWindow window;
        window.resize(1200, 680);
        QVERIFY(ShowActive(window));
        Enter(window, "mapWidth", "60");
        Enter(window, "mapHeight", "60");
        QVERIFY(WaitShown(window));
        auto* map = Control<TileView>(&window, "mapView");
        auto* sheet = Control<TileView>(&window, "sheetView");
        const auto scrolled = [map]() {
            return QPoint(map->horizontalScrollBar()->value(), map->verticalScrollBar()->value());
        };
        // The map's point under `at`, in pixels of the map at 1×.
        const auto pointAt = [&](QPoint at) { return QPointF(scrolled() + at) / map->Zoom(); };
        map->horizontalScrollBar()->setValue(300);
        map->verticalScrollBar()->setValue(200);
        const QPoint middle = map->viewport()->rect().center();
        struct Step {
            const char* name;
            QPoint at;  // the pointer, or the middle for the keys
            int delta;  // of the wheel; 0 for the keys
            QKeyCombination keys;
            int zoom;
        };
        const std::vector<Step> steps = {
            {"Ctrl++", middle, 0, Qt::CTRL | Qt::Key_Plus, 2},
            {"wheel up near the top left", {40, 30}, 120, {}, 3},
            {"wheel down near the bottom right", middle + middle - QPoint(20, 10), -120, {}, 2},
            {"Ctrl+-", middle, 0, Qt::CTRL | Qt::Key_Minus, 1},
            // A touchpad sends a notch of 120 in parts: a step is a whole notch.
            {"a third of a notch up", {40, 30}, 40, {}, 1},
            {"two thirds of a notch up", {40, 30}, 40, {}, 1},
            {"the notch made whole", {40, 30}, 40, {}, 2},
            {"a notch and a half down", {40, 30}, -180, {}, 1},
            {"most of a notch down at 1x", {40, 30}, -100, {}, 1},
            {"a notch back up zooms at once", {40, 30}, 120, {}, 2},
            {"a part up, then a notch down", {40, 30}, 60, {}, 2},
            {"the notch down zooms at once", {40, 30}, -120, {}, 1},
        };
        for (const Step& step : steps) {
            const QPointF before = pointAt(step.at);
            if (step.delta == 0) {
                QTest::keyClick(&window, step.keys.key(), step.keys.keyboardModifiers());
            } else {
                QWheelEvent wheel(QPointF(step.at), map->viewport()->mapToGlobal(QPointF(step.at)),
                                  {}, {0, step.delta}, Qt::NoButton, Qt::ControlModifier,
                                  Qt::NoScrollPhase, false);
                QApplication::sendEvent(map->viewport(), &wheel);
            }
            QCOMPARE(map->Zoom(), step.zoom);
            QCOMPARE(sheet->Zoom(), step.zoom);  // the sheet's view follows
            const QPointF after = pointAt(step.at);
            QVERIFY2(std::abs(after.x() - before.x()) <= 1 && std::abs(after.y() - before.y()) <= 1,
                     qPrintable(QStringLiteral("%1: (%2, %3) became (%4, %5)")
                                    .arg(step.name)
                                    .arg(before.x())
                                    .arg(before.y())
                                    .arg(after.x())
                                    .arg(after.y())));
        }
    }

    /// What the map view puts on the screen, for the whole viewport or a part of it, scrolled
    /// or not: the cells as the view's picture has them, and the window's colour where the map
    /// ends, with no pixel left unpainted.
    void theMapViewPaintsEachPixelOfItsViewport() {
        SetsWindow window;
        window.resize(1280, 720);
        QVERIFY(ShowActive(window));
        QVERIFY(WaitShown(window));
        auto* view = Control<TileView>(&window, "mapView");
        QWidget* viewport = view->viewport();
        const QRgb background = view->palette().color(QPalette::Window).rgb();
        struct Case {
            const char* name;
            int zoom;
            bool scrolledToTheEnd;
            bool aroundTheCorner;  // a part across the map's lower right corner, or all of it
        };
        const std::vector<Case> cases = {
            {"1x, the map smaller than the view", 1, false, false},
            {"1x, a part across the map's corner", 1, false, true},
            {"4x, scrolled to the far end", 4, true, false},
            {"4x, a part at the corner, scrolled", 4, true, true},
        };
        for (const Case& row : cases) {
            view->SetZoom(row.zoom);
            const QImage picture = view->Painted();
            // At 1x the window's colour shows beside and below the map; at 4x the map is
            // larger than the view.
            const QSize room = viewport->size();
            QVERIFY2(row.zoom == 1
                         ? picture.width() < room.width() && picture.height() < room.height()
                         : picture.width() > room.width() && picture.height() > room.height(),
                     row.name);
            QScrollBar* across = view->horizontalScrollBar();
            QScrollBar* down = view->verticalScrollBar();
            across->setValue(row.scrolledToTheEnd ? across->maximum() : 0);
            down->setValue(row.scrolledToTheEnd ? down->maximum() : 0);
            QVERIFY2(!row.scrolledToTheEnd || (across->value() > 0 && down->value() > 0), row.name);
            const QPoint offset(across->value(), down->value());
            const QPoint corner = QPoint(picture.width(), picture.height()) - offset;
            const QRect part =
                row.aroundTheCorner
                    ? QRect(corner - QPoint(37, 29), QSize(90, 61)).intersected(viewport->rect())
                    : viewport->rect();
            // Marked first, so that a pixel the paint leaves alone shows.
            QImage shown(part.size(), QImage::Format_RGB32);
            shown.fill(qRgb(255, 0, 255));
            viewport->render(&shown, QPoint(), QRegion(part));
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    const QPoint at = part.topLeft() + QPoint(x, y) + offset;
                    const QRgb expected =
                        picture.rect().contains(at) ? picture.pixel(at) : background;
                    if (shown.pixel(x, y) != expected) {
                        QFAIL(qPrintable(
                            QStringLiteral("%1: pixel (%2, %3)").arg(row.name).arg(x).arg(y)));
                    }
                }
            }
        }
    }

    /// A map whose whole picture would be larger than the largest sheet is shown all the same:
    /// the view paints the cells in view from the sheet's tiles, at either end and zoomed.
    void aHugeMapIsPaintedFromItsTiles() {
        SetsWindow window;
        window.resize(1280, 720);
        QVERIFY(ShowActive(window));
        QVERIFY(WaitShown(window));
        Enter(window, "mapWidth", "1000");
        Enter(window, "mapHeight", "1000");
        QVERIFY(WaitShown(window));
        QVERIFY2(MessageOf(window, "status").contains(QStringLiteral("1000 × 1000")),
                 qPrintable(MessageOf(window, "status")));
        SetResult result;
        QString error;
        QVERIFY(MakeSetInMemory(window.Job(), {}, &result, &error));
        QImage whole;
        QVERIFY(!MapPicture(result, &whole, &error));  // too large to be one picture
        const int side = result.tileSide;
        const auto expected = [&](int x, int y) {
            const int tile = result.mapCells[std::size_t(y / side) * 1000 + std::size_t(x / side)];
            return result.sheet.pixel((tile % result.sheetColumns) * side + x % side,
                                      (tile / result.sheetColumns) * side + y % side);
        };
        auto* view = Control<TileView>(&window, "mapView");
        for (const int zoom : {1, 3}) {
            view->SetZoom(zoom);
            for (const bool far : {false, true}) {
                QScrollBar* across = view->horizontalScrollBar();
                QScrollBar* down = view->verticalScrollBar();
                across->setValue(far ? across->maximum() : 0);
                down->setValue(far ? down->maximum() : 0);
                const QPoint offset(across->value(), down->value());
                const QImage shown =
                    view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
                QVERIFY(!shown.isNull());
                for (int y = 0; y < shown.height(); y += 7) {
                    for (int x = 0; x < shown.width(); x += 5) {
                        // Each picture pixel is a zoom × zoom block (QPoint's / would round).
                        const int pictureX = (offset.x() + x) / zoom;
                        const int pictureY = (offset.y() + y) / zoom;
                        if (shown.pixel(x, y) != expected(pictureX, pictureY)) {
                            QFAIL(qPrintable(QStringLiteral("zoom %1, %2: pixel (%3, %4)")
                                                 .arg(zoom)
                                                 .arg(far ? "far end" : "start")
                                                 .arg(x)
                                                 .arg(y)));
                        }
                    }
                }
            }
        }
    }

    /// A map smaller than the view, shown after a larger one: the view and its picture hold
    /// the new cells, each pixel from its tile (black for an id the sheet lacks), and the view
    /// shows its background beyond them, nothing of the map before.
    void aSmallerMapAfterALargerOneLeavesNothingBehind() {
        // Two tiles of 2 × 2 pixels side by side: red and blue.
        QImage sheet(4, 2, QImage::Format_RGB32);
        sheet.fill(Qt::red);
        for (int y = 0; y < 2; ++y) {
            sheet.setPixel(2, y, qRgb(0, 0, 255));
            sheet.setPixel(3, y, qRgb(0, 0, 255));
        }
        struct Row {
            const char* name;
            int zoom;
            int columns;
            std::vector<int> ids;
        };
        const std::vector<Row> rows = {
            {"one cell at 1×", 1, 1, {1}},
            {"a row of three at 3×, one id past the sheet", 3, 3, {0, 2, 1}},
            {"two rows at 4×", 4, 2, {1, 0, 0, 1}},
        };
        for (const Row& row : rows) {
            TileView view;
            view.resize(120, 90);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            view.SetZoom(row.zoom);
            view.SetTiles(sheet, 2, 2, 20, std::vector<int>(20 * 15, 1));  // larger than the view
            view.viewport()->repaint();
            view.SetTiles(sheet, 2, 2, row.columns, row.ids);
            const QImage painted = view.Painted();
            const int side = 2 * row.zoom;
            const int lines = int(row.ids.size()) / row.columns;
            QCOMPARE(painted.size(), QSize(row.columns * side, lines * side));
            const QImage shown =
                view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QRgb background = view.palette().color(QPalette::Window).rgb();
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    QRgb expected = background;
                    if (x < painted.width() && y < painted.height()) {
                        const int id = row.ids[std::size_t(y / side * row.columns + x / side)];
                        expected = id == 0   ? qRgb(255, 0, 0)
                                   : id == 1 ? qRgb(0, 0, 255)
                                             : qRgb(0, 0, 0);
                        QVERIFY2(painted.pixel(x, y) == expected,
                                 qPrintable(QStringLiteral("%1: picture (%2, %3)")
                                                .arg(row.name)
                                                .arg(x)
                                                .arg(y)));
                    }
                    QVERIFY2(shown.pixel(x, y) == expected,
                             qPrintable(
                                 QStringLiteral("%1: view (%2, %3)").arg(row.name).arg(x).arg(y)));
                }
            }
        }
    }

  private:
    ScratchSettings settings_;
    ScratchDirectory scratch_;
};

GRASS_QT_TEST_MAIN(TestSetsWindow)
#include "test_sets_window.moc"
