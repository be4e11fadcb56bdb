// SPDX-License-Identifier: MIT
#include "ui/controls/font_stand_in.h"

// fontconfig draws a missing family in the sans serif its configuration names for the style
// hint (its "sans-serif" alias): the font stays as it is.
QString SansSerifStandIn(const QFont&) {
    return {};
}
