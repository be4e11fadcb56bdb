// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

/// A label of one line whatever its text: a text wider than the label is shown shortened in the
/// middle with "…", and the whole of it in the tooltip. It asks for no more width than a
/// screen's, so that a long name in a message cannot widen the window, nor a long message make
/// the line higher.
class ElidedLabel : public QLabel {
    Q_OBJECT

  public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// The text as it is drawn: on one line, line breaks shown as "↵", shortened to the width.
    QString ShownText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};
