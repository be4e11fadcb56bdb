// SPDX-License-Identifier: MIT
#include "ui/sets/tile_view.h"

#include <algorithm>
#include <utility>

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

TileView::TileView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setMouseTracking(true);
    // The paint covers every pixel of the viewport, so Qt need not fill it first.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void TileView::SetTiles(const QImage& sheet, int tileSide, int sheetColumns, int columns,
                        std::vector<int> ids) {
    // In the screen's own format, so that a tile's line at 1× is copied as it is; a sheet that
    // is in it already is shared, not copied.
    sheet_ = sheet.convertToFormat(QImage::Format_RGB32);
    tileSide_ = std::max(1, tileSide);
    sheetColumns_ = std::max(1, sheetColumns);
    columns_ = std::max(1, columns);
    ids_ = std::move(ids);
    rows_ = int(ids_.size() / std::size_t(columns_));
    UpdateScrollBars();
    viewport()->update();
}

void TileView::Clear() {
    sheet_ = {};
    ids_.clear();
    rows_ = 0;
    UpdateScrollBars();
    viewport()->update();
}

QSize TileView::ContentSize() const {
    if (!HasPicture()) {
        return {0, 0};
    }
    return QSize(columns_ * tileSide_, rows_ * tileSide_) * zoom_;
}

int TileView::FitZoom() const {
    if (!HasPicture() || rows_ == 0) {
        return kLeastZoom;
    }
    // The room the view has once it needs no scroll bars.
    const QSize room = maximumViewportSize();
    const QSize picture(columns_ * tileSide_, rows_ * tileSide_);
    const int fits = std::min(room.width() / picture.width(), room.height() / picture.height());
    return std::clamp(fits, kLeastZoom, kMostZoom);
}

void TileView::SetZoom(int zoom) {
    ZoomAbout(zoom, viewport()->rect().center());
}

/// Zooms so that the point of the picture at `viewPoint` stays there, as far as the picture
/// can be scrolled.
void TileView::ZoomAbout(int zoom, const QPoint& viewPoint) {
    zoom = std::clamp(zoom, kLeastZoom, kMostZoom);
    if (zoom == zoom_) {
        return;
    }
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QPointF picturePoint = QPointF(scrolled + viewPoint) / zoom_;
    zoom_ = zoom;
    UpdateScrollBars();
    const QPoint kept = (picturePoint * zoom_).toPoint() - viewPoint;
    horizontalScrollBar()->setValue(kept.x());
    verticalScrollBar()->setValue(kept.y());
    viewport()->update();
    emit ZoomChanged(zoom_);
}

void TileView::SetGridShown(bool shown) {
    gridShown_ = shown;
    viewport()->update();
}

QImage TileView::Painted() const {
    if (!HasPicture()) {
        return {};
    }
    // Filled first, as the view's own paint is: the picture is defined wherever no tile lands.
    QImage painted(ContentSize(), QImage::Format_RGB32);
    painted.fill(palette().color(QPalette::Window));
    QPainter painter(&painted);
    PaintArea(painter, painted.rect());
    return painted;
}

void TileView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRect content(-offset, ContentSize());
    // Only what the cells leave uncovered gets the background: each pixel is painted once.
    for (const QRect& rest : QRegion(event->rect()) - content) {
        painter.fillRect(rest, palette().color(QPalette::Window));
    }
    const QRect area = event->rect().intersected(content).translated(offset);
    if (area.isEmpty()) {
        return;
    }
    painter.translate(-offset);
    PaintArea(painter, area);
}

