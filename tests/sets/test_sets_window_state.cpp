// SPDX-License-Identifier: MIT
// What the sets window holds and says: the swatches, the values each kind of set keeps, its
// refusals and their words, the saves they stop, the settings it cannot keep, the names its
// save dialog proposes, its Help menu, and what Undo shows.
#include <functional>
#include <optional>
#include <vector>

#include <QAction>
#include <QColorDialog>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

#include "file_bytes.h"
#include "modal_action.h"
#include "scratch_directory.h"
#include "sets_test_support.h"

namespace {

/// The colour a colour button's swatch shows, in its middle.
QColor SwatchOf(const QWidget& window, const QString& button) {
    const QImage swatch =
        Control<QPushButton>(&window, button)->icon().pixmap(QSize(24, 16)).toImage();
    return swatch.pixelColor(swatch.width() / 2, swatch.height() / 2);
}

/// A file name that the save dialog answers with, and the name it was offered each time.
struct Answers {
    QString path;
    QStringList proposed;
    FileNameAsker Asker() {
        return [this](QWidget*, const QString&, const QString& offered, const QString&) {
            proposed.append(offered);
            return path;
        };
    }
};

bool SaveEnded(const SetsWindow& window) {
    return QTest::qWaitFor([&]() { return !window.Busy(); }, 20000);
}

/// The set of the job, made here without the window.
SetResult SetOf(const SetJob& job) {
    SetResult result;
    QString error;
    if (!MakeSetInMemory(job, {}, &result, &error)) {
        qFatal("the set cannot be made: %s", qPrintable(error));
    }
    return result;
}

QImage MapOf(const SetJob& job) {
    QImage picture;
    QString error;
    if (!MapPicture(SetOf(job), &picture, &error)) {
        qFatal("the map cannot be drawn: %s", qPrintable(error));
    }
    return picture.convertToFormat(QImage::Format_RGB32);
}

QImage Shown(const QWidget& window, const char* view) {
    return Control<TileView>(&window, view)->Painted();
}

}  // namespace

class TestSetsWindowState : public QObject {
    Q_OBJECT

  private slots:
    void init() { ScratchSettings::Forget(); }
    void cleanup() { scratch_.Empty(); }

    /// A colour's button shows the colour typed into its box or chosen in its dialog at once,
    /// and the one Undo gives back.
    void aSwatchFollowsItsColour() {
        FreshSetsWindow window;
        QVERIFY(ShowActive(window));
        QVERIFY(WaitShown(window));
        const QColor first = SwatchOf(window, "grassColor1");
        Enter(window, "grassHex1", "#1a6b2a");
        QCOMPARE(SwatchOf(window, "grassColor1"), QColor(0x1a, 0x6b, 0x2a));
        {
            const ModalAction<QColorDialog> choose(
                [](QColorDialog* dialog) {
                    dialog->setCurrentColor(QColor(0x20, 0x40, 0x60));
                    dialog->accept();
                },
                5000);
            Click(window, "groundColor4");
            QVERIFY2(choose.Problem().isEmpty(), qPrintable(choose.Problem()));
        }
        QCOMPARE(Control<QLineEdit>(&window, "groundHex4")->text(), QStringLiteral("#204060"));
        QCOMPARE(SwatchOf(window, "groundColor4"), QColor(0x20, 0x40, 0x60));
        for (int step = 0; step < 2; ++step) {
            Control<QAction>(&window, "undo")->trigger();
        }
        QCOMPARE(SwatchOf(window, "grassColor1"), first);
    }

