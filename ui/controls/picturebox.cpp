// SPDX-License-Identifier: MIT
#include "ui/controls/picturebox.h"

#include <qdrawutil.h>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include "image/tile_image.h"

PictureBox::PictureBox(const Canvas& canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
    // Picture boxes take the focus by Tab and by click, like the other focusable controls.
    setFocusPolicy(Qt::StrongFocus);
    // The box paints all of itself; nothing of the window shows through.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize PictureBox::sizeHint() const {
    return {canvas_.width() + 2 * kBorder, canvas_.height() + 2 * kBorder};
}

void PictureBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // The classic 2-pixel sunken frame: shadow and dark shadow on the top and left edges,
    // highlight and light on the bottom and right.
    qDrawWinPanel(&painter, rect(), palette(), /*sunken=*/true);

    const QImage image = CanvasImage(canvas_);
    const QRect inside = rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The image keeps its pixel size; only a box resized beyond it would clip, never scale.
    painter.setClipRect(inside);
    painter.drawImage(QRect(inside.topLeft(), QSize(canvas_.width(), canvas_.height())), image);
}
