// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

/// The program's icon, a gray pencil cup holding pencils, a ruler and a paint brush, in
/// 16 × 16, 32 × 32 and 48 × 48 pixels; the icon of the main window and of the save dialog.
QIcon GrassIcon();
