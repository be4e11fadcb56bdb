// SPDX-License-Identifier: MIT
#pragma once

// Reference pictures in tests/data, compared by their pixels rather than their bytes.

#include <QImage>
#include <QString>

#include "picture_compare.h"
#include "reference_file.h"

namespace reference {

/// Compares the picture in `path` with the reference picture `name` by their decoded pixels,
/// so that another PNG encoder's bytes still match; or copies it there when rewriting.
inline QString PictureMismatch(const QString& name, const QString& path) {
    if (Rewriting()) {
        return Mismatch(name, FileBytes(path));
    }
    const QImage expected(PathOf(name));
    if (expected.isNull()) {
        return QStringLiteral("no reference picture %1").arg(PathOf(name));
    }
    // Opaque both ways, so that only the colours count.
    const QString mismatch = ::PictureMismatch(QImage(path).convertToFormat(QImage::Format_RGB32),
                                               expected.convertToFormat(QImage::Format_RGB32));
    return mismatch.isEmpty() ? mismatch : QStringLiteral("%1: %2").arg(name, mismatch);
}

}  // namespace reference
