// SPDX-License-Identifier: MIT
#include "ui/main/frmmain.h"

#include <limits>
#include <string>

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextDocument>

#include "core/time_of_day.h"
#include "ui/controls/button_face.h"
#include "ui/controls/caption_ink.h"
#include "ui/controls/commandbutton.h"
#include "ui/controls/grassicon.h"
#include "ui/controls/lineshape.h"
#include "ui/controls/picturebox.h"
#include "ui/controls/window_metrics.h"
#include "ui/main/introduction.h"
#include "ui/main/introtextbox.h"
#include "ui/save/save_command.h"

namespace {

/// The left edges of the five columns, L(0) … L(4), in twips.
constexpr std::array<int, kColumnCount> kColumnLeft = {1200, 1800, 2400, 3000, 3800};
constexpr int kColumnWidth = 460;

/// 9.75 pt regular.
QFont LargeRegularFont() {
    return ControlFont(13, false);
}

/// txtIntro's font, 9.75 pt regular. The introduction's 150 leading blanks are meant to set the
/// credit against the box's right edge; Liberation Sans runs a little wide for that, so the
/// characters are set closer just enough for that line to fit.
QFont IntroFont(const QPlainTextEdit& box) {
    QFont font = LargeRegularFont();
    const QString creditLine = QString(150, QLatin1Char(' ')) + QStringLiteral("Quillby");
    const qreal width =
        box.width() - 2 * box.frameWidth() - 2 * box.document()->documentMargin() - 2;
    const qreal natural = QFontMetricsF(font).horizontalAdvance(creditLine);
    if (natural > width) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, -(natural - width) / creditLine.size());
    }
    return font;
}

QColor Rgb(int red, int green, int blue) {
    return QColor::fromRgb(red, green, blue);
}

void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

/// How a label treats its caption: one line that fits its box, or wrapped at blanks.
enum class Caption { SizedToCaption, Wraps, WrapsCentered };

}  // namespace

frmMain::frmMain(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(tr("Draw Grass Randomly"));
    // The application's icon is the window's too; only without one does the window build it.
    if (QApplication::windowIcon().isNull()) {
        setWindowIcon(GrassIcon());
    }
    // The window's background is the system's button face; its font the "default" one.
    UseButtonFaceBackground(this);
    setFont(DefaultFont());
    resize(585, 373);  // the client area, 8775 × 5595 twips

    CreateControls();
    SetStackingOrder();
    SetFocusOrder();
    ConnectHandlers();
    cmdRandom->setFocus();  // the first focus, once the window is shown
}

void frmMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt draws the focus frame only once the focus has been moved with the keyboard, and
    // showing a window forgets that it was; the first focus shows it at once, so that Enter at
    // start plainly belongs to "Random Grass".
    setAttribute(Qt::WA_KeyboardFocusChange);
}

frmMain::~frmMain() {
    // The picture boxes hold references to the canvases, which are members: delete the
    // controls before the members go.
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
}

