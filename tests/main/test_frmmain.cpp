// SPDX-License-Identifier: MIT
// The main window as laid out: its two views, places and sizes, stacking, focus order, keys,
// the introduction text, the icon and closing.
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include "colors.h"
#include "dark_palette.h"
#include "reference_file.h"
#include "system_facts.h"
#include "ui/controls/caption_ink.h"
#include "ui/controls/commandbutton.h"
#include "ui/controls/grassicon.h"
#include "ui/controls/icons/grass_icon_16.xpm"
#include "ui/controls/icons/grass_icon_32.xpm"
#include "ui/controls/icons/grass_icon_48.xpm"
#include "ui/controls/window_metrics.h"
#include "ui/main/introduction.h"
#include "window_test_support.h"

namespace {

enum class Seen { Shown, Covered, Hidden };

QStringList Family(const QString& family, int count, int first = 0) {
    QStringList names;
    for (int i = first; i < first + count; ++i) {
        names << family + QString::number(i);
    }
    return names;
}

QStringList AllControls() {
    QStringList names = {"cmdClear", "txtIntro"};
    names << Family("cmdSetOK", 5) << Family("cmdReset", 5) << Family("txtPercent", 5)
          << Family("txtBlue", 5) << Family("txtGreen", 5) << Family("txtRed", 5)
          << Family("picColor", 5);
    names << "picOutput"
          << "cmdExit"
          << "cmdRandom"
          << "cmdSave"
          << "picGrass";
    names << Family("lblCol", 4, 1);
    names << "Line1"
          << "lblBackground"
          << "lblWarning2"
          << "lblWarning1"
          << "lblSetOK"
          << "lblDefault"
          << "lblLevel"
          << "lblBlue"
          << "lblGreen"
          << "lblRed"
          << "lblColor"
          << "lblAuthor"
          << "lblResult"
          << "lblSetColor";
    return names;
}

int StackIndex(const QWidget* widget) {
    return widget->parentWidget()->children().indexOf(const_cast<QWidget*>(widget));
}

/// How a control appears: hidden, shown under the visible txtIntro, or shown in view.
Seen HowSeen(const QWidget& window, const QString& name) {
    const QWidget* control = Widget(window, name);
    const QWidget* intro = Widget(window, "txtIntro");
    if (!control->isVisible()) {
        return Seen::Hidden;
    }
    if (control != intro && intro->isVisible() && intro->geometry().contains(control->geometry()) &&
        StackIndex(control) < StackIndex(intro)) {
        return Seen::Covered;
    }
    return Seen::Shown;
}

/// The introduction text, line by line as it is meant to read.
QString ExpectedIntroduction() {
    const QString two = "  ";
    const QStringList lines = {
        QString(72, ' ') + "VERDALIX",
        "",
        two +
            "At the beginning, you can clear this text box, so you can start setting the "
            "colors. Or, you" +
            " ",
        two +
            "can start creating the grass using the default setting by clicking on 'Random "
            "Grass'.",
        "",
        two +
            "To see the 'Color' change after 'RGB' setting, click on 'OK' in that column. "
            "(Unimportant" +
            " ",
        two + "to the program, which read the 'RGB' text box changes, not the 'Color' box.)",
        "",
        two +
            "To go back to the default color setting in one column, click on 'Reset' in "
            "that column.",
        " ",
        two +
            "One color (in the last column) is used as the background. Other colors (Col. "
            "1, Col. 2," +
            " ",
        two + "Col. 3, and Col. 4) are used to draw the grass over the background. When the" + " ",
        two + "percentage of the background is reached, the drawing is stopped.",
        "",
        two +
            "The color components are INTEGERS (0-255). The percentages are INTEGERS "
            "(0-100)." +
            " ",
        two +
            "If the total percentage is not equal to 100, the program will use the numbers "
            "proportionally." +
            " ",
        two +
            "E.g. 8, 39, 26, 44, and 13 become 6, 30, 20, 34, and 10 respectively (Total = "
            "100).",
        QString(150, ' ') + "Quillby",
    };
    Q_ASSERT(lines.size() == 18);
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QChar('\r');
        text += QChar('\n');
    }
    return text;
}

QStringList FocusWalk(int steps) {
    QStringList names;
    for (int i = 0; i < steps; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        names << QApplication::focusWidget()->objectName();
    }
    return names;
}

/// Where a control draws its caption: a label within its contents, less its margin; a button
/// within the style's contents rectangle.
QRect CaptionArea(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        const int margin = label->margin();
        return label->contentsRect().adjusted(margin, margin, -margin, -margin);
    }
    const auto& button = static_cast<const QPushButton&>(control);
    QStyleOptionButton option;
    option.initFrom(&button);
    return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
}

/// The pixels that `text` inks when drawn in `font` within `area` as QPainter lays it out with
/// `flags`, not clipped to `area`, found by drawing it: a bitmap font (Windows' "MS Sans Serif")
/// tells no glyph outlines, so its tightBoundingRect is the whole cell, blank columns, internal
/// leading and all. Kept apart from the window's own measure, so that a fault there cannot
/// hide itself here.
QRect DrawnInk(const QFont& font, const QRect& area, int flags, const QString& text) {
    const QFontMetrics metrics(font);
    const int margin = metrics.height() + metrics.horizontalAdvance(text);
    const QRect canvas = area.adjusted(-margin, -margin, margin, margin);
    QImage image(canvas.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.translate(-canvas.topLeft());
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(area, flags | Qt::TextDontClip, text);
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink.translated(canvas.topLeft());
}

/// A picture of `size` in `background` with the pixels of `ink` set, each a point and its colour.
QImage PictureWith(QSize size, QRgb background,
                   std::initializer_list<std::pair<QPoint, QRgb>> ink = {}) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(background);
    for (const auto& [point, color] : ink) {
        picture.setPixel(point, color);
    }
    return picture;
}

