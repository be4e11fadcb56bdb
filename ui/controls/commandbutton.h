// SPDX-License-Identifier: MIT
#pragma once

#include <QPushButton>

class QKeyEvent;

/// Whether a key is Enter, on the main keys or the keypad, with no other modifier.
bool IsPlainEnter(const QKeyEvent& event);

/// A push button of the windows: never a default button, its caption centred and broken
/// at blanks onto further lines when it does not fit on one ("Re- set" stands on two lines),
/// and clicked by Enter as well as by the space bar when it has the focus.
class CommandButton : public QPushButton {
    /// How far, in percent of its width, a caption may be narrowed to stay on one line.
    static constexpr int kNarrowestStretch = 85;
    /// Pixels kept free on either side of a narrowed caption.
    static constexpr int kCaptionPadding = 4;

    Q_OBJECT
  public:
    explicit CommandButton(const QString& caption, QWidget* parent = nullptr);

    /// A new button on `parent`, named `name` (its objectName), at `place`, in `font`.
    static CommandButton* Create(QWidget* parent, const QString& name, const QString& caption,
                                 const QRect& place, const QFont& font);

    /// The font the caption is drawn in within `width` pixels.
    QFont CaptionFont(const QString& caption, int width) const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
