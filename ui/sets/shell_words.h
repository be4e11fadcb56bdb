// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

/// `arguments` as one command line for the platform's shell (sh, or cmd on Windows), each
/// quoted where the shell would otherwise change it.
QString ShellCommand(const QStringList& arguments);

/// The words of a command line as the platform's shell splits it: quotes and, for sh,
/// backslashes, a ~ at a word's start, $NAME and ${NAME} from the environment and comments; for
/// cmd, carets, %NAME% and the C runtime's backslashes. False with the reason in `error` when a
/// quote is not closed, on Windows when a word holds a quote, and for sh when the shell would do
/// other than hand the program words (a pattern, a command substitution, another command, a
/// redirection, a special parameter such as $1).
bool SplitShellCommand(const QString& command, QStringList* words, QString* error);
