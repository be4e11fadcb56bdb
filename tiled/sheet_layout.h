// SPDX-License-Identifier: MIT
#pragma once

namespace tiled {

/// The number of columns of a sheet of `count` variants (count ≥ 1) that leaves no cell empty:
/// the divisor of `count` nearest its square root. Nearness is measured as a ratio, so that a
/// divisor d and its partner count / d are always equally near; of the two the larger is taken,
/// which makes the sheet at least as wide as it is tall. 64 → 8, 12 → 4 (4 × 3), 7 → 7 (one row).
/// 0 when `count` < 1.
int DefaultSheetColumns(int count);

}  // namespace tiled
