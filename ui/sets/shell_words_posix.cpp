// SPDX-License-Identifier: MIT
// Words as sh quotes, expands and splits them.
#include "ui/sets/shell_syntax.h"
#include "ui/sets/shell_words.h"

#include <pwd.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <optional>
#include <vector>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("grass-sets", text);
}

bool IsNameStart(QChar c) {
    return c == u'_' || (c.unicode() < 128 && c.isLetter());
}

bool IsNameCharacter(QChar c) {
    return IsNameStart(c) || (c.unicode() < 128 && c.isDigit());
}

/// The blanks that split a word, as sh's IFS has them by default: an unquoted expansion's value
/// is split at them too.
bool IsFieldBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

/// The characters of a login name that a ~NAME may hold.
bool IsLoginCharacter(QChar c) {
    return IsNameCharacter(c) || c == u'.' || c == u'-';
}

/// The home folder of the user `name`, as sh looks it up; none when there is no such user.
std::optional<QString> HomeOfUser(const QString& name) {
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwnam_r(QFile::encodeName(name).constData(), &entry, buffer.data(), buffer.size(),
                   &found) != 0 ||
        found == nullptr) {
        return std::nullopt;
    }
    return QFile::decodeName(found->pw_dir);
}

/// Reads a command into words as sh does: quotes and backslashes, a ~ at a word's start,
/// $NAME and ${NAME} from the environment (an unset one as empty), an unquoted expansion split
/// at blanks, and a # at a word's start beginning a comment. What sh would do otherwise than
/// take as a word (run another command, expand a pattern, substitute a command's output) is
/// refused, so that the window never reads a command otherwise than the shell.
class PosixWords {
  public:
    explicit PosixWords(const QString& command) : command_(command) {}

    bool Split(QStringList* words, QString* error) {
        while (at_ < command_.size() && Read()) {
        }
        if (!error_.isEmpty()) {
            *error = error_;
            return false;
        }
        EndWord();
        *words = words_;
        return true;
    }

  private:
    QChar At(qsizetype at) const { return at < command_.size() ? command_[at] : QChar(); }

    bool Refuse(const QString& reason) {
        error_ = reason;
        return false;
    }

    void Append(QChar c) {
        word_ += c;
        inWord_ = true;
    }

    void EndWord() {
        if (inWord_) {
            words_.append(word_);
        }
        word_.clear();
        inWord_ = false;
    }

    /// Reads what starts at at_, outside quotes; false when the command ends here or is refused.
    bool Read() {
        const QChar c = command_[at_];
        if (c == u'\n' && !command_.mid(at_).trimmed().isEmpty()) {
            return Refuse(
                Tr("The command holds more than one line: the shell would run each line "
                   "as a command of its own. Paste one line."));
        }
        if (c.isSpace()) {
            EndWord();
            started_ = false;
            ++at_;
            return true;
        }
        const bool atWordStart = !started_;
        started_ = true;
        if (c == u'#' && atWordStart) {
            at_ = command_.size();  // a comment, to the end of the line
            return false;
        }
        if (QStringLiteral("|&;<>()").contains(c)) {
            return Refuse(Tr("The command holds %1 outside quotes, which the shell reads as "
                             "part of another command or of a redirection, not of a word: put "
                             "it in quotes to have it in a name.")
                              .arg(c));
        }
        if (QStringLiteral("*?[").contains(c)) {
            return Refuse(Tr("The command holds %1 outside quotes, which the shell would replace "
                             "with the names of the files it matches: put it in quotes to have "
                             "it in a name.")
                              .arg(c));
        }
        if (c == u'`') {
            return CommandSubstitution();
        }
        if (c == u'~' && atWordStart) {
            return ReadTilde();
        }
        if (c == u'~' && AfterAssignment()) {
            return Refuse(Tr("The command holds \"%1~\": bash reads a ~ after the = of such a "
                             "word as the home folder, sh as itself. Write the folder itself, or "
                             "put the ~ in quotes.")
                              .arg(word_));
        }
        if (c == u'\'') {
            return ReadSingleQuoted();
        }
        if (c == u'"') {
            return ReadDoubleQuoted();
        }
        if (c == u'$') {
            return ReadDollar(false);
        }
        if (c == u'\\' && at_ + 1 < command_.size()) {
            if (command_[at_ + 1] != u'\n') {  // a backslash before a line's end joins two lines
                Append(command_[at_ + 1]);
            }
            at_ += 2;
            return true;
        }
        Append(c);
        ++at_;
        return true;
    }

