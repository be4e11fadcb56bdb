// SPDX-License-Identifier: MIT
// The save command "Save (1X1 @ 100%)" on the main window: the dialog it opens, what it reads
// back from the clipboard, the BMP file it writes (read with the tests' own decoder), and its
// failures.

#include <memory>

#include <QTemporaryDir>

#include "bmp_decoder.h"
#include "core/color_column.h"
#include "core/random_source.h"
#include "file_bytes.h"
#include "file_size_limit.h"
#include "reference_file.h"
#include "save_test_support.h"
#include "system_facts.h"
#include "ui/controls/picturebox.h"
#include "ui/main/frmmain.h"

using namespace savetest;

// Each test starts from a fresh main window whose current directory is a new temporary one, saves
// through the real dialog, then looks at what is left on disk, on the clipboard and in the caught
// messages. Save() is the path most tests take: it arms a watcher, clicks the button, and the
// test's own lambda works the dialog while that click is still in progress. Helpers return an
// empty string for success or a description of the problem, which VERIFY_NO_PROBLEM turns into a
// failure. Current directory and clipboard belong to the whole process or desktop, so init() sets
// both anew and the order in init() and cleanup() matters.
class TestSaveCommand : public QObject {
    Q_OBJECT

  private:
    // Taken before init() touches the current directory and the clipboard, and released while dir_
    // still exists.
    std::unique_ptr<ProcessStateGuard> guard_;
    std::unique_ptr<QTemporaryDir> dir_;
    // Declared before window_ so that member destruction also ends the window first. cleanup()
    // leaves it set; by the time a test replaces it, the window that used the old one is gone.
    std::unique_ptr<RandomSource> random_;  // outlives the window that draws from it
    std::unique_ptr<frmMain> window_;
    std::unique_ptr<MessageCatcher> messages_;
    // Held in the form Canonical() gives, because tests compare it as text with
    // QDir::currentPath() and with the paths the dialog shows.
    QString root_;

    QString Path(const QString& relative) const { return root_ + u'/' + relative; }

    /// The names in `directory`, in the order of their characters' codes.
    QStringList Entries(const QString& directory) const {
        // Hidden entries are listed too, so a temporary file left behind under a dotted name would
        // make the comparisons fail.
        QStringList names = QDir(directory).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
        // Capitals sort before small letters: "Grass01.bmp" (G is 71) comes before "first.bmp" (f
        // is 102). Expected lists must be written in that order.
        names.sort(Qt::CaseSensitive);
        return names;
    }

    // Looked up afresh at each call, so it follows window_ when a test replaces the window. The
    // reference is good only while that window lives.
    const Canvas& Tile() const {
        return Control<PictureBox>(window_.get(), QStringLiteral("picOutput"))->canvas();
    }

    /// Clicks a visible button of the main window; empty when it did, otherwise why not.
    QString ClickMain(const char* name) {
        // Direct children only: a button of the same name deeper down, such as one inside a child
        // dialog, is not taken for the main window's.
        auto* button =
            window_->findChild<QPushButton*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        if (button == nullptr || !button->isVisible()) {
            return QStringLiteral("no visible button %1").arg(QLatin1String(name));
        }
        QTest::mouseClick(button, Qt::LeftButton);
        return {};
    }

    /// Clicks "Save (1X1 @ 100%)" and runs `inDialog` while its dialog is open; empty when the
    /// dialog opened and every check in `inDialog` passed, otherwise why not.
    QString Save(const std::function<void(frmSave*)>& inDialog) {
        // The watcher has to be in place before the click, because the click does not return until
        // the modal dialog has closed.
        const auto modal = WhenModal<frmSave>(inDialog);
        const QString clicked = ClickMain("cmdSave");
        // A failed click comes first: without it no dialog could open, and the watcher's complaint
        // would hide the cause.
        return clicked.isEmpty() ? modal.Problem() : clicked;
    }

