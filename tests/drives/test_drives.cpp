// SPDX-License-Identifier: MIT
// The drive bookkeeping of the save dialog, without any window: which mounts are drives, the
// current drive, and each drive's remembered directory.

#include <memory>
#include <optional>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "drives/current_directory.h"
#include "drives/current_drives.h"
#include "drives/mount_table.h"
#include "fixed_drive_table.h"
#include "system_facts.h"

// Exercises the mount table parser, the choice of drives from its entries, and the per-drive
// directory bookkeeping. The parser cases work on text alone, while the bookkeeping cases move the
// process through a real temporary tree whose subdirectories stand in for drives. Qt Test runs the
// private slots, with init() and cleanup() around each case and each data row; a slot ending in
// _data supplies the rows that its namesake fetches. The process's current directory is state
// shared by the whole run, so each case must leave it where cleanup() can restore it before the
// tree is deleted.
class TestDrives : public QObject {
    Q_OBJECT

  private:
    QString savedDirectory_;
    // Owns the tree on disk: resetting it deletes the directories, so the process must have left
    // them by then.
    std::unique_ptr<QTemporaryDir> tree_;
    QString root_;
    // Optional because the drives can only be built once the tree exists, and because a case may
    // replace them with a different drive list.
    std::optional<CurrentDrives> drives_;

    // Joins by text only, without cleaning or checking that the place exists, so a case can also
    // name directories that were never made, such as "nowhere".
    QString Path(const char* relative) const { return root_ + u'/' + QLatin1String(relative); }

  private slots:
    // Runs before each case and each data row. When a QVERIFY fails in here, Qt Test does not run
    // the case itself.
    void init() {
        savedDirectory_ = QDir::currentPath();
        tree_ = std::make_unique<QTemporaryDir>();
        QVERIFY(tree_->isValid());
        // QDir::currentPath() reports a path with its links resolved. If the temporary directory
        // lies behind a link, comparisons with Path() would fail unless the root is resolved here
        // as well.
        root_ = QFileInfo(tree_->path()).canonicalFilePath();
        QVERIFY(QDir(root_).mkpath(QStringLiteral("usb/pictures/old")));
        QVERIFY(QDir(root_).mkpath(QStringLiteral("home/quillby")));
        // Plain directories listed as drives are enough, so nothing has to be mounted. emplace()
        // also discards the former object, and with it whatever an earlier case made it remember.
        drives_.emplace(std::make_shared<FixedDriveTable>(
            QStringList{QStringLiteral("/"), Path("usb"), Path("home")}));
    }

    // The order matters: leave the tree first, then delete it. Otherwise the process could end up
    // in a removed directory, and the next init() would save an empty path.
    void cleanup() {
        QVERIFY(QDir::setCurrent(savedDirectory_));
        tree_.reset();
    }

