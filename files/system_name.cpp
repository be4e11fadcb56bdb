// SPDX-License-Identifier: MIT
#include "files/system_name.h"

#include <QStringView>

namespace {

/// How many bytes from `at` make one valid UTF-8 character; 0 when they do not.
int Utf8Length(const QByteArray& bytes, qsizetype at) {
    // Plain char may be signed, which would make 0xC2 negative and break the range tests below.
    const auto byte = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        return 1;
    }
    int length = 0;
    unsigned char low = 0x80;  // the range of the byte after the lead
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    } else {
        // 0x80 to 0xC1 and 0xF5 to 0xFF cannot start a character.
        return 0;
    }
    // The size is tested first, so a character cut off at the end is refused without reading past
    // it: E2 82 alone needs 3 bytes and has 2. The narrowed range applies to this second byte
    // only.
    if (at + length > bytes.size() || byte(at + 1) < low || byte(at + 1) > high) {
        return 0;
    }
    for (int i = 2; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

constexpr char16_t kFirstEscape = 0xDC80;  // stands for the byte 0x80
constexpr char16_t kLastEscape = 0xDCFF;

// A low surrogate after a high one is half of a real character, not an escape: U+1F480 is stored
// as D83D DC80, and its second unit must not become the byte 0x80.
bool IsEscapedByte(const QString& name, qsizetype i) {
    const char16_t unit = name[i].unicode();
    return unit >= kFirstEscape && unit <= kLastEscape &&
           (i == 0 || !name[i - 1].isHighSurrogate());
}

}  // namespace

QByteArray SystemName(const QString& name) {
    QByteArray bytes;
    qsizetype start = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (IsEscapedByte(name, i)) {
            // Converts the ordinary text since the last escape, then adds the escaped byte raw:
            // U+DCE9 gives 0xE9.
            bytes += QStringView(name).mid(start, i - start).toUtf8();
            bytes += static_cast<char>(name[i].unicode() - kFirstEscape + 0x80);
            start = i + 1;
        }
    }
    return bytes + QStringView(name).mid(start).toUtf8();
}

// Reversible because encoded surrogates count as invalid: the bytes ED B2 80, which would spell
// U+DC80, become three escapes instead of one.
QString NameFromSystem(const QByteArray& bytes) {
    QString name;
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = Utf8Length(bytes, i);
        if (length == 0) {
            name += QChar(
                static_cast<char16_t>(kFirstEscape - 0x80 + static_cast<unsigned char>(bytes[i])));
            // Moves on by one byte only, so the next is judged afresh: in E2 41 the first is
            // escaped and the "A" survives.
            ++i;
        } else {
            name += QString::fromUtf8(bytes.constData() + i, length);
            i += length;
        }
    }
    return name;
}
