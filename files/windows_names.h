// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

/// Why Windows would refuse `path` or write it under another name, as one sentence for the
/// user; empty when it takes the name as it is. Each part between '\' or '/' is checked: none
/// may hold any of <>"|?*, a ':' (a leading "C:" is the drive) or a control character, be a
/// device's name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, in any case, with any
/// extension), or end in a dot or a blank, which Windows would drop ("tile.bmp." is written as
/// "tile.bmp"). "." and ".." stay what they are. Plain text, so that every system can test it;
/// only Windows' file writer calls it.
QString WindowsNameProblem(const QString& path);
