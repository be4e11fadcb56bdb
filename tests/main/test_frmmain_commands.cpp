// SPDX-License-Identifier: MIT
// The main window's commands: "Clear Intro", "OK", "Re- set" and "Random Grass", clicked on
// the real buttons with the real boxes typed into.
#include <vector>

#include <QMessageBox>
#include <QTimer>

#include "colors.h"
#include "grass_fixture.h"
#include "window_test_support.h"

namespace {

// Drives the main window through real clicks and typing, then compares box texts, swatches and
// canvases with expected values. Each test builds its own window, so no state passes from one data
// row to the next. Colours are compared as packed values with red in the low byte and blue in the
// high one. Drawing commands get a replayed list of random values, so a run in the window can be
// matched pixel for pixel with one made directly on fresh canvases.
constexpr ColorValue kDefaultBackground = 0x307730;  // (48, 119, 48)

// Fixed values make a run repeatable: two sources built from this list feed two runs the same
// numbers.
const std::vector<float> kReplayed = {0.13f, 0.71f, 0.42f, 0.05f, 0.93f, 0.38f, 0.66f,
                                      0.27f, 0.84f, 0.51f, 0.19f, 0.77f, 0.02f, 0.58f};

// Stops at the first differing pixel. An image without pixels counts as matching.
bool AllPixels(const Canvas& canvas, ColorValue color) {
    for (const ColorValue pixel : canvas.RetainedImage()) {
        if (pixel != color) {
            return false;
        }
    }
    return true;
}

// Copies the pixels, so a picture taken before some clicks can be compared with the canvas after
// them.
std::vector<ColorValue> Image(const Canvas& canvas) {
    const auto pixels = canvas.RetainedImage();
    return {pixels.begin(), pixels.end()};
}

/// The five swatches' colours, column 0 first.
std::vector<ColorValue> Swatches(const QWidget& window) {
    std::vector<ColorValue> colors;
    for (int i = 0; i < kColumnCount; ++i) {
        // One pixel stands for the whole swatch here; clearIntro and setOK check the remaining
        // pixels with AllPixels.
        colors.push_back(CanvasOf(window, "picColor" + QString::number(i)).Pixel(13, 11));
    }
    return colors;
}

QStringList ColumnTexts(const QWidget& window, int column) {
    QStringList texts;
    // The order red, green, blue, percent must match TypeColumn and the rows of kTypedColumns,
    // because the texts are compared by position.
    for (const char* family : {"txtRed", "txtGreen", "txtBlue", "txtPercent"}) {
        texts << Control<QLineEdit>(window, family + QString::number(column))->text();
    }
    return texts;
}

/// What each column's boxes are typed with: a colour of its own, so that a command that reads
/// or paints another column shows; red, green, blue, percent.
const std::array<QStringList, kColumnCount> kTypedColumns = {{
    {"0", "0", "255", "30"},
    {"255", "0", "0", "lots"},  // a percent that is not a number
    {"0", "255", "0", "7"},
    {"9", "8", "7", "1"},
    {"1", "2", "3", "0"},
}};

// Needs four texts, in the order ColumnTexts returns them. Typing changes the boxes only; the
// swatch waits for a command.
void TypeColumn(const QWidget& window, int column, const QStringList& texts) {
    const QString digit = QString::number(column);
    Type(window, "txtRed" + digit, texts[0]);
    Type(window, "txtGreen" + digit, texts[1]);
    Type(window, "txtBlue" + digit, texts[2]);
    Type(window, "txtPercent" + digit, texts[3]);
}

/// The texts of every column's four boxes, column 0 first.
std::vector<QStringList> EveryColumnTexts(const QWidget& window) {
    std::vector<QStringList> texts;
    for (int i = 0; i < kColumnCount; ++i) {
        texts.push_back(ColumnTexts(window, i));
    }
    return texts;
}

/// The default columns, with the background column's four numbers replaced by `background`
/// when it holds any.
std::array<ColorColumn, kColumnCount> DefaultsWithBackground(const QList<int>& background) {
    std::array<ColorColumn, kColumnCount> columns;
    for (int i = 0; i < kColumnCount; ++i) {
        const auto& numbers = fixture::kDefaultNumbers[i];
        columns[i] = {double(numbers[0]), double(numbers[1]), double(numbers[2]), numbers[3]};
    }
    // An empty list means nothing was typed. Four zeros are a real edit and do replace the
    // background column, so a list that isn't empty must hold four numbers.
    if (!background.isEmpty()) {
        columns[kBackgroundColumn] = {double(background[0]), double(background[1]),
                                      double(background[2]), background[3]};
    }
    return columns;
}

}  // namespace