    /// Whether the word so far reads NAME=, or NAME=…: as the start of a variable's value,
    /// where bash, unlike sh, takes a ~ that follows as the home folder.
    bool AfterAssignment() const {
        static const QRegularExpression assignment(
            QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*=(.*:)?$"));
        return assignment.match(word_).hasMatch();
    }

    bool CommandSubstitution() {
        return Refuse(
            Tr("The command holds a command substitution, whose output the shell "
               "would put in its place: run it in a terminal and paste its result, or "
               "put the $ or ` in single quotes."));
    }

    bool ReadSingleQuoted() {
        const qsizetype end = command_.indexOf(u'\'', at_ + 1);
        if (end < 0) {
            return Refuse(UnclosedQuote());
        }
        word_ += command_.mid(at_ + 1, end - at_ - 1);
        inWord_ = true;
        at_ = end + 1;
        return true;
    }

    bool ReadDoubleQuoted() {
        inWord_ = true;
        ++at_;
        while (at_ < command_.size()) {
            const QChar c = command_[at_];
            if (c == u'"') {
                ++at_;
                return true;
            }
            if (c == u'\\' && QStringLiteral("\"\\$`\n").contains(At(at_ + 1))) {
                if (command_[at_ + 1] != u'\n') {
                    word_ += command_[at_ + 1];
                }
                at_ += 2;
            } else if (c == u'$') {
                if (!ReadDollar(true)) {
                    return false;
                }
            } else if (c == u'`') {
                return CommandSubstitution();
            } else {
                word_ += c;
                ++at_;
            }
        }
        return Refuse(UnclosedQuote());
    }

    /// A $ at at_: $NAME or ${NAME} is the variable's value; a $ that starts nothing is itself.
    bool ReadDollar(bool quoted) {
        const QChar next = At(at_ + 1);
        if (IsNameStart(next)) {
            qsizetype end = at_ + 1;
            while (IsNameCharacter(At(end))) {
                ++end;
            }
            const QString name = command_.mid(at_ + 1, end - at_ - 1);
            at_ = end;
            return Expand(name, quoted);
        }
        if (next == u'{') {
            const qsizetype end = command_.indexOf(u'}', at_ + 2);
            const QString name = end < 0 ? QString() : command_.mid(at_ + 2, end - at_ - 2);
            static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
            if (!plainName.match(name).hasMatch()) {
                return Refuse(
                    Tr("The command holds \"%1\": of the shell's ${…} forms, only "
                       "${NAME} is read here, as the variable NAME. Write the value "
                       "itself, or put the $ in single quotes.")
                        .arg(end < 0 ? command_.mid(at_) : command_.mid(at_, end - at_ + 1)));
            }
            at_ = end + 1;
            return Expand(name, quoted);
        }
        if (next == u'(') {
            return CommandSubstitution();
        }
        if ((next.unicode() < 128 && next.isDigit()) || QStringLiteral("@*#?-$!").contains(next) ||
            (!quoted && (next == u'\'' || next == u'"'))) {
            return Refuse(Tr("The command holds \"$%1\", which the shell would replace with a "
                             "value of its own: only $NAME and ${NAME} are read here, from the "
                             "environment. Put a $ meant as itself in single quotes.")
                              .arg(next));
        }
        Append(u'$');
        ++at_;
        return true;
    }

    /// The value of the variable `name`, empty when it is not set, as sh reads it: as it is
    /// inside double quotes; outside them split into words at its blanks, and refused where
    /// it holds a pattern that the shell would match against files.
    bool Expand(const QString& name, bool quoted) {
        const QString value = qEnvironmentVariable(qPrintable(name));
        if (quoted) {
            word_ += value;
            return true;
        }
        for (const QChar c : value) {
            if (IsFieldBlank(c)) {
                EndWord();
            } else if (QStringLiteral("*?[").contains(c)) {
                return Refuse(Tr("$%1 holds %2, which the shell would replace with the names of "
                                 "the files it matches: put $%1 in double quotes.")
                                  .arg(name, c));
            } else {
                Append(c);
            }
        }
        return true;
    }

    /// A ~ at a word's start: ~ and ~/… stand for the home folder, $HOME; ~NAME and ~NAME/…
    /// for the home folder of the user NAME, or for themselves when there is no such user.
    bool ReadTilde() {
        qsizetype end = at_ + 1;
        while (IsLoginCharacter(At(end))) {
            ++end;
        }
        const QString name = command_.mid(at_ + 1, end - at_ - 1);
        const QChar after = At(end);
        static const QRegularExpression ambiguous(QStringLiteral("^([-+].*|[0-9]+)$"));
        if (!(after.isNull() || after.isSpace() || after == u'/') ||
            ambiguous.match(name).hasMatch()) {
            return Refuse(Tr("The command holds \"%1\": a ~ at the start of a word is read only "
                             "as ~, ~/…, ~NAME or ~NAME/…, as every shell reads them. Put the ~ "
                             "in quotes to have it in a name.")
                              .arg(command_.mid(at_, end - at_ + 1)));
        }
        at_ = end;
        if (name.isEmpty()) {
            const QString home = qEnvironmentVariable("HOME");
            if (home.isEmpty()) {
                return Refuse(
                    Tr("The command holds ~, the home folder, but HOME is not set: "
                       "write the folder itself."));
            }
            word_ += home;
        } else if (const std::optional<QString> home = HomeOfUser(name)) {
            word_ += *home;
        } else {
            word_ += u'~' + name;
        }
        inWord_ = true;
        return true;
    }

    const QString& command_;
    qsizetype at_ = 0;
    QString word_;
    bool inWord_ = false;   // a word has begun, though it may still be empty ('')
    bool started_ = false;  // the command's text has a word here, though it may expand to none
    QStringList words_;
    QString error_;
};

}  // namespace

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
    return PosixWords(command).Split(words, error);
}
