// SPDX-License-Identifier: MIT
#pragma once

// What the tileset and map writers share: the format version, the checks of text before it goes
// into XML, and the writer's layout.

#include <QString>
#include <QXmlStreamWriter>

namespace tiled {

/// The TMX/TSX format version the files follow.
inline constexpr char kFormatVersion[] = "1.8";
/// The oldest Tiled release that reads everything the files hold.
inline constexpr char kTiledVersion[] = "1.8.0";

/// Checks that `text`, named `what` for the message ("The tileset's name"), can go into XML:
/// no control characters other than tab, line feed and carriage return, no unpaired surrogates,
/// no U+FFFE or U+FFFF. Qt's writer would otherwise leave the text out.
bool CheckXmlText(const QString& text, const QString& what, QString* error);

/// Checks that `path`, named `what`, is a relative path, as a file naming another beside it
/// needs, and that XML can carry it.
bool CheckRelativePath(const QString& path, const QString& what, QString* error);

/// Lays `writer` out as Tiled lays out its own files, one element a line with one space of
/// indent, and writes the UTF-8 XML declaration.
void StartDocument(QXmlStreamWriter& writer);

/// Writes a whole-number attribute in decimal.
void WriteNumber(QXmlStreamWriter& writer, const QString& name, long long value);

}  // namespace tiled