class TestFrmMainCommands : public QObject {
    Q_OBJECT
  private slots:
    void clearIntro();
    void setOK_data();
    void setOK();
    void reset_data();
    void reset();
    void runWithReplayedValues_data();
    void runWithReplayedValues();
    void runThatCannotDraw_data();
    void runThatCannotDraw();
    void pictureBoxesShowTheCanvases();
};

void TestFrmMainCommands::clearIntro() {
    frmMain window;
    QVERIFY(ShowActive(window));
    Click(window, "cmdClear");

    std::vector<ColorValue> defaults;
    for (const auto& numbers : fixture::kDefaultNumbers) {
        // The defaults are packed from the same numbers the other tests use, for example 48, 119,
        // 48 gives 0x307730 for the background.
        defaults.push_back(rgb::Pack(numbers[0], numbers[1], numbers[2]));
    }
    QCOMPARE(Swatches(window), defaults);
    for (int i = 0; i < kColumnCount; ++i) {
        QVERIFY(AllPixels(CanvasOf(window, "picColor" + QString::number(i)), defaults[i]));
    }
    QVERIFY(AllPixels(CanvasOf(window, "picGrass"), kDefaultBackground));
    QVERIFY(Widget(window, "picGrass")->isVisible());
    QVERIFY(CanvasOf(window, "picGrass").IsShown());
    // The tile's canvas is painted although its box stays hidden, so its pixels can be read
    // without showing it.
    QVERIFY(AllPixels(CanvasOf(window, "picOutput"), kDefaultBackground));
    QVERIFY(!Widget(window, "picOutput")->isVisible());
    QVERIFY(!CanvasOf(window, "picOutput").IsShown());
    QVERIFY(!Widget(window, "cmdClear")->isVisible());
}

void TestFrmMainCommands::setOK_data() {
    // Every column's boxes hold kTypedColumns; the "OK" of `column` is clicked.
    QTest::addColumn<int>("column");
    QTest::addColumn<ColorValue>("swatch");
    // Column 0 is typed as 0, 0, 255, and blue sits in the high byte, hence 0xFF0000 rather than
    // 0x0000FF.
    QTest::newRow("column 0 pure blue") << 0 << ColorValue{0xFF0000};
    // The percent text "lots" must not keep "OK" from painting the colour.
    QTest::newRow("column 1 pure red, percent not a number") << 1 << ColorValue{0x0000FF};
    QTest::newRow("column 2 pure green") << 2 << ColorValue{0x00FF00};
    // Three different components expose a swapped channel: 9, 8, 7 packs to 0x070809, red 9
    // lowest.
    QTest::newRow("column 3") << 3 << ColorValue{0x070809};
    QTest::newRow("background column") << 4 << ColorValue{0x030201};
}

void TestFrmMainCommands::setOK() {
    QFETCH(int, column);
    QFETCH(ColorValue, swatch);
    frmMain window;
    QVERIFY(ShowActive(window));
    Click(window, "cmdClear");
    const std::vector<ColorValue> before = Swatches(window);
    for (int i = 0; i < kColumnCount; ++i) {
        TypeColumn(window, i, kTypedColumns[i]);
    }
    // Typing alone repaints nothing.
    QCOMPARE(Swatches(window), before);

    const QString digit = QString::number(column);
    Click(window, "cmdSetOK" + digit);
    // Starts from the swatches before the click and changes one entry, so painting any other
    // column fails the comparison.
    std::vector<ColorValue> expected = before;
    expected[column] = swatch;
    QCOMPARE(Swatches(window), expected);
    QVERIFY(AllPixels(CanvasOf(window, "picColor" + digit), swatch));
    // "OK" leaves the texts as typed, including "lots"; it does not tidy them into numbers.
    QCOMPARE(EveryColumnTexts(window),
             std::vector<QStringList>(kTypedColumns.begin(), kTypedColumns.end()));
    // Even the background column's "OK" repaints only its swatch; tile and preview keep the old
    // background until a run.
    QVERIFY(AllPixels(CanvasOf(window, "picGrass"), kDefaultBackground));
    QVERIFY(AllPixels(CanvasOf(window, "picOutput"), kDefaultBackground));
}

void TestFrmMainCommands::reset_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("restored");
    QTest::newRow("column 0") << 0 << QStringList{"47", "128", "79", "30"};
    QTest::newRow("column 1") << 1 << QStringList{"80", "144", "64", "20"};
    QTest::newRow("column 2") << 2 << QStringList{"95", "152", "96", "6"};
    QTest::newRow("column 3") << 3 << QStringList{"111", "167", "95", "4"};
    QTest::newRow("background column") << 4 << QStringList{"48", "119", "48", "40"};
}

