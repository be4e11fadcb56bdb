// SPDX-License-Identifier: MIT
#include "image/tile_image.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageWriter>
#include <QSaveFile>

QRgb RgbOf(ColorValue color) {
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QImage PixelsImage(std::span<const ColorValue> pixels, int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const ColorValue color = pixels[static_cast<std::size_t>(y) * width + x];
            line[3 * x] = static_cast<uchar>(color & 0xFF);
            line[3 * x + 1] = static_cast<uchar>((color >> 8) & 0xFF);
            line[3 * x + 2] = static_cast<uchar>((color >> 16) & 0xFF);
        }
    }
    return image;
}

QImage CanvasImage(const Canvas& canvas) {
    return PixelsImage(canvas.RetainedImage(), canvas.width(), canvas.height());
}

bool EncodeImage(const QImage& image, const char* format, QByteArray* bytes, QString* error) {
    QBuffer buffer(bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) {
        *error = writer.errorString();
        return false;
    }
    return true;
}

namespace {

QString CouldNotSave(const QString& path, const QString& why) {
    return QCoreApplication::translate("WriteImageFile", "Could not save \"%1\": %2")
        .arg(path, why);
}

}  // namespace

bool WriteImageFile(const QImage& image, const QString& path, const char* format, QString* error) {
    if (path.isEmpty()) {
        *error = QCoreApplication::translate(
            "WriteImageFile", "The file name is empty. Type a name for the picture.");
        return false;
    }
    // The whole picture is made in memory first, so that the file is written with plain writes
    // whose every failure is seen.
    QByteArray bytes;
    QString why;
    if (!EncodeImage(image, format, &bytes, &why)) {
        *error = CouldNotSave(path, why);
        return false;
    }
    QSaveFile file(path);
    // Unbuffered: a short write (a full disk, a file size limit) comes back here at once and the
    // next write says why. Through the buffer, QSaveFile 6.4 would commit a short file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = CouldNotSave(path, file.errorString());
        return false;
    }
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            *error = CouldNotSave(path, file.errorString());
            file.cancelWriting();
            return false;
        }
        done += written;
    }
    if (!file.commit()) {
        *error = CouldNotSave(path, file.errorString());
        return false;
    }
    return true;
}
