// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

/// The introduction text, the initial text of txtIntro: eighteen lines, each ending in a
/// carriage return and a line feed, the last one included, with the leading and trailing
/// blanks that set the title near the middle of the box and the credit at its right edge.
QString IntroductionText();

/// The hint, the caption of lblWarning1.
QString HintText();