    /// Saves under `name`, typed into the dialog, in the directory the dialog opens in.
    QString SaveAs(const QString& name) {
        return Save([name](frmSave* dialog) {
            const SaveControls c(dialog);
            // The box opens holding "Grass01.bmp", and this takes its place. An empty `name`
            // leaves the box empty, which the "empty name" row of aFailedWriteIsReported relies
            // on.
            Type(c.txtFilName, name);
            QTest::mouseClick(c.cmdSave, Qt::LeftButton);
        });
    }

    /// Empty when `path` is a 32 × 32, 24-bit BMP holding exactly the tile; otherwise where it
    /// differs.
    QString TileMismatch(const QString& path) const {
        const QByteArray data = FileBytes(path);
        const bmp::Decoded decoded = bmp::Decode(data);
        if (!decoded.ok) {
            return path + QStringLiteral(": ") + decoded.problem;
        }
        // The size stated in the header must equal the bytes really on disk, which catches a
        // cut-off file or a leftover tail. The dimensions are settled before the pixel loop, where
        // one index serves both images.
        if (qsizetype(decoded.fileSize) != data.size() || decoded.width != kTileSize ||
            decoded.height != kTileSize) {
            return QStringLiteral("%1: %2 bytes, %3 x %4 pixels")
                .arg(path)
                .arg(decoded.fileSize)
                .arg(decoded.width)
                .arg(decoded.height);
        }
        const auto tile = Tile().RetainedImage();
        // Both images run row by row from the same corner, so index 70 is the pixel (70 % 32, 70 /
        // 32) = (6, 2).
        for (std::size_t i = 0; i < tile.size(); ++i) {
            if (decoded.pixels[i] != tile[i]) {
                // Colours are shown as six hexadecimal digits, padded with zeros: the background
                // 48, 119, 48 reads 307730.
                return QStringLiteral("%1: pixel (%2, %3) is %4, the tile's %5")
                    .arg(path)
                    .arg(i % kTileSize)
                    .arg(i / kTileSize)
                    .arg(decoded.pixels[i], 6, 16, QChar(u'0'))
                    .arg(tile[i], 6, 16, QChar(u'0'));
            }
        }
        return {};
    }

  private slots:
    void init() {
        guard_ = std::make_unique<ProcessStateGuard>();
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        root_ = Canonical(dir_->path());
        QVERIFY(QDir(root_).mkpath(QStringLiteral("out")));
        // Set before the window is made and the dialog opened, since the dialog opens in the
        // current directory and a bare file name resolves there.
        QVERIFY(QDir::setCurrent(root_));
        // A known text that no test expects afterwards, so a dialog that left the clipboard alone
        // cannot pass for one that wrote to it.
        SetClipboardText(QStringLiteral("before"));
        window_ = std::make_unique<frmMain>();
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        VERIFY_NO_PROBLEM(ClickMain("cmdClear"));  // the settings view, with "Save (1X1 @ 100%)"
        // Made last, so that its texts start empty for the test itself.
        messages_ = std::make_unique<MessageCatcher>();
    }

    // The window goes while its surroundings still stand. guard_ is released before dir_ because
    // tests leave the process inside dir_, and Windows cannot delete a directory that is current.
    void cleanup() {
        messages_.reset();
        window_.reset();
        guard_.reset();
        dir_.reset();
    }

    void cancelWritesNothing() {
        VERIFY_NO_PROBLEM(Save([this](frmSave* dialog) {
            const SaveControls c(dialog);
            // The double click makes "out" the current directory at once. Cancelling does not undo
            // that, as the check of currentPath() below shows.
            QVERIFY(c.DoubleClick(Path("out")));
            Type(c.txtFilName, QStringLiteral("typed but cancelled.bmp"));
            QTest::mouseClick(c.cmdCancel, Qt::LeftButton);
        }));
        QCOMPARE(ClipboardText(), QStringLiteral("AbortSaving"));
        QCOMPARE(QDir::currentPath(), Path("out"));
        QCOMPARE(Entries(Path("out")), QStringList());
        QCOMPARE(Entries(root_), QStringList{QStringLiteral("out")});
        QCOMPARE(messages_->texts, QStringList());
    }

