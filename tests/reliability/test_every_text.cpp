// SPDX-License-Identifier: MIT
// Whatever a user types into whichever box, "OK", "Random Grass", "Re- set" and
// "Save (1X1 @ 100%)" keep working: no crash, the window usable afterwards, "Random Grass"
// back after every run, and a clear message where a run cannot draw.

#include <limits>
#include <memory>

#include <QTemporaryDir>

#include "bmp_decoder.h"
#include "core/color_column.h"
#include "grass_fixture.h"
#include "save_test_support.h"
#include "ui/controls/picturebox.h"
#include "window_test_support.h"

namespace {

constexpr int kMost = std::numeric_limits<int>::max();
constexpr int kLeast = std::numeric_limits<int>::min();

const QStringList kBoxKinds = {"txtRed", "txtGreen", "txtBlue", "txtPercent"};

QString Box(const QString& kind, int column) {
    return kind + QString::number(column);
}

/// The text "Re- set" puts back into the box of `kind` (0 red … 3 percent) of `column`.
QString DefaultText(int column, int kind) {
    return QString::number(fixture::kDefaultNumbers[column][kind]);
}

/// The default columns with the box of `kind` (0 red … 3 percent) of `column` reading `value`.
std::array<ColorColumn, kColumnCount> ColumnsWith(int column, int kind, int value) {
    std::array<ColorColumn, kColumnCount> columns = DefaultColorColumns();
    ColorColumn& changed = columns[static_cast<std::size_t>(column)];
    double* const components[3] = {&changed.red, &changed.green, &changed.blue};
    if (kind < 3) {
        *components[kind] = value;
    } else {
        changed.percent = value;
    }
    return columns;
}

/// The random values every run of these tests replays.
std::vector<float> ReplayedValues() {
    StandardRandomSource source(1234.5f);
    std::vector<float> values(6000);
    for (float& value : values) {
        value = source.Next();
    }
    return values;
}

/// Whether the window's preview shows its tile repeated 8 × 8.
bool PreviewRepeatsTile(const QWidget& window) {
    return fixture::PreviewRepeatsTile(CanvasOf(window, "picOutput"), CanvasOf(window, "picGrass"));
}

}  // namespace

class TestEveryText : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void textInEveryBox_data();
    void textInEveryBox();
    void wholeColumnSets_data();
    void wholeColumnSets();

  private:
    /// Presses a button of the window by clicking it.
    void Press(const char* name) { Click(*window_, QString::fromLatin1(name)); }
    /// Clicks "Random Grass"; true when it drew, false when it said why it could not.
    bool RunAndCatch(QStringList* messages);
    /// Saves through the dialog into the temporary directory; empty when the file holds the
    /// window's tile, otherwise what went wrong.
    QString SaveAndCheck();

    /// Whether the window's tile is what a run with `columns` draws from the replayed values.
    bool TileIsAsDrawnWith(const std::array<ColorColumn, kColumnCount>& columns) const;

    std::unique_ptr<savetest::ProcessStateGuard> processState_;
    std::unique_ptr<QTemporaryDir> directory_;
    ReplayRandomSource random_{ReplayedValues()};
    std::unique_ptr<frmMain> window_;
};

bool TestEveryText::TileIsAsDrawnWith(const std::array<ColorColumn, kColumnCount>& columns) const {
    Canvas tile(kTileSize, kTileSize);
    Canvas preview(kPreviewSize, kPreviewSize);
    ReplayRandomSource random(ReplayedValues());
    DrawRandomGrass(FixedColumns(columns), tile, preview, nullptr, random, 0.0f, nullptr);
    const auto expected = tile.RetainedImage();
    const auto actual = CanvasOf(*window_, "picOutput").RetainedImage();
    return std::equal(expected.begin(), expected.end(), actual.begin(), actual.end());
}

