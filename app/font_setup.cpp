// SPDX-License-Identifier: MIT
#include "font_setup.h"

#if defined(GRASS_FONTCONFIG_AHEAD)
#include <fontconfig/fontconfig.h>
#endif

FontSetupAhead::FontSetupAhead() {
#if defined(GRASS_FONTCONFIG_AHEAD)
    // FcInit is safe on any thread; Qt's own call later finds the configuration made.
    setup_ = std::thread([] { FcInit(); });
#endif
}

void FontSetupAhead::Wait() {
    if (setup_.joinable()) {
        setup_.join();
    }
}