    // Only the exact text "AbortSaving" means cancel; another case or an added extension is an
    // ordinary file name. No extension is added or changed either, so `typed` and `file` agree
    // wherever a name is typed.
    void saveWritesTheTileUnderTheTypedName_data() {
        QTest::addColumn<QString>("typed");  // null: the name box as it opens
        QTest::addColumn<QString>("file");
        QTest::newRow("unchanged") << QString() << QStringLiteral("Grass01.bmp");
        QTest::newRow("differs from AbortSaving in case")
            << QStringLiteral("abortsaving") << QStringLiteral("abortsaving");
        QTest::newRow("AbortSaving with an extension")
            << QStringLiteral("AbortSaving.bmp") << QStringLiteral("AbortSaving.bmp");
        QTest::newRow("no extension") << QStringLiteral("tile") << QStringLiteral("tile");
        QTest::newRow("another extension")
            << QStringLiteral("tile.png") << QStringLiteral("tile.png");
#if defined(Q_OS_WIN)
        // A trailing blank Windows would drop, and the writer refuses it (test_file_writer).
        QTest::newRow("blanks kept") << QStringLiteral(" my tile") << QStringLiteral(" my tile");
#else
        QTest::newRow("blanks kept") << QStringLiteral(" my tile ") << QStringLiteral(" my tile ");
#endif
    }

    void saveWritesTheTileUnderTheTypedName() {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        VERIFY_NO_PROBLEM(Save([this, typed](frmSave* dialog) {
            const SaveControls c(dialog);
            QVERIFY(c.DoubleClick(Path("out")));
            // Null and empty differ here: null leaves the box as it opened, while an empty string
            // would be typed and clear it.
            if (!typed.isNull()) {
                Type(c.txtFilName, typed);
            }
            QTest::mouseClick(c.cmdSave, Qt::LeftButton);
        }));
        QCOMPARE(messages_->texts, QStringList());
        // The clipboard carries the bare name without its folder; the folder travels as the
        // current directory.
        QCOMPARE(ClipboardText(), file);
        // In the directory that the dialog opened, under exactly that name.
        QCOMPARE(Entries(Path("out")), QStringList{file});
        VERIFY_NO_PROBLEM(TileMismatch(Path("out/") + file));
    }

    void afterClearIntroTheTileIsAllBackground() {
        VERIFY_NO_PROBLEM(SaveAs(QStringLiteral("cleared.bmp")));
        const bmp::Decoded decoded = bmp::DecodeFile(Path("cleared.bmp"));
        QVERIFY2(decoded.ok, qPrintable(decoded.problem));
        // Without this check, a decoder that returned no pixels would let the loop below pass
        // without comparing anything.
        QCOMPARE(decoded.pixels.size(), std::size_t(kTileSize * kTileSize));
        const ColorValue background = rgb::Pack(48, 119, 48);
        for (const std::uint32_t pixel : decoded.pixels) {
            QCOMPARE(pixel, background);
        }
    }

