// SPDX-License-Identifier: MIT
#include "ui/main/introduction.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// Gives padding of exactly `count` blanks, with which the title and the credit are placed.
QString Blanks(int count) {
    return QString(count, QLatin1Char(' '));
}

}  // namespace

// Builds a list of lines first and adds the line ends last. The body's example divides by its own
// total: 8 + 39 + 26 + 44 + 13 = 130, so 39 becomes 39 × 100 / 130 = 30, and 44 gives 33.8, shown
// as 34.
QString IntroductionText() {
    // The title and the credit stand where their leading blanks put them; between them, the
    // body is one text for translators, line by line as the box shows it.
    const QString body = QCoreApplication::translate(
        "frmMain",
        "  At the beginning, you can clear this text box, so you can start setting the colors. Or, "
        "you \n"
        "  can start creating the grass using the default setting by clicking on 'Random Grass'.\n"
        "\n"
        "  To see the 'Color' change after 'RGB' setting, click on 'OK' in that column. "
        "(Unimportant \n"
        "  to the program, which read the 'RGB' text box changes, not the 'Color' box.)\n"
        "\n"
        "  To go back to the default color setting in one column, click on 'Reset' in that "
        "column.\n"
        " \n"
        "  One color (in the last column) is used as the background. Other colors (Col. 1, Col. 2, "
        "\n"
        "  Col. 3, and Col. 4) are used to draw the grass over the background. When the \n"
        "  percentage of the background is reached, the drawing is stopped.\n"
        "\n"
        "  The color components are INTEGERS (0-255). The percentages are INTEGERS (0-100). \n"
        "  If the total percentage is not equal to 100, the program will use the numbers "
        "proportionally. \n"
        "  E.g. 8, 39, 26, 44, and 13 become 6, 30, 20, 34, and 10 respectively (Total = 100).");
    // The empty second entry is the blank line between the title and the body.
    QStringList lines = {Blanks(72) + QCoreApplication::translate("frmMain", "VERDALIX"), ""};
    // The split keeps empty parts, so the body's blank lines survive: 2 lines before it, 15 from
    // it and the credit make 18.
    lines += body.split(u'\n');
    lines += Blanks(150) + QCoreApplication::translate("frmMain", "Quillby");
    QString text;
    for (const QString& line : lines) {
        // The line end is added after every line instead of being joined between them, which is
        // why the last line has one too.
        text += line + "\r\n";
    }
    return text;
}

// The translation is looked up at each call, so a translator has to be installed before the call
// to have an effect.
QString HintText() {
    return QCoreApplication::translate(
        "frmMain",
        "To see the 'Color' change after 'RGB' setting, click on 'OK'. (Unimportant to the "
        "program, which read the 'RGB' text box changes, not the 'Color' box.)");
}
