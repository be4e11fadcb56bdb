// SPDX-License-Identifier: MIT
#include "image/tile_image.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIODevice>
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

/// A device that hands what is written to it to a ByteWriter, for Qt's image writers.
class ByteWriterDevice : public QIODevice {
  public:
    explicit ByteWriterDevice(const ByteWriter& write) : write_(write) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }

    /// Whether a write failed, rather than the encoder.
    bool writeFailed() const { return writeFailed_; }

  protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 size) override {
        if (!write_(data, size)) {
            writeFailed_ = true;
            return -1;
        }
        return size;
    }

  private:
    const ByteWriter& write_;
    bool writeFailed_ = false;
};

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

bool StreamImage(const QImage& image, const char* format, const ByteWriter& write, QString* error) {
    // Qt's BMP writer would first convert the whole picture to 32 bits a pixel.
    if (qstricmp(format, "BMP") == 0 && image.format() == QImage::Format_RGB888) {
        return WriteBmp(image, write);
    }
    ByteWriterDevice device(write);
    QImageWriter writer(&device, format);
    if (writer.write(image)) {
        return true;
    }
    if (!device.writeFailed()) {
        *error = writer.errorString();
    }
    return false;
}

FileContents ImageContents(const QImage& image, const char* format, QString* why) {
    return [&image, format, why](const ByteWriter& write) {
        return StreamImage(image, format, write, why);
    };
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
    const WritePolicy policy{FlushPolicy::FileBeforeRename, file_system::NewFileMode::KeepExisting,
                             [&path](const WriteFailure& failure) {
                                 return CouldNotSave(path, file_system::Reason(failure.code));
                             }};
    // Written as it is encoded, so that a large picture is not held a second time as its file.
    QString why;
    if (!WriteFile(target, ImageContents(image, format, &why), policy, error, goOn)) {
        if (!why.isEmpty()) {
            *error = CouldNotSave(path, why);
        }
        return false;
    }
    return true;
}