/// The bands of rows that hold dark text pixels in a button's picture: its caption's lines.
int TextBands(const QImage& image) {
    const int border = 4;  // the bevel and focus frame stay out of the count
    int bands = 0;
    bool inText = false;
    for (int y = border; y < image.height() - border; ++y) {
        bool dark = false;
        for (int x = border; x < image.width() - border && !dark; ++x) {
            dark = qGray(image.pixel(x, y)) < 96;
        }
        bands += dark && !inText ? 1 : 0;
        inText = dark;
    }
    return bands;
}

/// The pixels a control's caption inks, unclipped, as it lays the caption out: a label in its
/// font, aligned and wrapped as it says; a button in the font it draws the caption in, on one
/// line or broken at blanks as its picture shows.
QRect CaptionInk(QWidget& control) {
    const QRect area = CaptionArea(control);
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        return DrawnInk(label->font(), area, flags, label->text());
    }
    auto& button = static_cast<CommandButton&>(control);
    const bool broken = TextBands(button.grab().toImage()) > 1;
    return DrawnInk(button.CaptionFont(button.text(), area.width()), area,
                    Qt::AlignCenter | (broken ? Qt::TextWordWrap : 0), button.text());
}

/// What a failed fit says: the control, the font it asked for and the font drawn, the ink and
/// the area it must lie in.
QString CaptionReport(const QWidget& control, const QRect& area, const QRect& ink) {
    const QFontInfo drawn(control.font());
    const auto rect = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    return QStringLiteral("%1: \"%2\" inks %3 in %4; asked %5 %6 px, drawn %7 %8 px")
        .arg(control.objectName(), control.property("text").toString(), rect(ink), rect(area),
             control.font().family())
        .arg(control.font().pixelSize())
        .arg(drawn.family())
        .arg(drawn.pixelSize());
}

}  // namespace

Q_DECLARE_METATYPE(Seen)

class TestFrmMain : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void views_data();
    void views();
    void geometry_data();
    void geometry();
    void labelsSizedToCaption_data();
    void labelsSizedToCaption();
    void hintCoversTheCreditButItsBottomRow();
    void inkOfAPicture_data();
    void inkOfAPicture();
    void drawnTextInk_data();
    void drawnTextInk();
    void wrappedLabelWidensForAWholeWord_data();
    void wrappedLabelWidensForAWholeWord();
    void stacking_data();
    void stacking();
    void captionsFit_data();
    void captionsFit();
    void captionLines_data();
    void captionLines();
    void captions_data();
    void captions();
    void labelColors_data();
    void labelColors();
    void fixedColorsHoldUnderADarkTheme_data();
    void fixedColorsHoldUnderADarkTheme();
    void introductionText();
    void introductionBoxTakesNothing();
    void componentBoxesTakeThreeCharacters_data();
    void componentBoxesTakeThreeCharacters();
    void focusStartsOnRandomGrass();
    void focusFrameShowsFromTheStart();
    void focusOrder_data();
    void focusOrder();
    void keysAtStart_data();
    void keysAtStart();
    void enterAgainStartsAnotherRun();
    void enterActsOnlyOnTheFocusedButton();
    void pictureBoxStaysSharpWhenScaled();
    void icon();
    void closing_data();
    void closing();
};

void TestFrmMain::initTestCase() {
    // A family that stands in for the controls' own is laid out in GDI's metrics, which only
    // Windows' own platform has.
    if (qEnvironmentVariableIsSet("GRASS_TEST_CONTROL_FAMILY") &&
        QGuiApplication::platformName() == QLatin1String("offscreen")) {
        QSKIP("The stand-in family is tried on Windows' own platform (GRASS_TEST_DISPLAY).");
    }
}

void TestFrmMain::views_data() {
    QTest::addColumn<Seen>("introduction");
    QTest::addColumn<Seen>("settings");
    const QStringList shown = {"txtIntro", "cmdClear",    "cmdRandom",
                               "cmdExit",  "lblWarning2", "lblAuthor"};
    QStringList covered = {"lblColor", "lblRed",     "lblGreen",      "lblBlue", "lblLevel",
                           "lblSetOK", "lblDefault", "lblBackground", "Line1"};
    covered << Family("lblCol", 4, 1);
    const QStringList goneInSettings = {"txtIntro", "cmdClear", "picOutput"};
    for (const QString& name : AllControls()) {
        const Seen introduction = shown.contains(name)     ? Seen::Shown
                                  : covered.contains(name) ? Seen::Covered
                                                           : Seen::Hidden;
        const Seen settings = goneInSettings.contains(name) ? Seen::Hidden : Seen::Shown;
        QTest::newRow(qPrintable(name)) << introduction << settings;
    }
}

void TestFrmMain::views() {
    const QString name = QTest::currentDataTag();
    QFETCH(Seen, introduction);
    QFETCH(Seen, settings);
    frmMain window;
    QVERIFY(ShowActive(window));
    QCOMPARE(HowSeen(window, name), introduction);

    Click(window, "cmdClear");
    QCOMPARE(HowSeen(window, name), settings);

    // A run shows the settings view again, and that changes nothing.
    ReplayRandomSource random({0.5f, 0.25f, 0.75f});
    window.SetRandomSource(random);
    Click(window, "cmdRandom");
    QCOMPARE(HowSeen(window, name), settings);
}

