// SPDX-License-Identifier: MIT
// The zoom of the sets window's map and sheet, and the fitting of the first picture.
#include <QLabel>

#include "ui/sets/sets_window.h"
#include "ui/sets/tile_view.h"

void SetsWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    FitFirstPicture();
}

void SetsWindow::ZoomBy(int steps) {
    SetZoom(mapView_->Zoom() + steps);
}

void SetsWindow::SetZoom(int zoom) {
    mapView_->SetZoom(zoom);
    sheetView_->SetZoom(zoom);
    zoomLabel_->setText(tr("Zoom %1×").arg(mapView_->Zoom()));
}

void SetsWindow::FitZoom() {
    TileView* view = mapView_->HasPicture() ? mapView_ : sheetView_;
    SetZoom(view->FitZoom());
}

void SetsWindow::FitFirstPicture() {
    if (firstPictureFitted_ || !mapView_->isVisible() ||
        (!mapView_->HasPicture() && !sheetView_->HasPicture())) {
        return;
    }
    firstPictureFitted_ = true;
    FitZoom();
}
