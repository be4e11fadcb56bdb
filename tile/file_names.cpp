// SPDX-License-Identifier: MIT
#include "tile/file_names.h"

#include <QDir>
#include <algorithm>

namespace {

int DigitsOf(int value) {
    int digits = 1;
    for (; value >= 10; value /= 10) {
        ++digits;
    }
    return digits;
}

}  // namespace

QString VariantFileName(const QString& path, int number, int count) {
    const QString digits =
        QStringLiteral("%1").arg(number, std::max(2, DigitsOf(count)), 10, QLatin1Char('0'));
    // The last separator: on Windows a backslash is one as well.
    const qsizetype slash = QDir::fromNativeSeparators(path).lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot <= slash) {
        return path + digits;
    }
    return path.left(dot) + digits + path.mid(dot);
}

const char* ImageFormatFor(const QString& path) {
    return path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ? "PNG" : "BMP";
}