void TestFrmMain::geometry_data() {
    // Twips ÷ 15, to the nearest pixel.
    QTest::addColumn<QRect>("place");
    QTest::newRow("cmdClear") << QRect(96, 320, 77, 40);
    QTest::newRow("txtIntro") << QRect(20, 24, 540, 297);
    QTest::newRow("cmdSetOK0") << QRect(80, 240, 31, 27);
    QTest::newRow("cmdSetOK4") << QRect(253, 240, 31, 27);
    QTest::newRow("cmdReset2") << QRect(160, 280, 31, 40);
    QTest::newRow("txtPercent3") << QRect(200, 200, 31, 27);
    QTest::newRow("txtBlue1") << QRect(120, 160, 31, 27);
    QTest::newRow("txtGreen4") << QRect(253, 120, 31, 27);
    QTest::newRow("txtRed0") << QRect(80, 80, 31, 27);
    QTest::newRow("picColor0") << QRect(80, 40, 31, 27);
    QTest::newRow("picColor4") << QRect(253, 40, 31, 27);
    QTest::newRow("picOutput") << QRect(274, 0, 36, 36);
    QTest::newRow("cmdExit") << QRect(483, 320, 77, 40);
    QTest::newRow("cmdRandom") << QRect(283, 320, 90, 40);
    QTest::newRow("cmdSave") << QRect(383, 320, 90, 40);
    QTest::newRow("picGrass") << QRect(300, 40, 260, 260);
    QTest::newRow("Line1") << QRect(237, 40, 1, 281);
    QTest::newRow("lblWarning1") << QRect(20, 325, 238, 39);
    // The wrapped captions' widest words ink within them, so none widens.
    QTest::newRow("lblRed") << QRect(20, 77, 51, 32);
    QTest::newRow("lblGreen") << QRect(20, 117, 50, 32);
    QTest::newRow("lblBlue") << QRect(20, 157, 50, 32);
    QTest::newRow("lblLevel") << QRect(20, 196, 56, 32);
    QTest::newRow("lblDefault") << QRect(20, 284, 57, 32);
}

void TestFrmMain::geometry() {
    QFETCH(QRect, place);
    frmMain window;
    QVERIFY(ShowActive(window));
    QCOMPARE(window.size(), QSize(585, 373));
    const QWidget* control = Widget(window, QTest::currentDataTag());
    QCOMPARE(control->geometry(), place);

    // Nothing moves when the window grows, nor in the other view.
    window.resize(1000, 800);
    QTest::qWait(10);
    QCOMPARE(control->geometry(), place);
    Click(window, "cmdClear");
    QCOMPARE(control->geometry(), place);
}

void TestFrmMain::labelsSizedToCaption_data() {
    // Placed at their twips ÷ 15; sized to their one-line caption in the window's font, not to
    // the size they were given at design time.
    QTest::addColumn<QPoint>("place");
    QTest::newRow("lblCol1") << QPoint(82, 66);
    QTest::newRow("lblCol4") << QPoint(202, 66);
    QTest::newRow("lblBackground") << QPoint(240, 66);
    QTest::newRow("lblWarning2") << QPoint(298, 360);
    QTest::newRow("lblSetOK") << QPoint(20, 244);
    QTest::newRow("lblColor") << QPoint(20, 44);
    QTest::newRow("lblAuthor") << QPoint(20, 352);
    QTest::newRow("lblResult") << QPoint(308, 13);
    QTest::newRow("lblSetColor") << QPoint(20, 16);
}

void TestFrmMain::labelsSizedToCaption() {
    QFETCH(QPoint, place);
    frmMain window;
    QVERIFY(ShowActive(window));
    const auto* label = Control<QLabel>(window, QTest::currentDataTag());
    QVERIFY(!label->wordWrap());
    const QRect expected(place, label->sizeHint());
    QCOMPARE(label->geometry(), expected);
    // No room beside the caption.
    QVERIFY(label->width() < label->fontMetrics().horizontalAdvance(label->text()) + 3);
    // Measured in the controls' family as drawn, not in a substitute.
    QCOMPARE(QFontInfo(label->font()).family(), QString::fromLatin1(ControlFontFamily()));

    window.resize(1000, 800);
    QTest::qWait(10);
    QCOMPARE(label->geometry(), expected);
    Click(window, "cmdClear");
    QCOMPARE(label->geometry(), expected);
}

void TestFrmMain::hintCoversTheCreditButItsBottomRow() {
    // In the settings view the hint lies over all of the credit but its bottom 20 twips: one
    // row of the credit's light grey shows below the hint, and nothing of it above that row.
    frmMain window;
    QVERIFY(ShowActive(window));
    Click(window, "cmdClear");
    const QRect hint = Widget(window, "lblWarning1")->geometry();
    const QRect credit = Widget(window, "lblAuthor")->geometry();
    QVERIFY(Widget(window, "lblWarning1")->isVisible());
    QVERIFY(hint.contains(credit.adjusted(0, 0, 0, -1)));
    QCOMPARE(hint.bottom(), credit.bottom() - 1);

    const QImage image = window.grab(credit).toImage();
    const QRgb lightGrey = qRgb(192, 192, 192);
    for (int y = 0; y < image.height(); ++y) {
        int grey = 0;
        for (int x = 0; x < image.width(); ++x) {
            grey += image.pixel(x, y) == lightGrey ? 1 : 0;
        }
        if (y == image.height() - 1) {
            QVERIFY2(grey > image.width() / 2, qPrintable(QString::number(grey)));
        } else {
            QVERIFY2(grey == 0, qPrintable(QStringLiteral("row %1: %2").arg(y).arg(grey)));
        }
    }
}

