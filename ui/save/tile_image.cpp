#include "save/tile_image.h"

#include <QCoreApplication>
#include <QImageWriter>
#include <QSaveFile>

QImage CanvasImage(const Canvas& canvas) {
    QImage image(canvas.width(), canvas.height(), QImage::Format_RGB888);
    for (int y = 0; y < canvas.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < canvas.width(); ++x) {
            const ColorValue color = canvas.Pixel(x, y);
            line[3 * x] = static_cast<uchar>(color & 0xFF);
            line[3 * x + 1] = static_cast<uchar>((color >> 8) & 0xFF);
            line[3 * x + 2] = static_cast<uchar>((color >> 16) & 0xFF);
        }
    }
    return image;
}

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("WriteImageFile", text); }

}  // namespace

bool WriteImageFile(const QImage& image, const QString& path, const char* format, QString* error) {
    if (path.isEmpty()) {
        *error = Tr("The file name is empty. Type a name for the picture.");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = Tr("Could not save \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    QImageWriter writer(&file, format);
    if (!writer.write(image)) {
        file.cancelWriting();
        *error = Tr("Could not save \"%1\": %2").arg(path, writer.errorString());
        return false;
    }
    if (!file.commit()) {
        *error = Tr("Could not save \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
