// SPDX-License-Identifier: MIT
#include "ui/controls/font_stand_in.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <windows.h>

namespace {

/// Notes the kind GDI files a family's first face under, and stops the enumeration.
int CALLBACK NoteKind(const LOGFONTW* face, const TEXTMETRICW*, DWORD, LPARAM kind) {
    *reinterpret_cast<BYTE*>(kind) = face->lfPitchAndFamily & 0xF0;
    return 0;
}

/// Whether GDI files `family` among the sans serifs (FF_SWISS), as Tahoma and Arial are, and
/// not among the serifs (FF_ROMAN) or the fixed-pitch faces (FF_MODERN, Courier).
bool IsSansSerif(const QString& family) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    family.left(LF_FACESIZE - 1).toWCharArray(wanted.lfFaceName);
    BYTE kind = FF_DONTCARE;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, NoteKind, reinterpret_cast<LPARAM>(&kind), 0);
    ReleaseDC(nullptr, screen);
    return kind == FF_SWISS;
}

}  // namespace

QString SansSerifStandIn(const QFont& asked) {
    const QString drawn = QFontInfo(asked).family();
    if (drawn.compare(asked.family(), Qt::CaseInsensitive) == 0) {
        return {};
    }
    if (IsSansSerif(drawn)) {
        return drawn;  // what Qt draws for the style hint
    }
    const QStringList installed = QFontDatabase::families();
    for (const QString& standIn :
         {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma")}) {
        if (installed.contains(standIn, Qt::CaseInsensitive)) {
            return standIn;
        }
    }
    return {};
}
