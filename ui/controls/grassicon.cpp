// SPDX-License-Identifier: MIT
#include "ui/controls/grassicon.h"

#include <QPixmap>

// The XPM files are C arrays: compiled in, they are read directly, where a file would be looked
// up through the image format plugins, each of which is loaded for it.
#include "grass_icon_16.xpm"
#include "grass_icon_32.xpm"
#include "grass_icon_48.xpm"

QIcon GrassIcon() {
    QIcon icon;
    for (const char* const* xpm : {grass_icon_16_xpm, grass_icon_32_xpm, grass_icon_48_xpm}) {
        icon.addPixmap(QPixmap(xpm));
    }
    return icon;
}
