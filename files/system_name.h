// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

/// `name` as the bytes that the system calls take: UTF-8, except that U+DC80 to U+DCFF stand for
/// the single bytes 0x80 to 0xFF that were not UTF-8 where the name came from.
QByteArray SystemName(const QString& name);

/// A name as the system gives it (a program argument, a directory entry), kept byte for byte:
/// each byte that is not part of valid UTF-8 becomes U+DC80 to U+DCFF, which SystemName turns back.
QString NameFromSystem(const QByteArray& bytes);
