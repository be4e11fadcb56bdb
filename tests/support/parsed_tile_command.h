// SPDX-License-Identifier: MIT
// grass-tile's command line as its parser reads it, for the tests of the parser and its options.
#pragma once

#include <QStringList>

#include "tile/command_line.h"

/// The time of day that the parser is given, for a command without --seed.
inline constexpr float kClock = 43210.5f;

struct Parsed {
    bool ok = false;
    ParsedCommandLine result;
    Refusal refusal;
    QString error;  // the refusal's text, as grass-tile prints it
};

/// `arguments` after the program's name, parsed.
inline Parsed Parse(const QStringList& arguments) {
    Parsed parsed;
    parsed.ok = ParseTileCommandLine(QStringList{QStringLiteral("grass-tile")} + arguments, kClock,
                                     &parsed.result, &parsed.refusal);
    parsed.error = parsed.refusal.text;
    return parsed;
}
