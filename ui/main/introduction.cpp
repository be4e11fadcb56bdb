#include "main/introduction.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

QString Blanks(int count) {
    return QString(count, QLatin1Char(' '));
}

}  // namespace

QString IntroductionText() {
    const QStringList lines = {
        Blanks(72) + "VERDALIX",
        "",
        "  At the beginning, you can clear this text box, so you can start setting the colors. "
        "Or, you ",
        "  can start creating the grass using the default setting by clicking on 'Random Grass'.",
        "",
        "  To see the 'Color' change after 'RGB' setting, click on 'OK' in that column. "
        "(Unimportant ",
        "  to the program, which read the 'RGB' text box changes, not the 'Color' box.)",
        "",
        "  To go back to the default color setting in one column, click on 'Reset' in that "
        "column.",
        " ",
        "  One color (in the last column) is used as the background. Other colors (Col. 1, "
        "Col. 2, ",
        "  Col. 3, and Col. 4) are used to draw the grass over the background. When the ",
        "  percentage of the background is reached, the drawing is stopped.",
        "",
        "  The color components are INTEGERS (0-255). The percentages are INTEGERS (0-100). ",
        "  If the total percentage is not equal to 100, the program will use the numbers "
        "proportionally. ",
        "  E.g. 8, 39, 26, 44, and 13 become 6, 30, 20, 34, and 10 respectively (Total = 100).",
        Blanks(150) + "Quillby",
    };
    QString text;
    for (const QString& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

QString HintText() {
    return QCoreApplication::translate(
        "frmMain",
        "To see the 'Color' change after 'RGB' setting, click on 'OK'. (Unimportant to the "
        "program, which read the 'RGB' text box changes, not the 'Color' box.)");
}
