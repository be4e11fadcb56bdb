// SPDX-License-Identifier: MIT
// Each window from the start of its process to its window mapped, against two bare Qt Widgets
// windows started the same way: an empty one, and one with a single line of text in the default
// font sized to that text before it is shown (the least any window does whose captions are
// sized to their font: it loads a font and shapes a line before its window is mapped).
//
// The benchmark starts a private Xvfb (it picks its own display) and, without a window manager
// there, watches the root window for the MapNotify of each program's top-level window: the
// moment the X server maps it. Each iteration starts one program with posix_spawn, waits for
// that event, then ends the program and waits for it. The programs take turns (random
// interleaving of the repetitions); their settings go to a scratch folder.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ratio_reporter.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "bench_startup: %s\n", why.c_str());
    std::exit(1);
}

/// A private Xvfb for the whole run, on the display it picks itself.
class PrivateXvfb {
  public:
    PrivateXvfb() {
        int ready[2];
        if (pipe(ready) != 0) {
            Fail("no pipe for Xvfb");
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        char number[32] = {};
        std::size_t got = 0;
        while (got + 1 < sizeof number) {
            const ssize_t read = ::read(ready[0], number + got, sizeof number - 1 - got);
            if (read <= 0) {
                break;
            }
            got += std::size_t(read);
            if (std::strchr(number, '\n') != nullptr) {
                break;
            }
        }
        close(ready[0]);
        if (got == 0) {
            Fail("Xvfb did not start (is it installed?)");
        }
        display_ = ":" + std::string(number, std::strcspn(number, "\n"));
    }
    ~PrivateXvfb() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    PrivateXvfb(const PrivateXvfb&) = delete;
    PrivateXvfb& operator=(const PrivateXvfb&) = delete;

    const std::string& Display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

/// Watches the root window of the display for windows being mapped.
class MapWatch {
  public:
    explicit MapWatch(const std::string& display) {
        connection_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection_) != 0) {
            Fail("cannot connect to " + display);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~MapWatch() { xcb_disconnect(connection_); }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    /// Forgets the events of earlier programs.
    void Drain() {
        Sync();
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            std::free(event);
        }
    }

    /// Waits for a top-level window (not an override-redirect popup) to be mapped.
    void WaitForMap() {
        while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
            const bool mapped =
                (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect == 0;
            std::free(event);
            if (mapped) {
                return;
            }
        }
        Fail("the X connection was lost");
    }

  private:
    /// A round trip, after which every event the server sent before it has arrived.
    void Sync() {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

struct Session {
    PrivateXvfb xvfb;
    MapWatch watch{xvfb.Display()};
    std::string scratch;
    std::vector<std::string> environment;

    Session() {
        char folder[] = "/tmp/bench_startup.XXXXXX";
        if (mkdtemp(folder) == nullptr) {
            Fail("no scratch folder");
        }
        scratch = folder;
        const auto replaced = [](const std::string& entry) {
            for (const char* name : {"DISPLAY=", "XDG_CONFIG_HOME=", "QT_QPA_PLATFORM="}) {
                if (entry.rfind(name, 0) == 0) {
                    return true;
                }
            }
            return false;
        };
        for (char** variable = environ; *variable != nullptr; ++variable) {
            if (!replaced(*variable)) {
                environment.emplace_back(*variable);
            }
        }
        environment.push_back("DISPLAY=" + xvfb.Display());
        environment.push_back("XDG_CONFIG_HOME=" + scratch);
    }
    ~Session() { std::system(("rm -rf '" + scratch + "'").c_str()); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

Session& TheSession() {
    static Session session;
    return session;
}

/// Starts `program`, waits until its window is mapped, ends it; the seconds to the map.
double StartToMapped(const char* program) {
    Session& session = TheSession();
    std::vector<char*> environment;
    for (std::string& entry : session.environment) {
        environment.push_back(entry.data());
    }
    environment.push_back(nullptr);
    std::string name = program;
    char* arguments[] = {name.data(), nullptr};
    session.watch.Drain();
    pid_t pid = 0;
    const auto start = Clock::now();
    if (posix_spawn(&pid, program, nullptr, nullptr, arguments, environment.data()) != 0) {
        Fail(std::string("cannot start ") + program);
    }
    session.watch.WaitForMap();
    const auto mapped = Clock::now();
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return std::chrono::duration<double>(mapped - start).count();
}

void Measure(benchmark::State& state, const char* program) {
    for (auto _ : state) {
        state.SetIterationTime(StartToMapped(program));
    }
}

void BM_BareWindow(benchmark::State& state) {
    Measure(state, GRASS_BARE_WINDOW);
}
void BM_BareTextWindow(benchmark::State& state) {
    Measure(state, GRASS_BARE_TEXT_WINDOW);
}
void BM_DrawGrass(benchmark::State& state) {
    Measure(state, GRASS_DRAW_GRASS);
}
void BM_GrassSets(benchmark::State& state) {
    Measure(state, GRASS_SETS);
}

void Repeated(benchmark::internal::Benchmark* benchmark) {
    benchmark->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(21)
        ->ReportAggregatesOnly(true);
}

}  // namespace

BENCHMARK(BM_BareWindow)->Apply(Repeated);
BENCHMARK(BM_BareTextWindow)->Apply(Repeated);
BENCHMARK(BM_DrawGrass)->Apply(Repeated);
BENCHMARK(BM_GrassSets)->Apply(Repeated);

int main(int argc, char** argv) {
    // One start of each first, so that every measured start finds the files in the page cache.
    for (const char* program :
         {GRASS_BARE_WINDOW, GRASS_BARE_TEXT_WINDOW, GRASS_DRAW_GRASS, GRASS_SETS}) {
        StartToMapped(program);
    }
    PairedRatioReporter reporter({{"BM_DrawGrass", "BM_BareWindow"},
                                  {"BM_DrawGrass", "BM_BareTextWindow"},
                                  {"BM_GrassSets", "BM_BareWindow"},
                                  {"BM_GrassSets", "BM_BareTextWindow"},
                                  {"BM_BareTextWindow", "BM_BareWindow"}});
    reporter.SetUnit(benchmark::kMillisecond);
    return RunInterleaved(argc, argv, reporter);
}
