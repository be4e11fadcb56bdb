// SPDX-License-Identifier: MIT
// grass-sets from a change to its map painted, against making the same set and map alone.
//
// Each window iteration types a new seed into the window's seed box and presses Enter, then runs
// the event loop until the map view's viewport has painted the new set: the time from the key
// to the end of that paint. The floor makes the same set with tile/'s runners and the whole
// map's picture, as grass-tile would, with no window. The window runs on the offscreen platform
// with its settings in a scratch folder; the floor and the window take turns.

#include <chrono>
#include <memory>
#include <utility>

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ratio_reporter.h"
#include "tile/command_line.h"
#include "ui/sets/set_runner.h"
#include "ui/sets/sets_window.h"
#include "ui/sets/shell_words.h"
#include "ui/sets/tile_view.h"

namespace {

using Clock = std::chrono::steady_clock;

/// grass-tile's arguments for each measured set, the program name first.
QStringList DefaultTerrainArguments() {
    return {QStringLiteral("grass-tile"), QStringLiteral("--seed"),    QStringLiteral("1"),
            QStringLiteral("--terrain"),  QStringLiteral("Grass.tsx"), QStringLiteral("--map"),
            QStringLiteral("Grass.tmx")};
}

// README, "Grass that meets the ground".
QStringList ReadmeTerrainArguments() {
    return {QStringLiteral("grass-tile"), QStringLiteral("--seed"),
            QStringLiteral("5"),          QStringLiteral("--count"),
            QStringLiteral("2"),          QStringLiteral("--ground-count"),
            QStringLiteral("3"),          QStringLiteral("--transition-count"),
            QStringLiteral("3"),          QStringLiteral("--terrain"),
            QStringLiteral("Land.tsx"),   QStringLiteral("--map"),
            QStringLiteral("Land.tmx")};
}

QStringList Tileset64Arguments() {
    return {QStringLiteral("grass-tile"), QStringLiteral("--seed"), QStringLiteral("1"),
            QStringLiteral("--count"),    QStringLiteral("64"),     QStringLiteral("--tileset"),
            QStringLiteral("Meadow.tsx"), QStringLiteral("--map"),  QStringLiteral("Meadow.tmx"),
            QStringLiteral("--map-size"), QStringLiteral("64x64")};
}

SetJob JobOf(const QStringList& arguments) {
    ParsedCommandLine parsed;
    QString error;
    if (!ParseTileCommandLine(arguments, 0, &parsed, &error)) {
        qFatal("the benchmark's command is refused: %s", qPrintable(error));
    }
    if (const auto* tileset = std::get_if<TilesetJob>(&parsed.job)) {
        return *tileset;
    }
    return std::get<TerrainJob>(parsed.job);
}

SetJob WithSeed(SetJob job, int seed) {
    std::visit([seed](auto& kind) { kind.seed = float(seed); }, job);
    return job;
}

/// Tells when the map view's viewport has painted while the window is not busy: the paint of the
/// newest set, once the event loop has returned from it.
class PaintWatch : public QObject {
  public:
    PaintWatch(const SetsWindow& window, QWidget* viewport) : window_(window) {
        viewport->installEventFilter(this);
    }