    void afterARunTheFileHoldsTheTileAndReplacesAnOldOne() {
        QFile old(Path("Grass01.bmp"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Longer than the new file, whose pixels take 32 × 32 × 3 = 3072 bytes plus headers.
        // Overwriting in place without truncating would leave a tail of 'o', and TileMismatch()
        // would see the wrong size.
        old.write(QByteArray(5000, 'o'));
        old.close();
        VERIFY_NO_PROBLEM(ClickMain("cmdRandom"));
        const auto tile = Tile().RetainedImage();
        // Proves that the run drew something. On a tile of one colour, the comparison below could
        // not tell a stale image from the new one.
        QVERIFY(std::any_of(tile.begin(), tile.end(), [&](ColorValue c) { return c != tile[0]; }));

        VERIFY_NO_PROBLEM(Save([](frmSave* dialog) { SaveControls(dialog).cmdSave->click(); }));
        QCOMPARE(messages_->texts, QStringList());
        VERIFY_NO_PROBLEM(TileMismatch(Path("Grass01.bmp")));
        QCOMPARE(Entries(root_),
                 (QStringList{QStringLiteral("Grass01.bmp"), QStringLiteral("out")}));
    }

    /// A run on a replayed sequence, saved: the file stays what it was when the reference files
    /// were made, byte for byte.
    void aReplayedRunSavesThePinnedFile() {
        random_ = std::make_unique<ReplayRandomSource>(
            std::vector<float>{0.13f, 0.71f, 0.42f, 0.05f, 0.93f, 0.38f, 0.66f, 0.27f, 0.84f, 0.51f,
                               0.19f, 0.77f, 0.02f, 0.58f, 0.35f, 0.99f, 0.46f});
        // The window draws from this object during the click below, so it must be set before the
        // run. Changing a number in the sequence, or how many are drawn, can change the image and
        // so break the match with the reference file.
        window_->SetRandomSource(*random_);
        VERIFY_NO_PROBLEM(ClickMain("cmdRandom"));
        VERIFY_NO_PROBLEM(Save([](frmSave* dialog) { SaveControls(dialog).cmdSave->click(); }));
        QCOMPARE(messages_->texts, QStringList());
        // Checked before the reference to separate the causes: if this passes and the reference
        // differs, the file is true to the tile, and the drawing or the file's layout has changed.
        VERIFY_NO_PROBLEM(TileMismatch(Path("Grass01.bmp")));
        const QString mismatch = reference::Mismatch(QStringLiteral("save_after_replayed_run.bmp"),
                                                     FileBytes(Path("Grass01.bmp")));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void twoSavesWithoutARunWriteTheSameImage() {
        VERIFY_NO_PROBLEM(ClickMain("cmdRandom"));
        VERIFY_NO_PROBLEM(Save([this](frmSave* dialog) {
            const SaveControls c(dialog);
            QVERIFY(c.DoubleClick(Path("out")));
            Type(c.txtFilName, QStringLiteral("first.bmp"));
            c.cmdSave->click();
        }));
        VERIFY_NO_PROBLEM(Save([this](frmSave* dialog) {
            const SaveControls c(dialog);
            // The name box starts afresh; the list where the first save left it.
            QCOMPARE(c.txtFilName->text(), QStringLiteral("Grass01.bmp"));
            QCOMPARE(c.dirList->path(), Path("out"));
            // Nothing has been browsed in this dialog yet, so the label still shows its prompt,
            // although the list already stands in "out".
            QCOMPARE(c.lblDirs->text(), QStringLiteral("Browse here:"));
            c.cmdSave->click();
        }));
        QCOMPARE(messages_->texts, QStringList());
        QCOMPARE(Entries(Path("out")),
                 (QStringList{QStringLiteral("Grass01.bmp"), QStringLiteral("first.bmp")}));
        // Equal bytes mean that saving neither draws the tile again nor puts anything into the
        // file that varies from save to save.
        QCOMPARE(FileBytes(Path("out/Grass01.bmp")), FileBytes(Path("out/first.bmp")));
        VERIFY_NO_PROBLEM(TileMismatch(Path("out/Grass01.bmp")));
    }

    void savingAtOnceFromAStartDirectoryThatCannotBeListed_data() {
        QTest::addColumn<bool>("removed");  // else made write-only (mode 300)
        QTest::newRow("removed") << true;
        QTest::newRow("cannot be listed (mode 300)") << false;
    }

    void savingAtOnceFromAStartDirectoryThatCannotBeListed() {
        // The program was started in a directory that has since gone, or that can be written
        // but not listed: the dialog opens a level above it, and the file lands there, in the
        // directory that the dialog shows.
        QFETCH(bool, removed);
        // A null reason means that the case can be set up here; otherwise the text says why the
        // row is skipped.
        if (const char* reason =
                removed ? WhyNoRemovedCurrentDirectory() : WhyNoUnlistableDirectory()) {
            QSKIP(reason);
        }
        const QString started = Path("started");
        QVERIFY(QDir(root_).mkpath(QStringLiteral("started")));
        QVERIFY(QDir::setCurrent(started));
        // Replaces the window from init() with one made while "started" is current and still
        // intact. The new window is built before the old one is destroyed.
        window_ = std::make_unique<frmMain>();
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        // This window has not been through "cmdClear". The run gives it a tile and also brings up
        // the save button, which ClickMain() needs visible.
        VERIFY_NO_PROBLEM(ClickMain("cmdRandom"));
        if (removed) {
            QVERIFY(QDir(started).removeRecursively());
        } else {
            // Mode 300 still allows entering the directory and creating files in it, so a file
            // could wrongly land there unseen; hence the check that it is empty after the save.
            QVERIFY(QFile::setPermissions(started, QFile::WriteOwner | QFile::ExeOwner));
        }

        VERIFY_NO_PROBLEM(Save([this](frmSave* dialog) {
            const SaveControls c(dialog);
            // Waits, because the message about the start directory may come only after the dialog
            // is already up.
            QTRY_COMPARE(messages_->texts.size(), 1);
            QCOMPARE(c.lblDirs->text(), QDir::toNativeSeparators(root_));
            QCOMPARE(c.dirList->path(), root_);
            c.cmdSave->click();
        }));
        if (!removed) {
            // Reading is restored first, because Entries() returns an empty list for an unreadable
            // directory and the check would then prove nothing.
            QVERIFY(QFile::setPermissions(started,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            QCOMPARE(Entries(started), QStringList());
        }
        QCOMPARE(messages_->texts.size(), 1);  // the write went through
        QCOMPARE(QDir::currentPath(), root_);
        VERIFY_NO_PROBLEM(TileMismatch(Path("Grass01.bmp")));
    }

    // The typed text leaves the clipboard just as the Cancel button does, so pressing Save with it
    // counts as cancelling, without any message.
    void typedAbortSavingWritesNothing() {
        VERIFY_NO_PROBLEM(SaveAs(QStringLiteral("AbortSaving")));
        QCOMPARE(ClipboardText(), QStringLiteral("AbortSaving"));
        QCOMPARE(Entries(root_), QStringList{QStringLiteral("out")});
        QCOMPARE(messages_->texts, QStringList());
    }

    // Closing by the frame puts nothing on the clipboard, so the old name stays there. The main
    // window must not take that name for an answer from this dialog.
    void closingTheDialogThroughItsFrameWritesNothing() {
        // A plausible name on the clipboard, left there by an earlier save.
        SetClipboardText(QStringLiteral("Grass01.bmp"));
        VERIFY_NO_PROBLEM(Save([](frmSave* dialog) { dialog->close(); }));
        QCOMPARE(Entries(root_), QStringList{QStringLiteral("out")});
        QCOMPARE(messages_->texts, QStringList());
        QCOMPARE(ClipboardText(), QStringLiteral("Grass01.bmp"));
    }

    void aClipboardChangedBehindTheDialogWritesNothing_data() {
        QTest::addColumn<QString>("intruder");
        QTest::newRow("another name") << QStringLiteral("Other.bmp");
        QTest::newRow("the cancel text") << QStringLiteral("AbortSaving");
        QTest::newRow("emptied") << QString();
    }

    void aClipboardChangedBehindTheDialogWritesNothing() {
        QFETCH(QString, intruder);
        // finished() is emitted while the dialog is closing, before control returns to the main
        // window. The intruder's text therefore lands after the dialog has put its name on the
        // clipboard and before that name is read back.
        VERIFY_NO_PROBLEM(Save([intruder](frmSave* dialog) {
            // Another program takes the clipboard as soon as the dialog has closed.
            connect(dialog, &QDialog::finished, dialog,
                    [intruder]() { SetClipboardText(intruder); });
            SaveControls(dialog).cmdSave->click();
        }));
        QCOMPARE(Entries(root_), QStringList{QStringLiteral("out")});
        // Even the row that plants "AbortSaving" must give a message: a cancel text the dialog did
        // not write is a disturbance, not a quiet cancel.
        QCOMPARE(messages_->texts.size(), 1);
        // The message has to name the file the user chose, not the text that replaced it.
        QVERIFY2(messages_->texts[0].contains(QStringLiteral("clipboard")) &&
                     messages_->texts[0].contains(QStringLiteral("Grass01.bmp")),
                 qPrintable(messages_->texts[0]));
    }

    void aFailedWriteIsReported_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty name") << QString() << QStringLiteral("empty");
        QTest::newRow("a directory") << QStringLiteral("out") << QStringLiteral("directory");
        QTest::newRow("no such directory")
            << QStringLiteral("missing/tile.bmp") << QStringLiteral("No such file or directory");
        QTest::newRow("parent is a file")
            << QStringLiteral("plain.txt/tile.bmp") << QStringLiteral("Not a directory");
    }

    void aFailedWriteIsReported() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // Made for every row, though only "parent is a file" needs it, so the expected listing at
        // the end is the same for all.
        QFile plain(Path("plain.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        VERIFY_NO_PROBLEM(SaveAs(name));
        QCOMPARE(ClipboardText(), name);
        QCOMPARE(messages_->texts.size(), 1);
        const QString message = messages_->texts[0];
        QVERIFY2(message.contains(reason, Qt::CaseInsensitive), qPrintable(message));
        // An empty name is contained in any text, so for the "empty name" row only the reason
        // above tests the message.
        QVERIFY2(message.contains(name), qPrintable(message));
        QCOMPARE(Entries(root_), (QStringList{QStringLiteral("out"), QStringLiteral("plain.txt")}));
        QCOMPARE(Entries(Path("out")), QStringList());
    }

    void anExistingFileSurvivesAFailedReplace() {
        if (const char* reason = FileSizeLimit::Unsupported()) {
            QSKIP(reason);
        }
        QFile old(Path("Grass01.bmp"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        const QByteArray content(1000, 'k');
        old.write(content);
        old.close();
        {
            // Room for the old file, not for the new one: a disk that is full.
            FileSizeLimit limit(1024);
            // The old file's 1000 bytes fit under 1024, but the new pixels alone need 3072, so the
            // write fails partway. The limit ends with this block, before the results are read.
            QVERIFY(limit.ok());
            VERIFY_NO_PROBLEM(Save([](frmSave* dialog) { SaveControls(dialog).cmdSave->click(); }));
        }
        QCOMPARE(messages_->texts.size(), 1);
        QVERIFY2(messages_->texts[0].contains(QStringLiteral("Grass01.bmp")) &&
                     messages_->texts[0].contains(QStringLiteral("too large")),
                 qPrintable(messages_->texts[0]));
        // The old content must be intact to the byte, so the new data may not go into the old file
        // before it is complete. The listing below also rules out a leftover partial file.
        QCOMPARE(FileBytes(Path("Grass01.bmp")), content);
        QCOMPARE(Entries(root_),
                 (QStringList{QStringLiteral("Grass01.bmp"), QStringLiteral("out")}));
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it for Q_OBJECT
// to link.
GRASS_QT_TEST_MAIN(TestSaveCommand)
#include "test_save_command.moc"
