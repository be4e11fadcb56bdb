// SPDX-License-Identifier: MIT
#include "image/tile_image.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageWriter>

#include "files/file_writer.h"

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

void FindImageFormats() {
    // The first call makes Qt's plugin loader, which lists the plugins; later calls are cheap.
    QImageWriter::supportedImageFormats();
}

namespace {

/// A buffer whose writes fail once its GoOn says no: the image writer then stops at its next
/// piece of the file.
class StoppableBuffer : public QBuffer {
  public:
    StoppableBuffer(QByteArray* bytes, const GoOn& goOn) : QBuffer(bytes), goOn_(goOn) {}

    bool Stopped() const { return stopped_; }

  protected:
    qint64 writeData(const char* data, qint64 size) override {
        if (goOn_ && !goOn_()) {
            stopped_ = true;
            return -1;
        }
        return QBuffer::writeData(data, size);
    }

  private:
    const GoOn& goOn_;
    bool stopped_ = false;
};

}  // namespace

bool EncodeImage(const QImage& image, const char* format, QByteArray* bytes, QString* error,
                 const GoOn& goOn) {
    StoppableBuffer buffer(bytes, goOn);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) {
        *error = buffer.Stopped() ? StoppedWriteText() : writer.errorString();
        return false;
    }
    return true;
}

namespace {

/// Appends `value` to `bytes` as the little-endian number of `size` bytes that BMP uses.
void AppendLittleEndian(QByteArray* bytes, quint32 value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes->append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

/// The file header and BITMAPINFOHEADER of a 24-bit BMP, as Qt's writer makes them.
QByteArray BmpHeader(const QImage& image, quint32 rowBytes) {
    constexpr quint32 kFileHeader = 14;
    constexpr quint32 kInfoHeader = 40;
    constexpr quint32 kDefaultDotsPerMeter = 2834;  // 72 dots per inch, where the image has none
    const quint32 pixelBytes = rowBytes * static_cast<quint32>(image.height());
    const auto dotsPerMeter = [](int dots) {
        return dots != 0 ? static_cast<quint32>(dots) : kDefaultDotsPerMeter;
    };
    QByteArray header = "BM";
    AppendLittleEndian(&header, kFileHeader + kInfoHeader + pixelBytes, 4);
    AppendLittleEndian(&header, 0, 4);  // reserved
    AppendLittleEndian(&header, kFileHeader + kInfoHeader, 4);
    AppendLittleEndian(&header, kInfoHeader, 4);
    AppendLittleEndian(&header, static_cast<quint32>(image.width()), 4);
    AppendLittleEndian(&header, static_cast<quint32>(image.height()), 4);
    AppendLittleEndian(&header, 1, 2);   // planes
    AppendLittleEndian(&header, 24, 2);  // bits per pixel
    AppendLittleEndian(&header, 0, 4);   // no compression
    AppendLittleEndian(&header, pixelBytes, 4);
    AppendLittleEndian(&header, dotsPerMeter(image.dotsPerMeterX()), 4);
    AppendLittleEndian(&header, dotsPerMeter(image.dotsPerMeterY()), 4);
    AppendLittleEndian(&header, 0, 4);  // colours used
    AppendLittleEndian(&header, 0, 4);  // important colours
    return header;
}

QString CouldNotSave(const QString& path, const QString& why) {
    return QCoreApplication::translate("WriteImageFile", "Could not save \"%1\": %2")
        .arg(path, why);
}

/// The file that saving to `path` replaces: `path`, or the file its symbolic links lead to, so
/// that a link stays a link. False when that is no file that may be replaced.
bool SaveTarget(const QString& path, QString* target, QString* error) {
    QFileInfo existing(path);
    if (existing.exists() && !existing.isWritable()) {
        *error = CouldNotSave(
            path, QCoreApplication::translate("WriteImageFile", "Existing file %1 is not writable")
                      .arg(path));
        return false;
    }
    if (existing.isDir()) {
        *error = CouldNotSave(
            path, QCoreApplication::translate("WriteImageFile", "Filename refers to a directory"));
        return false;
    }
    constexpr int kMostLinks = 128;
    for (int links = 0; links < kMostLinks && existing.isSymbolicLink(); ++links) {
        existing.setFile(existing.symLinkTarget());
    }
    *target = existing.isSymbolicLink() ? path : existing.filePath();
    return true;
}

}  // namespace

bool WriteBmp(const QImage& image, const ByteWriter& write) {
    if (image.format() != QImage::Format_RGB888) {
        return WriteBmp(image.convertToFormat(QImage::Format_RGB888), write);
    }
    const auto rowBytes = static_cast<quint32>((3 * qsizetype(image.width()) + 3) & ~qsizetype(3));
    const QByteArray header = BmpHeader(image, rowBytes);
    if (!write(header.constData(), header.size())) {
        return false;
    }
    QByteArray row(rowBytes, '\0');  // its padding stays 0
    char* out = row.data();  // once: indexing the array would check for sharing at every byte
    for (int y = image.height() - 1; y >= 0; --y) {
        const uchar* source = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            out[3 * x] = static_cast<char>(source[3 * x + 2]);  // blue, green, red
            out[3 * x + 1] = static_cast<char>(source[3 * x + 1]);
            out[3 * x + 2] = static_cast<char>(source[3 * x]);
        }
        if (!write(row.constData(), row.size())) {
            return false;
        }
    }
    return true;
}

bool WriteImageFile(const QImage& image, const QString& path, const char* format, QString* error,
                    const GoOn& goOn) {
    if (path.isEmpty()) {
        *error = QCoreApplication::translate(
            "WriteImageFile", "The file name is empty. Type a name for the picture.");
        return false;
    }
    QString target;
    if (!SaveTarget(path, &target, error)) {
        return false;
    }
    // The whole picture is made in memory first, so that the file is written with plain writes
    // whose every failure is seen.
    QByteArray bytes;
    QString why;
    if (!EncodeImage(image, format, &bytes, &why, goOn)) {
        *error = goOn && !goOn() ? why : CouldNotSave(path, why);
        return false;
    }
    const WritePolicy policy{FlushPolicy::FileBeforeRename, file_system::NewFileMode::KeepExisting,
                             [&path](const WriteFailure& failure) {
                                 return CouldNotSave(path, file_system::Reason(failure.code));
                             }};
    return WriteFile(target, bytes, policy, error, goOn);
}
