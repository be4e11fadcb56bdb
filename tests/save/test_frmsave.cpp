// SPDX-License-Identifier: MIT
// The save dialog frmSave, driven while it is shown modally: its layout, browsing
// directories and drives, Save and Cancel, the keys, and its failures.

#include <memory>
#include <optional>

#include <QFont>
#include <QFontInfo>
#include <QIcon>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "dark_palette.h"
#include "fixed_drive_table.h"
#include "save_test_support.h"
#include "system_facts.h"
#include "test_clipboard.h"

using namespace savetest;

// Puts the save dialog through real modal loops with synthesized clicks and keys, then checks how
// it ended and what it left behind. Before a test, init makes a fresh directory tree, enters it
// and puts a known text on the clipboard. Run then arms an action and blocks in exec, so the
// action's checks run inside the dialog's own event loop, and the test reads the ending
// afterwards. The dialog's answer lies in two process-wide places, the clipboard for the name and
// the current directory for the folder, so both have to be set before a dialog is made. Tests
// about drives pass in a fixed table in which plain folders stand for mount points.
class TestFrmSave : public QObject {
    Q_OBJECT

  private:
    // Made before init enters the tree, so the directory it remembers lies outside the tree.
    std::unique_ptr<ProcessStateGuard> guard_;
    // Deletes the directory with its contents when reset; held by pointer so that a test starts
    // from a new, unchanged tree.
    std::unique_ptr<QTemporaryDir> tree_;

    /// root/{alpha/{one,two},beta,.hidden}, all canonical.
    QString root_;
    /// The root of the file system that holds the tree: "/", or "C:/" on Windows.
    QString top_;
    // Joins with '/', as Qt writes paths on every platform. An empty argument gives the root
    // without a trailing slash: with a root of "/tmp/x" the result is "/tmp/x", not "/tmp/x/",
    // which would fail the string comparisons with QDir::currentPath().
    QString Path(const QString& relative) const {
        return relative.isEmpty() ? root_ : root_ + u'/' + relative;
    }

    /// `path` as the dialog shows it: with the system's own separators, "C:\\" on Windows.
    static QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

    /// Shows `dialog` modally and runs `action` inside; empty when the action ran to its end
    /// with every check in it passed, otherwise why not.
    static QString Run(frmSave& dialog, const std::function<void(frmSave*)>& action) {
        // Has to be armed before exec(), which does not return until the dialog is gone; the
        // action is started from inside that loop. The result is kept in a local and asked for its
        // problem after the loop has ended. The action may therefore capture locals of the test by
        // reference, as they outlive exec().
        const auto modal = WhenModal<frmSave>(action);
        dialog.exec();
        return modal.Problem();
    }

  private slots:
    // QtTest calls this before a test function, and again for each row of a data-driven one, so
    // rows do not see one another's directories or clipboard text.
    void init() {
        guard_ = std::make_unique<ProcessStateGuard>();
        tree_ = std::make_unique<QTemporaryDir>();
        QVERIFY(tree_->isValid());
        // The temporary path may lead through a symbolic link, while the current directory is
        // reported resolved. Paths are compared as strings here, so the tree has to be named by
        // its resolved form.
        root_ = Canonical(tree_->path());
        top_ = root_;
        // Climbs until a path is its own parent: "/tmp/x" gives "/tmp", then "/", whose path() is
        // "/" again, and the loop ends there.
        while (QFileInfo(top_).path() != top_) {
            top_ = QFileInfo(top_).path();
        }
        // mkpath creates missing parents, so alpha comes into being with alpha/one. The folder
        // .hidden is there to be left out of the list, which the row count in
        // listShowsThePathFromTheRootDownAndTheSubdirectories checks.
        QDir root(root_);
        QVERIFY(root.mkpath(QStringLiteral("alpha/one")));
        QVERIFY(root.mkpath(QStringLiteral("alpha/two")));
        QVERIFY(root.mkpath(QStringLiteral("beta")));
        QVERIFY(root.mkpath(QStringLiteral(".hidden")));
        QVERIFY(QDir::setCurrent(root_));
        // A known text that the dialog does not write itself, so that a test can tell an untouched
        // clipboard from an answer.
        SetClipboardText(QStringLiteral("before"));
    }

    void cleanup() {
        // The process has to leave the tree before the tree is deleted: Windows refuses to remove
        // a current directory, and elsewhere the process would be left in one that no longer
        // exists. Plain member destruction would run the other way round, tree_ before guard_.
        guard_.reset();  // the current directory as it was
        tree_.reset();
    }

    // Writes through the test helper and through SystemClipboard and reads both ways, which shows
    // that they reach the same clipboard. The other tests depend on this when they read the
    // dialog's answer with ClipboardText().
    void clipboardRoundTripsOnThisPlatform() {
        SetClipboardText(QStringLiteral("Grass01.bmp"));
        QCOMPARE(ClipboardText(), QStringLiteral("Grass01.bmp"));
        SystemClipboard clipboard;
        // Blanks at both ends have to survive, as saveLeavesTheTypedNameAndTheDirectory expects a
        // typed name back unchanged.
        QVERIFY(clipboard.Write(QStringLiteral("  with blanks .bmp ")));
        QCOMPARE(ClipboardText(), QStringLiteral("  with blanks .bmp "));
        QCOMPARE(clipboard.Text(), QStringLiteral("  with blanks .bmp "));
        // An empty text is a valid answer and must count as a successful write. QString compares
        // null and empty as equal, so either may come back.
        QVERIFY(clipboard.Write(QString()));
        QCOMPARE(ClipboardText(), QString());
    }

