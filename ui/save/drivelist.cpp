// SPDX-License-Identifier: MIT
#include "ui/save/drivelist.h"

#include <QSignalBlocker>
#include <QStyle>

#include "drives/current_drives.h"

DriveList::DriveList(CurrentDrives& drives, QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const QString& name : drives.Drives()) {
        addItem(icon, name);
    }
    // findText gives -1 when the current drive is not among the names; the first entry is selected
    // then.
    const int current = findText(drives.CurrentDrive(), Qt::MatchExactly);
    setCurrentIndex(current >= 0 ? current : 0);
    // Set before the signal is connected, so filling the list emits no changed().
    accepted_ = currentIndex();
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Going back to the accepted drive is no change.
        if (index >= 0 && index != accepted_) {
            emit changed();
        }
    });
}

void DriveList::accept() {
    accepted_ = currentIndex();
}

void DriveList::revert() {
    const QSignalBlocker blocker(this);
    setCurrentIndex(accepted_);
}

// A name that is not in the list leaves the selection where it is, and that selection is accepted.
void DriveList::follow(const QString& drive) {
    const QSignalBlocker blocker(this);
    const int index = findText(drive, Qt::MatchExactly);
    if (index >= 0) {
        setCurrentIndex(index);
    }
    accepted_ = currentIndex();
}