    /// Switching what to make and back gives back what the kind shown before had of its own:
    /// the ground, the counts, the weights, the sheet's columns; the grass and the seed go with
    /// the switch; each switch is one step of Undo; and the next window has them too.
    void eachKindKeepsItsOwnValues() {
        SetJob tileset;
        SetJob expected;
        {
            FreshSetsWindow window;
            QVERIFY(ShowActive(window));
            QVERIFY(WaitShown(window));
            Enter(window, "groundHex0", "#123456");
            Enter(window, "groundPercent2", "7");
            Enter(window, "count", "2");
            Enter(window, "groundCount", "3");
            Enter(window, "transitionCount", "2");
            const SetJob terrain = window.Job();
            ChooseKind(window, 0);
            Enter(window, "count", "4");
            Enter(window, "weights", "4,1,1,1");
            Enter(window, "sheetColumns", "2");
            Enter(window, "seed", "9");
            Enter(window, "grassHex2", "#abcdef");
            tileset = window.Job();

            ChooseKind(window, 1);
            expected = terrain;
            auto& back = std::get<TerrainJob>(expected);
            back.seed = 9;
            back.grassColumns = std::get<TilesetJob>(tileset).columns;
            QVERIFY(window.Job() == expected);
            QCOMPARE(Control<QLineEdit>(&window, "groundHex0")->text(), QStringLiteral("#123456"));
            QCOMPARE(Control<QSpinBox>(&window, "groundPercent2")->value(), 7);
            QCOMPARE(Control<QSpinBox>(&window, "groundCount")->value(), 3);
            QCOMPARE(Control<QSpinBox>(&window, "transitionCount")->value(), 2);
            QCOMPARE(Control<QSpinBox>(&window, "count")->value(), 2);
            QCOMPARE(Control<QLineEdit>(&window, "grassHex2")->text(), QStringLiteral("#abcdef"));

            ChooseKind(window, 0);
            QVERIFY(window.Job() == tileset);
            QCOMPARE(Control<QLineEdit>(&window, "weights")->text(), QStringLiteral("4,1,1,1"));
            QCOMPARE(Control<QSpinBox>(&window, "sheetColumns")->value(), 2);
            // One step of Undo for each switch.
            window.setFocus();
            QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
            QVERIFY(window.Job() == expected);
            QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
            QVERIFY(window.Job() == tileset);
            QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(Control<QLineEdit>(&window, "grassHex2")->text(), QStringLiteral("#5f9860"));
            // Redone to the terrain set, which the next window opens with, the tileset kept.
            for (int step = 0; step < 2; ++step) {
                QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            }
            QVERIFY(window.Job() == expected);
            QVERIFY(WaitShown(window));
        }
        SetsWindow next;
        QVERIFY(next.Job() == expected);
        QVERIFY(ShowActive(next));
        QVERIFY(WaitShown(next));
        ChooseKind(next, 0);
        QVERIFY(next.Job() == tileset);
        QVERIFY(WaitShown(next));
    }

    /// A pasted command refused, then mended back to the window's own settings, no longer
    /// shows its refusal.
    void aMendedCommandClearsItsRefusal() {
        FreshSetsWindow window;
        QVERIFY(ShowActive(window));
        QVERIFY(WaitShown(window));
        const QString good =
            QStringLiteral("grass-tile --seed 0 --terrain A.tsx --map A.tmx A.png");
        Enter(window, "command", good);
        QVERIFY(WaitShown(window));
        const QString shown = ShownCommand(window);
        Enter(window, "command", "grass-tile --seed 0 --bogus --terrain A.tsx --map A.tmx A.png");
        auto* message = Control<QLabel>(&window, "commandMessage");
        QVERIFY2(message->text().contains(QStringLiteral("bogus")), qPrintable(message->text()));
        Enter(window, "command", shown);
        QVERIFY2(message->text().isEmpty(), qPrintable(message->text()));
        QVERIFY(!message->isVisibleTo(&window));
    }

    /// While a value shown is refused, neither save writes anything nor asks for a name, and
    /// the window says which setting holds it; once mended, the saves write what is shown.
    void aSaveRefusesWhileAValueIsRefused() {
        Answers answer{scratch_.In("Set.tsx"), {}};
        FreshSetsWindow window(MakeSetInMemory, answer.Asker());
        QVERIFY(ShowActive(window));
        QVERIFY(WaitShown(window));
        struct Row {
            const char* box;
            const char* text;
            const char* named;
        };
        const std::vector<Row> rows = {
            {"seed", "abc", "Seed"},
            {"groundHex3", "#12", "Ground, Colour 4"},
            {"command", "grass-tile --bogus", "Command"},
        };
        for (const Row& row : rows) {
            const QString before = Control<QLineEdit>(&window, row.box)->text();
            Enter(window, row.box, row.text);
            for (const char* save : {"saveForTiled", "saveSheet"}) {
                Control<QAction>(&window, save)->trigger();
                const QString message = MessageOf(window, "saveMessage");
                QVERIFY2(message.startsWith(QStringLiteral("Nothing was saved: ") + row.named +
                                            " shows a refused value"),
                         qPrintable(message));
            }
            QVERIFY(answer.proposed.isEmpty());
            QVERIFY(QDir(scratch_.path()).isEmpty());
            QCOMPARE(Control<QLineEdit>(&window, row.box)->text(), QString::fromLatin1(row.text));
            Enter(window, row.box, before);
        }
        Enter(window, "seed", "abc");
        Enter(window, "seed", "31");
        Control<QAction>(&window, "saveForTiled")->trigger();
        QVERIFY(SaveEnded(window));
        QVERIFY2(MessageOf(window, "saveMessage").startsWith(QStringLiteral("Saved")),
                 qPrintable(MessageOf(window, "saveMessage")));
        QVERIFY(ShownCommand(window).contains(QStringLiteral("--seed 31 ")));
        QVERIFY(QFile::exists(scratch_.In("Set.tmx")));
        QCOMPARE(std::visit([](const auto& kind) { return kind.seed; }, window.Job()), 31.0F);
    }

