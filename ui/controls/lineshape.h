// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

/// A line control: a vertical line 1 pixel wide, solid, in the window-text colour, filling
/// its 1-pixel-wide geometry. It takes no focus and no mouse input.
class LineShape : public QWidget {
    Q_OBJECT
  public:
    explicit LineShape(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};