/// The pixels of `area` (in zoomed coordinates), each taken from its cell's tile in the sheet
/// and enlarged `zoom` times as a block: exact, unlike a smoothing or rounding scaler.
QImage TileView::Enlarged(const QRect& area) const {
    const int sheetTiles = (sheet_.width() / tileSide_) * (sheet_.height() / tileSide_);
    const int cellWidth = tileSide_ * zoom_;  // a cell's width in the area's pixels
    QImage part(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        const int pixel = (area.top() + y) / zoom_;
        const int* rowIds = ids_.data() + std::size_t(pixel / tileSide_) * std::size_t(columns_);
        const int lineInTile = pixel % tileSide_;
        auto* target = reinterpret_cast<QRgb*>(part.scanLine(y));
        // Cell by cell along the row: each span reads one line of one tile.
        for (int x = 0; x < area.width();) {
            const int cell = (area.left() + x) / cellWidth;
            const int end = std::min(area.width(), (cell + 1) * cellWidth - area.left());
            const int tile = rowIds[cell];
            if (tile < 0 || tile >= sheetTiles) {
                std::fill(target + x, target + end, qRgb(0, 0, 0));
                x = end;
                continue;
            }
            const auto* line = reinterpret_cast<const QRgb*>(sheet_.constScanLine(
                                   (tile / sheetColumns_) * tileSide_ + lineInTile)) +
                               (tile % sheetColumns_) * tileSide_;
            // Each pixel of the tile's line goes out `zoom` times; the first may be cut by the
            // area's left edge.
            const int offset = area.left() + x - cell * cellWidth;
            if (zoom_ == 1) {
                std::copy_n(line + offset, end - x, target + x);
                x = end;
                continue;
            }
            const QRgb* source = line + offset / zoom_;
            int copies = zoom_ - offset % zoom_;
            while (x < end) {
                const int count = std::min(end - x, copies);
                std::fill_n(target + x, count, *source++);
                x += count;
                copies = zoom_;
            }
        }
    }
    return part;
}

/// At 1× a cell is its tile's pixels as they are: each is copied from the sheet straight to the
/// painter, with no picture in between.
void TileView::CopyCells(QPainter& painter, const QRect& area) const {
    const int sheetTiles = (sheet_.width() / tileSide_) * (sheet_.height() / tileSide_);
    for (int row = area.top() / tileSide_; row <= area.bottom() / tileSide_; ++row) {
        for (int column = area.left() / tileSide_; column <= area.right() / tileSide_; ++column) {
            const QPoint corner(column * tileSide_, row * tileSide_);
            const QRect cell = QRect(corner, QSize(tileSide_, tileSide_)).intersected(area);
            const int tile = ids_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)];
            if (tile < 0 || tile >= sheetTiles) {
                painter.fillRect(cell, QColor(0, 0, 0));
                continue;
            }
            const QPoint inSheet((tile % sheetColumns_) * tileSide_,
                                 (tile / sheetColumns_) * tileSide_);
            painter.drawImage(cell.topLeft(), sheet_, cell.translated(inSheet - corner));
        }
    }
}

void TileView::PaintArea(QPainter& painter, const QRect& area) const {
    if (zoom_ == 1) {
        CopyCells(painter, area);
    } else {
        PaintEnlarged(painter, area);
    }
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

void TileView::PaintEnlarged(QPainter& painter, const QRect& area) const {
    // Band by band: a band's picture is small enough to be taken from the heap's free memory
    // each time, where one of the whole area would be mapped afresh for every paint.
    constexpr int kBandRows = 16;
    for (int top = area.top(); top <= area.bottom(); top += kBandRows) {
        const QRect band(area.left(), top, area.width(),
                         std::min(kBandRows, area.bottom() + 1 - top));
        painter.drawImage(band.topLeft(), Enlarged(band));
    }
}

void TileView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TileView::UpdateScrollBars() {
    const QSize content = ContentSize();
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
        // A touchpad or a free-running wheel sends a notch in many small parts: a zoom step
        // is a whole notch, QWheelEvent::DefaultDeltasPerStep, summed over the events.
        const int delta = event->angleDelta().y();
        if ((delta < 0) != (wheelTurn_ < 0)) {
            wheelTurn_ = 0;  // a turn back starts afresh, as the part turned the other way
        }
        const qint64 turn = qint64(wheelTurn_) + delta;
        const int steps = int(turn / QWheelEvent::DefaultDeltasPerStep);
        wheelTurn_ = int(turn % QWheelEvent::DefaultDeltasPerStep);
        if (steps != 0) {
            ZoomAbout(zoom_ + steps, event->position().toPoint());
        }
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

int TileView::IdAt(const QPoint& viewPoint) const {
    if (!HasPicture()) {
        return -1;
    }
    const QPoint point =
        viewPoint + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int step = tileSide_ * zoom_;
    if (point.x() < 0 || point.y() < 0 || point.x() / step >= columns_ ||
        point.y() / step >= rows_) {
        return -1;
    }
    return ids_[std::size_t(point.y() / step) * std::size_t(columns_) +
                std::size_t(point.x() / step)];
}

void TileView::mouseMoveEvent(QMouseEvent* event) {
    emit Hovered(IdAt(event->position().toPoint()));
    QAbstractScrollArea::mouseMoveEvent(event);
}

void TileView::leaveEvent(QEvent* event) {
    emit Hovered(-1);
    QAbstractScrollArea::leaveEvent(event);
}
