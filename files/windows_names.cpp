// SPDX-License-Identifier: MIT
#include "files/windows_names.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// Decides from the text of a path alone whether Windows would accept its names. WindowsNameProblem
// sets the drive aside, cuts the rest at both kinds of slash and hands each part to PartProblem,
// which tries its tests in a fixed order. The first problem found ends the search and comes back
// as a translated sentence; an empty string means that none was found.
bool IsDriveLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

/// `path` without its drive ("C:"), which is the one place a ':' may stand.
QStringView WithoutDrive(QStringView path) {
    // "C:a.png" gives "a.png", while "1:a.png" stays whole and its colon is refused later.
    return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == u':' ? path.mid(2) : path;
}

/// The name before its first dot, without the blanks that Windows drops before one.
bool IsDeviceName(QStringView part) {
    // An extension does not hide a device: "nul.tar.gz" is cut to "nul", and "NUL .txt" to "NUL "
    // before the blank goes.
    QString base = part.left(part.indexOf(u'.') < 0 ? part.size() : part.indexOf(u'.')).toString();
    while (base.endsWith(u' ')) {
        base.chop(1);
    }
    base = base.toUpper();
    static const QStringList kDevices = {QStringLiteral("CON"), QStringLiteral("PRN"),
                                         QStringLiteral("AUX"), QStringLiteral("NUL")};
    if (kDevices.contains(base)) {
        return true;
    }
    // Exactly one digit from 1 to 9 may follow, so "COM1" is a device but "COM0" and "COM10" are
    // not.
    return base.size() == 4 &&
           (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT"))) &&
           base[3] >= u'1' && base[3] <= u'9';
}

/// The first character of `part` that no Windows name may hold; a null QChar when there is none.
QChar RefusedCharacter(QStringView part) {
    for (const QChar c : part) {
        if (c.unicode() < 0x20 || QStringView(u"<>\"|?*:").contains(c)) {
            return c;
        }
    }
    return {};
}

/// What is wrong with one part of the path; empty when nothing is.
QString PartProblem(const QString& path, QStringView part) {
    // Empty parts come from a leading, doubled or trailing slash. "." and ".." are let through
    // here because the test for a final dot would refuse them.
    if (part.isEmpty() || part == u"." || part == u"..") {
        return {};
    }
    const QChar refused = RefusedCharacter(part);
    // Control characters have a message of their own that does not quote them, as they would not
    // show.
    if (refused.unicode() != 0 && refused.unicode() < 0x20) {
        return QCoreApplication::translate("grass-tile",
                                           "Could not write \"%1\": \"%2\" holds a control "
                                           "character, which Windows does not allow in a name.")
            .arg(path, part.toString());
    }
    if (refused.unicode() != 0) {
        return QCoreApplication::translate("grass-tile",
                                           "Could not write \"%1\": \"%2\" holds '%3', which "
                                           "Windows does not allow in a name.")
            .arg(path, part.toString(), QString(refused));
    }
    if (IsDeviceName(part)) {
        return QCoreApplication::translate("grass-tile",
                                           "Could not write \"%1\": \"%2\" is the name of a "
                                           "device on Windows; name the file otherwise.")
            .arg(path, part.toString());
    }
    if (part.endsWith(u'.') || part.endsWith(u' ')) {
        return QCoreApplication::translate("grass-tile",
                                           "Could not write \"%1\": \"%2\" ends in a dot or a "
                                           "blank, which Windows would drop from the name.")
            .arg(path, part.toString());
    }
    return {};
}

}  // namespace

QString WindowsNameProblem(const QString& path) {
    const QStringView rest = WithoutDrive(path);
    qsizetype start = 0;
    // Runs one step past the end so that the last part, which no slash closes, is tested too; the
    // size comparison comes first, so that step reads no character. "C:\out\a?.png" yields an
    // empty part, "out" and "a?.png", and the last is refused.
    for (qsizetype i = 0; i <= rest.size(); ++i) {
        if (i == rest.size() || rest[i] == u'/' || rest[i] == u'\\') {
            const QString problem = PartProblem(path, rest.mid(start, i - start));
            if (!problem.isEmpty()) {
                return problem;
            }
            start = i + 1;
        }
    }
    return {};
}