    void layoutOfTheTable() {
        const QIcon icon(QPixmap(16, 16));
        // A window without an icon of its own reports the application's. One is set here because
        // null icons share the same cache key, and the comparison below would then hold without
        // showing anything.
        QApplication::setWindowIcon(icon);
        frmSave dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("frmSave"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Save Bitmap Picture"));
        QCOMPARE(dialog.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
        QCOMPARE(dialog.geometry(), QRect(171, 96, 474, 438));
        // Equal minimum and maximum sizes are what keeps the user from resizing the dialog.
        QCOMPARE(dialog.minimumSize(), QSize(474, 438));
        QCOMPARE(dialog.maximumSize(), QSize(474, 438));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));

        // Twips ÷ 15. A label is placed there and sizes itself to its text: its size is left
        // empty here.
        struct Row {
            const char* name;
            const char* text;
            QRect place;
            int pixelSize;
            bool bold;
        };
        // A null text skips the text check, which suits the two lists. Places count from the
        // dialog's top left corner in pixels: an 8 here stands for 120 twips, as 120 ÷ 15 = 8.
        const Row rows[] = {
            {"Label1", "Select the Output Directory.", {8, 8, 0, 0}, 16, true},
            {"lblDirsLabel", "The Selected Output Directory:", {8, 40, 0, 0}, 11, true},
            {"lblDirs", "Browse here:", {8, 59, 0, 0}, 11, true},
            {"dirList", nullptr, {8, 80, 167, 291}, 11, false},
            {"lblFileName", "Output File Name (without path):", {187, 280, 0, 0}, 11, true},
            {"txtFilName", "Grass01.bmp", {187, 300, 280, 19}, 11, false},
            {"cmdSave", "Save", {227, 345, 80, 27}, 13, true},
            {"cmdCancel", "Cancel", {344, 345, 80, 27}, 13, true},
            {"Label5", "Drives:", {8, 391, 0, 0}, 11, true},
            {"drvList", nullptr, {8, 407, 167, 21}, 11, false},
            {"lblAuthor", "Quillby", {413, 417, 0, 0}, 11, false},
        };
        for (const Row& row : rows) {
            const QString name = QString::fromLatin1(row.name);
            auto* control = Control<QWidget>(&dialog, name);
            // geometry() is relative to the parent, so the places in the table hold only for
            // direct children of the dialog.
            QCOMPARE(control->parentWidget(), &dialog);
            if (auto* label = qobject_cast<QLabel*>(control)) {
                QCOMPARE(label->geometry(), QRect(row.place.topLeft(), label->sizeHint()));
                // Allows at most two pixels beyond the text: an advance of 100 permits a width of
                // up to 102. A label with a margin or an indent would fail here even though it
                // matches its own size hint.
                QVERIFY2(label->width() < label->fontMetrics().horizontalAdvance(label->text()) + 3,
                         row.name);
            } else {
                QCOMPARE(control->geometry(), row.place);
            }
            QCOMPARE(control->font().family(), QString::fromLatin1(ControlFontFamily()));
            // Drawn in that family too, not in a substitute.
            QCOMPARE(QFontInfo(control->font()).family(), control->font().family());
            QCOMPARE(control->font().pixelSize(), row.pixelSize);
            QCOMPARE(control->font().bold(), row.bold);
            if (row.text != nullptr) {
                const QString text = QString::fromLatin1(row.text);
                if (auto* label = qobject_cast<QLabel*>(control)) {
                    QCOMPARE(label->text(), text);
                    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
                } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
                    QCOMPARE(edit->text(), text);
                } else {
                    // The rows with a text are labels, the name box and the two buttons, so what
                    // is left at this point is a button and the cast does not give null.
                    QCOMPARE(qobject_cast<QPushButton*>(control)->text(), text);
                }
            }
        }
        auto* author = Control<QLabel>(&dialog, QStringLiteral("lblAuthor"));
        // Without this flag the label would not paint its own background, and the Window colour
        // checked below would not be seen on screen.
        QVERIFY(author->autoFillBackground());
        QCOMPARE(author->palette().color(QPalette::WindowText), QColor(128, 128, 128));
        QCOMPARE(author->palette().color(QPalette::Window), QColor(192, 192, 192));

        // Qt makes push buttons in a QDialog auto-default unless told otherwise, and Enter in the
        // name box would then press one of them. enterActsOnlyOnTheFocusedButton shows the effect
        // of switching this off.
        for (const char* name : {"cmdSave", "cmdCancel"}) {
            auto* button = Control<QPushButton>(&dialog, QString::fromLatin1(name));
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
        // The window icon belongs to the application and would otherwise carry over into the tests
        // that follow.
        QApplication::setWindowIcon(QIcon());
    }

    // The two rows take different routes: a palette already in place when the dialog is
    // constructed, and a palette change that reaches finished widgets as an event.
    void labelTextIsBlackUnderADarkTheme_data() {
        QTest::addColumn<bool>("darkFirst");
        QTest::newRow("dark theme before the dialog is made") << true;
        QTest::newRow("dark theme set while the dialog is open") << false;
    }

