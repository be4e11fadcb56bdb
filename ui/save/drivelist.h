// SPDX-License-Identifier: MIT
#pragma once

#include <QComboBox>
#include <QString>

class CurrentDrives;

/// The drive list of the save dialog: the drives of a CurrentDrives, each under its
/// name, with the process's current drive selected at the start. changed() is the control's
/// Change event: the user selected another drive. A change that could not be followed through
/// is taken back with revert(), without a Change event.
class DriveList : public QComboBox {
    Q_OBJECT
  public:
    explicit DriveList(CurrentDrives& drives, QWidget* parent = nullptr);

    /// The selected drive's name.
    QString drive() const { return currentText(); }

    /// Takes the selection as the list's drive (after its Change has been followed through).
    void accept();
    /// Selects the drive of the last accept (or of the start) again, without a Change event.
    void revert();
    /// Selects and accepts `drive`, without a Change event: the directory list has moved there.
    void follow(const QString& drive);

  signals:
    void changed();

  private:
    int accepted_ = -1;
};
