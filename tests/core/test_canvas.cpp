// SPDX-License-Identifier: MIT
#include <QTest>

#include "core/canvas.h"

namespace {

// Paints boxes and swatches on small canvases and reads the result back, pixel by pixel or through
// the whole retained image. Each test builds its own canvases, so no state passes from one to the
// next. Comparing a count of coloured pixels with an exact number catches missing pixels and stray
// ones alike. Two of the tests run once per row of a data table. The last test covers the step
// that readies the tile and the preview for a drawing.
constexpr ColorValue kRed = 0x0000FF;
// Green is the middle byte. Red sits in the low byte, as PackColor packs it, so 0x0000FF above is
// red and not blue.
constexpr ColorValue kGreen = 0x00FF00;

/// How many pixels of the canvas hold `color`.
int CountPixels(const Canvas& canvas, ColorValue color) {
    int count = 0;
    // Goes over the whole retained image, so a pixel painted in the wrong place is counted too.
    for (ColorValue pixel : canvas.RetainedImage()) {
        count += pixel == color ? 1 : 0;
    }
    return count;
}

}  // namespace

class TestCanvas : public QObject {
    Q_OBJECT

  private slots:
    void fillBoxOfOnePixelPaintsExactlyThatPixel();
    // Qt Test takes a slot ending in _data as the table of the slot with the same name and calls
    // that one once per row.
    void fillBoxIsClippedToTheDrawingArea_data();
    void fillBoxIsClippedToTheDrawingArea();
    void retainedImageIsRowByRow();
    void paintSwatchCoversTheWholeSwatch();
    void paintSwatchOnASmallerAreaCoversItAndNothingElse();
    void setBackgroundErasesTheDrawing();
    void clearErasesEveryPixelWhateverTheSize_data();
    void clearErasesEveryPixelWhateverTheSize();
    void prepareCanvasesErasesBothAndShowsOnlyThePreview();
};

void TestCanvas::fillBoxOfOnePixelPaintsExactlyThatPixel() {
    Canvas canvas(32, 32);
    // Right and bottom belong to the box, so equal corners give one pixel, not none.
    canvas.FillBox(5, 7, 5, 7, kRed);
    QCOMPARE(canvas.Pixel(5, 7), kRed);
    QCOMPARE(CountPixels(canvas, kRed), 1);
}

void TestCanvas::fillBoxIsClippedToTheDrawingArea_data() {
    QTest::addColumn<QRect>("box");  // left, top, right, bottom as given to FillBox
    // The pixels expected to turn red. A default QRect contains no point, so the rows that use it
    // expect an untouched area.
    QTest::addColumn<QRect>("painted");
    // A 10 × 8 drawing area.
    QTest::newRow("inside") << QRect(QPoint(2, 3), QPoint(4, 5))
                            << QRect(QPoint(2, 3), QPoint(4, 5));
    // Columns -3 to 1 keep 0 and 1, and rows -2 to 0 keep row 0: two pixels are left.
    QTest::newRow("over the left and top edges")
        << QRect(QPoint(-3, -2), QPoint(1, 0)) << QRect(QPoint(0, 0), QPoint(1, 0));
    QTest::newRow("over the right and bottom edges")
        << QRect(QPoint(8, 6), QPoint(20, 30)) << QRect(QPoint(8, 6), QPoint(9, 7));
    QTest::newRow("around the whole area")
        << QRect(QPoint(-100, -100), QPoint(100, 100)) << QRect(QPoint(0, 0), QPoint(9, 7));
    // Column 10 is the first one outside, as the columns run from 0 to 9.
    QTest::newRow("right of the area") << QRect(QPoint(10, 0), QPoint(12, 3)) << QRect();
    QTest::newRow("below the area") << QRect(QPoint(0, 8), QPoint(3, 9)) << QRect();
    QTest::newRow("one pixel left of the area") << QRect(QPoint(-1, 4), QPoint(-1, 4)) << QRect();
    QTest::newRow("one pixel below the area") << QRect(QPoint(3, 8), QPoint(3, 8)) << QRect();
}

void TestCanvas::fillBoxIsClippedToTheDrawingArea() {
    QFETCH(QRect, box);
    QFETCH(QRect, painted);
    Canvas canvas(10, 8);
    canvas.SetBackground(kGreen);
    canvas.FillBox(box.left(), box.top(), box.right(), box.bottom(), kRed);
    // Looks at every pixel, so a box that came back in on the opposite side instead of being cut
    // off would show.
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            QCOMPARE(canvas.Pixel(x, y), painted.contains(x, y) ? kRed : kGreen);
        }
    }
}

