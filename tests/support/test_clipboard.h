// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include "ui/save/plain_text_clipboard.h"

/// A clipboard of the test's own: it holds what was written, or refuses every write.
class TestClipboard final : public PlainTextClipboard {
  public:
    explicit TestClipboard(bool writable = true) : writable_(writable) {}

    bool Write(const QString& text) override {
        if (!writable_) {
            return false;
        }
        text_ = text;
        return true;
    }
    QString Text() const override { return text_; }
    void SetWritable(bool writable) { writable_ = writable; }

  private:
    bool writable_;
    QString text_;
};