    // Four lines give two entries: the empty line and the line with a single field are dropped.
    // The proc entry stays, since parsing does not filter; that is left to DrivesOfMountTable().
    // In this ordinary literal "\\040" is the four characters \040, as in the table itself.
    void parsesTheMountTable() {
        const QString table = QStringLiteral(
            "proc /proc proc rw,nosuid 0 0\n"
            "/dev/sdb1 /media/quillby/MY\\040STICK vfat rw 0 0\n"
            "\n"
            "broken-line\n");
        const QList<MountEntry> entries = ParseMountTable(table);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].device, QStringLiteral("proc"));
        QCOMPARE(entries[0].mountPoint, QStringLiteral("/proc"));
        QCOMPARE(entries[0].type, QStringLiteral("proc"));
        QCOMPARE(entries[1].mountPoint, QStringLiteral("/media/quillby/MY STICK"));
        QCOMPARE(entries[1].type, QStringLiteral("vfat"));
    }

    void theDrivesOfEachLine_data() {
        // One line of the mount table (raw: its escapes as the kernel writes them), and the
        // drive list it makes, the root first.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("drives");
        // `extra` is what a line adds to the root, so {} means that the line yields no drive and
        // the expected list is just "/". It is taken by value, so prepending changes only the
        // row's own copy.
        const auto row = [](const char* name, const char* line, QStringList extra) {
            extra.prepend(QStringLiteral("/"));
            QTest::newRow(name) << QString::fromUtf8(line) << extra;
        };
        // Escapes at the start, in the middle and at the end of each field.
        row("blank in the middle", R"(/dev/sdb1 /media/q/MY\040STICK vfat rw 0 0)",
            {"/media/q/MY STICK"});
        row("blank at the start of a name", R"(/dev/sdb1 /media/q/\040STICK vfat rw 0 0)",
            {"/media/q/ STICK"});
        row("blank at the end", R"(/dev/sdb1 /media/q/STICK\040 vfat rw 0 0)", {"/media/q/STICK "});
        row("two blanks in a row", R"(/dev/sdb1 /media/q/\040\040 vfat rw 0 0)", {"/media/q/  "});
        row("escape at the start of the field", R"(/dev/sdb1 \057mnt/disk ext4 rw 0 0)",
            {"/mnt/disk"});
        row("tab", R"(/dev/sdb1 /media/q/A\011B vfat rw 0 0)", {"/media/q/A\tB"});
        row("tab at the end", R"(/dev/sdb1 /media/q/AB\011 vfat rw 0 0)", {"/media/q/AB\t"});
        row("newline", R"(/dev/sdb1 /media/q/A\012B vfat rw 0 0)", {"/media/q/A\nB"});
        row("newline at the start of a name", R"(/dev/sdb1 /media/q/\012B vfat rw 0 0)",
            {"/media/q/\nB"});
        row("backslash", R"(/dev/sdb1 /media/q/A\134B vfat rw 0 0)", {"/media/q/A\\B"});
        row("backslash at the end", R"(/dev/sdb1 /mnt/disk\134 ext4 rw 0 0)", {"/mnt/disk\\"});
        // \134 is a backslash, so A\134040 becomes A\040 and must stay so. A second pass over the
        // result, or replacing one escape after another in the whole string, would wrongly turn it
        // into "A" and a blank.
        row("an escaped backslash before digits is not undone twice",
            R"(/dev/sdb1 /media/q/A\134040 vfat rw 0 0)", {"/media/q/A\\040"});
        // Octal 303 and 251 are the bytes C3 and A9, which only together encode one character,
        // U+00E9. The escapes must therefore be undone on bytes, before the text is decoded;
        // taking each as a character of its own would give two.
        row("UTF-8 bytes escaped", R"(/dev/sdb1 /media/q/Caf\303\251 vfat rw 0 0)",
            {"/media/q/Caf\u00e9"});
        row("UTF-8 as it is", "/dev/sdb1 /media/q/Caf\u00e9 vfat rw 0 0", {"/media/q/Caf\u00e9"});
        // The device is not part of the drive list, so the rows with an escaped device only show
        // that such a line is still split and kept properly.
        row("the device escaped at its start", R"(\057dev/sdb1 /media/q/STICK vfat rw 0 0)",
            {"/media/q/STICK"});
        row("the device escaped at its end", R"(/dev/sdb\061 /media/q/STICK vfat rw 0 0)",
            {"/media/q/STICK"});
        // Octal 163 is "s", so the type reads nfs; in the next row 064 is "4", giving nfs4. The
        // type has to be unescaped before it is judged.
        row("the type escaped in its middle", R"(nas /mnt/share nf\163 rw 0 0)", {"/mnt/share"});
        row("the type escaped at its end", R"(nas /mnt/share nfs\064 rw 0 0)", {"/mnt/share"});
        // The place becomes "/media q", which is neither /media nor below "/media/".
        row("an escaped blank keeps the name out of /media", R"(/dev/sdb1 /media\040q ext4 rw 0 0)",
            {});

        // Escapes that are not three octal digits of a byte stay as they are.
        row("cut short at the end", R"(/dev/sdb1 /media/q/X\04 vfat rw 0 0)", {"/media/q/X\\04"});
        row("one digit at the end", R"(/dev/sdb1 /media/q/X\4 vfat rw 0 0)", {"/media/q/X\\4"});
        row("a lone backslash at the end", R"(/dev/sdb1 /media/q/X\ vfat rw 0 0)",
            {"/media/q/X\\"});
        // 8 is no octal digit, so the backslash and everything after it stay, rather than \04
        // being taken as a shorter escape.
        row("a digit that is not octal", R"(/dev/sdb1 /media/q/\048X vfat rw 0 0)",
            {"/media/q/\\048X"});
        // Octal 400 is 256, one more than a byte can hold.
        row("beyond a byte", R"(/dev/sdb1 /media/q/\400X vfat rw 0 0)", {"/media/q/\\400X"});
        // Octal 377 is 255, still a byte, so it is unescaped. FF never occurs in valid UTF-8,
        // however, so decoding puts the replacement character U+FFFD in its place.
        row("the largest byte", R"(/dev/sdb1 /media/q/\377X vfat rw 0 0)", {"/media/q/\uFFFDX"});
        // Common number parsers accept a sign or leading white space: "+12" read as octal would
        // pass for 10, a newline. Each of the three characters has to be a digit itself.
        row("a sign before the digits", R"(/dev/sdb1 /media/q/\+12X vfat rw 0 0)",
            {"/media/q/\\+12X"});
        row("a minus before the digits", R"(/dev/sdb1 /media/q/\-12X vfat rw 0 0)",
            {"/media/q/\\-12X"});
        // An ordinary literal, so that \t is a real tab. It remains inside the expected name,
        // which also shows that fields are separated by blanks and not by tabs.
        row("a tab before the digits", "/dev/sdb1 /media/q/\\\t12X vfat rw 0 0",
            {"/media/q/\\\t12X"});
        row("a tab after the digits", "/dev/sdb1 /media/q/\\12\tX vfat rw 0 0",
            {"/media/q/\\12\tX"});

        // The places a user picks a drive from, their insides, and their near neighbours; a
        // disk with ext4 everywhere, so that only the place decides.
        row("the root is listed once", "/dev/vda1 / ext4 rw 0 0", {});
        row("/home", "/dev/vda3 /home ext4 rw 0 0", {"/home"});
        // /home counts only as a whole, unlike /media and /mnt, where the place itself and
        // anything mounted below it are both drives.
        row("below /home", "/dev/vda4 /home/quillby ext4 rw 0 0", {});
        // The rows named "next to" guard against a bare prefix test: /homes begins with /home, but
        // the match has to end at a slash or at the end of the path.
        row("next to /home", "/dev/vda4 /homes ext4 rw 0 0", {});
        row("/media", "/dev/sdb1 /media ext4 rw 0 0", {"/media"});
        row("below /media", "/dev/sdb1 /media/q/STICK ext4 rw 0 0", {"/media/q/STICK"});
        row("next to /media", "/dev/sdb1 /mediastick ext4 rw 0 0", {});
        row("/mnt", "/dev/sdb1 /mnt ext4 rw 0 0", {"/mnt"});
        row("below /mnt", "/dev/sdb1 /mnt/a/b ext4 rw 0 0", {"/mnt/a/b"});
        row("next to /mnt", "/dev/sdb1 /mnt2 ext4 rw 0 0", {});
        row("below /run/media", "/dev/sdb1 /run/media/q/CARD ext4 rw 0 0", {"/run/media/q/CARD"});
        row("next to /run/media", "/dev/sdb1 /run/mediacard ext4 rw 0 0", {});
        // /run is refused although /run/media lies within it, so accepting the inner place must
        // not let in the outer one.
        row("/run", "/dev/sdb1 /run ext4 rw 0 0", {});
        row("below /run", "/dev/sdb1 /run/user/1000/disk ext4 rw 0 0", {});
        row("/proc", "/dev/sdb1 /proc ext4 rw 0 0", {});
        row("below /proc", "/dev/sdb1 /proc/sys/fs/binfmt_misc ext4 rw 0 0", {});
        row("/sys", "/dev/sdb1 /sys ext4 rw 0 0", {});
        row("below /sys", "/dev/sdb1 /sys/fs/cgroup ext4 rw 0 0", {});
        row("/dev", "/dev/sdb1 /dev ext4 rw 0 0", {});
        row("below /dev", "/dev/sdb1 /dev/shm ext4 rw 0 0", {});
        row("/boot", "/dev/vda2 /boot ext4 rw 0 0", {});
        row("below /boot", "/dev/vda2 /boot/efi ext4 rw 0 0", {});
        // The path cleans to /proc: each of the two ".." takes away one of "q" and "media". The
        // place must be judged after cleaning, or its beginning would pass it as something below
        // /media.
        row("/media/q/../../proc", "/dev/sdb1 /media/q/../../proc ext4 rw 0 0", {});
        row("a trailing slash and a dot", "/dev/sdb1 /mnt/./disk/ ext4 rw 0 0", {"/mnt/disk"});
        row("a relative place", "/dev/sdb1 mnt/disk ext4 rw 0 0", {});

        // Lines that are not whole.
        row("empty", "", {});
        row("blanks only", "   ", {});
        row("one field", "/dev/sdb1", {});
        // The type helps decide whether a mount is a drive, so a line without one is dropped; the
        // options and numbers after it are not needed, as the next row shows.
        row("two fields: no type", "/dev/sdb1 /media/q/STICK", {});
        row("three fields are enough", "/dev/sdb1 /media/q/STICK vfat", {"/media/q/STICK"});
        row("blanks around the fields", "  /dev/sdb1   /media/q/STICK  vfat  ", {"/media/q/STICK"});
    }

    void theDrivesOfEachLine() {
        QFETCH(QString, line);
        QFETCH(QStringList, drives);
        QCOMPARE(DrivesOfMountTable(ParseMountTable(line)), drives);
        // The same line among others, cut from them by empty lines, changes nothing of it.
        const QString table = QStringLiteral("proc /proc proc rw 0 0\n\n") + line +
                              QStringLiteral("\n\nsysfs /sys sysfs rw 0 0\n");
        // The proc and sysfs neighbours yield no drive themselves, so the expected list is the
        // same as for the line alone.
        QCOMPARE(DrivesOfMountTable(ParseMountTable(table)), drives);
    }

    // Here the file system type matters too: the tmpfs below /mnt is dropped while the ext4 and
    // nfs4 mounts beside it stay. /home occurs twice in the table and is listed once.
    void keepsOnlyWhatAUserWouldPick() {
        const QString table = QStringLiteral(
            "/dev/vda / ext4 rw 0 0\n"
            "proc /proc proc rw 0 0\n"
            "sysfs /sys sysfs rw 0 0\n"
            "devtmpfs /dev devtmpfs rw 0 0\n"
            "tmpfs /run tmpfs rw 0 0\n"
            "tmpfs /dev/shm tmpfs rw 0 0\n"
            "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
            "/dev/vda2 /boot ext4 rw 0 0\n"
            "/dev/vda3 /home ext4 rw 0 0\n"
            "/dev/vda3 /home ext4 rw 0 0\n"
            "/dev/sdb1 /media/quillby/STICK vfat rw 0 0\n"
            "/dev/sdc1 /run/media/quillby/CARD exfat rw 0 0\n"
            "/dev/sdd1 /mnt/backup ext4 rw 0 0\n"
            "/dev/loop3 /snap/core/123 squashfs ro 0 0\n"
            "tmpfs /mnt/sandbox/tools tmpfs ro 0 0\n"
            "server:/share /mnt/share nfs4 rw 0 0\n"
            "gvfsd-fuse /run/user/1000/gvfs fuse.gvfsd-fuse rw 0 0\n"
            "portal /run/user/1000/doc fuse.portal rw 0 0\n"
            "/dev/sde1 /media/quillby/NTFS fuseblk rw 0 0\n"
            "overlay /var/lib/docker/overlay2/x/merged overlay rw 0 0\n");
        const QStringList drives = DrivesOfMountTable(ParseMountTable(table));
        // The order is sorted, not that of the table: NTFS comes before STICK though its line is
        // later, and /mnt/backup comes before the card below /run/media.
        QCOMPARE(drives, (QStringList{QStringLiteral("/"), QStringLiteral("/home"),
                                      QStringLiteral("/media/quillby/NTFS"),
                                      QStringLiteral("/media/quillby/STICK"),
                                      QStringLiteral("/mnt/backup"), QStringLiteral("/mnt/share"),
                                      QStringLiteral("/run/media/quillby/CARD")}));
        // Without any line the root is still there.
        QCOMPARE(DrivesOfMountTable({}), QStringList{QStringLiteral("/")});
    }

    // Reads the mounts of the machine that runs the test, so it can only check what holds on any
    // of them: the root comes first, and no system place is listed.
    void theSystemTableStartsWithTheRoot() {
        const QStringList drives = SystemDriveTable().Drives();
        QVERIFY(!drives.isEmpty());
        QCOMPARE(drives.first(), QDir::rootPath());
        for (const QString& drive : drives) {
            QVERIFY2(!drive.startsWith(QStringLiteral("/proc")) &&
                         !drive.startsWith(QStringLiteral("/sys")) &&
                         !drive.startsWith(QStringLiteral("/dev")),
                     qPrintable(drive));
        }
    }

    // The root holds every absolute path, so the longest match has to win over it. A path need not
    // exist to be given a drive: init() makes no "usbstick".
    void theDriveOfAPathIsTheLongestThatHoldsIt() {
        QCOMPARE(drives_->DriveOf(Path("usb/pictures")), Path("usb"));
        QCOMPARE(drives_->DriveOf(Path("usb")), Path("usb"));
        QCOMPARE(drives_->DriveOf(Path("usbstick")), QStringLiteral("/"));  // not under usb/
        QCOMPARE(drives_->DriveOf(Path("home/quillby")), Path("home"));
        QCOMPARE(drives_->DriveOf(QStringLiteral("/")), QStringLiteral("/"));
        // The move is made behind the back of drives_, which still has to answer from the
        // process's real directory.
        QVERIFY(QDir::setCurrent(Path("usb/pictures")));
        QCOMPARE(drives_->CurrentDrive(), Path("usb"));
    }

    // The moves within a drive are made with QDir directly, so MakeCurrent() has to read the
    // directory at the moment it leaves a drive. Leaving usb stores usb/pictures/old; leaving home
    // later stores home/quillby, not the root that home was entered at.
    void makingADriveCurrentRemembersTheOneLeft() {
        QVERIFY(QDir::setCurrent(Path("usb/pictures/old")));
        QString error;
        // A drive never made current before: its root.
        QCOMPARE(drives_->DirectoryOf(Path("home")), Path("home"));
        QVERIFY(drives_->MakeCurrent(Path("home"), &error));
        QCOMPARE(QDir::currentPath(), Path("home"));
        QCOMPARE(drives_->CurrentDrive(), Path("home"));
        QCOMPARE(drives_->DirectoryOf(Path("usb")), Path("usb/pictures/old"));
        QVERIFY(QDir::setCurrent(Path("home/quillby")));

        QVERIFY(drives_->MakeCurrent(Path("usb"), &error));
        QCOMPARE(QDir::currentPath(), Path("usb/pictures/old"));
        QCOMPARE(drives_->DirectoryOf(Path("home")), Path("home/quillby"));
        QCOMPARE(drives_->DirectoryOf(Path("usb")), Path("usb/pictures/old"));

        // The current drive once more: nothing moves.
        QVERIFY(drives_->MakeCurrent(Path("usb"), &error));
        QCOMPARE(QDir::currentPath(), Path("usb/pictures/old"));
    }

    void aRememberedDirectoryThatHasGoneFallsBackToTheRoot() {
        QVERIFY(QDir::setCurrent(Path("usb/pictures/old")));
        QString error;
        QVERIFY(drives_->MakeCurrent(Path("home"), &error));
        // Takes away the remembered usb/pictures/old together with its parent, which leaves the
        // drive's root as the place to open.
        QVERIFY(QDir(Path("usb/pictures")).removeRecursively());
        QVERIFY(drives_->MakeCurrent(Path("usb"), &error));
        QCOMPARE(QDir::currentPath(), Path("usb"));
    }

    void aDriveThatCannotBeOpenedLeavesEverything() {
        // init() makes no "cdrom" directory, so this drive is listed but cannot be entered. The
        // failed attempt must name it in the error and change neither the directory nor the
        // current drive.
        drives_.emplace(std::make_shared<FixedDriveTable>(
            QStringList{QStringLiteral("/"), Path("usb"), Path("cdrom")}));
        QVERIFY(QDir::setCurrent(Path("usb/pictures")));
        QString error;
        QVERIFY(!drives_->MakeCurrent(Path("cdrom"), &error));
        QVERIFY2(error.contains(Path("cdrom")), qPrintable(error));
        QCOMPARE(QDir::currentPath(), Path("usb/pictures"));
        QCOMPARE(drives_->CurrentDrive(), Path("usb"));
    }

    void enteringADirectoryThatCanBeListed_data() {
        // Paths are relative to the tree; "/" is the root. The drives are made in `knownAt`,
        // or after the change when it is empty; the process then moves to `current`, where
        // `removed` is removed or `unreadable` made write-only.
        QTest::addColumn<QString>("knownAt");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("unreadable");
        QTest::addColumn<QString>("expected");
        // Holds either a path relative to the tree or a piece of the message itself; the test
        // tells them apart by a blank, so paths in this column must not contain one.
        QTest::addColumn<QString>("named");  // in the reason given; empty: no reason
        QTest::newRow("one that can be listed stays") << "usb/pictures"
                                                      << "usb/pictures"
                                                      << ""
                                                      << ""
                                                      << "usb/pictures"
                                                      << "";
        QTest::newRow("a removed one: its parent") << "usb/pictures/old"
                                                   << "usb/pictures/old"
                                                   << "usb/pictures/old"
                                                   << ""
                                                   << "usb/pictures"
                                                   << "usb/pictures/old";
        QTest::newRow("removed with its parent: the drive's root") << "usb/pictures/old"
                                                                   << "usb/pictures/old"
                                                                   << "usb/pictures"
                                                                   << ""
                                                                   << "usb"
                                                                   << "usb/pictures/old";
        // With `knownAt` empty the drives are built only after the removal. They have no earlier
        // directory to start from, so the root is the only place left.
        QTest::newRow("removed before it was known: the root")
            << ""
            << "usb/pictures/old"
            << "usb/pictures/old"
            << ""
            << "/"
            << "The current directory has been removed.";
        // The drives were never told of the move to usb/pictures/old, so they return to
        // home/quillby and cannot name the directory that was removed.
        QTest::newRow("moved to unnoticed, then removed: the one known last")
            << "home/quillby"
            << "usb/pictures/old"
            << "usb/pictures/old"
            << ""
            << "home/quillby"
            << "The current directory has been removed.";
        QTest::newRow("one that cannot be read: its parent") << "usb/pictures/old"
                                                             << "usb/pictures/old"
                                                             << ""
                                                             << "usb/pictures/old"
                                                             << "usb/pictures"
                                                             << "usb/pictures/old";
    }

    void enteringADirectoryThatCanBeListed() {
        QFETCH(QString, knownAt);
        QFETCH(QString, current);
        QFETCH(QString, removed);
        QFETCH(QString, unreadable);
        QFETCH(QString, expected);
        QFETCH(QString, named);
        // Only the rows that need an unreadable directory are skipped where one cannot be made;
        // the others run everywhere.
        if (const char* reason = WhyNoUnlistableDirectory(); !unreadable.isEmpty() && reason) {
            QSKIP(reason);
        }
        const auto path = [this](const QString& relative) {
            return relative == u"/" ? relative : root_ + u'/' + relative;
        };
        const auto table = std::make_shared<FixedDriveTable>(
            QStringList{QStringLiteral("/"), path("usb"), path("home")});
        // A local object rather than drives_, since the moment of construction is part of the
        // case: the directory that is current then is the first one the drives know.
        std::optional<CurrentDrives> drives;
        if (!knownAt.isEmpty()) {
            QVERIFY(QDir::setCurrent(path(knownAt)));
            drives.emplace(table);
        }
        QVERIFY(QDir::setCurrent(path(current)));
        if (!removed.isEmpty()) {
            QVERIFY(QDir(path(removed)).removeRecursively());
            // The system no longer tells the directory; the drives tell the one known last.
            QCOMPARE(QDir::currentPath(), QString());
        }
        QFile::Permissions permissions;
        if (!unreadable.isEmpty()) {
            permissions = QFile::permissions(path(unreadable));
            // The execute right lets the process stay in the directory, while the missing read
            // right keeps it from being listed.
            QVERIFY(QFile::setPermissions(path(unreadable), QFile::WriteOwner | QFile::ExeOwner));
        }
        if (knownAt.isEmpty()) {
            drives.emplace(table);
        }
        if (!removed.isEmpty()) {
            QCOMPARE(drives->CurrentDirectory(), knownAt.isEmpty() ? QString() : path(knownAt));
        }

        QString why;
        const CurrentDrives::Entry entry = drives->EnterListableDirectory(&why);
        // Restored before any check, because a failing check returns at once and would leave a
        // directory that the temporary tree might not be able to delete.
        if (!unreadable.isEmpty()) {
            QVERIFY(QFile::setPermissions(path(unreadable), permissions));
        }
        QVERIFY2(entry != CurrentDrives::Entry::Failed, qPrintable(why));
        QCOMPARE(QDir::currentPath(), path(expected));
        QCOMPARE(drives->CurrentDirectory(), path(expected));
        if (named.isEmpty()) {
            QCOMPARE(entry, CurrentDrives::Entry::Stayed);
        } else {
            const QString name = named.contains(u' ') ? named : path(named);
            QCOMPARE(entry, CurrentDrives::Entry::Moved);
            QVERIFY2(why.contains(name), qPrintable(why));
        }
    }

    void aDirectoryThatIsEnteredIsKnownAfterItHasGone() {
        // Moves made through the drives, and moves they are told of, are known.
        QVERIFY(QDir::setCurrent(Path("usb")));
        QString error;
        QVERIFY(drives_->MakeCurrent(Path("home"), &error));
        QVERIFY(QDir(Path("home")).removeRecursively());
        QCOMPARE(drives_->CurrentDirectory(), Path("home"));
        QCOMPARE(drives_->CurrentDrive(), Path("home"));

        QVERIFY(QDir::setCurrent(Path("usb/pictures")));
        // NoteMove() is called after the move and is given the directory that was left; the new
        // one is read from the process. Without this call the drives would still know home as the
        // last directory once usb/pictures is gone.
        drives_->NoteMove(Path("home"));
        QVERIFY(QDir(Path("usb/pictures")).removeRecursively());
        QCOMPARE(drives_->CurrentDirectory(), Path("usb/pictures"));
        QCOMPARE(drives_->CurrentDrive(), Path("usb"));
    }

    // The two failures need different reasons, one for a missing place and one for a plain file,
    // and neither may move the process from where the first call put it.
    void settingTheCurrentDirectory() {
        QString error;
        QVERIFY(SetCurrentDirectory(Path("home/quillby"), &error));
        QCOMPARE(QDir::currentPath(), Path("home/quillby"));
        QVERIFY(!SetCurrentDirectory(Path("nowhere"), &error));
        QVERIFY2(error.contains(QStringLiteral("does not exist")), qPrintable(error));
        QFile plain(Path("plain.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QVERIFY(!SetCurrentDirectory(Path("plain.txt"), &error));
        QVERIFY2(error.contains(QStringLiteral("not a directory")), qPrintable(error));
        QCOMPARE(QDir::currentPath(), Path("home/quillby"));
    }
};

// Starts a QCoreApplication without a window system, so the test also runs where there is no
// display.
QTEST_GUILESS_MAIN(TestDrives)
#include "test_drives.moc"