void TestFrmMain::inkOfAPicture_data() {
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<uint>("background");
    QTest::addColumn<QRect>("ink");
    const QSize size(6, 4);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb grey = qRgb(192, 192, 192);
    QTest::newRow("blank") << PictureWith(size, white) << white << QRect();
    QTest::newRow("top left") << PictureWith(size, white, {{{0, 0}, black}}) << white
                              << QRect(0, 0, 1, 1);
    QTest::newRow("top right") << PictureWith(size, white, {{{5, 0}, black}}) << white
                               << QRect(5, 0, 1, 1);
    QTest::newRow("bottom left") << PictureWith(size, white, {{{0, 3}, black}}) << white
                                 << QRect(0, 3, 1, 1);
    QTest::newRow("bottom right") << PictureWith(size, white, {{{5, 3}, black}}) << white
                                  << QRect(5, 3, 1, 1);
    QTest::newRow("all four corners")
        << PictureWith(size, white,
                       {{{0, 0}, black}, {{5, 0}, black}, {{0, 3}, black}, {{5, 3}, black}})
        << white << QRect(0, 0, 6, 4);
    // A stroke as anti-aliasing draws it: black within, fading greys at its edges.
    QTest::newRow("grey edges") << PictureWith(size, white,
                                               {{{2, 1}, black},
                                                {{3, 1}, black},
                                                {{2, 2}, black},
                                                {{1, 1}, qRgb(128, 128, 128)},
                                                {{4, 2}, qRgb(230, 230, 230)},
                                                {{3, 3}, qRgb(250, 250, 250)}})
                                << white << QRect(1, 1, 4, 3);
    QTest::newRow("the faintest grey")
        << PictureWith(size, white, {{{3, 2}, qRgb(254, 254, 254)}}) << white << QRect(3, 2, 1, 1);
    QTest::newRow("blue a shade off")
        << PictureWith(size, white, {{{1, 2}, qRgb(255, 255, 254)}}) << white << QRect(1, 2, 1, 1);
    QTest::newRow("one pixel, inked")
        << PictureWith({1, 1}, white, {{{0, 0}, black}}) << white << QRect(0, 0, 1, 1);
    QTest::newRow("grey background, blank") << PictureWith(size, grey) << grey << QRect();
    QTest::newRow("grey background, a white pixel")
        << PictureWith(size, grey, {{{4, 1}, white}}) << grey << QRect(4, 1, 1, 1);
}

void TestFrmMain::inkOfAPicture() {
    // The ink is every pixel that is not the background, however faint, and nothing more.
    QFETCH(QImage, picture);
    QFETCH(uint, background);
    QFETCH(QRect, ink);
    QCOMPARE(InkOf(picture, background), ink);
}

void TestFrmMain::drawnTextInk_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("text");
    QFont italic = BoldFont();
    italic.setItalic(true);  // its glyphs reach past their advances
    const int wrapped = Qt::AlignTop | Qt::AlignHCenter | Qt::TextWordWrap;
    const struct {
        const char* name;
        QFont font;
        QRect area;
        int flags;
        const char* text;
    } rows[] = {
        {"empty", BoldFont(), {40, 30, 100, 20}, Qt::AlignCenter, ""},
        {"blanks", BoldFont(), {40, 30, 100, 20}, Qt::AlignCenter, "   "},
        {"centred", BoldFont(), {40, 30, 100, 20}, Qt::AlignCenter, "Percent."},
        {"left, at a negative origin",
         BoldFont(),
         {-70, -12, 100, 20},
         Qt::AlignLeft | Qt::AlignTop,
         "Random Grass"},
        {"right, at the bottom",
         BoldFont(),
         {40, 30, 100, 20},
         Qt::AlignRight | Qt::AlignBottom,
         "Colour"},
        {"wrapped onto lines", BoldFont(), {40, 30, 50, 60}, wrapped, "Percent. (0-100):"},
        {"wider than its area", BoldFont(), {40, 30, 10, 5}, Qt::AlignCenter, "Percent. (0-100):"},
        {"italic, at the left", italic, {40, 30, 100, 20}, Qt::AlignLeft | Qt::AlignTop, "jfj"},
        {"italic, at the right", italic, {40, 30, 100, 20}, Qt::AlignRight | Qt::AlignTop, "fff"},
    };
    for (const auto& row : rows) {
        QTest::newRow(row.name) << row.font << row.area << row.flags << QString(row.text);
    }
}

void TestFrmMain::drawnTextInk() {
    // The window's measure of a caption's ink is the ink that the test finds by drawing the
    // caption itself, unclipped, in the area's coordinates; blank text inks nothing.
    QFETCH(QFont, font);
    QFETCH(QRect, area);
    QFETCH(int, flags);
    QFETCH(QString, text);
    const QRect ink = DrawnTextInk(font, area, flags, text);
    const QRect drawn = DrawnInk(font, area, flags, text);
    QCOMPARE(ink, drawn.isEmpty() ? QRect() : drawn);
    QCOMPARE(ink.isEmpty(), text.trimmed().isEmpty());
}

void TestFrmMain::wrappedLabelWidensForAWholeWord_data() {
    // Widths about the one at which the word's ink first fits, on both sides of it.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("slack");  // pixels beyond the word's ink width; negative: too narrow
    for (const int slack : {-9, -3, -2, -1, 0, 1, 2}) {
        QTest::addRow("Percent., %d", slack) << "Percent." << slack;
        QTest::addRow("Percent. (0-100):, %d", slack) << "Percent. (0-100):" << slack;
    }
    // So narrow that each letter would stand alone, were it not one word.
    QTest::newRow("Percent., 8 px") << "Percent." << -1000;
}