void TestFrmMainCommands::reset() {
    QFETCH(int, column);
    QFETCH(QStringList, restored);
    frmMain window;
    ReplayRandomSource random(kReplayed);
    window.SetRandomSource(random);
    QVERIFY(ShowActive(window));
    // A run fills both canvases with a picture first, so that a reset which repainted them would
    // show up in the comparisons at the end.
    Click(window, "cmdRandom");
    const std::vector<ColorValue> tile = Image(CanvasOf(window, "picOutput"));
    const std::vector<ColorValue> preview = Image(CanvasOf(window, "picGrass"));

    // Every column's boxes holding no numbers at all, and their "OK"s painting that (black).
    const QStringList noNumbers{"x y", "x y", "x y", "x y"};
    for (int i = 0; i < kColumnCount; ++i) {
        // "x y" is three characters long, so the colour boxes' three-character limit does not cut
        // it and the texts can be compared unchanged.
        TypeColumn(window, i, noNumbers);
        Click(window, "cmdSetOK" + QString::number(i));
    }
    const std::vector<ColorValue> before = Swatches(window);
    // Confirms the starting point: boxes without numbers read as 0, so all five swatches are black
    // and a restored colour stands out.
    QCOMPARE(before, std::vector<ColorValue>(kColumnCount, 0));

    Click(window, "cmdReset" + QString::number(column));
    std::vector<QStringList> texts(kColumnCount, noNumbers);
    texts[column] = restored;
    QCOMPARE(EveryColumnTexts(window), texts);
    std::vector<ColorValue> expected = before;
    // The reset repaints the swatch by itself, with no "OK" clicked. Column 0 goes back to 47,
    // 128, 79, which packs to 0x4F802F.
    expected[column] = rgb::Pack(restored[0].toInt(), restored[1].toInt(), restored[2].toInt());
    QCOMPARE(Swatches(window), expected);
    // The canvases keep the run's picture, even when the background column is reset.
    QCOMPARE(Image(CanvasOf(window, "picOutput")), tile);
    QCOMPARE(Image(CanvasOf(window, "picGrass")), preview);
}

void TestFrmMainCommands::runWithReplayedValues_data() {
    QTest::addColumn<bool>("clearFirst");
    // An empty list leaves the boxes at their defaults.
    QTest::addColumn<QList<int>>("column4");  // what is typed into the background column
    QTest::newRow("from the introduction, defaults") << false << QList<int>{};
    QTest::newRow("after Clear Intro, defaults") << true << QList<int>{};
    QTest::newRow("after Clear Intro, edited background") << true << QList<int>{200, 10, 30, 13};
    QTest::newRow("no background share") << true << QList<int>{0, 0, 0, 0};
}

void TestFrmMainCommands::runWithReplayedValues() {
    QFETCH(bool, clearFirst);
    QFETCH(QList<int>, column4);
    frmMain window;
    ReplayRandomSource random(kReplayed);
    window.SetRandomSource(random);
    QVERIFY(ShowActive(window));
    if (clearFirst) {
        Click(window, "cmdClear");
    }
    if (!column4.isEmpty()) {
        Type(window, "txtRed4", QString::number(column4[0]));
        Type(window, "txtGreen4", QString::number(column4[1]));
        Type(window, "txtBlue4", QString::number(column4[2]));
        Type(window, "txtPercent4", QString::number(column4[3]));
    }
    const std::array<ColorColumn, kColumnCount> columns = DefaultsWithBackground(column4);

    Click(window, "cmdRandom");

    // The same run made directly on fresh canvases with the same values.
    Canvas tile(kTileSize, kTileSize);
    Canvas preview(kPreviewSize, kPreviewSize);
    // A second source is needed because the window's run has already taken values from the first;
    // this one starts from the beginning of the list.
    ReplayRandomSource sameValues(kReplayed);
    const RunResult direct =
        DrawRandomGrass(FixedColumns(columns), tile, preview, nullptr, sameValues, 0.0f, nullptr);
    // Without this check, two runs that both drew nothing could still compare as equal.
    QVERIFY(direct.drawn());
    QVERIFY(random.drawn() > 0);
    // Equal counts show that both runs took the same number of random values; the check above
    // rules out a match of 0 with 0.
    QCOMPARE(random.drawn(), sameValues.drawn());
    QCOMPARE(Image(CanvasOf(window, "picOutput")), Image(tile));
    QCOMPARE(Image(CanvasOf(window, "picGrass")), Image(preview));

    // The preview repeats the tile 8 × 8.
    QVERIFY(
        fixture::PreviewRepeatsTile(CanvasOf(window, "picOutput"), CanvasOf(window, "picGrass")));
    // The swatches show the columns the run read.
    for (int i = 0; i < kColumnCount; ++i) {
        // No "OK" was clicked, so an edited background such as 200, 10, 30 reaches its swatch only
        // through the run itself.
        QCOMPARE(Swatches(window)[i], fixture::ColorOf(columns[i]));
    }
    QVERIFY(Widget(window, "cmdRandom")->isVisible());
    QVERIFY(Widget(window, "picGrass")->isVisible());
    QVERIFY(!Widget(window, "picOutput")->isVisible());
    // Holds for the row that skips "Clear Intro" too: a run started from the introduction also
    // hides it.
    QVERIFY(!Widget(window, "txtIntro")->isVisible());
}

