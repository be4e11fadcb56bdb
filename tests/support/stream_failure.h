// SPDX-License-Identifier: MIT
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

/// What a grass-tile run whose standard output or error could not be written must leave.
struct StreamFailure {
    int exitCode = -1;
    QString mentions;  // a pattern for standard error's one line; empty: standard error stays empty
    QStringList files;  // what the run's directory holds afterwards
};

/// Empty when a run ended with `exitCode`, wrote `err` to standard error and left `files` as
/// `expected` says; otherwise what differs.
inline QString StreamFailureProblem(int exitCode, const QString& err, const QStringList& files,
                                    const StreamFailure& expected) {
    if (exitCode != expected.exitCode) {
        return QStringLiteral("exit code %1, expected %2; standard error: %3")
            .arg(exitCode)
            .arg(expected.exitCode)
            .arg(err);
    }
    if (expected.mentions.isEmpty()) {
        if (!err.isEmpty()) {
            return QStringLiteral("standard error should stay empty but holds: ") + err;
        }
    } else if (!QRegularExpression(expected.mentions).match(err).hasMatch() ||
               err.count(u'\n') != 1) {
        return QStringLiteral("standard error should be one line matching \"%1\" but is: %2")
            .arg(expected.mentions, err);
    }
    if (files != expected.files) {
        return QStringLiteral("the directory holds \"%1\", expected \"%2\"")
            .arg(files.join(u'|'), expected.files.join(u'|'));
    }
    return {};
}
