// SPDX-License-Identifier: MIT
#include "ui/sets/tile_view.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

/// The pixels of `area` (in zoomed coordinates) of `picture` enlarged `zoom` times, each pixel a
/// block: exact, unlike a smoothing or rounding scaler.
QImage Enlarged(const QImage& picture, const QRect& area, int zoom) {
    QImage part(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        const auto* source =
            reinterpret_cast<const QRgb*>(picture.constScanLine((area.top() + y) / zoom));
        auto* target = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            target[x] = source[(area.left() + x) / zoom];
        }
    }
    return part;
}

}  // namespace

TileView::TileView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void TileView::SetPicture(const QImage& picture, int tileSide, const std::vector<int>& ids) {
    picture_ = picture.convertToFormat(QImage::Format_RGB32);
    tileSide_ = std::max(1, tileSide);
    ids_ = ids;
    UpdateScrollBars();
    viewport()->update();
}

void TileView::Clear() {
    picture_ = {};
    ids_.clear();
    UpdateScrollBars();
    viewport()->update();
}

void TileView::SetZoom(int zoom) {
    zoom = std::clamp(zoom, kLeastZoom, kMostZoom);
    if (zoom == zoom_) {
        return;
    }
    zoom_ = zoom;
    UpdateScrollBars();
    viewport()->update();
    emit ZoomChanged(zoom_);
}

void TileView::SetGridShown(bool shown) {
    gridShown_ = shown;
    viewport()->update();
}

QImage TileView::Painted() const {
    if (picture_.isNull()) {
        return {};
    }
    QImage painted(picture_.size() * zoom_, QImage::Format_RGB32);
    QPainter painter(&painted);
    PaintArea(painter, painted.rect());
    return painted;
}

void TileView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    if (picture_.isNull()) {
        return;
    }
    const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRect content(QPoint(0, 0), picture_.size() * zoom_);
    const QRect area = event->rect().translated(offset).intersected(content);
    if (area.isEmpty()) {
        return;
    }
    painter.translate(-offset);
    PaintArea(painter, area);
}

void TileView::PaintArea(QPainter& painter, const QRect& area) const {
    painter.drawImage(area.topLeft(), Enlarged(picture_, area, zoom_));
    if (!gridShown_) {
        return;
    }
    const int step = tileSide_ * zoom_;
    painter.setPen(QColor(0, 0, 0, 110));
    for (int x = (area.left() / step) * step; x <= area.right(); x += step) {
        painter.drawLine(x, area.top(), x, area.bottom());
    }
    for (int y = (area.top() / step) * step; y <= area.bottom(); y += step) {
        painter.drawLine(area.left(), y, area.right(), y);
    }
}

void TileView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TileView::UpdateScrollBars() {
    const QSize content = picture_.size() * zoom_;
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setSingleStep(std::max(1, tileSide_ * zoom_ / 2));
    verticalScrollBar()->setSingleStep(std::max(1, tileSide_ * zoom_ / 2));
}

void TileView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        const int steps = event->angleDelta().y();
        SetZoom(zoom_ + (steps > 0 ? 1 : steps < 0 ? -1 : 0));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

int TileView::IdAt(const QPoint& viewPoint) const {
    if (picture_.isNull()) {
        return -1;
    }
    const QPoint point =
        viewPoint + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int step = tileSide_ * zoom_;
    const int columns = picture_.width() / tileSide_;
    const int rows = picture_.height() / tileSide_;
    if (point.x() < 0 || point.y() < 0 || point.x() / step >= columns || point.y() / step >= rows) {
        return -1;
    }
    const std::size_t cell =
        std::size_t(point.y() / step) * std::size_t(columns) + std::size_t(point.x() / step);
    return cell < ids_.size() ? ids_[cell] : -1;
}

void TileView::mouseMoveEvent(QMouseEvent* event) {
    emit Hovered(IdAt(event->position().toPoint()));
    QAbstractScrollArea::mouseMoveEvent(event);
}

void TileView::leaveEvent(QEvent* event) {
    emit Hovered(-1);
    QAbstractScrollArea::leaveEvent(event);
}
