// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include "core/canvas.h"

/// A picture box: shows a Canvas's retained image inside a sunken border 2 pixels wide.
/// It only displays the image and repaints it when the window system asks; drawing on the
/// canvas does not repaint the box, so the command that drew calls update() when it is done.
/// On a high-density screen the image is scaled without smoothing, so it stays sharp.
class PictureBox : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kBorder = 2;

    /// Keeps a reference to `canvas`, which must outlive the box.
    explicit PictureBox(const Canvas& canvas, QWidget* parent = nullptr);

    const Canvas& canvas() const { return canvas_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const Canvas& canvas_;
};
