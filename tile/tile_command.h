// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

/// grass-tile as a whole: parses `arguments` (the program name first, as in argv), makes what
/// they ask for and prints what the user must see. Returns the exit status: 0 when done, 1 when
/// a tile could not be drawn or written, 2 for a usage error. Needs a QCoreApplication with the
/// program's name and version set.
int RunTileCommand(const QStringList& arguments);
