// SPDX-License-Identifier: MIT
#pragma once

// grass-tile run as a program by its tests: what a run left, and the tiles it must have written,
// drawn here by the generator as the window's run draws them.

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QString>
#include <array>

#include "colors.h"
#include "core/canvas.h"
#include "core/color_column.h"
#include "core/random_grass.h"
#include "core/random_source.h"
#include "picture.h"

/// What a run of grass-tile left: its exit code (-1 when it did not exit normally) and its
/// standard output and error.
struct Outcome {
    int exitCode = -1;
    QByteArray out;
    QString err;

    /// Standard output as text.
    QString OutText() const { return QString::fromLocal8Bit(out); }
};

/// What `process`, started, leaves once it has ended, waiting at most `waitMs` for it.
inline Outcome Finished(QProcess& process, int waitMs = 60000) {
    process.waitForFinished(waitMs);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

/// A tile and preview drawn here, as the window's run draws them with a seed as time of day.
struct Expected {
    Canvas tile{kTileSize, kTileSize};
    Canvas preview{kPreviewSize, kPreviewSize};
};

inline Expected Draw(const std::array<ColorColumn, kColumnCount>& columns, float seed) {
    Expected expected;
    StandardRandomSource random;
    DrawRandomGrass(FixedColumns(columns), expected.tile, expected.preview, nullptr, random, seed,
                    nullptr);
    return expected;
}

/// The tile and preview of `seed` with the default columns.
inline Expected Draw(float seed) {
    return Draw(DefaultColorColumns(), seed);
}

/// Where in `picture` the cell (left, top) differs from `canvas` enlarged `scale` times; empty
/// when they agree.
inline QString CellMismatch(const cli::Picture& picture, int left, int top, const Canvas& canvas,
                            int scale) {
    if (left + canvas.width() * scale > picture.width ||
        top + canvas.height() * scale > picture.height) {
        return QStringLiteral("a %1 x %2 picture, too small")
            .arg(picture.width)
            .arg(picture.height);
    }
    for (int y = 0; y < canvas.height() * scale; ++y) {
        for (int x = 0; x < canvas.width() * scale; ++x) {
            if (picture.at(left + x, top + y) != canvas.Pixel(x / scale, y / scale)) {
                return QStringLiteral("pixel (%1, %2)").arg(left + x).arg(top + y);
            }
        }
    }
    return {};
}

/// The pixels of `image`, read as a file's picture; an empty picture for a null image.
inline cli::Picture PictureOf(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    cli::Picture picture{rgb.width(), rgb.height(), {}};
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            picture.pixels.push_back(rgb::FromQRgb(rgb.pixel(x, y)));
        }
    }
    return picture;
}
