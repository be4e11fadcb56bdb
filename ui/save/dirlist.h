// SPDX-License-Identifier: MIT
#pragma once

#include <QListWidget>
#include <QString>

class CurrentDrives;

/// The directory list of the save dialog: its path from its drive's root down, one entry per
/// level, and below it the subdirectories of that path, each entry indented one step more than
/// its parent. On a mounted volume the path starts at the volume's mount point, shown whole as
/// the drive's root, under a ".." entry for the mount point's parent on the drive that holds it.
/// An entry is opened by a double-click or by Enter, which makes its directory the list's path;
/// highlighting an entry alone changes nothing. Each entry holds its directory's path in
/// PathRole.
///
/// The path is always a directory that could be listed, absolute and canonical (symbolic links
/// resolved), so that it reads the same as the process's current directory once that is moved
/// there. changed() is the control's Change event: it is emitted whenever the path changes,
/// from within the call that changed it, and only then.
class DirList : public QListWidget {
    Q_OBJECT
  public:
    static constexpr int PathRole = Qt::UserRole;
    static constexpr int LevelRole = Qt::UserRole + 1;

    /// Starts at the drives' current directory, which must be one that can be listed (else the
    /// list is empty); `drives` resolves drive names (setDrive).
    explicit DirList(CurrentDrives& drives, QWidget* parent = nullptr);

    QString path() const { return path_; }

    /// Moves the list to `path`. When the directory cannot be listed the list stays where it was,
    /// nothing is emitted and `error` says why, for the user.
    bool setPath(const QString& path, QString* error);

    /// Sets the path to a drive's name, which moves the list to that drive's current directory.
    bool setDrive(const QString& drive, QString* error);

    /// Puts the list back at `path` without a Change event: for a change that could not be
    /// followed through.
    void restorePath(const QString& path);

    /// The entry that stands for `path`, or nullptr.
    QListWidgetItem* itemForPath(const QString& path) const;

    /// Opens `item` as a double-click or Enter does.
    void openItem(QListWidgetItem* item);

  signals:
    /// The path changed (the control's Change event).
    void changed();
    /// The user opened an entry whose directory cannot be listed; `message` says why.
    void openFailed(const QString& message);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    /// Lists `path` (clean and canonical); false with `error` when it cannot.
    bool Fill(const QString& path, QString* error);

    CurrentDrives& drives_;
    QString path_;
};
