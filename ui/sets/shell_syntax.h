// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

/// What differs between the shells a command is written for: sh on Linux, cmd on Windows.

/// Whether the shell passes `word` to the program as it is, without quotes.
bool ShellTakesAsItIs(const QString& word);

/// `word`, which holds a character the shell would change, quoted so that the shell passes it
/// to the program as it is.
QString QuotedForShell(const QString& word);

/// The sentence for a command whose quote is not closed, the same on every system.
QString UnclosedQuote();
