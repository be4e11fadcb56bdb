// SPDX-License-Identifier: MIT
#include "core/canvas.h"

void Canvas::FillClippedBox(int x1, int y1, int x2, int y2, ColorValue color) {
    const int left = std::max(x1, 0);
    const int top = std::max(y1, 0);
    const int right = std::min(x2, width_ - 1);
    const int bottom = std::min(y2, height_ - 1);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            pixels_[Index(x, y)] = color;
        }
    }
}

void Canvas::Clear() {
    // The preview's 65,536 pixels are erased twice a run. The first row is filled a pixel at a
    // time and then copied into the others, which the library does many pixels at a time.
    if (pixels_.empty()) {
        return;
    }
    const auto firstRowEnd = pixels_.begin() + width_;
    std::fill(pixels_.begin(), firstRowEnd, background_);
    for (auto row = firstRowEnd; row != pixels_.end(); row += width_) {
        std::copy(pixels_.begin(), firstRowEnd, row);
    }
}

void PrepareCanvases(Canvas& tile, Canvas& preview, ColorValue background) {
    preview.Show();
    preview.Clear();
    preview.SetBackground(background);
    PrepareTile(tile, background);
}

void PrepareTile(Canvas& tile, ColorValue background) {
    tile.Clear();
    tile.SetBackground(background);
}

void PaintSwatch(Canvas& swatch, ColorValue color) {
    swatch.FillBox(0, 0, kSwatchWidth - 1, kSwatchHeight - 1, color);
}
