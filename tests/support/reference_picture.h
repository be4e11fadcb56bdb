// SPDX-License-Identifier: MIT
#pragma once

// Reference pictures in tests/data, compared by their pixels rather than their bytes.

#include <QImage>
#include <QString>

#include "reference_file.h"

namespace reference {

/// Compares the picture in `path` with the reference picture `name` by their decoded pixels,
/// so that another PNG encoder's bytes still match; or copies it there when rewriting.
inline QString PictureMismatch(const QString& name, const QString& path) {
    if (Rewriting()) {
        return Mismatch(name, FileBytes(path));
    }
    const QImage expected = QImage(PathOf(name)).convertToFormat(QImage::Format_RGB32);
    const QImage actual = QImage(path).convertToFormat(QImage::Format_RGB32);
    if (expected.isNull()) {
        return QStringLiteral("no reference picture %1").arg(PathOf(name));
    }
    if (actual.size() != expected.size()) {
        return QStringLiteral("%1 is %2 x %3 pixels, the output %4 x %5")
            .arg(name)
            .arg(expected.width())
            .arg(expected.height())
            .arg(actual.width())
            .arg(actual.height());
    }
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                return QStringLiteral("%1 and the output differ at (%2, %3)")
                    .arg(name)
                    .arg(x)
                    .arg(y);
            }
        }
    }
    return {};
}

}  // namespace reference
