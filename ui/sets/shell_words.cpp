// SPDX-License-Identifier: MIT
#include "ui/sets/shell_words.h"

#include <QCoreApplication>

#include "ui/sets/shell_syntax.h"

QString UnclosedQuote() {
    return QCoreApplication::translate("grass-sets", "A quote in the command is not closed.");
}

QString ShellCommand(const QStringList& arguments) {
    QStringList quoted;
    for (const QString& word : arguments) {
        quoted.append(ShellTakesAsItIs(word) ? word : QuotedForShell(word));
    }
    return quoted.join(u' ');
}
