// SPDX-License-Identifier: MIT
// The set being made and made: its progress in the status line, its map and sheet in the views,
// its failure, and Cancel.
#include <algorithm>
#include <vector>

#include <QImage>
#include <QProgressBar>
#include <QPushButton>

#include "ui/sets/elided_label.h"
#include "ui/sets/sets_window.h"
#include "ui/sets/tile_view.h"

void SetsWindow::ShowProgress() {
    status_->setText(tr("Making the set…"));
    progress_->show();
    cancel_->show();
}

void SetsWindow::HideProgress() {
    showProgress_.stop();
    progress_->hide();
    cancel_->hide();
}

void SetsWindow::OnMade(const SetResult& result) {
    HideProgress();
    // Both views paint the cells in view from the sheet's tiles: no picture of the whole map is
    // made here, so that a map of any size is shown at once. The sheet is converted to the
    // views' format once, for both.
    const QImage sheet = result.sheet.convertToFormat(QImage::Format_RGB32);
    mapView_->SetTiles(sheet, result.tileSide, result.sheetColumns, result.mapWidth,
                       result.mapCells);
    const int columns = result.sheetColumns;
    const int tiles =
        result.tileSide > 0 && columns > 0
            ? (result.sheet.width() / result.tileSide) * (result.sheet.height() / result.tileSide)
            : 0;
    std::vector<int> ids(std::size_t(std::max(0, tiles)));
    for (std::size_t id = 0; id < ids.size(); ++id) {
        ids[id] = int(id);
    }
    sheetView_->SetTiles(sheet, result.tileSide, columns, columns, std::move(ids));
    FitFirstPicture();
    // A pasted command may name no map; the map size's boxes still show a size.
    if (result.mapCells.empty()) {
        status_->setText(tr("%1 tiles, and no sample map: the command names no --map NAME.tmx.")
                             .arg(TileCountOf(job_)));
        return;
    }
    status_->setText(tr("%1 tiles, a map of %2 × %3.")
                         .arg(TileCountOf(job_))
                         .arg(result.mapWidth)
                         .arg(result.mapHeight));
}

void SetsWindow::OnFailed(const QString& reason) {
    HideProgress();
    mapView_->Clear();
    sheetView_->Clear();
    status_->setText(tr("The set could not be made: %1").arg(InWindowWords(reason, optionLabels_)));
}

void SetsWindow::OnProgress(int done, int total) {
    progress_->setRange(0, total);
    progress_->setValue(done);
}

void SetsWindow::OnCancel() {
    runner_.Cancel();
    HideProgress();
    mapView_->Clear();
    sheetView_->Clear();
    status_->setText(tr("Cancelled: change a setting to make the set."));
}
