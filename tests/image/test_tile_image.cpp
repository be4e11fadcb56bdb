// SPDX-License-Identifier: MIT
// The tile's image and its BMP file: 24 bits, exactly the canvas's ColorValues, read back with
// the tests' own decoder; failed writes and an existing file that survives them.

#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "bmp_decoder.h"
#include "colors.h"
#include "core/canvas.h"
#include "data_room.h"
#include "file_bytes.h"
#include "file_size_limit.h"
#include "flush_recorder.h"
#include "image/tile_image.h"

namespace {

/// A canvas whose pixels all differ, over the whole range of each component.
Canvas PatternCanvas(int width, int height) {
    // Each pixel gets its own box, and the colours follow from x and y alone, so a swapped axis, a
    // flipped row order or exchanged components shows up in a comparison. At (1, 2) red is 8 + 2 =
    // 10, green 255 - 16 - 1 = 238, and blue 37 ^ 182 = 147.
    Canvas canvas(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int red = (x * 8 + y) & 0xFF;
            // The mask matters here: at (31, 31) the sum is 255 - 248 - 31 = -24, which it turns
            // into 232.
            const int green = (255 - y * 8 - x) & 0xFF;
            const int blue = ((x * 37) ^ (y * 91)) & 0xFF;
            canvas.FillBox(x, y, x, y, rgb::Pack(red, green, blue));
        }
    }
    return canvas;
}

}  // namespace

class TestTileImage : public QObject {
    Q_OBJECT

  private:
    // Held by pointer so that init can make a new directory for each run; destroying a
    // QTemporaryDir removes the directory with its contents.
    std::unique_ptr<QTemporaryDir> dir_;
    QString Path(const QString& name) const { return dir_->filePath(name); }

