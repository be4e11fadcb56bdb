// SPDX-License-Identifier: MIT
#pragma once

#include <QPlainTextEdit>

/// txtIntro's kind: a multi-line text box that is disabled, has no scroll bars and wraps at
/// blanks. It takes no focus and no typing, and no wheel or key scrolls it: what does not
/// fit stays cut off at its bottom edge.
class IntroTextBox : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit IntroTextBox(const QString& text, QWidget* parent = nullptr);

  protected:
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
};
