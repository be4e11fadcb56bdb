// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

/// The clipboard that the save dialog leaves its answer on and the save command reads it from:
/// the system clipboard in plain-text format, or another one that a test gives.
class PlainTextClipboard {
  public:
    virtual ~PlainTextClipboard() = default;
    /// Puts `text` on the clipboard; true when the clipboard holds it afterwards.
    virtual bool Write(const QString& text) = 0;
    /// The clipboard's text now.
    virtual QString Text() const = 0;
};

/// The system clipboard; each write is read back to check it.
class SystemClipboard final : public PlainTextClipboard {
  public:
    bool Write(const QString& text) override;
    QString Text() const override;
};
