// SPDX-License-Identifier: MIT
#pragma once

#include <array>

#include <QWidget>

#include "core/canvas.h"
#include "core/random_grass.h"
#include "core/random_source.h"
#include "drives/current_drives.h"
#include "ui/save/plain_text_clipboard.h"

class CommandButton;
class LineShape;
class PictureBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

/// The start-up window: the introduction view over the settings area, the five
/// colour columns, the preview and the buttons. Every control sits at a fixed place and size
/// given in twips (twips ÷ 15 = pixels) and carries its name as its objectName; nothing
/// moves when the window is resized. Each button runs its handler, and nothing else runs.
///
/// Handlers by concern: frmmain.cpp builds the window and holds ShowSettings, "Random Grass",
/// "Save (1X1 @ 100%)" (the save command itself is ui/save's SaveTileAsBitmap) and "Exit";
/// frmmain_columns.cpp "Clear Intro", "OK" and "Re- set".
class frmMain : public QWidget, private RunObserver {
    Q_OBJECT
  public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    /// The random source of "Random Grass"; the window's own StandardRandomSource until a
    /// caller (a test replaying fixed values) gives another, which must outlive the window.
    void SetRandomSource(RandomSource& source) { random_ = &source; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void CreateControls();
    void SetStackingOrder();
    void SetFocusOrder();
    void ConnectHandlers();

    /// From the introduction view to the settings view; nothing switches back.
    void ShowSettings();

    // RunObserver: the window's part in a generation run.
    void RunStarted() override;
    void RunEnded() override;

    /// ReadColumn on the four boxes of column `index`, at the moment it is called.
    ColorColumn ReadColumnBoxes(int index) const;
    /// ReadColumnColor on the red, green and blue boxes of column `index`.
    ColorValue ReadColumnBoxesColor(int index) const;
    /// The text a box holds for a whole number.
    static QString BoxText(int value);
    /// Why a run could not draw, in the window's words.
    static QString RunProblemText(RunProblem problem);
    /// Shows or hides each picture box as its canvas says and repaints it from its image.
    void ShowCanvases();

    void cmdRandom_Click();
    void cmdClear_Click();
    void cmdSetOK0_Click();
    void cmdSetOK1_Click();
    void cmdSetOK2_Click();
    void cmdSetOK3_Click();
    void cmdSetOK4_Click();
    void cmdReset0_Click();
    void cmdReset1_Click();
    void cmdReset2_Click();
    void cmdReset3_Click();
    void cmdReset4_Click();
    void cmdSave_Click();
    void cmdExit_Click();

    /// The steps of "OK" and "Re- set" for column `index`; the five handlers of a
    /// kind differ only in the index they pass.
    void SetColumnOK(int index);
    void ResetColumn(int index);

    // The canvases, each shown on screen by the picture box of the same name.
    Canvas picOutput{kTileSize, kTileSize};
    Canvas picGrass{kPreviewSize, kPreviewSize};
    std::array<Canvas, kColumnCount> picColor{{
        {kSwatchWidth, kSwatchHeight},
        {kSwatchWidth, kSwatchHeight},
        {kSwatchWidth, kSwatchHeight},
        {kSwatchWidth, kSwatchHeight},
        {kSwatchWidth, kSwatchHeight},
    }};

    StandardRandomSource standardRandom_;
    RandomSource* random_ = &standardRandom_;
    // The machine's drives that the save dialogs browse, each with the directory it remembers
    // from one dialog to the next, and the clipboard they answer on.
    CurrentDrives drives_;
    SystemClipboard clipboard_;
    bool randomHadFocus_ = false;  // whether "Random Grass" had the focus when a run hid it

    // The controls, top of the stack first. All are
    // children of the window, which owns them.
    CommandButton* cmdClear = nullptr;
    QPlainTextEdit* txtIntro = nullptr;
    CommandButton* cmdSetOK4 = nullptr;
    CommandButton* cmdSetOK3 = nullptr;
    CommandButton* cmdSetOK2 = nullptr;
    CommandButton* cmdSetOK1 = nullptr;
    CommandButton* cmdSetOK0 = nullptr;
    CommandButton* cmdReset4 = nullptr;
    CommandButton* cmdReset3 = nullptr;
    CommandButton* cmdReset2 = nullptr;
    CommandButton* cmdReset1 = nullptr;
    CommandButton* cmdReset0 = nullptr;
    std::array<QLineEdit*, kColumnCount> txtPercent{};
    std::array<QLineEdit*, kColumnCount> txtBlue{};
    std::array<QLineEdit*, kColumnCount> txtGreen{};
    std::array<QLineEdit*, kColumnCount> txtRed{};
    std::array<PictureBox*, kColumnCount> picColorBox{};
    PictureBox* picOutputBox = nullptr;
    CommandButton* cmdExit = nullptr;
    CommandButton* cmdRandom = nullptr;
    CommandButton* cmdSave = nullptr;
    PictureBox* picGrassBox = nullptr;
    std::array<QLabel*, kGrassColumnCount> lblCol{};  // lblCol1 … lblCol4 at index 0 … 3
    LineShape* Line1 = nullptr;
    QLabel* lblBackground = nullptr;
    QLabel* lblWarning2 = nullptr;
    QLabel* lblWarning1 = nullptr;
    QLabel* lblSetOK = nullptr;
    QLabel* lblDefault = nullptr;
    QLabel* lblLevel = nullptr;
    QLabel* lblBlue = nullptr;
    QLabel* lblGreen = nullptr;
    QLabel* lblRed = nullptr;
    QLabel* lblColor = nullptr;
    QLabel* lblAuthor = nullptr;
    QLabel* lblResult = nullptr;
    QLabel* lblSetColor = nullptr;
};