void TestFrmMain::wrappedLabelWidensForAWholeWord() {
    // A centred, wrapping label shows each word whole: where a word's ink is wider than its
    // place, the place widens about its centre, the same on both sides, just enough for it.
    QFETCH(QString, caption);
    QFETCH(int, slack);
    const QFont font = BoldFont();
    const int flags = Qt::AlignTop | Qt::AlignHCenter | Qt::TextWordWrap;
    const int wordInk = DrawnInk(font, QRect(0, 0, 1000, 100), flags, "Percent.").width();
    const int width = std::max(8, wordInk + slack);
    const QRect place(40, 30, width, 32);
    const auto inksWithin = [&](const QRect& area) {
        return area.contains(DrawnInk(font, area, flags, caption));
    };

    const QRect widened = PlaceForWholeWords(font, caption, place);
    const QString why = QStringLiteral("ink %1 wide, place %2 wide, widened to %3 at %4")
                            .arg(wordInk)
                            .arg(width)
                            .arg(widened.width())
                            .arg(widened.left());
    QVERIFY2(inksWithin(widened), qPrintable(why));
    QCOMPARE(widened.top(), place.top());
    QCOMPARE(widened.height(), place.height());
    QCOMPARE(widened.left() + widened.right(), place.left() + place.right());  // the centre
    if (inksWithin(place)) {
        QCOMPARE(widened, place);
    } else {
        QVERIFY2(!inksWithin(widened.adjusted(1, 0, -1, 0)), qPrintable(why));  // just enough
    }
}

void TestFrmMain::stacking_data() {
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
    QTest::newRow("Clear Intro over the introduction") << "cmdClear"
                                                       << "txtIntro";
    QTest::newRow("the introduction over the OK buttons") << "txtIntro"
                                                          << "cmdSetOK4";
    QTest::newRow("higher column over lower") << "cmdSetOK4"
                                              << "cmdSetOK0";
    QTest::newRow("percent boxes over red boxes") << "txtPercent0"
                                                  << "txtRed4";
    QTest::newRow("swatches over the tile") << "picColor0"
                                            << "picOutput";
    QTest::newRow("controls over labels") << "picGrass"
                                          << "lblCol4";
    QTest::newRow("Col. 4 over Col. 1") << "lblCol4"
                                        << "lblCol1";
    QTest::newRow("the hint over the credit") << "lblWarning1"
                                              << "lblAuthor";
    QTest::newRow("the credit over the result heading") << "lblAuthor"
                                                        << "lblResult";
    QTest::newRow("the line over the background heading") << "Line1"
                                                          << "lblBackground";
}

void TestFrmMain::stacking() {
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    frmMain window;
    QVERIFY(StackIndex(Widget(window, upper)) > StackIndex(Widget(window, lower)));
}

void TestFrmMain::captionLines_data() {
    // As the font drawn shows them. "Random Grass" is a little wide for its button: an outline
    // face takes it on one line (Liberation Sans narrowed; Wine's outline MS Sans Serif as it
    // is); a bitmap face cannot be narrowed (MS Sans Serif through GDI) and breaks it at its
    // blank. "Clear Intro" fits on one line in each: in MS Sans Serif its advances are 2 px
    // wider than its ink, and wider than the button's contents.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("lines");
    frmMain window;
    const QFontInfo drawn(Widget(window, "cmdRandom")->font());
    const bool outline = QFontDatabase::isSmoothlyScalable(drawn.family(), drawn.styleName());
    QTest::newRow(outline ? "Random Grass, on one line in an outline face"
                          : "Random Grass, broken at its blank in a bitmap face")
        << "cmdRandom" << (outline ? 1 : 2);
    QTest::newRow("Exit") << "cmdExit" << 1;
    QTest::newRow("Clear Intro") << "cmdClear" << 1;
    QTest::newRow("Save (1X1 @ 100%), broken at a blank") << "cmdSave" << 2;
    QTest::newRow("Re- set, broken at its blank") << "cmdReset2" << 2;
}

void TestFrmMain::captionLines() {
    // Counted on the button as it paints itself: the bands of rows that hold dark text pixels.
    QFETCH(QString, button);
    QFETCH(int, lines);
    frmMain window;
    QVERIFY(ShowActive(window));
    Click(window, "cmdClear");
    QCOMPARE(TextBands(Widget(window, button)->grab().toImage()), lines);
}

void TestFrmMain::captionsFit_data() {
    // Every control that shows a caption, in each view that shows it: its text must lie inside
    // the control, inside the window, and under no control stacked above it.
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("settings");
    frmMain window;
    QVERIFY(ShowActive(window));
    QStringList captioned;
    for (const QString& name : AllControls()) {
        const QWidget* control = Widget(window, name);
        if (qobject_cast<const QLabel*>(control) || qobject_cast<const QPushButton*>(control)) {
            captioned << name;
        }
    }
    QCOMPARE(captioned.size(), 31);  // 14 buttons, 17 labels
    for (const bool settings : {false, true}) {
        if (settings) {
            Click(window, "cmdClear");
        }
        for (const QString& name : captioned) {
            if (HowSeen(window, name) == Seen::Shown) {
                QTest::addRow("%s, %s", qPrintable(name), settings ? "settings" : "introduction")
                    << name << settings;
            }
        }
    }
}

