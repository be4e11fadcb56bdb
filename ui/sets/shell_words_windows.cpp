// SPDX-License-Identifier: MIT
// Words as cmd passes them to a program, and as the program's C runtime splits them.
#include "ui/sets/shell_syntax.h"

#include <QProcess>

#include "ui/sets/shell_words.h"

QString QuotedForShell(const QString& word) {
    QString escaped = word;
    escaped.replace(QStringLiteral("\""), QStringLiteral("\\\""));
    return QStringLiteral("\"%1\"").arg(escaped);
}

bool SplitShellCommand(const QString& command, QStringList* words, QString* error) {
    if (command.count(u'"') % 2 != 0) {
        *error = UnclosedQuote();
        return false;
    }
    *words = QProcess::splitCommand(command);
    return true;
}
