// SPDX-License-Identifier: MIT
#include "ui/controls/font_setup_ahead.h"

#include <fontconfig/fontconfig.h>

// FcInit may be called from any thread; Qt's own call later finds the configuration made.
FontSetupAhead::FontSetupAhead() : setup_([] { FcInit(); }) {}
