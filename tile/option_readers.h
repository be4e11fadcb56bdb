// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <vector>

#include <QString>

#include "core/color_column.h"
#include "tile/job_limits.h"
#include "tile/refusal.h"

// The readers of grass-tile's option values. Each takes the text as given and the option's name
// for its message, and on a bad value returns false with a refusal that names the option (and,
// for a column, its index) beside one line that says what would do.

/// A whole number from `least` to `most`, written in plain digits. `option` is named in the
/// text as given ("--count with --terrain"); the refusal blames its first word.
bool ReadBoundedWhole(const QString& option, const QString& text, int least, int most, int* value,
                      Refusal* refusal);

/// A seed from -kMostSeed to kMostSeed that a float holds exactly, such as 12345 or -0.5 (not
/// 0.1); one plus sign is taken, a doubled sign is not.
bool ReadSeed(const QString& text, float* seed, Refusal* refusal);
bool ReadSeed(const QString& text, float* seed, QString* error);

/// A column in the form I=R,G,B,P, read as the window reads its boxes, into `columns`; its
/// percentage, so read, from 0 to kMostPercent.
bool ReadColumnOption(const QString& option, const QString& text,
                      std::array<ColorColumn, kColumnCount>* columns, Refusal* refusal);

/// `count` finite decimals of at least 0 separated by commas, whose sum is above 0 and finite:
/// a variant of weight 0 stays in the tileset but is never painted at random.
bool ReadWeights(const QString& text, int count, std::vector<double>* weights, Refusal* refusal);
bool ReadWeights(const QString& text, int count, std::vector<double>* weights, QString* error);

/// A map size WxH, each from 1 to `most`.
bool ReadMapSize(const QString& text, int most, int* width, int* height, Refusal* refusal);

/// Whether `path` names an image format other than the two that grass-tile writes (".jpg",
/// ".gif" …); a name with no extension, or another one, is written as a BMP.
bool NamesAnotherImageFormat(const QString& path);

/// Whether the file name of `path` ends in `extension` (".tsx"), whatever the case.
bool HasExtension(const QString& path, const QString& extension);
