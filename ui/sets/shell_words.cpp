// SPDX-License-Identifier: MIT
#include "ui/sets/shell_words.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include "ui/sets/shell_syntax.h"

namespace {

bool NeedsNoQuotes(const QString& word) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_@%+=:,./-]+$"));
    return plain.match(word).hasMatch();
}

}  // namespace

QString UnclosedQuote() {
    return QCoreApplication::translate("grass-sets", "A quote in the command is not closed.");
}

QString ShellCommand(const QStringList& arguments) {
    QStringList quoted;
    for (const QString& word : arguments) {
        quoted.append(NeedsNoQuotes(word) ? word : QuotedForShell(word));
    }
    return quoted.join(u' ');
}
