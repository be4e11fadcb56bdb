// SPDX-License-Identifier: MIT
// The column commands of frmMain: "Clear Intro", the five "OK" and the five
// "Re- set" buttons.
#include <string>

#include <QLineEdit>

#include "ui/controls/picturebox.h"
#include "ui/main/frmmain.h"

// Each swatch is painted from what its boxes hold now, so the five columns start out matching
// their text.
void frmMain::cmdClear_Click() {
    ShowSettings();
    ColorValue background = 0;
    for (int i = 0; i < kColumnCount; ++i) {
        const ColorValue color = ReadColumnBoxesColor(i);
        PaintSwatch(picColor[i], color);
        // The background column's colour is kept here because PrepareCanvases needs it after the
        // loop; the swatches do not depend on it.
        if (i == kBackgroundColumn) {
            background = color;
        }
    }
    PrepareCanvases(picOutput, picGrass, background);
    ShowCanvases();
}

// Reads the boxes and leaves their text alone. The canvas is separate from the picture box that
// shows it, so update() is needed to bring the new colour to the screen.
void frmMain::SetColumnOK(int index) {
    PaintSwatch(picColor[index], ReadColumnBoxesColor(index));
    picColorBox[index]->update();
}

// The swatch takes its colour straight from the default row, so it does not depend on reading back
// the text just set.
void frmMain::ResetColumn(int index) {
    const ColumnDefaultRow& row = ColumnDefaults[index];
    txtRed[index]->setText(BoxText(row.red));
    txtGreen[index]->setText(BoxText(row.green));
    txtBlue[index]->setText(BoxText(row.blue));
    txtPercent[index]->setText(BoxText(row.percent));
    PaintSwatch(picColor[index], PackColor(row.red, row.green, row.blue));
    picColorBox[index]->update();
}

void frmMain::cmdSetOK0_Click() {
    SetColumnOK(0);
}
void frmMain::cmdSetOK1_Click() {
    SetColumnOK(1);
}
void frmMain::cmdSetOK2_Click() {
    SetColumnOK(2);
}
void frmMain::cmdSetOK3_Click() {
    SetColumnOK(3);
}
void frmMain::cmdSetOK4_Click() {
    SetColumnOK(4);
}

void frmMain::cmdReset0_Click() {
    ResetColumn(0);
}
void frmMain::cmdReset1_Click() {
    ResetColumn(1);
}
void frmMain::cmdReset2_Click() {
    ResetColumn(2);
}
void frmMain::cmdReset3_Click() {
    ResetColumn(3);
}
void frmMain::cmdReset4_Click() {
    ResetColumn(4);
}
