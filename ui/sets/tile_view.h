// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include <QAbstractScrollArea>
#include <QImage>

/// A picture of tiles (a sample map or a sheet) shown at 1× to 4×, each pixel a block without
/// smoothing, scrolled when larger than the view. Only the part in view is painted; a grid can
/// mark the tiles, and the id of the tile under the pointer is told.
class TileView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    static constexpr int kLeastZoom = 1;
    static constexpr int kMostZoom = 4;

    explicit TileView(QWidget* parent = nullptr);

    /// Shows `picture`, cut into tiles of `tileSide` pixels, `ids` the tile id of each cell row
    /// by row.
    void SetPicture(const QImage& picture, int tileSide, const std::vector<int>& ids);
    void Clear();
    bool HasPicture() const { return !picture_.isNull(); }

    int Zoom() const { return zoom_; }
    void SetZoom(int zoom);
    void SetGridShown(bool shown);

    /// The whole picture as the view paints it at its zoom.
    QImage Painted() const;

  signals:
    void ZoomChanged(int zoom);
    /// The id of the tile under the pointer; -1 when there is none.
    void Hovered(int id);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void PaintArea(QPainter& painter, const QRect& area) const;
    void UpdateScrollBars();
    int IdAt(const QPoint& viewPoint) const;

    QImage picture_;  // RGB32
    int tileSide_ = 1;
    std::vector<int> ids_;
    int zoom_ = 1;
    bool gridShown_ = false;
};
