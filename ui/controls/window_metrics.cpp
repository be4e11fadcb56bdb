// SPDX-License-Identifier: MIT
#include "ui/controls/window_metrics.h"

QFont ControlFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral(GRASS_CONTROL_FONT_FAMILY));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

bool ControlFontNarrows() {
    return GRASS_CONTROL_FONT_NARROWS;
}
