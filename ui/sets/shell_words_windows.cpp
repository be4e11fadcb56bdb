// SPDX-License-Identifier: MIT
// Words as cmd passes them to a program, and as the program's C runtime splits them.
#include "ui/sets/shell_syntax.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include "ui/sets/shell_words.h"

namespace {

/// A word's run of backslashes from `at` on, as the C runtime reads it when a quote follows:
/// each pair stands for one backslash, and an odd one out makes the quote a character.
qsizetype BackslashesFrom(const QString& text, qsizetype at) {
    qsizetype count = 0;
    while (at + count < text.size() && text[at + count] == u'\\') {
        ++count;
    }
    return count;
}

/// The command with each %NAME% of a set variable replaced by its value, as cmd does at its
/// prompt before anything else, inside quotes too; a name that is not set stays as it is, and
/// cmd looks for the next name from its closing %.
QString WithVariables(const QString& command) {
    QString expanded;
    qsizetype at = 0;
    while (at < command.size()) {
        const qsizetype end = command.indexOf(u'%', at + 1);
        if (command[at] != u'%' || end < 0) {
            expanded += command[at++];
            continue;
        }
        const QString name = command.mid(at + 1, end - at - 1);
        if (!name.isEmpty() && qEnvironmentVariableIsSet(qPrintable(name))) {
            expanded += qEnvironmentVariable(qPrintable(name));
            at = end + 1;
        } else {
            expanded += command.mid(at, end - at);
            at = end;
        }
    }
    return expanded;
}

/// The command as cmd hands it to the program: a caret outside quotes takes the next
/// character as it is.
QString WithoutCarets(const QString& command) {
    QString line;
    bool quoted = false;
    for (qsizetype at = 0; at < command.size(); ++at) {
        if (command[at] == u'"') {
            quoted = !quoted;
        } else if (command[at] == u'^' && !quoted) {
            if (++at == command.size()) {
                break;
            }
        }
        line += command[at];
    }
    return line;
}

/// The words of the program's command line, as the C runtime splits it. False when a quote
/// is left open.
bool RuntimeWords(const QString& line, QStringList* words) {
    words->clear();
    QString word;
    bool inWord = false;
    bool quoted = false;
    qsizetype at = 0;
    while (at < line.size()) {
        const QChar c = line[at];
        if (!quoted && (c == u' ' || c == u'\t')) {
            if (inWord) {
                words->append(word);
                word.clear();
                inWord = false;
            }
            ++at;
            continue;
        }
        inWord = true;
        if (c == u'\\') {
            const qsizetype slashes = BackslashesFrom(line, at);
            at += slashes;
            const bool beforeQuote = at < line.size() && line[at] == u'"';
            word += QString(beforeQuote ? slashes / 2 : slashes, u'\\');
            if (beforeQuote && slashes % 2 == 1) {
                word += u'"';
                ++at;
            }
        } else if (c == u'"') {
            // Inside quotes, "" is a quote character that ends them, as CommandLineToArgvW
            // reads it (Qt takes a program's words from there).
            if (quoted && at + 1 < line.size() && line[at + 1] == u'"') {
                word += u'"';
                quoted = false;
                ++at;
            } else {
                quoted = !quoted;
            }
            ++at;
        } else {
            word += c;
            ++at;
        }
    }
    if (inWord) {
        words->append(word);
    }
    return !quoted;
}

}  // namespace

bool ShellTakesAsItIs(const QString& word) {
    // No %: cmd would read %NAME% as a variable.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_@+=:,./-]+$"));
    return plain.match(word).hasMatch();
}

QString QuotedForShell(const QString& word) {
    QString quoted = QStringLiteral("\"");
    for (qsizetype at = 0; at < word.size(); ++at) {
        const qsizetype slashes = BackslashesFrom(word, at);
        if (slashes > 0) {
            // Doubled where a quote follows them: a quote of the word, the closing one, or one
            // of those around a %.
            const qsizetype next = at + slashes;
            const bool beforeQuote =
                next == word.size() || word[next] == u'"' || word[next] == u'%';
            quoted += QString(beforeQuote ? 2 * slashes : slashes, u'\\');
            at += slashes - 1;
        } else if (word[at] == u'"') {
            // The C runtime's form. cmd takes this \" for a closing quote, but no name on
            // Windows holds a quote, and a pasted word with one is refused.
            quoted += QStringLiteral("\\\"");
        } else if (word[at] == u'%') {
            // Outside the quotes, and with a quote on each side, so that no %NAME% is formed.
            quoted += QStringLiteral("\"%\"");
        } else {
            quoted += word[at];
        }
    }
    return quoted + u'"';
}

bool SplitShellCommand(const QString& command, QStringList* words, QString* error) {
    if (!RuntimeWords(WithoutCarets(WithVariables(command)), words)) {
        *error = UnclosedQuote();
        return false;
    }
    // No name or number holds a quote, and the command shown for one could not be given to
    // cmd safely: cmd would take the quote for the end of the quoted name.
    for (const QString& word : *words) {
        if (word.contains(u'"')) {
            *error = QCoreApplication::translate(
                         "grass-sets", "\"%1\" holds a quote, which no name on Windows can hold.")
                         .arg(word);
            return false;
        }
    }
    return true;
}
