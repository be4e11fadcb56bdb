// SPDX-License-Identifier: MIT
#include "ui/save/dirlist.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>

#include "drives/current_directory.h"
#include "drives/current_drives.h"
#include "drives/drive_directories.h"
#include "ui/controls/commandbutton.h"

namespace {

constexpr int kIndentPerLevel = 8;

/// Draws each entry indented by its level, as a directory list box does.
class IndentDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented = option;
        indented.rect.adjust(Indent(index), 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(Indent(index), 0);
    }

  private:
    static int Indent(const QModelIndex& index) {
        return index.data(DirList::LevelRole).toInt() * kIndentPerLevel;
    }
};

/// The directories from `top` (a drive's root) down to `path`, `path` last; from the root of
/// the file system when `top` does not hold `path`.
QStringList Levels(const QString& path, const QString& top) {
    QStringList levels;
    QString level = path;
    while (true) {
        levels.prepend(level);
        if (QDir(level).isRoot() || QDir(level) == QDir(top)) {
            break;
        }
        const QString up = QFileInfo(level).path();
        if (up == level || up.isEmpty() || levels.size() > 4096) {
            break;
        }
        level = up;
    }
    return levels;
}

/// A level's entry: a drive's root under its whole path, any other directory under its name.
QString EntryName(const QString& directory, bool driveRoot) {
    const QString name = QFileInfo(directory).fileName();
    return driveRoot || name.isEmpty() ? QDir::toNativeSeparators(directory) : name;
}

}  // namespace

DirList::DirList(CurrentDrives& drives, QWidget* parent) : QListWidget(parent), drives_(drives) {
    setItemDelegate(new IndentDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemDoubleClicked, this, &DirList::openItem);
    restorePath(drives_.CurrentDirectory());
}

bool DirList::Fill(const QString& path, QString* error) {
    if (!CanListDirectory(path, error)) {
        return false;
    }
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty()) {
        CanListDirectory(canonical, error);  // the sentence for a directory that is not there
        return false;
    }
    const QStringList subdirectories =
        QDir(canonical).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);

    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // The path from its drive's root down: on a mounted volume, from the volume's mount point;
    // on Windows from "D:/", since "D:" alone is the directory current on D:.
    const QString drive = QDir::cleanPath(DriveRoot(drives_.DriveOf(canonical)));
    const QStringList levels = Levels(canonical, drive);
    if (!QDir(levels.first()).isRoot()) {
        // Above a volume's root, its mount point's parent, on the drive that holds it.
        auto* up = new QListWidgetItem(style()->standardIcon(QStyle::SP_FileDialogToParent),
                                       QStringLiteral(".."), this);
        up->setData(PathRole, QFileInfo(levels.first()).path());
        up->setData(LevelRole, 0);
    }
    for (int level = 0; level < levels.size(); ++level) {
        auto* item = new QListWidgetItem(open, EntryName(levels[level], level == 0), this);
        item->setData(PathRole, levels[level]);
        item->setData(LevelRole, level);
    }
    QListWidgetItem* const current = item(count() - 1);
    const QDir directory(canonical);
    for (const QString& name : subdirectories) {
        auto* item = new QListWidgetItem(closed, name, this);
        item->setData(PathRole, QDir::cleanPath(directory.absoluteFilePath(name)));
        item->setData(LevelRole, static_cast<int>(levels.size()));
    }
    setCurrentItem(current);
    scrollToItem(current);
    path_ = canonical;
    return true;
}

bool DirList::setPath(const QString& path, QString* error) {
    const QString before = path_;
    if (!Fill(QDir::cleanPath(QDir(path).absolutePath()), error)) {
        return false;
    }
    if (path_ != before) {
        emit changed();
    }
    return true;
}

bool DirList::setDrive(const QString& drive, QString* error) {
    return setPath(drives_.DirectoryOf(drive), error);
}

void DirList::restorePath(const QString& path) {
    QString ignored;
    if (!Fill(path, &ignored)) {
        path_ = path;
    }
}

QListWidgetItem* DirList::itemForPath(const QString& path) const {
    for (int row = 0; row < count(); ++row) {
        if (item(row)->data(PathRole).toString() == path) {
            return item(row);
        }
    }
    return nullptr;
}

void DirList::openItem(QListWidgetItem* item) {
    if (item == nullptr) {
        return;
    }
    const QString target = item->data(PathRole).toString();
    if (target == path_) {
        return;
    }
    QString error;
    if (!setPath(target, &error)) {
        emit openFailed(error);
    }
}

void DirList::keyPressEvent(QKeyEvent* event) {
    if (IsPlainEnter(*event)) {
        if (!event->isAutoRepeat()) {
            openItem(currentItem());
        }
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}
