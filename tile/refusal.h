// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

/// Why a reader of grass-tile's options refused a value: the text the command line prints, and
/// the setting it blames, so that a window can show it beside that setting's control whatever
/// language the text is in.
struct Refusal {
    QString option;   // "--count", "OUTPUT" (the file named last); empty: no one setting
    int column = -1;  // for --column and --ground-column: the column's index, when it reads
    QString text;

    friend bool operator==(const Refusal&, const Refusal&) = default;
};

/// Fills `refusal` and returns false, for a reader to return.
inline bool Refuse(const QString& option, const QString& text, Refusal* refusal) {
    *refusal = Refusal{option, -1, text};
    return false;
}

/// Runs a reader that refuses through Refusal for a caller that takes only the text.
template <typename Reader>
bool RefusalText(QString* error, Reader read) {
    Refusal refusal;
    if (read(&refusal)) {
        return true;
    }
    *error = refusal.text;
    return false;
}

/// Runs a check that refuses with text alone, blaming `option` when it refuses.
template <typename Check>
bool Blaming(const QString& option, Refusal* refusal, Check check) {
    QString text;
    return check(&text) || Refuse(option, text, refusal);
}
