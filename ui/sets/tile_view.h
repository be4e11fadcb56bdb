// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include <QAbstractScrollArea>
#include <QImage>

/// Cells of tiles (a sample map or a sheet) shown at 1× to 4×, each pixel a block without
/// smoothing, scrolled when larger than the view. Only the cells in view are painted, each from
/// its tile in the sheet, so that no picture of the whole is ever made; a grid can mark the
/// tiles, and the id of the tile under the pointer is told.
class TileView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    static constexpr int kLeastZoom = 1;
    static constexpr int kMostZoom = 4;

    explicit TileView(QWidget* parent = nullptr);

    /// Shows `columns` cells to a row, `ids` the tile id of each cell row by row, each tile cut
    /// from `sheet`: squares of `tileSide` pixels, `sheetColumns` to a row.
    void SetTiles(const QImage& sheet, int tileSide, int sheetColumns, int columns,
                  std::vector<int> ids);
    void Clear();
    bool HasPicture() const { return !sheet_.isNull() && !ids_.empty(); }

    int Zoom() const { return zoom_; }
    /// Zooms about the middle of the view.
    void SetZoom(int zoom);
    /// The largest whole zoom, 1× to 4×, at which the whole picture fits the view with no
    /// scrolling; 1 when even 1× does not fit, or when there is no picture.
    int FitZoom() const;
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
    QSize ContentSize() const;
    void ZoomAbout(int zoom, const QPoint& viewPoint);
    QImage Enlarged(const QRect& area) const;
    void PaintArea(QPainter& painter, const QRect& area) const;
    void CopyCells(QPainter& painter, const QRect& area) const;
    void PaintEnlarged(QPainter& painter, const QRect& area) const;
    void UpdateScrollBars();
    int IdAt(const QPoint& viewPoint) const;

    QImage sheet_;  // RGB32
    int tileSide_ = 1;
    int sheetColumns_ = 1;
    int columns_ = 1;
    int rows_ = 0;
    std::vector<int> ids_;
    int zoom_ = 1;
    int wheelTurn_ = 0;  // of Ctrl+wheel, short of a whole notch
    bool gridShown_ = false;
};
