// SPDX-License-Identifier: MIT
#pragma once

/// 3t² − 2t³ for t in [0, 1]: eases a lattice cell in and out, so that values interpolated
/// across it have no creases at its edges.
constexpr double Ease(double t) {
    return t * t * (3 - 2 * t);
}