void TestEveryText::init() {
    processState_ = std::make_unique<savetest::ProcessStateGuard>();
    directory_ = std::make_unique<QTemporaryDir>();
    QVERIFY(directory_->isValid());
    QVERIFY(QDir::setCurrent(directory_->path()));
    window_ = std::make_unique<frmMain>();
    window_->SetRandomSource(random_);
    QVERIFY(ShowActive(*window_));
    Press("cmdClear");
}

void TestEveryText::cleanup() {
    window_.reset();
    processState_.reset();
    directory_.reset();
}

bool TestEveryText::RunAndCatch(QStringList* messages) {
    MessageCatcher catcher;
    Press("cmdRandom");
    *messages = catcher.texts;
    return catcher.texts.isEmpty();
}

QString TestEveryText::SaveAndCheck() {
    const QString path = directory_->filePath(QStringLiteral("tile.bmp"));
    QFile::remove(path);
    {
        const auto modal = WhenModal<frmSave>([](frmSave* dialog) {
            const savetest::SaveControls controls(dialog);
            Type(controls.txtFilName, QStringLiteral("tile.bmp"));
            QTest::mouseClick(controls.cmdSave, Qt::LeftButton);
        });
        Press("cmdSave");
        if (const QString problem = modal.Problem(); !problem.isEmpty()) {
            return problem;
        }
    }
    if (!QFile::exists(path)) {
        return path + QStringLiteral(" was not written");
    }
    const bmp::Decoded decoded = bmp::DecodeFile(path);
    if (!decoded.ok) {
        return path + QStringLiteral(": ") + decoded.problem;
    }
    const auto tile = CanvasOf(*window_, "picOutput").RetainedImage();
    if (!std::equal(tile.begin(), tile.end(), decoded.pixels.begin(), decoded.pixels.end())) {
        return path + QStringLiteral(" does not hold the window's tile");
    }
    return {};
}

void TestEveryText::textInEveryBox_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("component");  // what a colour box reads, after its 3-character limit
    QTest::addColumn<int>("percent");    // what a percent box reads
    QTest::newRow("empty") << "" << 0 << 0;
    QTest::newRow("blanks only") << "   " << 0 << 0;
    QTest::newRow("blanks around") << " 12 " << 12 << 12;
    QTest::newRow("trailing letters") << "12abc" << 12 << 12;
    QTest::newRow("letters") << "abc" << 0 << 0;
    QTest::newRow("negative") << "-5" << 0 << -5;
    QTest::newRow("plus sign") << "+7" << 7 << 7;
    QTest::newRow("3.5 to even") << "3.5" << 4 << 4;
    QTest::newRow("2.5 to even") << "2.5" << 2 << 2;
    QTest::newRow("exponent") << "1e2" << 100 << 100;
    QTest::newRow("too large") << "1e309" << 255 << kMost;
    QTest::newRow("too large negative") << "-1e309" << 0 << kLeast;
    QTest::newRow("nan") << "nan" << 0 << 0;
    QTest::newRow("inf") << "inf" << 0 << 0;
    QTest::newRow("hexadecimal") << "0x1F" << 0 << 0;
    QTest::newRow("full-width digits") << QString::fromUtf8("２５５") << 0 << 0;
    QTest::newRow("999") << "999" << 255 << 999;
    QTest::newRow("beyond 32 bits") << "2147483648" << 214 << kMost;
    QTest::newRow("twenty digits") << "99999999999999999999" << 255 << kMost;
    QTest::newRow("100,000 digits") << QString(100000, u'9') << 255 << kMost;
}