void TestFrmMainCommands::runThatCannotDraw_data() {
    QTest::addColumn<QStringList>("grassPercents");
    QTest::addColumn<QString>("backgroundPercent");
    QTest::newRow("no grass") << QStringList{"0", "0", "0", "0"} << "40";
    // 10 and -10 add up to 0 although neither share is 0.
    QTest::newRow("grass and background cancel out") << QStringList{"10", "0", "0", "0"} << "-10";
    // 100 and -99 leave a sum of only 1, so the total is not 0 and yet the run must refuse.
    QTest::newRow("target beyond 16 bits") << QStringList{"100", "0", "0", "0"} << "-99";
}

void TestFrmMainCommands::runThatCannotDraw() {
    QFETCH(QStringList, grassPercents);
    QFETCH(QString, backgroundPercent);
    frmMain window;
    ReplayRandomSource random(kReplayed);
    window.SetRandomSource(random);
    QVERIFY(ShowActive(window));
    Click(window, "cmdClear");
    for (int i = 0; i < kGrassColumnCount; ++i) {
        Type(window, "txtPercent" + QString::number(i), grassPercents[i]);
    }
    Type(window, "txtPercent4", backgroundPercent);
    Type(window, "txtRed4", "9");  // a new background colour that must not be painted

    // Has to exist before the click, so that it is in place when the run reports its problem.
    const MessageCatcher message;
    Click(window, "cmdRandom");

    QCOMPARE(message.texts.size(), 1);
    QVERIFY(!message.texts[0].isEmpty());
    QCOMPARE(message.icons[0], QMessageBox::Warning);
    QCOMPARE(message.parents[0], &window);
    QVERIFY(Widget(window, "cmdRandom")->isVisible());
    // Both canvases keep the old background; a refused run must not paint the typed red 9 first.
    QVERIFY(AllPixels(CanvasOf(window, "picOutput"), kDefaultBackground));
    QVERIFY(AllPixels(CanvasOf(window, "picGrass"), kDefaultBackground));

    // The window stays usable: with a grass share again, the next run draws.
    Type(window, "txtPercent0", "30");
    Type(window, "txtPercent4", "40");
    Click(window, "cmdRandom");
    QVERIFY(random.drawn() > 0);
    // The red 9 typed earlier still applies, so the new background is (9, 119, 48). A tile of
    // nothing but that colour would hold no grass.
    QVERIFY(!AllPixels(CanvasOf(window, "picOutput"), rgb::Pack(9, 119, 48)));
    QVERIFY(Widget(window, "cmdRandom")->isVisible());
}

void TestFrmMainCommands::pictureBoxesShowTheCanvases() {
    frmMain window;
    ReplayRandomSource random(kReplayed);
    window.SetRandomSource(random);
    QVERIFY(ShowActive(window));
    Click(window, "cmdRandom");
    // Gives column 2 a colour other than its default, so the test compares an edited swatch as
    // well as the untouched one of column 4.
    Type(window, "txtRed2", "255");
    Click(window, "cmdSetOK2");

    for (const QString& name : {QString("picGrass"), QString("picColor2"), QString("picColor4")}) {
        auto* box = Control<PictureBox>(window, name);
        const Canvas& canvas = box->canvas();
        // The box is 4 larger than its canvas each way, 2 on every side, so canvas pixel (0, 0)
        // lies at (2, 2) in the grabbed image. These offsets count image pixels and hold at a
        // device pixel ratio of 1.
        QCOMPARE(box->size(), QSize(canvas.width() + 4, canvas.height() + 4));
        const QImage image = box->grab().toImage();
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                // QRgb keeps red in a higher byte than blue, the reverse of ColorValue, so the
                // canvas pixel is converted before comparing.
                if (image.pixel(x + 2, y + 2) != rgb::ToQRgb(canvas.Pixel(x, y))) {
                    // QFAIL returns from the test, so only the first wrong pixel is reported, with
                    // its box and position.
                    QFAIL(qPrintable(QString("%1 (%2, %3)").arg(name).arg(x).arg(y)));
                }
            }
        }
    }
}

// The .moc include after this is needed because the Q_OBJECT class is declared in a .cpp file and
// not in a header.
GRASS_QT_TEST_MAIN(TestFrmMainCommands)
#include "test_frmmain_commands.moc"