    void labelTextIsBlackUnderADarkTheme() {
        QFETCH(bool, darkFirst);
        const ApplicationPaletteGuard guard;
        const QPalette dark = DarkPalette();
        if (darkFirst) {
            QApplication::setPalette(dark);
        }
        frmSave dialog;
        VERIFY_NO_PROBLEM(Run(dialog, [&](frmSave* shown) {
            if (!darkFirst) {
                QApplication::setPalette(dark);
                QApplication::processEvents();  // a new palette reaches the widgets through an
                                                // event
            }
            const QList<QLabel*> labels = shown->findChildren<QLabel*>();
            // Keeps the loop below from passing over too few labels. The six are the labels in the
            // table of layoutOfTheTable, lblAuthor among them.
            QCOMPARE(labels.size(), 6);
            for (const QLabel* label : labels) {
                const QColor text =
                    label->objectName() == u"lblAuthor" ? QColor(128, 128, 128) : QColor(Qt::black);
                // Qt draws from the Inactive group when the window loses activation, so a colour
                // fixed for Active alone would change as soon as another window came to the front.
                for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                    QVERIFY2(label->palette().color(group, QPalette::WindowText) == text,
                             qPrintable(label->objectName()));
                }
            }
            const auto* author = Control<QLabel>(shown, QStringLiteral("lblAuthor"));
            QCOMPARE(author->palette().color(QPalette::Window), QColor(192, 192, 192));
            // Behind them the theme's button face, as the dialog fixes no colour of its own.
            QCOMPARE(shown->palette().color(QPalette::Window), dark.color(QPalette::Button));

            // As painted: black text on the dark face.
            const QImage title = Control<QLabel>(shown, QStringLiteral("Label1"))->grab().toImage();
            // The palette tells what should be drawn, the grabbed image what was drawn. Some black
            // must be there and nothing close to the theme's own text colour.
            QVERIFY(PixelsNear(title, Qt::black, 16) > 20);
            QCOMPARE(PixelsNear(title, dark.color(QPalette::WindowText), 60), 0);
            // More matching pixels than the image is wide means that the face fills more than one
            // row's worth, so a thin edge in that colour would not be enough.
            QVERIFY(PixelsNear(title, dark.color(QPalette::Button), 0) > title.width());
            SaveControls(shown).cmdCancel->click();
        }));
    }

    void openingStateAndFocusOrder() {
        frmSave dialog;
        const QString clipboardBefore = ClipboardText();
        VERIFY_NO_PROBLEM(Run(dialog, [this, &clipboardBefore](frmSave* shown) {
            const SaveControls c(shown);
            // Opening runs no handler: the clipboard and the directory are as they were.
            QCOMPARE(ClipboardText(), clipboardBefore);
            QCOMPARE(shown->geometry().topLeft(), QPoint(171, 96));
            QCOMPARE(c.txtFilName->text(), QStringLiteral("Grass01.bmp"));
            QCOMPARE(c.dirList->path(), root_);
            // The list opens with its own directory highlighted, not the first row.
            QCOMPARE(c.dirList->currentItem(), c.dirList->itemForPath(root_));
            QCOMPARE(c.lblDirs->text(), QStringLiteral("Browse here:"));
            // A separate CurrentDrives made at this moment has to name the same drive as the
            // dialog for the same current directory.
            QCOMPARE(c.drvList->drive(), CurrentDrives().CurrentDrive());
            QCOMPARE(QDir::currentPath(), root_);
            QCOMPARE(QApplication::focusWidget(), c.cmdCancel);
            // Tab: Cancel, Save, the drives, the directories, the name, and Cancel again.
            const QList<QWidget*> order = {c.cmdSave, c.drvList, c.dirList, c.txtFilName,
                                           c.cmdCancel};
            for (QWidget* next : order) {
                // The key goes to whatever holds the focus, so a step starts where the last one
                // ended and a wrong stop fails at once. Five steps bring the focus from Cancel
                // back to Cancel, which shows that the chain closes.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), next);
            }
            c.cmdCancel->click();
        }));
        QCOMPARE(dialog.ending(), frmSave::Ending::Cancel);
    }

    void focusFrameShowsFromTheStart() {
        // Cancel is drawn with the focus frame at opening, as Tab would draw it, and without it
        // once the focus has gone elsewhere.
        frmSave dialog;
        VERIFY_NO_PROBLEM(Run(dialog, [](frmSave* shown) {
            const SaveControls c(shown);
            QCOMPARE(QApplication::focusWidget(), c.cmdCancel);
            const QImage atOpening = c.cmdCancel->grab().toImage();

            c.cmdSave->setFocus();
            QVERIFY(!c.cmdCancel->hasFocus());
            const QImage unfocused = c.cmdCancel->grab().toImage();
            // Gives the comparison further down its meaning: if both pictures were alike, no frame
            // would have been drawn at opening.
            QVERIFY(atOpening != unfocused);

            // Four Tabs lead from Save over the drives, the directories and the name to Cancel.
            // Tab is used instead of setFocus() because a style may draw the frame only for focus
            // that came from the keyboard.
            for (int step = 0; step < 4; ++step) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            QCOMPARE(QApplication::focusWidget(), c.cmdCancel);
            QCOMPARE(c.cmdCancel->grab().toImage(), atOpening);
            c.cmdCancel->click();
        }));
        QCOMPARE(dialog.ending(), frmSave::Ending::Cancel);
    }

    void listShowsThePathFromTheRootDownAndTheSubdirectories() {
        frmSave dialog;
        // The dialog is not shown here: its constructor has to have filled the list already, so no
        // modal loop is needed.
        const SaveControls c(&dialog);
        // The levels from the root down to the tree's root, then alpha and beta (not .hidden).
        QStringList levels;
        // Tests for the end after adding the level, so the top is included: a root of "/tmp/x"
        // gives "/", "/tmp", "/tmp/x". It ends because init found top_ by the same steps upwards
        // from root_.
        for (QString level = root_;; level = QFileInfo(level).path()) {
            levels.prepend(level);
            if (level == top_) {
                break;
            }
        }
        const QStringList subdirectories = {Path("alpha"), Path("beta")};
        // With the three levels of "/tmp/x" this asks for 3 + 2 = 5 rows; a listed .hidden would
        // make it 6.
        QCOMPARE(c.dirList->count(), levels.size() + subdirectories.size());
        for (int row = 0; row < c.dirList->count(); ++row) {
            const QListWidgetItem* item = c.dirList->item(row);
            const QString expected =
                row < levels.size() ? levels[row] : subdirectories[row - levels.size()];
            QCOMPARE(item->data(DirList::PathRole).toString(), expected);
            // Path levels are indented by one step per row, while the subdirectories share the
            // next level: after three path rows, rows 3 and 4 both have level 3.
            const int level = row < levels.size() ? row : int(levels.size());
            QCOMPARE(item->data(DirList::LevelRole).toInt(), level);
            // A file system root has an empty fileName(), so its row has to show the whole path
            // instead.
            QCOMPARE(item->text(), row == 0 ? Shown(top_) : QFileInfo(expected).fileName());
        }
    }

    void aMountedVolumeIsListedFromItsMountPoint() {
        // Two drives: the root, and a directory of the tree standing for a volume's mount point.
        QVERIFY(QDir(root_).mkpath(QStringLiteral("stick/photos/2024")));
        const QString stick = Path("stick");
        // What lies under stick also lies under top_, so the two drives overlap and the dialog has
        // to choose the deeper one.
        CurrentDrives drives(std::make_shared<FixedDriveTable>(QStringList{top_, stick}));
        SystemClipboard clipboard;
        // Entered after the drives were made and before the dialog is: the dialog has to start
        // from where the process is now, not from where it was when the drives were made.
        QVERIFY(QDir::setCurrent(Path("stick/photos")));

        frmSave dialog(drives, clipboard);
        VERIFY_NO_PROBLEM(Run(dialog, [&](frmSave* shown) {
            const SaveControls c(shown);
            QCOMPARE(c.drvList->drive(), stick);
            // "..", the volume's root under its whole path, the path below it, its subfolders.
            struct Row {
                QString text;
                QString path;
                int level;
            };
            const QList<Row> rows = {
                {QStringLiteral(".."), root_, 0},
                {Shown(stick), stick, 0},
                {QStringLiteral("photos"), Path("stick/photos"), 1},
                {QStringLiteral("2024"), Path("stick/photos/2024"), 2},
            };
            QCOMPARE(c.dirList->count(), rows.size());
            for (int row = 0; row < rows.size(); ++row) {
                const QListWidgetItem* item = c.dirList->item(row);
                QCOMPARE(item->text(), rows[row].text);
                QCOMPARE(item->data(DirList::PathRole).toString(), rows[row].path);
                QCOMPARE(item->data(DirList::LevelRole).toInt(), rows[row].level);
            }
            // Row 2 is photos, the current directory; the highlight belongs there and not on the
            // volume's root.
            QCOMPARE(c.dirList->currentItem(), c.dirList->item(2));

            // The volume's root opens like any level, and stays on its drive.
            QVERIFY(c.DoubleClick(stick));
            QCOMPARE(QDir::currentPath(), stick);
            QCOMPARE(c.drvList->drive(), stick);
            QCOMPARE(c.dirList->item(0)->text(), QStringLiteral(".."));
            // Leaves the volume below its root, so that the later return can tell a remembered
            // directory from a mere jump to the mount point.
            QVERIFY(c.DoubleClick(Path("stick/photos")));

            // ".." moves onto the drive that holds the mount point: the list then starts at the
            // root, and the drive list follows.
            QVERIFY(c.DoubleClick(root_));
            QCOMPARE(QDir::currentPath(), root_);
            QCOMPARE(c.lblDirs->text(), Shown(root_));
            QCOMPARE(c.drvList->drive(), top_);
            QCOMPARE(c.dirList->item(0)->text(), Shown(top_));
            QCOMPARE(c.dirList->item(0)->data(DirList::PathRole).toString(), top_);
            QVERIFY(c.dirList->itemForPath(stick) != nullptr);  // a folder of the tree again

            // Back on the volume by the drive list: where it was left, listed from its root.
            QVERIFY(c.SelectDrive(stick));
            QCOMPARE(QDir::currentPath(), Path("stick/photos"));
            QCOMPARE(c.dirList->item(0)->text(), QStringLiteral(".."));
            QCOMPARE(c.dirList->item(1)->text(), Shown(stick));
            c.cmdCancel->click();
        }));
    }

    void highlightingChangesNothingOpeningMovesEverything() {
        frmSave dialog;
        // Attached before the dialog is shown, so the count of zero below covers the opening as
        // well as the highlighting.
        QSignalSpy changes(Control<DirList>(&dialog, QStringLiteral("dirList")), &DirList::changed);
        VERIFY_NO_PROBLEM(Run(dialog, [this, &changes](frmSave* shown) {
            const SaveControls c(shown);
            // Highlighting alone: nothing moves.
            QVERIFY(c.Highlight(Path("beta")));
            QTest::keyClick(c.dirList, Qt::Key_Up);  // the arrow keys only highlight
            QCOMPARE(QDir::currentPath(), root_);
            QCOMPARE(c.dirList->path(), root_);
            QCOMPARE(c.lblDirs->text(), QStringLiteral("Browse here:"));
            QCOMPARE(changes.count(), 0);

            // A double-click opens.
            QVERIFY(c.DoubleClick(Path("alpha")));
            // DoubleClick sends a single click first and then the double-click. A count of one
            // shows that the first click did not open the entry and that the pair did not open it
            // twice.
            QCOMPARE(changes.count(), 1);
            QCOMPARE(c.dirList->path(), Path("alpha"));
            QCOMPARE(QDir::currentPath(), Path("alpha"));
            QCOMPARE(c.lblDirs->text(), Shown(Path("alpha")));
            QVERIFY(c.dirList->itemForPath(Path("alpha/one")) != nullptr);
            // The list holds the levels of the path and the subfolders of its last one, so beta, a
            // sibling of alpha, drops out.
            QVERIFY(c.dirList->itemForPath(Path("beta")) == nullptr);
            // The label sizes itself to the path; its place stays.
            QCOMPARE(c.lblDirs->geometry(), QRect(QPoint(8, 59), c.lblDirs->sizeHint()));
            QVERIFY(c.lblDirs->width() >=
                    c.lblDirs->fontMetrics().horizontalAdvance(Shown(Path("alpha"))));

            // Enter opens the highlighted entry.
            QVERIFY(c.Enter(Path("alpha/two")));
            QCOMPARE(QDir::currentPath(), Path("alpha/two"));
            QCOMPARE(c.lblDirs->text(), Shown(Path("alpha/two")));

            // Opening an upper level of the path goes back up.
            QVERIFY(c.DoubleClick(root_));
            QCOMPARE(QDir::currentPath(), root_);
            QCOMPARE(c.lblDirs->text(), Shown(root_));
            QCOMPARE(c.dirList->path(), root_);

            // Opening the list's own path is no change.
            const int before = int(changes.count());
            // The returned true says no more than that the entry was found and clicked; whether
            // something opened is told by the signal count.
            QVERIFY(c.DoubleClick(root_));
            QCOMPARE(changes.count(), before);

            // Ends the browsing away from the starting directory, so that the checks after exec()
            // can tell staying in beta from being put back to the root.
            QVERIFY(c.DoubleClick(Path("beta")));
            QCOMPARE(QDir::currentPath(), Path("beta"));
            c.cmdCancel->click();
        }));
        // Cancel leaves the current directory where the browsing ended.
        QCOMPARE(dialog.ending(), frmSave::Ending::Cancel);
        QCOMPARE(ClipboardText(), QStringLiteral("AbortSaving"));
        QCOMPARE(QDir::currentPath(), Path("beta"));
    }

    void saveLeavesTheTypedNameAndTheDirectory() {
        frmSave dialog;
        VERIFY_NO_PROBLEM(Run(dialog, [this](frmSave* shown) {
            const SaveControls c(shown);
            QVERIFY(c.DoubleClick(Path("alpha")));
            QVERIFY(c.DoubleClick(Path("alpha/one")));
            // Blanks at both ends, one in the middle and mixed case: the name has to arrive as
            // typed, neither trimmed nor altered in case.
            Type(c.txtFilName, QStringLiteral(" my tile.BMP "));
            QTest::mouseClick(c.cmdSave, Qt::LeftButton);
        }));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.ending(), frmSave::Ending::Save);
        QCOMPARE(dialog.savedText(), QStringLiteral(" my tile.BMP "));
        QCOMPARE(ClipboardText(), QStringLiteral(" my tile.BMP "));
        QCOMPARE(QDir::currentPath(), Path("alpha/one"));

        // The next dialog shows "Grass01.bmp" again, and opens where this one ended.
        frmSave second;
        VERIFY_NO_PROBLEM(Run(second, [this](frmSave* shown) {
            const SaveControls c(shown);
            QCOMPARE(c.txtFilName->text(), QStringLiteral("Grass01.bmp"));
            QCOMPARE(c.dirList->path(), Path("alpha/one"));
            // The directory is carried over by the process, but the label is not: it shows a path
            // only after something was opened in this dialog.
            QCOMPARE(c.lblDirs->text(), QStringLiteral("Browse here:"));
            QCOMPARE(QApplication::focusWidget(), c.cmdCancel);
            QTest::mouseClick(c.cmdSave, Qt::LeftButton);
        }));
        QCOMPARE(ClipboardText(), QStringLiteral("Grass01.bmp"));
        QCOMPARE(QDir::currentPath(), Path("alpha/one"));
    }

    void saveWithAnEmptyNameOrAbortSaving() {
        // An empty name and the word that Cancel writes, in two spellings. Save takes them without
        // objection.
        for (const QString& name :
             {QString(), QStringLiteral("AbortSaving"), QStringLiteral("abortsaving")}) {
            frmSave dialog;
            VERIFY_NO_PROBLEM(Run(dialog, [&name](frmSave* shown) {
                const SaveControls c(shown);
                Type(c.txtFilName, name);
                // Makes sure that the box holds the name before Save is pressed. For the empty
                // name this matters most, as the box starts out with "Grass01.bmp".
                QCOMPARE(c.txtFilName->text(), name);
                c.cmdSave->click();
            }));
            QVERIFY(!dialog.isVisible());
            // With "AbortSaving" typed, the clipboard reads the same as after Cancel, so only
            // ending() tells the two apart.
            QCOMPARE(dialog.ending(), frmSave::Ending::Save);
            QCOMPARE(ClipboardText(), name);
        }
    }

    void enterRightAfterOpeningPressesCancel() {
        frmSave dialog;
        VERIFY_NO_PROBLEM(Run(dialog, [](frmSave* shown) {
            QCOMPARE(QApplication::focusWidget(), SaveControls(shown).cmdCancel);
            // Cancel is neither default nor auto-default, so this is not the usual default-button
            // press of a QDialog; Enter has to act because the button has the focus.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }));
        QCOMPARE(dialog.ending(), frmSave::Ending::Cancel);
        QCOMPARE(ClipboardText(), QStringLiteral("AbortSaving"));
        QCOMPARE(QDir::currentPath(), root_);
    }

    void spaceRightAfterOpeningPressesCancel() {
        frmSave dialog;
        VERIFY_NO_PROBLEM(Run(dialog, [](frmSave* /*shown*/) {
            // keyClick sends press and release; a Qt button clicks when Space is released, so both
            // are needed.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        }));
        QCOMPARE(dialog.ending(), frmSave::Ending::Cancel);
    }

    void enterActsOnlyOnTheFocusedButton() {
        frmSave dialog;
        VERIFY_NO_PROBLEM(Run(dialog, [](frmSave* shown) {
            const SaveControls c(shown);
            // In the name box Enter does nothing: there is no default button.
            c.txtFilName->setFocus();
            // Qt::Key_Return is the main key and Qt::Key_Enter the keypad's. They are different
            // key codes, so both are tried.
            QTest::keyClick(c.txtFilName, Qt::Key_Return);
            QTest::keyClick(c.txtFilName, Qt::Key_Enter, Qt::KeypadModifier);
            QVERIFY(shown->isVisible());
            // On the drive list neither.
            c.drvList->setFocus();
            QTest::keyClick(c.drvList, Qt::Key_Return);
            QVERIFY(shown->isVisible());
            QCOMPARE(shown->ending(), frmSave::Ending::None);
            // On Save, Enter (of the keypad, too) presses Save.
            c.cmdSave->setFocus();
            QTest::keyClick(c.cmdSave, Qt::Key_Enter, Qt::KeypadModifier);
        }));
        QCOMPARE(dialog.ending(), frmSave::Ending::Save);
        QCOMPARE(ClipboardText(), QStringLiteral("Grass01.bmp"));
    }

    // A plain QDialog rejects itself on Escape. The key is sent to the focused Cancel button, the
    // name box, the list and the dialog itself, since a key that a child ignores travels up to its
    // parent.
    void escapeDoesNotClose() {
        frmSave dialog;
        VERIFY_NO_PROBLEM(Run(dialog, [](frmSave* shown) {
            const SaveControls c(shown);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            c.txtFilName->setFocus();
            QTest::keyClick(c.txtFilName, Qt::Key_Escape);
            c.dirList->setFocus();
            QTest::keyClick(c.dirList, Qt::Key_Escape);
            QTest::keyClick(shown, Qt::Key_Escape);
            // Lets a close that was merely queued take effect before the check that the dialog is
            // still there.
            QApplication::processEvents();
            QVERIFY(shown->isVisible());
            QCOMPARE(shown->ending(), frmSave::Ending::None);
            c.cmdCancel->click();
        }));
        QCOMPARE(dialog.ending(), frmSave::Ending::Cancel);
    }

    void closingThroughTheFrameGivesNoAnswer() {
        frmSave dialog;
        VERIFY_NO_PROBLEM(Run(dialog, [this](frmSave* shown) {
            QVERIFY(SaveControls(shown).DoubleClick(Path("beta")));
            // close() returns true when the widget accepted it, so the frame's button may not be
            // refused although Escape is.
            QVERIFY(shown->close());
        }));
        QVERIFY(!dialog.isVisible());
        // The third outcome beside Save and Cancel: the clipboard keeps the text from init, yet
        // the directory stays where the browsing led.
        QCOMPARE(dialog.ending(), frmSave::Ending::None);
        QCOMPARE(dialog.savedText(), QString());
        QCOMPARE(ClipboardText(), QStringLiteral("before"));
        QCOMPARE(QDir::currentPath(), Path("beta"));
    }

    void driveChangeRemembersEachDrivesDirectory() {
        // Three "drives": the root and two directories of the tree standing for mount points.
        // On Windows the root is named "C:/", not "C:", so that the program keeps its directory
        // as it keeps the folders'; test_frmsave_windows.cpp drives Windows' own letters.
        QVERIFY(QDir(root_).mkpath(QStringLiteral("diskA/projects/deeper")));
        QVERIFY(QDir(root_).mkpath(QStringLiteral("diskB/photos")));
        const QString diskA = Path("diskA");
        const QString diskB = Path("diskB");
        // The order is also the row order in the drive list: the root in row 0, A in row 1, B in
        // row 2. SelectDrive walks these rows with the arrow keys.
        CurrentDrives drives(std::make_shared<FixedDriveTable>(QStringList{top_, diskA, diskB}));
        SystemClipboard clipboard;
        QVERIFY(QDir::setCurrent(Path("diskA/projects")));

        frmSave dialog(drives, clipboard);
        QStringList log;
        // Notes the directory that is current when the signal arrives. Qt runs slots in the order
        // they were connected, so this one comes after those connected in the dialog's constructor
        // and sees what they did.
        connect(
            Control<DirList>(&dialog, QStringLiteral("dirList")), &DirList::changed, this,
            [&log]() { log.append(QStringLiteral("dirList changed: ") + QDir::currentPath()); });
        VERIFY_NO_PROBLEM(Run(dialog, [&](frmSave* shown) {
            const SaveControls c(shown);
            QCOMPARE(c.drvList->count(), 3);
            QCOMPARE(c.drvList->itemText(0), top_);
            QCOMPARE(c.drvList->drive(), diskA);
            QCOMPARE(c.dirList->path(), Path("diskA/projects"));

            // To drive B, first time: its root.
            QVERIFY(c.SelectDrive(diskB));
            // One entry, already naming drive B: the signal came once, and the process had moved
            // by then.
            QCOMPARE(log, QStringList{QStringLiteral("dirList changed: ") + diskB});
            QCOMPARE(QDir::currentPath(), diskB);
            QCOMPARE(c.dirList->path(), diskB);
            QCOMPARE(c.lblDirs->text(), Shown(diskB));
            QCOMPARE(drives.CurrentDrive(), diskB);

            QVERIFY(c.DoubleClick(Path("diskB/photos")));
            QCOMPARE(QDir::currentPath(), Path("diskB/photos"));

            // Back to A: where A was left.
            QVERIFY(c.SelectDrive(diskA));
            QCOMPARE(QDir::currentPath(), Path("diskA/projects"));
            QCOMPARE(c.dirList->path(), Path("diskA/projects"));
            QCOMPARE(c.lblDirs->text(), Shown(Path("diskA/projects")));
            // Moves A's directory on, so that the later returns to A show that the memory is
            // updated and not fixed at the first value.
            QVERIFY(c.DoubleClick(Path("diskA/projects/deeper")));

            // And B again: where B was left.
            QVERIFY(c.SelectDrive(diskB));
            QCOMPARE(QDir::currentPath(), Path("diskB/photos"));
            QCOMPARE(c.lblDirs->text(), Shown(Path("diskB/photos")));

            // The root drive, first time: its root.
            QVERIFY(c.SelectDrive(top_));
            QCOMPARE(QDir::currentPath(), top_);
            QCOMPARE(c.dirList->path(), top_);
            QCOMPARE(c.lblDirs->text(), Shown(top_));
            QVERIFY(c.SelectDrive(diskA));
            QCOMPARE(QDir::currentPath(), Path("diskA/projects/deeper"));

            // Opening "..", above drive A's mount point, is a move onto the root drive: the
            // drive list follows it, and drive A keeps where it was left.
            QVERIFY(c.DoubleClick(root_));
            QCOMPARE(QDir::currentPath(), root_);
            QCOMPARE(c.drvList->drive(), top_);
            QVERIFY(c.SelectDrive(diskA));
            QCOMPARE(QDir::currentPath(), Path("diskA/projects/deeper"));
            c.cmdSave->click();
        }));
        QCOMPARE(dialog.ending(), frmSave::Ending::Save);
        QCOMPARE(QDir::currentPath(), Path("diskA/projects/deeper"));

        // The drives remember across dialogs that are given the same drives, as the main window
        // gives its own to every save dialog.
        frmSave second(drives, clipboard);
        VERIFY_NO_PROBLEM(Run(second, [&](frmSave* shown) {
            const SaveControls c(shown);
            QCOMPARE(c.drvList->drive(), diskA);
            QVERIFY(c.SelectDrive(diskB));
            QCOMPARE(QDir::currentPath(), Path("diskB/photos"));
            c.cmdCancel->click();
        }));
        QCOMPARE(QDir::currentPath(), Path("diskB/photos"));
    }

    void aDirectoryThatCannotBeOpenedIsReported() {
        QVERIFY(QDir(root_).mkpath(QStringLiteral("doomed")));
        frmSave dialog;
        // Has to exist before the double-click: a message box runs its own modal loop, and the
        // click would not return until something closed the box. Its timer does so from inside
        // that loop, and the text is there right afterwards.
        MessageCatcher messages;
        VERIFY_NO_PROBLEM(Run(dialog, [&](frmSave* shown) {
            const SaveControls c(shown);
            // Removed while the dialog is open: the entry is still listed.
            QVERIFY(QDir(Path("doomed")).removeRecursively());
            // True because the stale entry is still in the list; it says nothing about whether the
            // directory opened.
            QVERIFY(c.DoubleClick(Path("doomed")));
            QCOMPARE(messages.texts.size(), 1);
            QVERIFY2(messages.texts[0].contains(Shown(Path("doomed"))),
                     qPrintable(messages.texts[0]));
            QVERIFY(shown->isVisible());
            // A failed move must leave the process, the list and the label together at the old
            // place.
            QCOMPARE(QDir::currentPath(), root_);
            QCOMPARE(c.dirList->path(), root_);
            QCOMPARE(c.lblDirs->text(), QStringLiteral("Browse here:"));
            // Browsing goes on from where it was.
            QVERIFY(c.DoubleClick(Path("beta")));
            QCOMPARE(QDir::currentPath(), Path("beta"));
            c.cmdCancel->click();
        }));
        QCOMPARE(dialog.ending(), frmSave::Ending::Cancel);
    }

    void aStartDirectoryThatCannotBeListedGivesWayToTheNearestAbove_data() {
        QTest::addColumn<bool>("removed");       // else made write-only (mode 300)
        QTest::addColumn<bool>("known");         // the drives were made while it was there
        QTest::addColumn<QString>("start");      // relative to the tree; "/" the root
        QTest::addColumn<QString>("reason");     // in the message; empty: the lost directory
        QTest::addColumn<QString>("subfolder");  // opened from the start, relative to the tree
        QTest::newRow("removed") << true << true << ""
                                 << ""
                                 << "beta";
        // With the directory gone before the drives are made, its path can no longer be asked for.
        // The message then gives a reason in place of the path, and the start falls back to the
        // file system's root.
        QTest::newRow("removed before the drives knew it") << true << false << "/"
                                                           << "has been removed"
                                                           << "";
        // Write and execute rights without read let the process stay inside the directory but not
        // list it, so the start moves up one step, to the tree's root.
        QTest::newRow("cannot be listed (mode 300)") << false << true << ""
                                                     << ""
                                                     << "alpha";
    }

    void aStartDirectoryThatCannotBeListedGivesWayToTheNearestAbove() {
        QFETCH(bool, removed);
        QFETCH(bool, known);
        QFETCH(QString, start);
        QFETCH(QString, reason);
        QFETCH(QString, subfolder);
        // This reason hides the fetched column of the same name within the if. A null pointer
        // means that the platform can set the case up, and the row goes on.
        if (const char* reason =
                removed ? WhyNoRemovedCurrentDirectory() : WhyNoUnlistableDirectory()) {
            QSKIP(reason);
        }
        const QString startPath = start == u"/" ? top_ : Path(start);
        // From the root, the top folder that leads to the tree.
        const QString subfolderPath =
            subfolder.isEmpty() ? top_ + root_.section(u'/', 1, 1) : Path(subfolder);
        const QString lost = Path("lost");
        QVERIFY(QDir(root_).mkpath(QStringLiteral("lost")));
        QVERIFY(QDir::setCurrent(lost));
        // Optional so that the drives can be made at either of two moments, before the directory
        // is lost or after it.
        std::optional<CurrentDrives> drives;
        if (known) {
            drives.emplace();
        }
        if (removed) {
            QVERIFY(QDir(lost).removeRecursively());
        } else {
            QVERIFY(QFile::setPermissions(lost, QFile::WriteOwner | QFile::ExeOwner));
        }
        if (!known) {
            drives.emplace();
        }
        SystemClipboard clipboard;
        MessageCatcher messages;

        frmSave dialog(*drives, clipboard);
        VERIFY_NO_PROBLEM(Run(dialog, [&](frmSave* shown) {
            const SaveControls c(shown);
            // Said once, over the dialog: which directory was lost, and where the dialog starts.
            QTRY_COMPARE(messages.texts.size(), 1);
            QCOMPARE(messages.parents[0], shown);
            const QString& message = messages.texts[0];
            QVERIFY2(message.contains(reason.isEmpty() ? lost : reason), qPrintable(message));
            QVERIFY2(message.contains(QStringLiteral("starts in %1").arg(Shown(startPath))),
                     qPrintable(message));
            // The list, the label and the current directory agree.
            QCOMPARE(c.dirList->path(), startPath);
            QCOMPARE(QDir::currentPath(), startPath);
            // Unlike an ordinary opening, the label names the directory at once, since it is not
            // the one the process was in.
            QCOMPARE(c.lblDirs->text(), Shown(startPath));
            QCOMPARE(c.lblDirs->size(), c.lblDirs->sizeHint());
            QCOMPARE(c.drvList->drive(), drives->CurrentDrive());
            c.cmdCancel->click();
        }));
        if (!removed) {
            // The read right is needed again for the temporary directory to list and delete its
            // contents in cleanup.
            QVERIFY(QFile::setPermissions(lost,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        QCOMPARE(QDir::currentPath(), startPath);

        // The next opening starts there, without a word; the list's root and a subfolder open.
        frmSave second(*drives, clipboard);
        VERIFY_NO_PROBLEM(Run(second, [&](frmSave* shown) {
            const SaveControls c(shown);
            QCOMPARE(c.dirList->path(), startPath);
            QCOMPARE(c.lblDirs->text(), QStringLiteral("Browse here:"));
            QVERIFY(c.DoubleClick(subfolderPath));
            QCOMPARE(QDir::currentPath(), subfolderPath);
            QCOMPARE(c.lblDirs->text(), Shown(subfolderPath));
            const QString top = c.dirList->item(0)->data(DirList::PathRole).toString();
            QCOMPARE(top, top_);
            QVERIFY(c.DoubleClick(top));
            QCOMPARE(QDir::currentPath(), top);
            QCOMPARE(c.lblDirs->text(), Shown(top));
            c.cmdCancel->click();
        }));
        // The catcher has lived through both dialogs, so a count still at one shows that the
        // second opened without a message.
        QCOMPARE(messages.texts.size(), 1);
    }

    void aDriveThatCannotBeOpenedIsReported() {
        // Not created on purpose: the path stands for a drive without a medium.
        const QString missing = Path("no-medium");
        CurrentDrives drives(std::make_shared<FixedDriveTable>(QStringList{top_, root_, missing}));
        SystemClipboard clipboard;
        frmSave dialog(drives, clipboard);
        MessageCatcher messages;
        VERIFY_NO_PROBLEM(Run(dialog, [&](frmSave* shown) {
            const SaveControls c(shown);
            QCOMPARE(c.drvList->drive(), root_);
            c.drvList->setFocus();
            // One step down from root_ in row 1 reaches the missing drive in row 2. The key is
            // sent directly because SelectDrive reports false when the list falls back to its
            // earlier row.
            QTest::keyClick(c.drvList, Qt::Key_Down);
            QCOMPARE(messages.texts.size(), 1);
            QVERIFY2(messages.texts[0].contains(Shown(missing)), qPrintable(messages.texts[0]));
            QVERIFY(shown->isVisible());
            QCOMPARE(c.drvList->drive(), root_);
            QCOMPARE(QDir::currentPath(), root_);
            QCOMPARE(c.dirList->path(), root_);
            QCOMPARE(c.lblDirs->text(), QStringLiteral("Browse here:"));
            c.cmdCancel->click();
        }));
    }

    void aClipboardThatCannotBeWrittenIsReported() {
        CurrentDrives drives;
        // Passed in place of the system clipboard, so that a write can be made to fail on demand.
        TestClipboard clipboard(/*writable=*/false);
        frmSave dialog(drives, clipboard);
        MessageCatcher messages;
        VERIFY_NO_PROBLEM(Run(dialog, [&](frmSave* shown) {
            const SaveControls c(shown);
            c.cmdSave->click();
            QCOMPARE(messages.texts.size(), 1);
            QVERIFY(shown->isVisible());
            // The dialog must not end without having delivered its answer: a failed write gives
            // one message and leaves it open, for Save as well as for Cancel.
            QCOMPARE(shown->ending(), frmSave::Ending::None);
            c.cmdCancel->click();
            QCOMPARE(messages.texts.size(), 2);
            QVERIFY(shown->isVisible());
            QCOMPARE(shown->ending(), frmSave::Ending::None);
            // The same dialog has to recover once writing works again, without being reopened.
            clipboard.SetWritable(true);
            c.cmdCancel->click();
        }));
        QCOMPARE(dialog.ending(), frmSave::Ending::Cancel);
        QCOMPARE(clipboard.Text(), QStringLiteral("AbortSaving"));
    }
};

GRASS_QT_TEST_MAIN(TestFrmSave)
#include "test_frmsave.moc"