void TestEveryText::textInEveryBox() {
    QFETCH(QString, text);
    QFETCH(int, component);
    QFETCH(int, percent);
    for (int column : {0, kBackgroundColumn}) {
        for (int kind = 0; kind < kBoxKinds.size(); ++kind) {
            const QString box = Box(kBoxKinds[kind], column);
            const QString where = box + QStringLiteral(" = \"") + text.left(20) + u'"';
            Type(*window_, box, text);
            const bool percentBox = kind == 3;
            QCOMPARE(Control<QLineEdit>(*window_, box)->text(), percentBox ? text : text.left(3));

            Press(qPrintable(QStringLiteral("cmdSetOK%1").arg(column)));
            const ColorValue swatch = CanvasOf(*window_, Box("picColor", column)).Pixel(0, 0);
            const ColorColumn read = ColumnsWith(column, kind, component)[column];
            QVERIFY2(swatch == fixture::ColorOf(read), qPrintable(where));

            // The run reads the box as the table says: it draws what a run with that value
            // draws from the same random values.
            QStringList messages;
            QVERIFY2(RunAndCatch(&messages), qPrintable(where));
            QVERIFY(Widget(*window_, "cmdRandom")->isVisible());
            QVERIFY(PreviewRepeatsTile(*window_));
            QVERIFY2(TileIsAsDrawnWith(ColumnsWith(column, kind, percentBox ? percent : component)),
                     qPrintable(where));

            VERIFY_NO_PROBLEM(SaveAndCheck());

            Press(qPrintable(QStringLiteral("cmdReset%1").arg(column)));
            QCOMPARE(Control<QLineEdit>(*window_, box)->text(), DefaultText(column, kind));
            QStringList none;
            QVERIFY2(RunAndCatch(&none), qPrintable(where + QStringLiteral(", after Re- set")));
        }
    }
}

void TestEveryText::wholeColumnSets_data() {
    // The percent boxes of columns 0 to 4, and whether a run can draw with them.
    QTest::addColumn<QStringList>("percents");
    QTest::addColumn<bool>("draws");
    QTest::newRow("all grass 0") << QStringList{"0", "0", "0", "0", "40"} << false;
    QTest::newRow("grass 0 and background 0") << QStringList{"0", "0", "0", "0", "0"} << false;
    QTest::newRow("background cancelling the grass")
        << QStringList{"30", "20", "6", "4", "-60"} << false;
    QTest::newRow("negative grass") << QStringList{"-30", "-20", "-6", "-4", "40"} << true;
    QTest::newRow("all negative") << QStringList{"-30", "-20", "-6", "-4", "-40"} << true;
    QTest::newRow("target above 16 bits") << QStringList{"100", "0", "0", "0", "-99"} << false;
    QTest::newRow("target below 16 bits") << QStringList{"-100", "0", "0", "0", "101"} << false;
    QTest::newRow("no background") << QStringList{"30", "20", "6", "4", "0"} << true;
    QTest::newRow("grass texts that read 0")
        << QStringList{"abc", "", "nan", "0x1F", "40"} << false;
}

void TestEveryText::wholeColumnSets() {
    QFETCH(QStringList, percents);
    QFETCH(bool, draws);
    for (int column = 0; column < kColumnCount; ++column) {
        Type(*window_, Box("txtPercent", column), percents[column]);
    }
    QStringList messages;
    QCOMPARE(RunAndCatch(&messages), draws);
    // A run that cannot draw says so once.
    QCOMPARE(messages.size(), draws ? 0 : 1);
    for (const QString& message : messages) {
        QVERIFY2(message.contains(QStringLiteral("percentage")), qPrintable(message));
    }
    QVERIFY(Widget(*window_, "cmdRandom")->isVisible());
    QVERIFY(PreviewRepeatsTile(*window_));
    VERIFY_NO_PROBLEM(SaveAndCheck());
    // Usable afterwards: the defaults back in one column at a time, and a run that draws.
    for (int column = 0; column < kColumnCount; ++column) {
        Press(qPrintable(QStringLiteral("cmdReset%1").arg(column)));
    }
    QVERIFY(RunAndCatch(&messages));
}

GRASS_QT_TEST_MAIN(TestEveryText)
#include "test_every_text.moc"
