// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

/// `arguments` as one command line for the platform's shell (sh, or cmd on Windows), each
/// quoted where the shell would otherwise change it.
QString ShellCommand(const QStringList& arguments);

/// The words of a command line as the platform's shell splits it: quotes and, for sh,
/// backslashes; for cmd, carets, %NAME% and the C runtime's backslashes. False with the reason
/// in `error` when a quote is not closed, or, on Windows, a word holds a quote.
bool SplitShellCommand(const QString& command, QStringList* words, QString* error);
