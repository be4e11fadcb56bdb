// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>

/// The family to set `asked` in instead, when this system lacks `asked`'s own family and what
/// it draws for the font's style hint is no sans serif; empty when the font may stay as it is.
/// Windows draws a missing family in its first font (Courier under Wine), so there the first
/// installed of "Microsoft Sans Serif" and Tahoma stands in; fontconfig answers the style hint
/// with a sans serif itself, so on Linux nothing does.
QString SansSerifStandIn(const QFont& asked);