    /// The directory's entries, to see that nothing was left behind.
    QStringList Entries() const {
        // Hidden is asked for because a leftover whose name starts with a dot would otherwise go
        // unseen. The names come sorted, so tests can compare them with a list in a fixed order.
        return QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

  private slots:
    // Qt Test calls this before each test function and again for each data row; if the check
    // fails, that test is not run.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    void cleanup() { dir_.reset(); }

    void canvasImageIsExact() {
        const Canvas canvas = PatternCanvas(kTileSize, kTileSize);
        const QImage image = CanvasImage(canvas);
        QCOMPARE(image.format(), QImage::Format_RGB888);
        QCOMPARE(image.size(), QSize(32, 32));
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // QImage::pixel returns an opaque QRgb, so the canvas's value is converted to that
                // form before the two are compared.
                QCOMPARE(image.pixel(x, y), rgb::ToQRgb(canvas.Pixel(x, y)));
            }
        }
    }

    void theTileIsWrittenAsA24BitBmpWithItsExactColours() {
        const Canvas canvas = PatternCanvas(kTileSize, kTileSize);
        QString error;
        QVERIFY2(WriteImageFile(CanvasImage(canvas), Path("tile.bmp"), "BMP", &error),
                 qPrintable(error));
        const QByteArray data = FileBytes(Path("tile.bmp"));
        const bmp::Decoded decoded = bmp::Decode(data);
        QVERIFY2(decoded.ok, qPrintable(decoded.problem));
        QCOMPARE(decoded.signature, QByteArray("BM"));
        // The size field in the header must agree with the bytes really on the disk.
        QCOMPARE(qsizetype(decoded.fileSize), data.size());
        QCOMPARE(decoded.headerSize, 40u);
        // 14 bytes of file header and 40 of info header, with no palette before the pixels.
        QCOMPARE(decoded.pixelOffset, 54u);
        QCOMPARE(decoded.width, 32);
        QCOMPARE(decoded.height, 32);  // bottom-up
        QCOMPARE(decoded.planes, 1);
        QCOMPARE(decoded.bitsPerPixel, 24);
        QCOMPARE(decoded.compression, 0u);
        // 32 pixels of 3 bytes make 96, already a multiple of four, so these rows carry no
        // padding.
        QCOMPARE(decoded.rowStride, 96);
        QCOMPARE(data.size(), 54 + 96 * 32);
        const auto pixels = canvas.RetainedImage();
        // Compared first because a failed QCOMPARE leaves the function, which keeps the loop below
        // within decoded.pixels.
        QCOMPARE(decoded.pixels.size(), pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            QCOMPARE(decoded.pixels[i], pixels[i]);
        }
        // The first stored row is the bottom one, blue first.
        const rgb::Components bottomLeft = rgb::Unpack(canvas.Pixel(0, 31));
        // Read through uint8_t, since a plain char may be signed and bytes above 127 would come
        // out negative. For (0, 31) the pattern gives blue 31 * 91 = 2821, masked to 5, then green
        // 7 and red 31.
        QCOMPARE(int(std::uint8_t(data[54])), bottomLeft.blue);
        QCOMPARE(int(std::uint8_t(data[55])), bottomLeft.green);
        QCOMPARE(int(std::uint8_t(data[56])), bottomLeft.red);
        QCOMPARE(Entries(), QStringList{QStringLiteral("tile.bmp")});
    }

    void rowsArePaddedToFourBytes() {
        // 5 pixels are 15 bytes, padded to 16: the decoder reads any width.
        const Canvas canvas = PatternCanvas(5, 3);
        QString error;
        QVERIFY2(WriteImageFile(CanvasImage(canvas), Path("narrow.bmp"), "BMP", &error),
                 qPrintable(error));
        const bmp::Decoded decoded = bmp::DecodeFile(Path("narrow.bmp"));
        QVERIFY2(decoded.ok, qPrintable(decoded.problem));
        QCOMPARE(decoded.rowStride, 16);
        QCOMPARE(decoded.bitsPerPixel, 24);
        const auto pixels = canvas.RetainedImage();
        // Copied into a vector so that both sides have the same type. Padding taken for pixels
        // would shift every row after the first.
        QCOMPARE(decoded.pixels, std::vector<std::uint32_t>(pixels.begin(), pixels.end()));
    }

    void anyNameIsABmp() {
        const Canvas canvas = PatternCanvas(kTileSize, kTileSize);
        QString error;
        // Windows would drop a trailing blank, and the writer refuses such a name there.
#if defined(Q_OS_WIN)
        const QString blanks = QStringLiteral(" blank .bmp");
#else
        const QString blanks = QStringLiteral(" blank .bmp ");
#endif
        // The format comes from the "BMP" argument, so neither a missing suffix nor a ".png" one
        // may change what is written.
        for (const QString& name :
             {QStringLiteral("noextension"), QStringLiteral("picture.png"), blanks}) {
            QVERIFY2(WriteImageFile(CanvasImage(canvas), Path(name), "BMP", &error),
                     qPrintable(error));
            const bmp::Decoded decoded = bmp::DecodeFile(Path(name));
            QVERIFY2(decoded.ok, qPrintable(name + QStringLiteral(": ") + decoded.problem));
        }
    }

    /// A large picture is written as it is encoded, a 24-bit BMP row by row: its save fits in
    /// half a picture more than the picture. Qt's writer converted it to 32 bits first and held
    /// the file's bytes beside it, and when that conversion found no memory it wrote a file with
    /// no picture in it and called it saved.
    void aLargePictureIsSavedWithoutACopy() {
        if (const char* why = WhyNoDataRoom()) {
            QSKIP(why);
        }
        constexpr int kSide = 8192;
        constexpr qint64 kPixelBytes = qint64(kSide) * kSide * 3;
        const QString path = Path("large.bmp");
        QVERIFY(RunWithDataRoom(kPixelBytes * 3 / 2, [&path] {
            QImage image(kSide, kSide, QImage::Format_RGB888);
            image.fill(qRgb(1, 2, 3));
            QString error;
            return !image.isNull() && WriteImageFile(image, path, "BMP", &error);
        }));
        QFile file(path);
        QCOMPARE(file.size(), 54 + kPixelBytes);
        QVERIFY(file.open(QIODevice::ReadOnly) && file.seek(54));
        QCOMPARE(file.read(3), QByteArray("\x03\x02\x01"));  // blue, green, red
        QVERIFY(file.seek(file.size() - 3));
        QCOMPARE(file.read(3), QByteArray("\x03\x02\x01"));
    }

    void anExistingFileIsReplaced() {
        QFile old(Path("Grass01.bmp"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Longer than the 3126 bytes of the new file, so any old bytes left after its end would
        // show in the size.
        old.write(QByteArray(10000, 'x'));
        old.close();
        const Canvas canvas = PatternCanvas(kTileSize, kTileSize);
        QString error;
        QVERIFY2(WriteImageFile(CanvasImage(canvas), Path("Grass01.bmp"), "BMP", &error),
                 qPrintable(error));
        QCOMPARE(FileBytes(Path("Grass01.bmp")).size(), 54 + 96 * 32);
        QVERIFY(bmp::DecodeFile(Path("Grass01.bmp")).ok);
    }

    void failedWritesSayWhy_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty name") << QString() << QStringLiteral("empty");
        QTest::newRow("a directory") << QStringLiteral("sub") << QStringLiteral("directory");
        QTest::newRow("no such directory")
            << QStringLiteral("missing/tile.bmp") << QStringLiteral("No such file or directory");
        QTest::newRow("parent is a file")
            << QStringLiteral("plain.txt/tile.bmp") << QStringLiteral("Not a directory");
        // 304 characters with the suffix, above the 255 that common file systems allow for one
        // name.
        QTest::newRow("name too long")
            << QString(300, u'n') + QStringLiteral(".bmp") << QStringLiteral("too long");
    }

    void failedWritesSayWhy() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // Made anew for each row, as init gives each its own directory; the rows need "sub" as a
        // directory and "plain.txt" as a file.
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("sub")));
        QFile plain(Path("plain.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QStringList before = Entries();

        // An empty name must reach the writer empty; through Path it would become the temporary
        // directory itself and test another failure.
        const QString path = name.isEmpty() ? QString() : Path(name);
        QString error;
        QVERIFY(!WriteImageFile(CanvasImage(PatternCanvas(32, 32)), path, "BMP", &error));
        QVERIFY2(error.contains(reason, Qt::CaseInsensitive), qPrintable(error));
        if (!name.isEmpty()) {
            QVERIFY2(error.contains(path), qPrintable(error));
        }
        QCOMPARE(Entries(), before);
        // Entries sees only the top level, so the directory used as a target is looked into
        // separately.
        QVERIFY(QDir(Path("sub")).isEmpty());
    }

    void anExistingFileSurvivesAFailedReplace() {
        if (const char* reason = FileSizeLimit::Unsupported()) {
            QSKIP(reason);
        }
        QFile old(Path("keep.bmp"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        const QByteArray content(1000, 'k');
        old.write(content);
        old.close();
        QString error;
        {
            // Room for the old file's size, not for the new one's: a disk that is full.
            FileSizeLimit limit(1024);
            // Without a working limit the write would succeed, so this is checked first. The limit
            // lasts only for this block, and the file is examined after it.
            QVERIFY(limit.ok());
            QVERIFY(!WriteImageFile(CanvasImage(PatternCanvas(32, 32)), Path("keep.bmp"), "BMP",
                                    &error));
        }
        QVERIFY2(error.contains(Path("keep.bmp")), qPrintable(error));
        QCOMPARE(FileBytes(Path("keep.bmp")), content);
        QCOMPARE(Entries(), QStringList{QStringLiteral("keep.bmp")});
    }

    /// Saving over a file through a symbolic link replaces the file the link points at, with the
    /// file's own permissions, and leaves the link as it was.
    void aReplacedFileKeepsItsPermissionsAndItsLink() {
#if defined(Q_OS_WIN)
        QSKIP(
            "Windows keeps no Unix permissions, and the links Qt makes there are shortcut "
            "files (.lnk), which the file system does not follow");
#endif
        QFile old(Path("real.bmp"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        // 0604 is a mode the usual umasks do not give: with 022 a new file would get 0644, so a
        // match means the old permissions were carried over.
        const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther;
        QVERIFY(QFile::setPermissions(Path("real.bmp"), permissions));
        // The relative target is resolved from the link's own directory, so it means the real.bmp
        // beside it.
        QVERIFY(QFile::link(QStringLiteral("real.bmp"), Path("link.bmp")));
        QString error;
        QVERIFY2(
            WriteImageFile(CanvasImage(PatternCanvas(32, 32)), Path("link.bmp"), "BMP", &error),
            qPrintable(error));
        // A rename onto the link's own path would have left a regular file here and the old bytes
        // in real.bmp.
        QVERIFY(QFileInfo(Path("link.bmp")).isSymLink());
        QVERIFY(bmp::DecodeFile(Path("real.bmp")).ok);
        // The owner's, group's and others' bits; the "user" ones are this process's access.
        const QFile::Permissions users = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
        QCOMPARE(QFile::permissions(Path("real.bmp")) & ~users, permissions);
        QCOMPARE(Entries(), (QStringList{QStringLiteral("link.bmp"), QStringLiteral("real.bmp")}));
    }

    /// The save flushes its file's contents to the disk before the rename puts it in place, and
    /// flushes no directory.
    void theSaveFlushesItsFileBeforeItsRename() {
        // Set up before the write so that it records the flushes made during it.
        FlushRecorder recorder;
        QString error;
        QVERIFY2(
            WriteImageFile(CanvasImage(PatternCanvas(32, 32)), Path("tile.bmp"), "BMP", &error),
            qPrintable(error));
        QCOMPARE(recorder.fileFlushes.size(), std::size_t(1));
        // The entries are those seen at the moment of the flush, not after the save.
        QVERIFY(!recorder.fileFlushes[0].entries.contains(QStringLiteral("tile.bmp")));
        QVERIFY(recorder.flushes.empty());
        QCOMPARE(Entries(), QStringList{QStringLiteral("tile.bmp")});
    }
};

// No GUI application is needed: QImage works without one, so the test runs without a display.
QTEST_GUILESS_MAIN(TestTileImage)
#include "test_tile_image.moc"
