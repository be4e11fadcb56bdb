// SPDX-License-Identifier: MIT
#include "ui/controls/font_setup_ahead.h"

// Qt asks Windows for its fonts as it needs them: there is no configuration to read first.
FontSetupAhead::FontSetupAhead() = default;
