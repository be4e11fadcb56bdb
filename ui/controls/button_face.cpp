// SPDX-License-Identifier: MIT
#include "ui/controls/button_face.h"

#include <QEvent>
#include <QPalette>
#include <QWidget>

namespace {

/// Sets the window's background to its palette's button face; true when that changed it.
bool MatchButtonFace(QWidget* window) {
    QPalette palette = window->palette();
    bool changed = false;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor face = palette.color(group, QPalette::Button);
        if (palette.color(group, QPalette::Window) != face) {
            palette.setColor(group, QPalette::Window, face);
            changed = true;
        }
    }
    if (changed) {
        window->setPalette(palette);
    }
    return changed;
}

/// Follows the window's palette: a new system palette brings a new button face, while the
/// background colour, once set, would otherwise keep the old one.
class ButtonFaceFollower final : public QObject {
  public:
    explicit ButtonFaceFollower(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::PaletteChange) {
            MatchButtonFace(window_);  // the palette it sets changes nothing further
        }
        return false;
    }

  private:
    QWidget* window_;
};

}  // namespace

void UseButtonFaceBackground(QWidget* window) {
    MatchButtonFace(window);
    new ButtonFaceFollower(window);
}
