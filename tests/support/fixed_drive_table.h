// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

#include "drives/drive_table.h"

/// A fixed list of drive names (directories that stand for drives), for tests.
class FixedDriveTable final : public DriveTable {
  public:
    explicit FixedDriveTable(QStringList drives) : drives_(std::move(drives)) {}
    QStringList Drives() const override { return drives_; }

  private:
    QStringList drives_;
};
