// SPDX-License-Identifier: MIT
#include "ui/sets/shell_words.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

namespace {

bool NeedsNoQuotes(const QString& word) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_@%+=:,./-]+$"));
    return plain.match(word).hasMatch();
}

QString Quoted(const QString& word) {
    if (NeedsNoQuotes(word)) {
        return word;
    }
#ifdef Q_OS_WIN
    QString escaped = word;
    escaped.replace(QStringLiteral("\""), QStringLiteral("\\\""));
    return QStringLiteral("\"%1\"").arg(escaped);
#else
    QString escaped = word;
    escaped.replace(QStringLiteral("'"), QStringLiteral("'\\''"));
    return QStringLiteral("'%1'").arg(escaped);
#endif
}

QString UnclosedQuote() {
    return QCoreApplication::translate("grass-sets", "A quote in the command is not closed.");
}

}  // namespace

QString ShellCommand(const QStringList& arguments) {
    QStringList quoted;
    for (const QString& word : arguments) {
        quoted.append(Quoted(word));
    }
    return quoted.join(u' ');
}

#ifdef Q_OS_WIN
bool SplitShellCommand(const QString& command, QStringList* words, QString* error) {
    if (command.count(u'"') % 2 != 0) {
        *error = UnclosedQuote();
        return false;
    }
    *words = QProcess::splitCommand(command);
    return true;
}
#else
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
#endif
