// SPDX-License-Identifier: MIT
// Words as sh quotes and splits them.
#include "ui/sets/shell_syntax.h"
#include "ui/sets/shell_words.h"

#include <QRegularExpression>

bool ShellTakesAsItIs(const QString& word) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_@%+=:,./-]+$"));
    return plain.match(word).hasMatch();
}

QString QuotedForShell(const QString& word) {
    QString escaped = word;
    escaped.replace(QStringLiteral("'"), QStringLiteral("'\\''"));
    return QStringLiteral("'%1'").arg(escaped);
}

bool SplitShellCommand(const QString& command, QStringList* words, QString* error) {
    words->clear();
    QString word;
    bool inWord = false;
    QChar quote;  // '\'' or '"' while inside quotes
    for (qsizetype at = 0; at < command.size(); ++at) {
        const QChar c = command[at];
        if (quote == u'\'') {
            if (c == u'\'') {
                quote = QChar();
            } else {
                word += c;
            }
        } else if (quote == u'"') {
            if (c == u'"') {
                quote = QChar();
            } else if (c == u'\\' && at + 1 < command.size() &&
                       QStringLiteral("\"\\$`").contains(command[at + 1])) {
                word += command[++at];
            } else {
                word += c;
            }
        } else if (c.isSpace()) {
            if (inWord) {
                words->append(word);
                word.clear();
                inWord = false;
            }
        } else {
            inWord = true;
            if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (c == u'\\' && at + 1 < command.size()) {
                word += command[++at];
            } else {
                word += c;
            }
        }
    }
    if (!quote.isNull()) {
        *error = UnclosedQuote();
        return false;
    }
    if (inWord) {
        words->append(word);
    }
    return true;
}
