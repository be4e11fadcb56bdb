// SPDX-License-Identifier: MIT
#include "tiled/sheet_layout.h"

namespace tiled {

int DefaultSheetColumns(int count) {
    if (count < 1) {
        return 0;
    }
    // The largest divisor not above the square root is the number of rows; its partner, the
    // smallest divisor not below the root, the number of columns.
    long long rows = 1;
    for (long long d = 2; d * d <= count; ++d) {
        if (count % d == 0) {
            rows = d;
        }
    }
    return static_cast<int>(count / rows);
}

}  // namespace tiled