    void Arm() {
        armed_ = true;
        painted_ = false;
    }
    bool Painted() const { return painted_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (armed_ && event->type() == QEvent::Paint && !window_.Busy()) {
            painted_ = true;
            armed_ = false;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    const SetsWindow& window_;
    bool armed_ = false;
    bool painted_ = false;
};

/// One window for the whole run, shown on the offscreen platform.
SetsWindow& Window() {
    static SetsWindow* window = [] {
        auto* made = new SetsWindow;
        // Its first size on a screen with room for it; the offscreen screen is smaller, and the
        // window would shrink to fit it.
        made->resize(1200, 680);
        made->show();
        made->activateWindow();
        if (!QTest::qWaitForWindowExposed(made)) {
            qFatal("the sets window was not shown");
        }
        return made;
    }();
    return *window;
}

TileView* MapView() {
    return Window().findChild<TileView*>(QStringLiteral("mapView"));
}

/// Runs the event loop until `done`, waiting for events as the program's own loop does; fails
/// after 30 s.
template <typename Done>
void RunUntil(const Done& done) {
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout,
                     [] { qFatal("the sets window did not show its map in time"); });
    limit.start(30000);
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

/// Gives the window `arguments`' job through its command box and waits for its map.
void PasteCommand(const QStringList& arguments) {
    auto* command = Window().findChild<QLineEdit*>(QStringLiteral("command"));
    command->setFocus();
    command->selectAll();
    QTest::keyClicks(command, ShellCommand(arguments));
    QTest::keyClick(command, Qt::Key_Return);
    RunUntil([] { return !Window().Busy() && MapView()->HasPicture(); });
    if (Window().Job() != JobOf(arguments)) {
        qFatal("the sets window did not take the benchmark's command");
    }
}

void WindowChangeToMap(benchmark::State& state, const QStringList& arguments) {
    PasteCommand(arguments);
    PaintWatch watch(Window(), MapView()->viewport());
    auto* seed = Window().findChild<QLineEdit*>(QStringLiteral("seed"));
    seed->setFocus();
    int next = 1000;
    for (auto _ : state) {
        seed->selectAll();
        QTest::keyClicks(seed, QString::number(++next));
        // The typed seed is painted as it is typed, before the key that makes the set.
        QCoreApplication::processEvents();
        watch.Arm();
        const auto start = Clock::now();
        QTest::keyClick(seed, Qt::Key_Return);
        RunUntil([&] { return watch.Painted(); });
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    if (Window().Job() != WithSeed(JobOf(arguments), next)) {
        state.SkipWithError("the window's job is not the last seed's");
    }
}

void SetAndMapAlone(benchmark::State& state, const QStringList& arguments) {
    const SetJob job = JobOf(arguments);
    int next = 1000;
    for (auto _ : state) {
        const auto start = Clock::now();
        SetResult result;
        QImage map;
        QString error;
        if (!MakeSetInMemory(WithSeed(job, ++next), {}, &result, &error) ||
            !MapPicture(result, &map, &error)) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(map.constBits());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

void BM_WindowDefaultTerrain(benchmark::State& state) {
    WindowChangeToMap(state, DefaultTerrainArguments());
}
void BM_AloneDefaultTerrain(benchmark::State& state) {
    SetAndMapAlone(state, DefaultTerrainArguments());
}
void BM_WindowReadmeTerrain(benchmark::State& state) {
    WindowChangeToMap(state, ReadmeTerrainArguments());
}
void BM_AloneReadmeTerrain(benchmark::State& state) {
    SetAndMapAlone(state, ReadmeTerrainArguments());
}
void BM_WindowTileset64(benchmark::State& state) {
    WindowChangeToMap(state, Tileset64Arguments());
}
void BM_AloneTileset64(benchmark::State& state) {
    SetAndMapAlone(state, Tileset64Arguments());
}

void Repeated(benchmark::internal::Benchmark* benchmark) {
    benchmark->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(21)
        ->ReportAggregatesOnly(true)
        ->MinTime(0.2);
}

}  // namespace

BENCHMARK(BM_AloneDefaultTerrain)->Apply(Repeated);
BENCHMARK(BM_WindowDefaultTerrain)->Apply(Repeated);
BENCHMARK(BM_AloneReadmeTerrain)->Apply(Repeated);
BENCHMARK(BM_WindowReadmeTerrain)->Apply(Repeated);
BENCHMARK(BM_AloneTileset64)->Apply(Repeated);
BENCHMARK(BM_WindowTileset64)->Apply(Repeated);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    // The window remembers its job between runs: here in a scratch folder, not the user's.
    const QTemporaryDir settings;
    QCoreApplication::setOrganizationName(QStringLiteral("draw-grass"));
    QCoreApplication::setApplicationName(QStringLiteral("bench_sets_window"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    PairedRatioReporter reporter({{"BM_WindowDefaultTerrain", "BM_AloneDefaultTerrain"},
                                  {"BM_WindowReadmeTerrain", "BM_AloneReadmeTerrain"},
                                  {"BM_WindowTileset64", "BM_AloneTileset64"}});
    const int result = RunInterleaved(argc, argv, reporter);
    delete &Window();
    return result;
}
