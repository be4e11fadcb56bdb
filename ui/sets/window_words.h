// SPDX-License-Identifier: MIT
#pragma once

#include <map>

#include <QString>

/// The window's label of each of grass-tile's options that it shows as a control: "--seed" is
/// "Seed", "--column 0" is "Grass, Colour 1".
using OptionLabels = std::map<QString, QString>;

/// A message of grass-tile's readers in the window's own words: each option that the window
/// shows as a control named by its label, and grass-tile's own --help named where grass-sets
/// has none. The command line's messages stay as grass-tile prints them.
QString InWindowWords(QString message, const OptionLabels& labels);