void TestFrmMain::captionsFit() {
    // Measured in the control's own font as it is drawn on this system, against the rectangle
    // it draws its text in.
    QFETCH(QString, control);
    QFETCH(bool, settings);
    frmMain window;
    QVERIFY(ShowActive(window));
    if (settings) {
        Click(window, "cmdClear");
    }
    QWidget* widget = Widget(window, control);
    const QRect area = CaptionArea(*widget);
    const QRect ink = CaptionInk(*widget);
    const QString why = CaptionReport(*widget, area, ink);
    QVERIFY2(area.contains(ink), qPrintable(why));

    // What shows of the ink: the control clips it to its own rectangle.
    const QRect inWindow = (ink & widget->rect()).translated(widget->pos());
    QVERIFY2(window.rect().contains(inWindow), qPrintable(why));
    for (const QWidget* other : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The hint lies over the credit on purpose (hintCoversTheCreditButItsBottomRow).
        const bool meant = other->objectName() == "lblWarning1" && control == "lblAuthor";
        if (other != widget && other->isVisible() && !meant &&
            StackIndex(other) > StackIndex(widget)) {
            QVERIFY2(!other->geometry().intersects(inWindow),
                     qPrintable(why + ", under " + other->objectName()));
        }
    }
}

void TestFrmMain::captions_data() {
    QTest::addColumn<QString>("caption");
    const QList<std::pair<const char*, const char*>> captions = {
        {"cmdClear", "Clear Intro"},
        {"cmdSetOK0", "OK"},
        {"cmdSetOK4", "OK"},
        {"cmdReset0", "Re- set"},
        {"cmdReset4", "Re- set"},
        {"cmdExit", "Exit"},
        {"cmdRandom", "Random Grass"},
        {"cmdSave", "Save (1X1 @ 100%)"},
        {"lblCol1", "Col. 1"},
        {"lblCol4", "Col. 4"},
        {"lblBackground", "Background"},
        {"lblWarning2", "(Takes time.)"},
        {"lblSetOK", "Set:"},
        {"lblDefault", "Back to Default:"},
        {"lblLevel", "Percent. (0-100):"},
        {"lblBlue", "Blue (0-255):"},
        {"lblGreen", "Green (0-255):"},
        {"lblRed", "Red (0-255):"},
        {"lblColor", "Color:"},
        {"lblAuthor", "Quillby"},
        {"lblResult", "The result is like this (8x8 @ 100%):"},
        {"lblSetColor", "Set the Color Components here:"},
    };
    for (const auto& [name, caption] : captions) {
        QTest::newRow(name) << QString::fromUtf8(caption);
    }
}

void TestFrmMain::captions() {
    QFETCH(QString, caption);
    frmMain window;
    QCOMPARE(Widget(window, QTest::currentDataTag())->property("text").toString(), caption);
}

void TestFrmMain::labelColors_data() {
    QTest::addColumn<QColor>("text");
    QTest::newRow("lblRed") << QColor(255, 0, 0);
    QTest::newRow("lblGreen") << QColor(0, 255, 0);
    QTest::newRow("lblBlue") << QColor(0, 0, 255);
    QTest::newRow("lblWarning1") << QColor(255, 0, 0);
    QTest::newRow("lblWarning2") << QColor(255, 0, 0);
    QTest::newRow("lblAuthor") << QColor(128, 128, 128);
    QTest::newRow("lblResult") << QColor(0, 0, 0);
}

void TestFrmMain::labelColors() {
    QFETCH(QColor, text);
    frmMain window;
    const QWidget* label = Widget(window, QTest::currentDataTag());
    QCOMPARE(label->palette().color(QPalette::WindowText), text);
}

void TestFrmMain::fixedColorsHoldUnderADarkTheme_data() {
    QTest::addColumn<bool>("darkFirst");
    QTest::newRow("dark theme before the window is made") << true;
    QTest::newRow("dark theme set while the window is open") << false;
}

void TestFrmMain::fixedColorsHoldUnderADarkTheme() {
    QFETCH(bool, darkFirst);
    const ApplicationPaletteGuard guard;
    const QPalette dark = DarkPalette();
    if (darkFirst) {
        QApplication::setPalette(dark);
    }
    frmMain window;
    QVERIFY(ShowActive(window));
    Click(window, "cmdClear");
    if (!darkFirst) {
        QApplication::setPalette(dark);
        QApplication::processEvents();  // a new palette reaches the widgets through an event
    }

    struct Fixed {
        const char* name;
        QPalette::ColorRole role;
        QColor color;
    };
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    const QColor green(0, 128, 0);
    const Fixed fixed[] = {
        {"lblRed", QPalette::WindowText, red},
        {"lblGreen", QPalette::WindowText, QColor(0, 255, 0)},
        {"lblBlue", QPalette::WindowText, blue},
        {"lblWarning1", QPalette::WindowText, red},
        {"lblWarning2", QPalette::WindowText, red},
        {"lblAuthor", QPalette::WindowText, QColor(128, 128, 128)},
        {"lblAuthor", QPalette::Window, QColor(192, 192, 192)},
        {"lblResult", QPalette::WindowText, Qt::black},
        {"lblSetColor", QPalette::WindowText, Qt::black},
        {"txtRed0", QPalette::Text, red},
        {"txtRed4", QPalette::Text, red},
        {"txtGreen2", QPalette::Text, green},
        {"txtBlue3", QPalette::Text, blue},
    };
    for (const Fixed& row : fixed) {
        const QPalette palette = Widget(window, QString::fromLatin1(row.name))->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            QVERIFY2(palette.color(group, row.role) == row.color, row.name);
        }
    }
    // Where the window fixes no colour, the theme's stay: the button face behind everything,
    // the text of a heading and of a percent box.
    QCOMPARE(window.palette().color(QPalette::Window), dark.color(QPalette::Button));
    QCOMPARE(Widget(window, "lblBackground")->palette().color(QPalette::WindowText),
             dark.color(QPalette::WindowText));
    QCOMPARE(Widget(window, "txtPercent0")->palette().color(QPalette::Text),
             dark.color(QPalette::Text));

    // As painted: the heading's black text on the dark face, the credit's grey on light grey.
    const QImage result = Widget(window, "lblResult")->grab().toImage();
    QVERIFY(PixelsNear(result, Qt::black, 16) > 20);
    QCOMPARE(PixelsNear(result, dark.color(QPalette::WindowText), 60), 0);
    QVERIFY(PixelsNear(result, dark.color(QPalette::Button), 0) > result.width());
    const QImage credit = Widget(window, "lblAuthor")->grab().toImage();
    QVERIFY(PixelsNear(credit, QColor(192, 192, 192), 0) > credit.width());
    QVERIFY(PixelsNear(credit, QColor(128, 128, 128), 8) > 5);
}