    /// A colour changed while another box shows a refusal is a step of its own, and so is the
    /// mending of that box: Undo takes them back one at a time.
    void aChangeBesideARefusalIsItsOwnStep() {
        FreshSetsWindow window;
        QVERIFY(ShowActive(window));
        QVERIFY(WaitShown(window));
        const SetJob first = window.Job();
        Enter(window, "seed", "abc");
        Enter(window, "grassHex0", "#010203");
        const SetJob coloured = window.Job();
        QVERIFY(coloured != first);
        QCOMPARE(Control<QLineEdit>(&window, "seed")->text(), QStringLiteral("abc"));
        QVERIFY(MessageOf(window, "seedMessage").contains(QStringLiteral("abc")));
        Enter(window, "seed", "5");
        QVERIFY(MessageOf(window, "seedMessage").isEmpty());
        window.setFocus();
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(window.Job() == coloured);
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(window.Job() == first);
    }

    /// A value refused for what another setting held is taken, as a step of its own, once that
    /// setting has changed: its refusal does not outlive its cause.
    void aRefusalEndsWithItsCause() {
        FreshSetsWindow window;
        QVERIFY(ShownAsKind(window, 0));
        Enter(window, "count", "6");
        const SetJob six = window.Job();
        Enter(window, "sheetColumns", "8");
        QVERIFY(!MessageOf(window, "sheetColumnsMessage").isEmpty());
        QVERIFY(window.Job() == six);
        Enter(window, "count", "16");
        QCOMPARE(MessageOf(window, "sheetColumnsMessage"), QString());
        QCOMPARE(std::get<TilesetJob>(window.Job()).output.sheetColumns, 8);
        QCOMPARE(std::get<TilesetJob>(window.Job()).count, 16);
        Control<QAction>(&window, "undo")->trigger();
        QCOMPARE(std::get<TilesetJob>(window.Job()).count, 16);
        QCOMPARE(std::get<TilesetJob>(window.Job()).output.sheetColumns, 4);
        Control<QAction>(&window, "undo")->trigger();
        QVERIFY(window.Job() == six);
    }

    /// Messages in the window name its own labels, and point to help that exists; grass-tile
    /// prints its own words, with its options, unchanged.
    void messagesNameTheWindowsLabels() {
        struct Row {
            const char* name;
            int kind;
            std::function<void(SetsWindow&)> change;
            const char* label;
            QString message;
        };
        const auto enter = [](const char* control, const char* text) {
            return [=](SetsWindow& window) { Enter(window, control, text); };
        };
        const std::vector<Row> rows = {
            {"a grass colour", 1, enter("grassHex0", "#gggggg"), "grassMessage",
             "Grass, Colour 1: \"#gggggg\" is not a colour in the form #rrggbb."},
            {"the ground's background", 1, enter("groundHex4", "brown"), "groundMessage",
             "Ground, Background: \"brown\" is not a colour in the form #rrggbb."},
            {"the seed", 1, enter("seed", "abc"), "seedMessage",
             "Seed needs a number, such as 12345 or 0.5, not \"abc\"."},
            {"the grass background as the ground's", 1, enter("grassHex4", "#9e7f58"),
             "groundMessage",
             "The ground's background is the grass's: Tiled would show both terrains in one "
             "colour. Give them different colours."},
            {"sheet columns", 0,
             [](SetsWindow& window) {
                 Enter(window, "count", "6");
                 Enter(window, "sheetColumns", "4");
             },
             "sheetColumnsMessage",
             "Sheet columns: 4 does not divide the 6 tiles: a tileset's sheet has no empty "
             "cells, since Tiled would count them as tiles. Try 3."},
            {"a pasted percentage", 1,
             enter("command", "grass-tile --seed 1 --column 2=1,2,3,200 --terrain T.tsx"),
             "grassMessage",
             "Grass, Colour 3: the percentage needs to be from 0 to 100, not \"200\"."},
            {"a pasted unknown option", 1, enter("command", "grass-tile --bogus --terrain T.tsx"),
             "commandMessage",
             "Unknown option 'bogus'. \"grass-tile --help\" lists the command's options."},
        };
        for (const Row& row : rows) {
            FreshSetsWindow window;
            QVERIFY(ShownAsKind(window, row.kind));
            row.change(window);
            QCOMPARE(MessageOf(window, row.label), row.message);
        }
        // No grass at all: the set cannot be made, and the status line says why.
        FreshSetsWindow window;
        QVERIFY(WaitShown(window));
        for (int column = 0; column < 4; ++column) {
            Enter(window, QStringLiteral("grassPercent%1").arg(column), "0");
        }
        QTRY_COMPARE(MessageOf(window, "status"),
                     QStringLiteral("The set could not be made: The grass layer cannot be drawn. "
                                    "There is no grass to draw: the percentages of Grass, Colour "
                                    "1 to 4 add up to 0. Give at least one of them a percentage "
                                    "above 0."));

        // grass-tile's own words, with its options; a Windows console ends its lines in CR LF.
        QProcess tile;
        tile.start(QStringLiteral(GRASS_TILE),
                   {"--seed", "0", "--bogus", "--terrain", "A.tsx", "--map", "A.tmx", "A.png"});
        QVERIFY(tile.waitForFinished(20000));
        QCOMPARE(tile.readAllStandardError().replace("\r\n", "\n"),
                 QByteArray("grass-tile: Unknown option 'bogus'. Try \"grass-tile --help\".\n"));
        tile.start(QStringLiteral(GRASS_TILE), {"--column", "0=1,2,3,x", "--terrain", "A.tsx"});
        QVERIFY(tile.waitForFinished(20000));
        QCOMPARE(tile.readAllStandardError().replace("\r\n", "\n"),
                 QByteArray("grass-tile: --column 0: \"x\" is not a number.\n"));
    }

