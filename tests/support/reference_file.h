// SPDX-License-Identifier: MIT
#pragma once

// Reference files in tests/data: what the program made once, kept byte for byte, so that a test
// notices when a tile, a file or a text changes. scripts/rewrite-reference-files.sh makes them
// anew, and only then are they written instead of compared.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include "file_bytes.h"

namespace reference {

/// Whether this run writes the reference files instead of comparing with them.
inline bool Rewriting() {
    return qEnvironmentVariable("GRASS_REWRITE_REFERENCE_FILES") == QStringLiteral("yes");
}

inline QString PathOf(const QString& name) {
    return QStringLiteral(GRASS_TEST_DATA "/") + name;
}

/// Compares `actual` with the reference file `name`, or writes it there when rewriting. The
/// empty text when they agree; otherwise where they part.
inline QString Mismatch(const QString& name, const QByteArray& actual) {
    const QString path = PathOf(name);
    if (Rewriting()) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(actual) != actual.size() ||
            !file.flush()) {
            return QStringLiteral("could not write %1").arg(path);
        }
        return {};
    }
    const QByteArray expected = FileBytes(path);
    if (expected.isEmpty()) {
        return QStringLiteral("no reference file %1").arg(path);
    }
    if (expected == actual) {
        return {};
    }
    qsizetype at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) {
        ++at;
    }
    return QStringLiteral("%1 (%2 bytes) and the output (%3 bytes) differ from byte %4 on")
        .arg(name)
        .arg(expected.size())
        .arg(actual.size())
        .arg(at);
}

}  // namespace reference
