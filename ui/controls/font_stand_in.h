// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>

/// The family to set `asked` in instead when this system lacks `asked`'s own family: what it
/// draws for the font's style hint when that is a sans serif, otherwise a sans serif named
/// here; empty when the system has the family, or when nothing may stand in. On Windows the
/// style hint may well answer with the first font installed (Courier under Wine), so there the
/// first installed of "Microsoft Sans Serif" and Tahoma follows; fontconfig answers the style
/// hint with a sans serif of its configuration, so on Linux the font stays as it is.
QString SansSerifStandIn(const QFont& asked);
