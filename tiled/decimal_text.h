// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace tiled {

/// The shortest decimal text that reads back as exactly `value` ("0.1", "1e-07", "0.25",
/// "0.30000000000000004"), in the C locale, as std::to_chars writes it. Not-a-number and the
/// infinities come out as "nan", "inf" and "-inf", which no tileset may hold.
QString ShortestDecimalText(double value);

}  // namespace tiled
