// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

/// `path` with variant `number` (from 1) before its extension, in as many digits as `count`
/// needs and at least two: "Grass.bmp", 3 of 12 gives "Grass03.bmp".
QString VariantFileName(const QString& path, int number, int count);

/// "PNG" when `path` ends in .png, whatever the case; "BMP" otherwise.
const char* ImageFormatFor(const QString& path);