void TestFrmMain::introductionText() {
    const QString expected = ExpectedIntroduction();
    QCOMPARE(IntroductionText(), expected);
    const QString mismatch =
        reference::Mismatch(QStringLiteral("introduction.txt"), IntroductionText().toUtf8());
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

    frmMain window;
    const auto* box = Control<QPlainTextEdit>(window, "txtIntro");
    // The box keeps one paragraph per line; the final line break leaves an empty last one.
    QCOMPARE(box->toPlainText(), QString(expected).replace("\r\n", "\n"));
}

void TestFrmMain::introductionBoxTakesNothing() {
    frmMain window;
    QVERIFY(ShowActive(window));
    auto* box = Control<QPlainTextEdit>(window, "txtIntro");
    QVERIFY(!box->isEnabled());
    QCOMPARE(box->focusPolicy(), Qt::NoFocus);
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    const QString before = box->toPlainText();
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::keyClicks(box, "typed");
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    QCOMPARE(box->toPlainText(), before);
    QCOMPARE(box->verticalScrollBar()->value(), 0);
    QCOMPARE(QApplication::focusWidget(), Widget(window, "cmdRandom"));
}

void TestFrmMain::componentBoxesTakeThreeCharacters_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("held");
    QTest::newRow("txtRed0") << "12345"
                             << "123";
    QTest::newRow("txtGreen2") << "9999"
                               << "999";
    QTest::newRow("txtBlue4") << "abcd"
                              << "abc";
    QTest::newRow("txtPercent1") << "123456789"
                                 << "123456789";
    QTest::newRow("txtPercent4") << "40 or so"
                                 << "40 or so";
}

void TestFrmMain::componentBoxesTakeThreeCharacters() {
    QFETCH(QString, typed);
    QFETCH(QString, held);
    frmMain window;
    QVERIFY(ShowActive(window));
    Click(window, "cmdClear");
    Type(window, QTest::currentDataTag(), typed);
    QCOMPARE(Control<QLineEdit>(window, QTest::currentDataTag())->text(), held);
}

void TestFrmMain::focusStartsOnRandomGrass() {
    frmMain window;
    QVERIFY(ShowActive(window));
    QCOMPARE(QApplication::focusWidget(), Widget(window, "cmdRandom"));
    const QList<QPushButton*> buttons = window.findChildren<QPushButton*>();
    QVERIFY(!buttons.isEmpty());
    for (const QPushButton* button : buttons) {
        QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));
    }
}

void TestFrmMain::focusFrameShowsFromTheStart() {
    // "Random Grass" is drawn with the focus frame at once, as Tab would draw it, and without
    // it once the focus has gone elsewhere.
    frmMain window;
    QVERIFY(ShowActive(window));
    QWidget* random = Widget(window, "cmdRandom");
    QCOMPARE(QApplication::focusWidget(), random);
    const QImage atStart = random->grab().toImage();

    Widget(window, "cmdExit")->setFocus();
    QVERIFY(!random->hasFocus());
    const QImage unfocused = random->grab().toImage();
    QVERIFY(atStart != unfocused);

    QCOMPARE(FocusWalk(2), (QStringList{"cmdClear", "cmdRandom"}));
    QCOMPARE(random->grab().toImage(), atStart);
}

void TestFrmMain::focusOrder_data() {
    QTest::addColumn<bool>("settingsView");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("introduction") << false << QStringList{"cmdExit", "cmdClear", "cmdRandom"};
    QStringList settings = {"cmdSave", "cmdRandom", "cmdExit"};
    settings << Family("picColor", 5);
    for (int i = 0; i < 5; ++i) {
        settings << Family("txtRed", 1, i) << Family("txtGreen", 1, i) << Family("txtBlue", 1, i)
                 << Family("txtPercent", 1, i);
    }
    settings << Family("cmdReset", 5) << Family("cmdSetOK", 5) << "picGrass";
    QTest::newRow("settings") << true << settings;
}

void TestFrmMain::focusOrder() {
    QFETCH(bool, settingsView);
    QFETCH(QStringList, order);
    frmMain window;
    QVERIFY(ShowActive(window));
    if (settingsView) {
        Click(window, "cmdClear");
        Widget(window, "picGrass")->setFocus();
    }
    QCOMPARE(FocusWalk(static_cast<int>(order.size())), order);
}

void TestFrmMain::keysAtStart_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("starts");
    QTest::newRow("Enter") << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("space bar") << int(Qt::Key_Space) << true;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
}

