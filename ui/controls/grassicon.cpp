// SPDX-License-Identifier: MIT
#include "ui/controls/grassicon.h"

QIcon GrassIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        icon.addFile(QStringLiteral(":/icons/grass_icon_%1.xpm").arg(size), QSize(size, size));
    }
    return icon;
}
