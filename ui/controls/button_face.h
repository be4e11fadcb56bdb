// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

/// Paints `window`'s background in the system's button-face colour, now and whenever the
/// system's colours change (a desktop switching to a dark theme while the window is open).
/// The colours that the window's controls fix for themselves stay as they are.
void UseButtonFaceBackground(QWidget* window);
