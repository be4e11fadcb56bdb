// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include "tile/jobs.h"
#include "tile/refusal.h"

/// What the command line asks for: a job to make, or text to print and leave.
struct ParsedCommandLine {
    enum class Action { Make, ShowHelp, ShowVersion };
    Action action = Action::Make;
    TileJob job;
    bool seedFromClock = false;  // no --seed: the seed is the time of day, printed after
    QString text;                // the help or version text
};

/// Parses grass-tile's arguments (the program name first, as in argv). On a usage error returns
/// false with a refusal: the one-line reason and the option it blames.
bool ParseTileCommandLine(const QStringList& arguments, float timeOfDay, ParsedCommandLine* parsed,
                          Refusal* refusal);

/// The same, for a caller that needs only the reason.
bool ParseTileCommandLine(const QStringList& arguments, float timeOfDay, ParsedCommandLine* parsed,
                          QString* error);

/// The arguments (the program name first, as in argv) that make exactly `job`: --seed always,
/// every other option only where it differs from its default. Parsed again, they give `job`.
QStringList WriteCommandLine(const TileJob& job);