void TestFrmMain::keysAtStart() {
    QFETCH(int, key);
    QFETCH(bool, starts);
    frmMain window;
    ReplayRandomSource random({0.5f, 0.25f, 0.75f});
    window.SetRandomSource(random);
    QVERIFY(ShowActive(window));
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
    QCOMPARE(random.drawn() > 0, starts);
    QCOMPARE(Widget(window, "picGrass")->isVisible(), starts);
    QCOMPARE(Widget(window, "txtIntro")->isVisible(), !starts);
    QVERIFY(window.isVisible());
}

void TestFrmMain::enterAgainStartsAnotherRun() {
    /// Counts the runs: each one reseeds its source once.
    class CountingSource : public RandomSource {
      public:
        float Next() override { return 0.5f; }
        void Reseed(float) override { ++runs; }
        int runs = 0;
    };
    frmMain window;
    CountingSource random;
    window.SetRandomSource(random);
    QVERIFY(ShowActive(window));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(random.runs, 2);
    QVERIFY(window.isVisible());
    QCOMPARE(QApplication::focusWidget(), Widget(window, "cmdRandom"));
}

void TestFrmMain::enterActsOnlyOnTheFocusedButton() {
    frmMain window;
    ReplayRandomSource random({0.5f, 0.25f, 0.75f});
    window.SetRandomSource(random);
    QVERIFY(ShowActive(window));
    Click(window, "cmdClear");
    Type(window, "txtRed1", "255");
    Type(window, "txtGreen1", "0");
    Type(window, "txtBlue1", "0");

    // Enter in a box clicks no button: no run, no swatch.
    QTest::keyClick(Widget(window, "txtBlue1"), Qt::Key_Return);
    QCOMPARE(random.drawn(), std::size_t{0});
    QCOMPARE(CanvasOf(window, "picColor1").Pixel(0, 0), rgb::Pack(80, 144, 64));

    Widget(window, "cmdSetOK1")->setFocus();
    QTest::keyClick(Widget(window, "cmdSetOK1"), Qt::Key_Return);
    QCOMPARE(CanvasOf(window, "picColor1").Pixel(0, 0), ColorValue{255});
    QCOMPARE(random.drawn(), std::size_t{0});
}

void TestFrmMain::pictureBoxStaysSharpWhenScaled() {
    frmMain window;
    ReplayRandomSource random({0.1f, 0.9f, 0.4f, 0.6f, 0.3f, 0.8f, 0.2f});
    window.SetRandomSource(random);
    QVERIFY(ShowActive(window));
    Click(window, "cmdRandom");
    auto* box = Control<PictureBox>(window, "picGrass");
    const Canvas& canvas = box->canvas();

    // Drawn at twice the density, each canvas pixel becomes a 2 × 2 block of its own colour.
    QPixmap pixmap(box->size() * 2);
    pixmap.setDevicePixelRatio(2);
    box->render(&pixmap);
    const QImage image = pixmap.toImage();
    const int border = 2 * PictureBox::kBorder;
    for (int y = 0; y < canvas.height(); y += 7) {
        for (int x = 0; x < canvas.width(); x += 5) {
            const QRgb color = rgb::ToQRgb(canvas.Pixel(x, y));
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    QCOMPARE(image.pixel(border + 2 * x + dx, border + 2 * y + dy), color);
                }
            }
        }
    }
}

void TestFrmMain::icon() {
    const QIcon icon = GrassIcon();
    const std::pair<int, const char* const*> drawings[] = {
        {16, grass_icon_16_xpm}, {32, grass_icon_32_xpm}, {48, grass_icon_48_xpm}};
    for (const auto& [size, xpm] : drawings) {
        QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
                 qPrintable(QString::number(size)));
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        // Every pixel as Qt's own XPM reader reads the drawing, transparency included.
        QCOMPARE(image.convertToFormat(QImage::Format_ARGB32),
                 QImage(xpm).convertToFormat(QImage::Format_ARGB32));
        QSet<QRgb> colors;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                if (qAlpha(image.pixel(x, y)) == 255) {
                    colors.insert(image.pixel(x, y));
                }
            }
        }
        QVERIFY(colors.size() >= 4);
        QVERIFY(colors.size() <= 16);
    }
    {
        // Without an application icon (as here) the window builds its own.
        frmMain window;
        QCOMPARE(window.windowIcon().availableSizes().size(), 3);
    }
    // The program sets the application's icon first: the window shows that one and builds no
    // second copy of it.
    QApplication::setWindowIcon(GrassIcon());
    const auto noApplicationIcon = qScopeGuard([] { QApplication::setWindowIcon(QIcon()); });
    frmMain window;
    QCOMPARE(window.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

void TestFrmMain::closing_data() {
    QTest::addColumn<bool>("settingsView");
    QTest::addColumn<bool>("byExit");
    QTest::newRow("Exit in the introduction") << false << true;
    QTest::newRow("Exit in the settings") << true << true;
    QTest::newRow("close box in the introduction") << false << false;
    QTest::newRow("close box in the settings") << true << false;
}

void TestFrmMain::closing() {
    QFETCH(bool, settingsView);
    QFETCH(bool, byExit);
    frmMain window;
    QVERIFY(ShowActive(window));
    if (settingsView) {
        Click(window, "cmdClear");
    }
    // The program's event loop ends once the only window has closed.
    QTimer::singleShot(0, &window, [&window, byExit] {
        if (byExit) {
            Click(window, "cmdExit");
        } else {
            window.close();
        }
    });
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!window.isVisible());
}

GRASS_QT_TEST_MAIN(TestFrmMain)
#include "test_frmmain.moc"
