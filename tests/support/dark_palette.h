// SPDX-License-Identifier: MIT
#pragma once

// A dark desktop theme for the window tests: the colours the windows fix must hold under it, and
// the others must follow it.

#include <cstdlib>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>

/// Light text on dark grey, as a dark desktop theme gives it; its button face is lighter than
/// its window colour, as in many themes, so that a window shows which of the two it takes.
inline QPalette DarkPalette() {
    QPalette dark;
    const QColor face(60, 60, 60);
    const QColor light(230, 230, 230);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, QColor(45, 45, 45));
        dark.setColor(group, QPalette::Button, face);
        dark.setColor(group, QPalette::Base, QColor(35, 35, 35));
        dark.setColor(group, QPalette::AlternateBase, face);
        dark.setColor(group, QPalette::WindowText, light);
        dark.setColor(group, QPalette::ButtonText, light);
        dark.setColor(group, QPalette::Text, light);
        dark.setColor(group, QPalette::Light, QColor(90, 90, 90));
        dark.setColor(group, QPalette::Midlight, QColor(70, 70, 70));
        dark.setColor(group, QPalette::Mid, QColor(40, 40, 40));
        dark.setColor(group, QPalette::Dark, QColor(30, 30, 30));
        dark.setColor(group, QPalette::Shadow, QColor(10, 10, 10));
        dark.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
        dark.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    dark.setColor(QPalette::Disabled, QPalette::Window, QColor(45, 45, 45));
    dark.setColor(QPalette::Disabled, QPalette::Button, face);
    dark.setColor(QPalette::Disabled, QPalette::Base, face);
    return dark;
}

/// The application's palette as it was when this was made, put back when it goes.
class ApplicationPaletteGuard {
  public:
    ApplicationPaletteGuard() : saved_(QApplication::palette()) {}
    ~ApplicationPaletteGuard() { QApplication::setPalette(saved_); }
    ApplicationPaletteGuard(const ApplicationPaletteGuard&) = delete;
    ApplicationPaletteGuard& operator=(const ApplicationPaletteGuard&) = delete;

  private:
    QPalette saved_;
};

/// How many pixels of `image` are `color`, each component within `tolerance`.
inline int PixelsNear(const QImage& image, const QColor& color, int tolerance) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            count += std::abs(qRed(pixel) - color.red()) <= tolerance &&
                             std::abs(qGreen(pixel) - color.green()) <= tolerance &&
                             std::abs(qBlue(pixel) - color.blue()) <= tolerance
                         ? 1
                         : 0;
        }
    }
    return count;
}