void frmMain::CreateControls() {
    const auto textBox = [this](const QString& name, const QString& text, const QRect& place,
                                int maxLength, const QColor* textColor) {
        // Made empty and filled last, a box shapes its text once; made with it, three times as
        // it is made and again when given its length.
        auto* control = new QLineEdit(this);
        control->setObjectName(name);
        control->setGeometry(place);
        control->setAlignment(Qt::AlignCenter);
        control->setMaxLength(maxLength);
        control->setText(text);
        if (textColor != nullptr) {
            SetColor(control, QPalette::Text, *textColor);
        }
        control->hide();
        return control;
    };
    const auto label = [this](const char* name, const QString& caption, const QRect& place,
                              const QFont& asked, Caption kind, bool transparent) {
        const Qt::Alignment alignment =
            Qt::AlignTop | (kind == Caption::WrapsCentered ? Qt::AlignHCenter : Qt::AlignLeft);
        const int flags = int(alignment) | (kind == Caption::SizedToCaption ? 0 : Qt::TextWordWrap);
        // The places are laid out for the controls' own family; a stand-in for it is narrowed
        // to them.
        const QFont font =
            ControlFontStandsIn() ? NarrowedToFit(asked, place, flags, caption) : asked;
        auto* control = new QLabel(caption, this);
        control->setObjectName(QString::fromLatin1(name));
        control->setFont(font);
        control->setWordWrap(kind != Caption::SizedToCaption);
        if (kind == Caption::SizedToCaption) {
            // The size given at design time is the caption's in another font: the label takes
            // its caption's size in ours.
            control->setGeometry(QRect(place.topLeft(), control->sizeHint()));
        } else if (kind == Caption::WrapsCentered) {
            // A word wider than the label would be cut off at its sides.
            control->setGeometry(PlaceForWholeWords(font, caption, place));
        } else {
            control->setGeometry(place);
        }
        control->setAlignment(alignment);
        // A label paints its rectangle in its background colour unless it is transparent.
        control->setAutoFillBackground(!transparent);
        control->setFocusPolicy(Qt::NoFocus);
        return control;
    };
    const auto pictureBox = [this](const QString& name, const Canvas& canvas, const QRect& place) {
        auto* control = new PictureBox(canvas, this);
        control->setObjectName(name);
        control->setGeometry(place);
        control->hide();
        return control;
    };
    const auto indexed = [](const char* family, int index) {
        return QString::fromLatin1(family) + QString::number(index);
    };

    // Top of the stack first.
    cmdClear = CommandButton::Create(this, "cmdClear", tr("Clear Intro"),
                                     Twips(1440, 4800, 1160, 600), BoldFont());

    txtIntro = new IntroTextBox(IntroductionText(), this);
    txtIntro->setObjectName(QStringLiteral("txtIntro"));
    txtIntro->setGeometry(Twips(300, 360, 8100, 4460));
    txtIntro->setFont(IntroFont(*txtIntro));

    std::array<CommandButton*, kColumnCount> setOK{};
    std::array<CommandButton*, kColumnCount> reset{};
    for (int i = kColumnCount - 1; i >= 0; --i) {
        setOK[i] =
            CommandButton::Create(this, indexed("cmdSetOK", i), tr("OK"),
                                  Twips(kColumnLeft[i], 3600, kColumnWidth, 400), DefaultFont());
        setOK[i]->hide();
    }
    for (int i = kColumnCount - 1; i >= 0; --i) {
        reset[i] =
            CommandButton::Create(this, indexed("cmdReset", i), tr("Re- set"),
                                  Twips(kColumnLeft[i], 4200, kColumnWidth, 600), DefaultFont());
        reset[i]->hide();
    }
    cmdSetOK0 = setOK[0];
    cmdSetOK1 = setOK[1];
    cmdSetOK2 = setOK[2];
    cmdSetOK3 = setOK[3];
    cmdSetOK4 = setOK[4];
    cmdReset0 = reset[0];
    cmdReset1 = reset[1];
    cmdReset2 = reset[2];
    cmdReset3 = reset[3];
    cmdReset4 = reset[4];

    const QColor blue = Rgb(0, 0, 255);
    const QColor green = Rgb(0, 128, 0);
    const QColor red = Rgb(255, 0, 0);
    const int unlimited = std::numeric_limits<int>::max();  // the percent boxes take any length
    for (int i = kColumnCount - 1; i >= 0; --i) {
        const ColumnDefaultRow& row = ColumnDefaults[i];
        const int left = kColumnLeft[i];
        txtPercent[i] = textBox(indexed("txtPercent", i), BoxText(row.percent),
                                Twips(left, 3000, kColumnWidth, 400), unlimited, nullptr);
        txtBlue[i] = textBox(indexed("txtBlue", i), BoxText(row.blue),
                             Twips(left, 2400, kColumnWidth, 400), 3, &blue);
        txtGreen[i] = textBox(indexed("txtGreen", i), BoxText(row.green),
                              Twips(left, 1800, kColumnWidth, 400), 3, &green);
        txtRed[i] = textBox(indexed("txtRed", i), BoxText(row.red),
                            Twips(left, 1200, kColumnWidth, 400), 3, &red);
    }
    for (int i = kColumnCount - 1; i >= 0; --i) {
        picColorBox[i] = pictureBox(indexed("picColor", i), picColor[i],
                                    Twips(kColumnLeft[i], 600, kColumnWidth, 400));
    }
    picOutputBox = pictureBox(QStringLiteral("picOutput"), picOutput, Twips(4110, 0, 540, 540));

    cmdExit = CommandButton::Create(this, "cmdExit", tr("Exit"), Twips(7250, 4800, 1160, 600),
                                    BoldFont());
    cmdRandom = CommandButton::Create(this, "cmdRandom", tr("Random Grass"),
                                      Twips(4250, 4800, 1350, 600), BoldFont());
    cmdSave = CommandButton::Create(this, "cmdSave", tr("Save (1X1 @ 100%)"),
                                    Twips(5750, 4800, 1350, 600), BoldFont());
    cmdSave->hide();
    picGrassBox = pictureBox(QStringLiteral("picGrass"), picGrass, Twips(4500, 600, 3900, 3900));

    constexpr std::array<int, kGrassColumnCount> headingLeft = {1230, 1830, 2430, 3030};
    for (int i = kGrassColumnCount - 1; i >= 0; --i) {
        const QByteArray name = "lblCol" + QByteArray::number(i + 1);
        lblCol[i] =
            label(name.constData(), tr("Col. %1").arg(i + 1), Twips(headingLeft[i], 990, 405, 195),
                  DefaultFont(), Caption::SizedToCaption, false);
    }

    Line1 = new LineShape(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setGeometry(Px(3560), Px(600), 1, Px(4800) - Px(600) + 1);  // (3560, 600)–(3560, 4800)

    lblBackground = label("lblBackground", tr("Background"), Twips(3600, 990, 870, 195),
                          DefaultFont(), Caption::SizedToCaption, true);
    lblWarning2 = label("lblWarning2", tr("(Takes time.)"), Twips(4475, 5400, 915, 195),
                        DefaultFont(), Caption::SizedToCaption, false);
    SetColor(lblWarning2, QPalette::WindowText, red);
    // The hint must wrap to three lines in its 39 pixels; Liberation Sans is a little wide
    // for that, so the label's font is narrowed slightly.
    QFont hintFont = DefaultFont();
    if (ControlFontNarrows()) {
        hintFont.setStretch(94);
    }
    lblWarning1 = label("lblWarning1", HintText(), Twips(300, 4875, 3570, 580), hintFont,
                        Caption::Wraps, false);
    SetColor(lblWarning1, QPalette::WindowText, red);
    lblWarning1->hide();
    lblSetOK = label("lblSetOK", tr("Set:"), Twips(300, 3660, 420, 240), BoldFont(),
                     Caption::SizedToCaption, false);
    lblDefault = label("lblDefault", tr("Back to Default:"), Twips(300, 4260, 850, 480), BoldFont(),
                       Caption::WrapsCentered, false);
    lblLevel = label("lblLevel", tr("Percent. (0-100):"), Twips(300, 2940, 840, 480), BoldFont(),
                     Caption::WrapsCentered, false);
    lblBlue = label("lblBlue", tr("Blue (0-255):"), Twips(300, 2360, 750, 480), BoldFont(),
                    Caption::WrapsCentered, false);
    SetColor(lblBlue, QPalette::WindowText, blue);
    lblGreen = label("lblGreen", tr("Green (0-255):"), Twips(300, 1755, 750, 480), BoldFont(),
                     Caption::WrapsCentered, false);
    SetColor(lblGreen, QPalette::WindowText, Rgb(0, 255, 0));
    lblRed = label("lblRed", tr("Red (0-255):"), Twips(300, 1160, 760, 480), BoldFont(),
                   Caption::WrapsCentered, false);
    SetColor(lblRed, QPalette::WindowText, red);
    lblColor = label("lblColor", tr("Color:"), Twips(300, 660, 630, 240), BoldFont(),
                     Caption::SizedToCaption, false);
    lblAuthor = label("lblAuthor", tr("Quillby"), Twips(300, 5280, 840, 195), DefaultFont(),
                      Caption::SizedToCaption, false);
    SetColor(lblAuthor, QPalette::WindowText, Rgb(128, 128, 128));
    SetColor(lblAuthor, QPalette::Window, Rgb(192, 192, 192));
    lblResult = label("lblResult", tr("The result is like this (8x8 @ 100%):"),
                      Twips(4620, 195, 3660, 240), BoldFont(), Caption::SizedToCaption, false);
    SetColor(lblResult, QPalette::WindowText, Rgb(0, 0, 0));
    lblResult->hide();
    lblSetColor = label("lblSetColor", tr("Set the Color Components here:"),
                        Twips(300, 240, 3285, 240), BoldFont(), Caption::SizedToCaption, false);
    SetColor(lblSetColor, QPalette::WindowText, Rgb(0, 0, 0));
    lblSetColor->hide();
}

void frmMain::SetStackingOrder() {
    // Buttons, text boxes and picture boxes lie above the labels and the line; within each
    // group the controls listed first are on top, and of a family the higher index. Lowering
    // each control in this order leaves the first one lowered on top.
    std::vector<QWidget*> controls = {cmdClear,  txtIntro,  cmdSetOK4, cmdSetOK3,
                                      cmdSetOK2, cmdSetOK1, cmdSetOK0, cmdReset4,
                                      cmdReset3, cmdReset2, cmdReset1, cmdReset0};
    for (const auto* family : {&txtPercent, &txtBlue, &txtGreen, &txtRed}) {
        for (int i = kColumnCount - 1; i >= 0; --i) {
            controls.push_back((*family)[i]);
        }
    }
    for (int i = kColumnCount - 1; i >= 0; --i) {
        controls.push_back(picColorBox[i]);
    }
    controls.insert(controls.end(), {picOutputBox, cmdExit, cmdRandom, cmdSave, picGrassBox});

    std::vector<QWidget*> labels;
    for (int i = kGrassColumnCount - 1; i >= 0; --i) {
        labels.push_back(lblCol[i]);
    }
    labels.insert(labels.end(),
                  {Line1, lblBackground, lblWarning2, lblWarning1, lblSetOK, lblDefault, lblLevel,
                   lblBlue, lblGreen, lblRed, lblColor, lblAuthor, lblResult, lblSetColor});

    for (QWidget* control : controls) {
        control->lower();
    }
    for (QWidget* control : labels) {
        control->lower();
    }
}

void frmMain::SetFocusOrder() {
    // The controls in ascending Tab order; hidden controls are passed over.
    std::vector<QWidget*> order = {picGrassBox, cmdSave, cmdRandom, cmdExit, picOutputBox};
    order.insert(order.end(), picColorBox.begin(), picColorBox.end());
    for (int i = 0; i < kColumnCount; ++i) {
        order.insert(order.end(), {txtRed[i], txtGreen[i], txtBlue[i], txtPercent[i]});
    }
    order.insert(order.end(), {cmdReset0, cmdReset1, cmdReset2, cmdReset3, cmdReset4});
    order.insert(order.end(), {cmdSetOK0, cmdSetOK1, cmdSetOK2, cmdSetOK3, cmdSetOK4});
    order.push_back(cmdClear);
    for (std::size_t k = 1; k < order.size(); ++k) {
        setTabOrder(order[k - 1], order[k]);
    }
}

void frmMain::ConnectHandlers() {
    connect(cmdRandom, &QPushButton::clicked, this, &frmMain::cmdRandom_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmMain::cmdClear_Click);
    connect(cmdSetOK0, &QPushButton::clicked, this, &frmMain::cmdSetOK0_Click);
    connect(cmdSetOK1, &QPushButton::clicked, this, &frmMain::cmdSetOK1_Click);
    connect(cmdSetOK2, &QPushButton::clicked, this, &frmMain::cmdSetOK2_Click);
    connect(cmdSetOK3, &QPushButton::clicked, this, &frmMain::cmdSetOK3_Click);
    connect(cmdSetOK4, &QPushButton::clicked, this, &frmMain::cmdSetOK4_Click);
    connect(cmdReset0, &QPushButton::clicked, this, &frmMain::cmdReset0_Click);
    connect(cmdReset1, &QPushButton::clicked, this, &frmMain::cmdReset1_Click);
    connect(cmdReset2, &QPushButton::clicked, this, &frmMain::cmdReset2_Click);
    connect(cmdReset3, &QPushButton::clicked, this, &frmMain::cmdReset3_Click);
    connect(cmdReset4, &QPushButton::clicked, this, &frmMain::cmdReset4_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmMain::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmMain::cmdExit_Click);
}

void frmMain::ShowSettings() {
    txtIntro->hide();
    lblSetColor->show();
    lblResult->show();
    for (int i = 0; i < kColumnCount; ++i) {
        picColor[i].Show();
        picColorBox[i]->show();
        txtRed[i]->show();
        txtGreen[i]->show();
        txtBlue[i]->show();
        txtPercent[i]->show();
    }
    cmdSetOK0->show();
    cmdSetOK1->show();
    cmdSetOK2->show();
    cmdSetOK3->show();
    cmdSetOK4->show();
    cmdReset0->show();
    cmdReset1->show();
    cmdReset2->show();
    cmdReset3->show();
    cmdReset4->show();
    cmdClear->hide();
    lblWarning1->show();
    cmdSave->show();
}

void frmMain::RunStarted() {
    // Hiding the focused button passes the focus on to "Exit"; a second Enter would then end
    // the program and lose the tile, so the focus comes back with the button.
    randomHadFocus_ = cmdRandom->hasFocus();
    cmdRandom->hide();
    ShowSettings();
}

void frmMain::RunEnded() {
    cmdRandom->show();
    if (randomHadFocus_) {
        cmdRandom->setFocus();
    }
}

QString frmMain::BoxText(int value) {
    return QString::fromStdString(NumberText(value));
}

ColorValue frmMain::ReadColumnBoxesColor(int index) const {
    return ReadColumnColor(txtRed[index]->text().toStdString(),
                           txtGreen[index]->text().toStdString(),
                           txtBlue[index]->text().toStdString());
}

ColorColumn frmMain::ReadColumnBoxes(int index) const {
    const std::string red = txtRed[index]->text().toStdString();
    const std::string green = txtGreen[index]->text().toStdString();
    const std::string blue = txtBlue[index]->text().toStdString();
    const std::string percent = txtPercent[index]->text().toStdString();
    return ReadColumn(red, green, blue, percent);
}

void frmMain::ShowCanvases() {
    const auto present = [](PictureBox* box) {
        box->setVisible(box->canvas().IsShown());
        box->update();
    };
    for (PictureBox* box : picColorBox) {
        present(box);
    }
    present(picGrassBox);
    present(picOutputBox);
}

void frmMain::cmdRandom_Click() {
    const SwatchCanvases swatches = {&picColor[0], &picColor[1], &picColor[2], &picColor[3],
                                     &picColor[4]};
    const RunResult result =
        DrawRandomGrass([this](int index) { return ReadColumnBoxes(index); }, picOutput, picGrass,
                        &swatches, *random_, TimeOfDaySeconds(), this);
    ShowCanvases();
    if (!result.drawn()) {
        QMessageBox::warning(this, windowTitle(), RunProblemText(result.problem));
    }
}

QString frmMain::RunProblemText(RunProblem problem) {
    switch (problem) {
        case RunProblem::NoGrass:
            return tr(
                "There is no grass to draw: the percentages of Col. 1 to Col. 4 add up to 0. "
                "Give at least one grass colour a percentage above 0.");
        case RunProblem::NoShareOfTile:
            return tr(
                "The grass has no share of the tile: the grass percentages and the "
                "background percentage add up to 0. Use percentages from 0 to 100.");
        case RunProblem::TargetOutOfRange:
            return tr(
                "These percentages give the grass a share of the tile that cannot be drawn. "
                "Use percentages from 0 to 100.");
        case RunProblem::None:
            break;
    }
    return {};
}

void frmMain::cmdSave_Click() {
    SaveTileAsBitmap(this, picOutput, drives_, clipboard_);
}

void frmMain::cmdExit_Click() {
    // Closing the only window ends the program (quitOnLastWindowClosed), without a question.
    close();
}
