// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <span>
#include <vector>

#include "core/color_column.h"

/// A drawing surface that keeps what is drawn on it as a retained image.
/// (0, 0) is the top-left pixel; x grows to the right, y downward. Drawing never touches the
/// screen: a window that shows the canvas repaints from RetainedImage() when it is asked to.
class Canvas {
  public:
    Canvas(int width, int height)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}

    int width() const { return width_; }
    int height() const { return height_; }

    /// Whether the on-screen control is visible; it has no effect on the image.
    bool IsShown() const { return shown_; }
    ColorValue background() const { return background_; }

    void Show() { shown_ = true; }

    /// Every pixel becomes the background colour.
    void Clear();

    /// The background becomes `color`, and so does every pixel.
    void SetBackground(ColorValue color) {
        background_ = color;
        Clear();
    }

    /// Paints every pixel (x, y) with x1 ≤ x ≤ x2 and y1 ≤ y ≤ y2; the part of the box outside
    /// the drawing area is left out. A run makes about a million one-pixel calls, so this stays
    /// inline and a single pixel costs one bounds test and a store.
    void FillBox(int x1, int y1, int x2, int y2, ColorValue color) {
        if (x1 == x2 && y1 == y2) {
            if (Contains(x1, y1)) {
                pixels_[Index(x1, y1)] = color;
            }
            return;
        }
        FillClippedBox(x1, y1, x2, y2, color);
    }

    /// Whether the drawing area is exactly width × height pixels.
    bool HasSize(int width, int height) const { return width_ == width && height_ == height; }

    /// The drawing area's pixels, row by row from the top, as they are now.
    std::span<const ColorValue> RetainedImage() const { return pixels_; }

    ColorValue Pixel(int x, int y) const { return pixels_[Index(x, y)]; }

  private:
    bool Contains(int x, int y) const {
        return static_cast<unsigned>(x) < static_cast<unsigned>(width_) &&
               static_cast<unsigned>(y) < static_cast<unsigned>(height_);
    }
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }
    void FillClippedBox(int x1, int y1, int x2, int y2, ColorValue color);

    int width_;
    int height_;
    std::vector<ColorValue> pixels_;
    ColorValue background_ = 0;
    bool shown_ = false;

    template <int kWidth, int kHeight>
    friend class FixedSizeView;
};

/// FillBox on a canvas whose size is known when the program is compiled, for painters that
/// make many one-pixel fills: the row length is a constant and there is no clipping, so a
/// one-pixel fill is one store at a constant offset. Every box must lie inside the drawing area.
template <int kWidth, int kHeight>
class FixedSizeView {
  public:
    /// A view of `canvas`, which must be kWidth × kHeight (Canvas::HasSize).
    explicit FixedSizeView(Canvas& canvas) : pixels_(canvas.pixels_.data()) {
        assert(canvas.HasSize(kWidth, kHeight));
    }

    /// Paints every pixel (x, y) with x1 ≤ x ≤ x2 and y1 ≤ y ≤ y2, all inside the drawing area.
    void FillBox(int x1, int y1, int x2, int y2, ColorValue color) {
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) {
                // The index in 64 bits, so that the compiler can fold constants that the caller
                // adds to the coordinates into the store's offset.
                pixels_[std::ptrdiff_t{y} * kWidth + x] = color;
            }
        }
    }

  private:
    ColorValue* pixels_;
};

inline constexpr int kTileSize = 32;
inline constexpr int kTilePixelCount = kTileSize * kTileSize;
inline constexpr int kPreviewCopies = 8;
inline constexpr int kPreviewSize = kTileSize * kPreviewCopies;
inline constexpr int kSwatchWidth = 27;
inline constexpr int kSwatchHeight = 23;

/// Shows the preview and erases the preview, then the tile, to `background`.
void PrepareCanvases(Canvas& tile, Canvas& preview, ColorValue background);

/// The tile's part of PrepareCanvases: Clear, then SetBackground with `background`.
void PrepareTile(Canvas& tile, ColorValue background);

/// Fills the swatch's whole 27 × 23 drawing area with `color`.
void PaintSwatch(Canvas& swatch, ColorValue color);
