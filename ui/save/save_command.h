// SPDX-License-Identifier: MIT
#pragma once

class CurrentDrives;
class PlainTextClipboard;
class QWidget;
class Canvas;

/// "Save (1X1 @ 100%)": opens a new save dialog over `parent` on `drives` and `clipboard`,
/// waits until it has closed, reads its answer from `clipboard` and, unless the answer is
/// "AbortSaving", writes `tile`'s retained image as a BMP file under that name, relative to the
/// current directory that the dialog left. A failure is told in a message box over `parent`.
void SaveTileAsBitmap(QWidget* parent, const Canvas& tile, CurrentDrives& drives,
                      PlainTextClipboard& clipboard);
