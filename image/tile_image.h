// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <span>

#include "core/canvas.h"
#include "files/file_writer.h"

/// A colour as Qt holds it, opaque.
QRgb RgbOf(ColorValue color);

/// `width` × `height` pixels, row by row from the top, as a 24-bit image, each pixel exactly its
/// ColorValue.
QImage PixelsImage(std::span<const ColorValue> pixels, int width, int height);

/// A canvas's retained image as a 24-bit image, each pixel exactly its ColorValue.
QImage CanvasImage(const Canvas& canvas);

/// Has Qt look for its image format plugins now, on the calling thread, before any worker
/// encodes. Qt matches the plugins' file names with a regular expression, which leaves a
/// thread-local object behind; with MinGW's thread-local storage, a thread that ends with one can
/// crash as it frees it. So the thread that starts the workers, which outlives them, does it.
void FindImageFormats();

/// `image` as the bytes of a file in `format` ("BMP", "PNG"); false with the encoder's reason in
/// `error` when it cannot be encoded.
bool EncodeImage(const QImage& image, const char* format, QByteArray* bytes, QString* error);

/// Writes `image` as the same bytes that EncodeImage(image, "BMP") makes, a row at a time through
/// `write`, so that no whole copy of the picture or of its file is made; false when a write
/// failed.
bool WriteBmp(const QImage& image, const ByteWriter& write);

/// Writes `image` in `format` ("BMP", "PNG") through `write`, the same bytes that EncodeImage
/// makes, with no whole copy of the picture or of its file: a 24-bit BMP row by row (WriteBmp),
/// a PNG as Qt's writer compresses it. False when the image cannot be encoded, with the
/// encoder's reason in `error`; false when a write failed, with `error` left for the writer to
/// fill.
bool StreamImage(const QImage& image, const char* format, const ByteWriter& write, QString* error);

/// StreamImage as a staged file's contents, the encoder's reason in `why` when it cannot encode;
/// `image` must outlive them.
FileContents ImageContents(const QImage& image, const char* format, QString* why);

/// Writes `image` to `path` in `format` ("BMP", "PNG") through a temporary file beside it that
/// replaces `path` only once it is complete, so a failed write leaves any existing file as it
/// was and nothing half-written behind. The new file keeps the permissions of the one it
/// replaces, a symbolic link keeps pointing at it, and its contents are flushed to the disk
/// before the rename. On failure `error` says what went wrong, for the user. `goOn` is asked as
/// the file is encoded and before the rename: when it says no, nothing is replaced.
bool WriteImageFile(const QImage& image, const QString& path, const char* format, QString* error,
                    const GoOn& goOn = {});