void TestCanvas::retainedImageIsRowByRow() {
    Canvas canvas(4, 3);
    canvas.FillBox(3, 1, 3, 1, kRed);
    QCOMPARE(canvas.RetainedImage().size(), std::size_t(12));
    // Index y · width + x = 7, the last pixel of row 1. Stored column by column, it would be at 3
    // · 3 + 1 = 10.
    QCOMPARE(canvas.RetainedImage()[1 * 4 + 3], kRed);
}

void TestCanvas::paintSwatchCoversTheWholeSwatch() {
    Canvas swatch(kSwatchWidth, kSwatchHeight);
    PaintSwatch(swatch, kRed);
    // With the size written as numbers, a change to the swatch constants that alters the area of
    // 621 pixels fails here.
    QCOMPARE(CountPixels(swatch, kRed), 27 * 23);
}

void TestCanvas::paintSwatchOnASmallerAreaCoversItAndNothingElse() {
    Canvas small(10, 5);
    PaintSwatch(small, kRed);
    QCOMPARE(CountPixels(small, kRed), 50);
}

void TestCanvas::setBackgroundErasesTheDrawing() {
    Canvas canvas(8, 8);
    canvas.FillBox(0, 0, 3, 3, kRed);
    canvas.SetBackground(kGreen);
    // All 8 × 8 pixels, including the 16 that were red before the call.
    QCOMPARE(CountPixels(canvas, kGreen), 64);
    canvas.FillBox(1, 1, 1, 1, kRed);
    // Goes back to the background set last and leaves that colour as it is.
    canvas.Clear();
    QCOMPARE(CountPixels(canvas, kGreen), 64);
    QCOMPARE(canvas.background(), kGreen);
}

void TestCanvas::clearErasesEveryPixelWhateverTheSize_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("one pixel") << QSize(1, 1);
    QTest::newRow("one row") << QSize(7, 1);
    QTest::newRow("one column") << QSize(1, 7);
    QTest::newRow("a swatch") << QSize(kSwatchWidth, kSwatchHeight);
    QTest::newRow("the preview") << QSize(kPreviewSize, kPreviewSize);
    // In the rows without pixels a right or bottom edge of size - 1 comes out as -1, so FillBox
    // gets a box that ends before it starts.
    QTest::newRow("no pixels") << QSize(0, 0);
    QTest::newRow("no columns") << QSize(0, 4);
    QTest::newRow("no rows") << QSize(4, 0);
}

void TestCanvas::clearErasesEveryPixelWhateverTheSize() {
    QFETCH(QSize, size);
    Canvas canvas(size.width(), size.height());
    canvas.FillBox(0, 0, size.width() - 1, size.height() - 1, kRed);
    // Gives the last pixel a colour of its own, so the image to be erased is not uniform, except
    // at one pixel.
    canvas.FillBox(size.width() - 1, size.height() - 1, size.width() - 1, size.height() - 1,
                   0x123456);
    canvas.SetBackground(kGreen);
    QCOMPARE(CountPixels(canvas, kGreen), size.width() * size.height());
    // Dirties the bottom left pixel again, so that Clear has something to erase. With no columns
    // or no rows this box lies outside the area.
    canvas.FillBox(0, size.height() - 1, 0, size.height() - 1, kRed);
    canvas.Clear();
    QCOMPARE(CountPixels(canvas, kGreen), size.width() * size.height());
    QCOMPARE(canvas.RetainedImage().size(), std::size_t(size.width() * size.height()));
}

void TestCanvas::prepareCanvasesErasesBothAndShowsOnlyThePreview() {
    Canvas tile(kTileSize, kTileSize);
    Canvas preview(kPreviewSize, kPreviewSize);
    // Both canvases start with other backgrounds or drawings than the one asked for, so leftovers
    // would lower the counts below.
    tile.SetBackground(kRed);
    tile.FillBox(0, 0, 5, 5, kGreen);
    preview.FillBox(10, 10, 200, 200, kRed);
    PrepareCanvases(tile, preview, 0x307730);
    QCOMPARE(CountPixels(tile, 0x307730), kTileSize * kTileSize);
    QCOMPARE(CountPixels(preview, 0x307730), kPreviewSize * kPreviewSize);
    QVERIFY(preview.IsShown());
    QVERIFY(!tile.IsShown());
}

QTEST_APPLESS_MAIN(TestCanvas)
#include "test_canvas.moc"
