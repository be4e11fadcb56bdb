// SPDX-License-Identifier: MIT
#include "tiled/tiled_xml.h"

#include <QCoreApplication>
#include <QDir>

namespace tiled {

namespace {

bool IsXmlCharacter(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

bool XmlCanCarry(const QString& text) {
    // toUcs4 turns an unpaired surrogate into U+FFFD, which would pass; look at the code units.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (unit.isSurrogate() || !IsXmlCharacter(unit.unicode())) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool CheckXmlText(const QString& text, const QString& what, QString* error) {
    if (!XmlCanCarry(text)) {
        *error = QCoreApplication::translate("TiledFiles",
                                             "%1 holds a character that an XML file cannot carry.")
                     .arg(what);
        return false;
    }
    return true;
}

bool CheckRelativePath(const QString& path, const QString& what, QString* error) {
    if (path.isEmpty() || QDir::isAbsolutePath(path)) {
        *error = QCoreApplication::translate("TiledFiles", "%1, \"%2\", is not a relative path.")
                     .arg(what, path);
        return false;
    }
    return CheckXmlText(path, what, error);
}

void StartDocument(QXmlStreamWriter& writer) {
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    writer.writeStartDocument();
}

void WriteNumber(QXmlStreamWriter& writer, const QString& name, long long value) {
    writer.writeAttribute(name, QString::number(value));
}

}  // namespace tiled
