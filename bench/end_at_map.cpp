// SPDX-License-Identifier: MIT
// Preloaded into a program (LD_PRELOAD), ends it at once when it asks the X server to map a
// window: a profiler then records the program's start up to its window's map and nothing after.
// No window manager runs on the benchmarks' private Xvfb, so the first map is the top-level
// window's.

#include <unistd.h>
#include <xcb/xcb.h>

extern "C" xcb_void_cookie_t xcb_map_window(xcb_connection_t* /*connection*/,
                                            xcb_window_t /*window*/) {
    _exit(0);
}