    /// Settings that cannot be written (their folder cannot be made) are said to be lost, once.
    void settingsThatCannotBeKeptAreSaidOnce() {
        QFile blocker(scratch_.In("not a folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           scratch_.In("not a folder/settings"));
        const auto restore = qScopeGuard([this]() {
            QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.Folder());
        });
        SetsWindow window;
        QVERIFY(ShowActive(window));
        QVERIFY(WaitShown(window));
        QVERIFY(window.findChild<QMessageBox*>("settingsNotKept") == nullptr);
        Enter(window, "seed", "3");
        QTRY_VERIFY_WITH_TIMEOUT(window.findChild<QMessageBox*>("settingsNotKept") != nullptr,
                                 5000);
        auto* box = window.findChild<QMessageBox*>("settingsNotKept");
        QVERIFY2(box->text().contains(QStringLiteral("not a folder")), qPrintable(box->text()));
        box->close();
        QTRY_VERIFY(window.findChild<QMessageBox*>("settingsNotKept") == nullptr);
        Enter(window, "seed", "4");
        QTest::qWait(2500);  // past the moment the job is written again
        QVERIFY(window.findChild<QMessageBox*>("settingsNotKept") == nullptr);
    }

    /// After a save that failed or was refused, the dialog proposes the name typed for it,
    /// rather than the set's own name; after one that succeeded, the saved one.
    void theDialogProposesTheNameOfAFailedSave() {
        QFile blocker(scratch_.In("not a folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        struct Row {
            const char* action;
            const char* typed;
        };
        const std::vector<Row> rows = {
            {"saveForTiled", "not a folder/Meadow.tsx"},
            {"saveForTiled", ".tsx"},
            {"saveSheet", "not a folder/Sheet.png"},
        };
        for (const Row& row : rows) {
            Answers answer{scratch_.In(row.typed), {}};
            FreshSetsWindow window(MakeSetInMemory, answer.Asker());
            QVERIFY(WaitShown(window));
            Control<QAction>(&window, row.action)->trigger();
            QVERIFY(SaveEnded(window));
            QVERIFY2(!MessageOf(window, "saveMessage").startsWith(QStringLiteral("Saved")),
                     row.typed);
            answer.path.clear();  // cancelled
            Control<QAction>(&window, row.action)->trigger();
            QCOMPARE(answer.proposed.value(1), QDir::toNativeSeparators(scratch_.In(row.typed)));
        }
        Answers answer{scratch_.In("not a folder/Meadow.tsx"), {}};
        FreshSetsWindow window(MakeSetInMemory, answer.Asker());
        QVERIFY(WaitShown(window));
        Control<QAction>(&window, "saveForTiled")->trigger();
        QVERIFY(SaveEnded(window));
        answer.path = scratch_.In("Field.tsx");
        Control<QAction>(&window, "saveForTiled")->trigger();
        QVERIFY(SaveEnded(window));
        QVERIFY(MessageOf(window, "saveMessage").startsWith(QStringLiteral("Saved")));
        answer.path.clear();
        Control<QAction>(&window, "saveForTiled")->trigger();
        QCOMPARE(answer.proposed.value(2), scratch_.In("Field.tsx"));
    }

    /// An answer of the save dialogs that is only an extension names no file: nothing is
    /// written, and the window says why.
    void anAnswerThatIsOnlyAnExtensionIsRefused() {
        struct Row {
            const char* action;
            const char* answer;
        };
        const std::vector<Row> rows = {
            {"saveForTiled", ".tsx"},
            {"saveForTiled", ".TSX"},
            {"saveSheet", ".png"},
            {"saveSheet", ".BMP"},
        };
        for (const Row& row : rows) {
            Answers answer{scratch_.In(row.answer), {}};
            FreshSetsWindow window(MakeSetInMemory, answer.Asker());
            QVERIFY(WaitShown(window));
            Control<QAction>(&window, row.action)->trigger();
            QVERIFY(SaveEnded(window));
            const QString message = MessageOf(window, "saveMessage");
            QVERIFY2(
                message.startsWith(QStringLiteral("Nothing was saved: \"%1\" is only an "
                                                  "extension: put a name before it")
                                       .arg(QDir::toNativeSeparators(scratch_.In(row.answer)))),
                qPrintable(message));
            QCOMPARE(QDir(scratch_.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
    }

    /// The Help menu lists the keys as the menus have them, says what each setting does, and
    /// names the version and the licences.
    void theHelpMenuTellsKeysSettingsAndLicences() {
        FreshSetsWindow window;
        QVERIFY(ShowActive(window));
        struct Row {
            const char* action;
            const char* box;
            QStringList holds;
        };
        const std::vector<Row> rows = {
            {"helpKeys",
             "keysHelp",
             {QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText), "Save for Tiled",
              "Undo", "Zoom in", "Ctrl+wheel"}},
            {"helpSettings",
             "settingsHelp",
             {"What to make", "Variants", "Ground variants", "Transition variants", "Weights",
              "Sheet columns", "Scale", "Map size", "Seed", "Command"}},
            {"helpAbout",
             "aboutHelp",
             {"grass-sets " GRASS_VERSION, "MIT", "LGPL-3.0", qVersion()}},
        };
        for (const Row& row : rows) {
            Control<QAction>(&window, row.action)->trigger();
            auto* box = window.findChild<QMessageBox*>(row.box);
            QVERIFY2(box != nullptr && box->isVisible(), row.box);
            for (const QString& words : row.holds) {
                QVERIFY2(box->text().contains(words.toHtmlEscaped()),
                         qPrintable(row.box + (": " + words)));
            }
            box->close();
        }
        // F1 shows the keys.
        QTest::keyClick(&window, Qt::Key_F1);
        QTRY_VERIFY(window.findChild<QMessageBox*>("keysHelp")->isVisible());
    }

    /// After each Undo and each Redo, the map and the sheet shown are those of the job shown.
    void undoShowsTheUndoneJobsMapAndSheet() {
        FreshSetsWindow window;
        QVERIFY(ShowActive(window));
        QVERIFY(WaitShown(window));
        std::vector<SetJob> jobs = {window.Job()};
        const auto change = [&](const char* box, const char* text) {
            Enter(window, box, text);
            jobs.push_back(window.Job());
        };
        change("seed", "5");
        change("groundCount", "2");
        change("grassHex2", "#204080");
        QVERIFY(WaitShown(window));
        const auto check = [&](std::size_t step) {
            QVERIFY(window.Job() == jobs[step]);
            QVERIFY(WaitShown(window));
            QVERIFY2(Shown(window, "mapView") == MapOf(jobs[step]),
                     qPrintable(QString::number(step)));
            QVERIFY2(Shown(window, "sheetView") ==
                         SetOf(jobs[step]).sheet.convertToFormat(QImage::Format_RGB32),
                     qPrintable(QString::number(step)));
        };
        window.setFocus();
        for (std::size_t step = jobs.size() - 1; step-- > 0 && !QTest::currentTestFailed();) {
            QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
            check(step);
        }
        for (std::size_t step = 1; step < jobs.size() && !QTest::currentTestFailed(); ++step) {
            QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            check(step);
        }
    }

  private:
    ScratchSettings settings_;
    ScratchDirectory scratch_;
};

GRASS_QT_TEST_MAIN(TestSetsWindowState)
#include "test_sets_window_state.moc"
