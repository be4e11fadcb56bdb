// SPDX-License-Identifier: MIT
#include "ui/controls/window_metrics.h"

#include "ui/controls/font_stand_in.h"

namespace {

/// The sans serif that stands in for the controls' family where the system lacks it; an empty
/// family where it has it. Asked once, as the system's fonts stay while the program runs.
const QString& ControlFamilyStandIn() {
    static const QString standIn = [] {
        QFont asked(QStringLiteral(GRASS_CONTROL_FONT_FAMILY));
        asked.setStyleHint(QFont::SansSerif);
        return SansSerifStandIn(asked);
    }();
    return standIn;
}

}  // namespace

QFont ControlFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral(GRASS_CONTROL_FONT_FAMILY));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    if (ControlFontStandsIn()) {
        font.setFamily(ControlFamilyStandIn());
    }
    return font;
}

bool ControlFontStandsIn() {
    return !ControlFamilyStandIn().isEmpty();
}

bool ControlFontNarrows() {
    return GRASS_CONTROL_FONT_NARROWS;
}
