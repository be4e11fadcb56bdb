// SPDX-License-Identifier: MIT
#include "ui/sets/window_words.h"

#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

QString Translated(const char* text) {
    return QCoreApplication::translate("grass-sets", text);
}

QString LabelOf(const OptionLabels& labels, const QString& option) {
    const auto found = labels.find(option);
    return found == labels.end() ? option : found->second;
}

/// Whole phrases whose options the general naming below would make clumsy: a layer's columns
/// as a whole, an option in brackets beside the words that say it already, a file's option
/// before its quoted name, and the number the sheet's refusal proposes.
std::vector<std::pair<QRegularExpression, QString>> Phrases(const OptionLabels& labels) {
    const auto pattern = [](const char* text) {
        return QRegularExpression(QString::fromUtf8(text));
    };
    return {
        // grass-sets has no --help of its own: the command it shows is grass-tile's.
        {pattern(" Try \"[^\"]*--help\"\\.$"),
         Translated(" \"grass-tile --help\" lists the command's options.")},
        {pattern(" \\(--(ground-)?column 4\\)"), QString()},
        {pattern(" with --(ground-)?column\\."), QStringLiteral(".")},
        {pattern("the grass columns 0 to 3"),
         LabelOf(labels, QStringLiteral("--column 0")) + Translated(" to 4")},
        {pattern("the ground columns 0 to 3"),
         LabelOf(labels, QStringLiteral("--ground-column 0")) + Translated(" to 4")},
        {pattern("of columns 0 to 3 and of the background column 4"),
         Translated("of Colour 1 to 4 and of the Background")},
        {pattern(" of --count\\."), QStringLiteral(".")},
        // The window shows the count of the kind of set it makes.
        {pattern("--count with --terrain"), QStringLiteral("--count")},
        {pattern("Try --sheet ([0-9]+)\\."), Translated("Try \\1.")},
        {pattern("(^|[^-\\w])--(tileset|terrain|map) \""), QStringLiteral("\\1\"")},
    };
}

}  // namespace

QString InWindowWords(QString message, const OptionLabels& labels) {
    for (const auto& [phrase, words] : Phrases(labels)) {
        message.replace(phrase, words);
    }
    // An option counts where it stands as a word of its own ("--count", not "--ground-count");
    // a number after it is its value: "--seed 9 is" becomes "Seed: 9 is".
    for (const auto& [option, label] : labels) {
        const QString alone = QStringLiteral("(?<![-\\w])") + QRegularExpression::escape(option) +
                              QStringLiteral("(?![-\\w])");
        message.replace(QRegularExpression(alone + QStringLiteral("(?= -?[0-9])")),
                        label + QStringLiteral(":"));
        message.replace(QRegularExpression(alone), label);
    }
    return message;
}
