// SPDX-License-Identifier: MIT
// The sets window and the room it has: its size on the screen, long texts kept inside it, the
// status line, the wheel over the settings, the zoom that fits the map, and a long save.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <QCheckBox>
#include <QLayout>
#include <QMessageBox>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include "file_bytes.h"
#include "scratch_directory.h"
#include "sets_test_support.h"
#include "tile/set_files.h"
#include "tile/tile_batch.h"
#include "ui/sets/elided_label.h"

namespace {

using namespace std::chrono_literals;

/// A maker that makes each set at once, except the first one made after Arm(): that run says
/// it has made 1 of 4 tiles and waits until the test releases it, or until it is asked to stop.
class SaveGate {
  public:
    SetMaker Maker() {
        return [this](const SetJob& job, const RunControl& control, SetResult* result,
                      QString* error) {
            if (armed_.exchange(false)) {
                held_ = true;
                while (!released_.load()) {
                    if (control && !control(1, 4)) {
                        *error = StoppedText(1, 4);
                        return false;
                    }
                    std::this_thread::sleep_for(5ms);
                }
            }
            return MakeSetInMemory(job, control, result, error);
        };
    }

    void Arm() { armed_ = true; }
    bool Held() const { return held_.load(); }
    void Release() { released_ = true; }

  private:
    std::atomic<bool> armed_{false};
    std::atomic<bool> held_{false};
    std::atomic<bool> released_{false};
};

/// Releases the held save when it goes, before the window it is declared after waits for it.
struct ReleaseGateAtEnd {
    SaveGate& gate;
    ~ReleaseGateAtEnd() { gate.Release(); }
};

/// A file name that the save dialog answers with.
FileNameAsker AnswerWith(const QString& path) {
    return [path](QWidget*, const QString&, const QString&, const QString&) { return path; };
}

/// Says yes to replacing the sheet and the map beside a TSX.
bool ReplaceAll(QWidget*, const QStringList&) {
    return true;
}

/// Lets every layout that a change asked for be done, as the event loop would.
void LayOut(QWidget& window) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    window.layout()->activate();
}

/// Turns the wheel over `widget` (a notch is 120), as a mouse over it would.
void Wheel(QWidget* widget, int delta) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent wheel(at, widget->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

QScrollBar* SettingsScroll(const QWidget& window) {
    return window.findChild<QScrollArea*>()->verticalScrollBar();
}

/// The text that the label's tooltip shows when the pointer rests on it; empty: none.
QString ToolTipOf(QWidget* label) {
    QToolTip::hideText();
    if (!QTest::qWaitFor([]() { return !QToolTip::isVisible(); }, 5000)) {
        return QStringLiteral("(an earlier tooltip stayed)");
    }
    const QPoint at = label->rect().center();
    QHelpEvent help(QEvent::ToolTip, at, label->mapToGlobal(at));
    QApplication::sendEvent(label, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

}  // namespace

class TestSetsWindowRoom : public QObject {
    Q_OBJECT

  private slots:
    void init() { ScratchSettings::Forget(); }
    void cleanup() { scratch_.Empty(); }

    /// A long word in a refusal, a pasted megabyte and a long folder in "Saved …" leave the
    /// window as wide as it was, and a valid command after them too; a command longer than
    /// 32,767 characters is refused in words.
    void longTextsStayInsideTheWindow() {
        const QString folder = scratch_.In(QString(200, u'f'));
        QVERIFY(QDir().mkpath(folder));
        FreshSetsWindow window(MakeSetInMemory, AnswerWith(folder + "/Sheet.png"));
        QVERIFY(ShowActive(window));
        QVERIFY(WaitShown(window));
        LayOut(window);
        const QSize first = window.size();
        const SetJob before = window.Job();
        auto* command = Control<QLineEdit>(&window, "command");
        const QString shown = command->text();
        struct Row {
            const char* name;
            std::function<void()> act;
            const char* message;  // the label that says something
            QString says;
        };
        const QString deep = "art/" + QString(300, u'x') + "/G.txt";
        const std::vector<Row> rows = {
            {"a refused path of 300 letters",
             [&]() { Enter(window, "command", "grass-tile --terrain " + deep); }, "commandMessage",
             deep},
            {"a pasted megabyte of one word",
             [&]() {
                 command->setFocus();
                 command->setText(QString(1 << 20, u'x'));
                 QTest::keyClick(command, Qt::Key_Return);
             },
             "commandMessage", "longer than 32,767 characters"},
            {"a folder of 200 letters in the save's message",
             [&]() {
                 // The refused command is mended first: no save is made while one is refused.
                 Enter(window, "command", shown);
                 Control<QAction>(&window, "saveSheet")->trigger();
                 QVERIFY(QTest::qWaitFor([&]() { return !window.Busy(); }, 20000));
             },
             "saveMessage", QString(200, u'f')},
        };
        for (const Row& row : rows) {
            row.act();
            LayOut(window);
            const QString said = MessageOf(window, row.message);
            QVERIFY2(said.contains(row.says), qPrintable(row.name + (": " + said.left(300))));
            QVERIFY2(window.size() == first && window.minimumSizeHint().width() <= first.width(),
                     qPrintable(QStringLiteral("%1: %2 × %3, at least %4 wide, was %5 × %6")
                                    .arg(row.name)
                                    .arg(window.width())
                                    .arg(window.height())
                                    .arg(window.minimumSizeHint().width())
                                    .arg(first.width())
                                    .arg(first.height())));
            QVERIFY2(window.Job() == before, row.name);
        }
        Enter(window, "command", "grass-tile --seed 4 --terrain Short.tsx --map Short.tmx");
        LayOut(window);
        QCOMPARE(SeedOf(window.Job()), 4.0F);
        QCOMPARE(window.size(), first);
    }

    /// A pasted command of 32,767 characters, the most a command may have, is taken; one of
    /// 32,768 is refused for its length.
    void aPastedCommandAtItsLongestIsTaken() {
        FreshSetsWindow window;
        QVERIFY(ShowActive(window));
        QVERIFY(WaitShown(window));
        auto* command = Control<QLineEdit>(&window, "command");
        const QString line = QStringLiteral("grass-tile --seed 7 --terrain Long.tsx");
        for (const int length : {32767, 32768}) {
            command->setFocus();
            command->setText(line.leftJustified(length, u' '));
            QTest::keyClick(command, Qt::Key_Return);
            const bool taken = length <= 32767;
            QVERIFY2(MessageOf(window, "commandMessage").contains(u"32,767") != taken,
                     qPrintable(QString::number(length)));
            QCOMPARE(SeedOf(window.Job()) == 7.0f, taken);
            if (taken) {
                Enter(window, "command", "grass-tile --seed 3 --terrain Long.tsx");
            }
        }
    }

    /// A long message keeps the status line one line high, so the map and the command stay
    /// where they are; the whole message is in its tooltip.
    void theStatusLineKeepsOneLine() {
        QFile blocker(scratch_.In("not a folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString deep =
            scratch_.In("not a folder/" + QString(120, u'a') + " " + QString(120, u'b'));
        FreshSetsWindow window(MakeSetInMemory, AnswerWith(deep + "/Set.tsx"));
        QVERIFY(ShowActive(window));
        QVERIFY(WaitShown(window));
        LayOut(window);
        auto* map = Control<TileView>(&window, "mapView");
        auto* command = Control<QLineEdit>(&window, "command");
        const QRect mapBefore = map->geometry();
        const QPoint commandBefore = command->mapTo(&window, QPoint(0, 0));
        const int barBefore = window.statusBar()->height();
        Control<QAction>(&window, "saveForTiled")->trigger();
        QVERIFY(QTest::qWaitFor([&]() { return !window.Busy(); }, 20000));
        LayOut(window);
        auto* message = Control<ElidedLabel>(&window, "saveMessage");
        QVERIFY2(message->text().startsWith("Saving failed: ") &&
                     message->text().contains(QString(120, u'b')),
                 qPrintable(message->text()));
        QCOMPARE(window.statusBar()->height(), barBefore);
        QCOMPARE(message->height(), message->fontMetrics().height() +
                                        message->contentsMargins().top() +
                                        message->contentsMargins().bottom());
        QCOMPARE(map->geometry(), mapBefore);
        QCOMPARE(command->mapTo(&window, QPoint(0, 0)), commandBefore);
        QVERIFY2(message->ShownText().contains(u'…'), qPrintable(message->ShownText()));
        QCOMPARE(ToolTipOf(message), message->text());
        // A message that fits has no tooltip of its own.
        auto* status = Control<ElidedLabel>(&window, "status");
        QCOMPARE(status->ShownText(), status->text());
        QCOMPARE(ToolTipOf(status), QString());
    }

    /// The message of a save is marked once the settings shown are another set's, and no
    /// longer when Undo brings that set back; a save's own naming of the files is no change.
    void aSaveMessageIsMarkedOnceTheSetChanges() {
        FreshSetsWindow window(MakeSetInMemory, AnswerWith(scratch_.In("Mark.tsx")));
        QVERIFY(ShowActive(window));
        QVERIFY(WaitShown(window));
        const auto message = [&]() { return MessageOf(window, "saveMessage"); };
        const QString changed = QStringLiteral("The settings have changed since.");
        Control<QAction>(&window, "saveForTiled")->trigger();
        QTRY_VERIFY(message().startsWith("Saved"));
        QVERIFY2(!message().contains(changed), qPrintable(message()));
        QVERIFY(ShownCommand(window).contains("Mark.tsx"));
        Enter(window, "seed", "5");
        QVERIFY2(message().startsWith("Saved") && message().endsWith(changed),
                 qPrintable(message()));
        window.setFocus();
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(!message().contains(changed), qPrintable(message()));
        Control<QAction>(&window, "saveSheet")->trigger();
        QTRY_VERIFY(!window.Busy());
        Enter(window, "mapWidth", "9");
        QVERIFY2(message().startsWith("Saved") && message().endsWith(changed),
                 qPrintable(message()));
    }

    /// Over a spin box or the kind's combo box without the focus, the wheel scrolls the
    /// settings' column and changes nothing, at the box's limit too; with the focus, the box
    /// takes it.
    void theWheelScrollsTheColumnPastBoxesWithoutTheFocus() {
        struct Row {
            const char* name;
            const char* box;
            int delta;  // down scrolls the column down
        };
        const std::vector<Row> rows = {
            {"Variants", "count", -120},
            {"Variants at its least, turned down", "count", -120},
            {"a colour's percentage", "grassPercent2", -120},
            {"what to make", "kind", -120},
            {"the map's width, turned up", "mapWidth", 120},
        };
        for (const Row& row : rows) {
            FreshSetsWindow window;
            window.resize(1000, 500);
            QVERIFY(ShowActive(window));
            QVERIFY(WaitShown(window));
            Control<QLineEdit>(&window, "seed")->setFocus();
            auto* box = Control<QWidget>(&window, row.box);
            QScrollBar* column = SettingsScroll(window);
            QVERIFY2(column->maximum() > 0, row.name);
            column->setValue(row.delta < 0 ? 0 : column->maximum());
            const SetJob before = window.Job();
            const QString command = ShownCommand(window);
            // Where a box holds a line of its own, the pointer is over that line.
            QWidget* under = box->findChild<QLineEdit*>();
            Wheel(under != nullptr ? under : box, row.delta);
            QVERIFY2(window.Job() == before && ShownCommand(window) == command, row.name);
            QVERIFY2(row.delta < 0 ? column->value() > 0 : column->value() < column->maximum(),
                     row.name);
            // With the focus the box takes the wheel, and the column stays.
            box->setFocus();
            const int scrolled = column->value();
            Wheel(box, row.delta > 0 ? 120 : -120);
            Wheel(box, 120);
            Wheel(box, 120);
            QVERIFY2(window.Job() != before, row.name);
            QVERIFY2(column->value() == scrolled, row.name);
        }
    }

    /// On a larger screen the window takes most of its room, and never more than the room; on
    /// a 1280 × 720 screen it is what it always was.
    void theFirstWindowTakesTheRoomItHas() {
        struct Row {
            const char* name;
            QSize room;  // the screen's free area less a frame
            QSize least;
        };
        const std::vector<Row> rows = {
            {"1280 × 720", {1256, 656}, {1200, 656}},
            {"1920 × 1080 with a taskbar", {1896, 976}, {1600, 976}},
            {"3840 × 2160", {3816, 2096}, {3200, 2096}},
            {"800 × 600", {776, 536}, {776, 536}},
        };
        for (const Row& row : rows) {
            const QSize size = FirstWindowSize(row.room);
            QVERIFY2(size.width() <= row.room.width() && size.height() <= row.room.height() &&
                         size.width() >= row.least.width() && size.height() >= row.least.height(),
                     qPrintable(QStringLiteral("%1: %2 × %3")
                                    .arg(row.name)
                                    .arg(size.width())
                                    .arg(size.height())));
        }
        // The first map of a window of that size on 1920 × 1080 is shown at 2×. A platform that
        // keeps windows within a smaller screen (Windows' own, on a 1280 × 1024 X server) gives
        // it less room, and the map its fit there.
        FreshSetsWindow window;
        const QSize asked = FirstWindowSize(rows[1].room);
        window.resize(asked);
        QVERIFY(ShowActive(window));
        QVERIFY(WaitShown(window));
        if (window.size() == asked) {
            QCOMPARE(Control<TileView>(&window, "mapView")->Zoom(), 2);
        }
        // The window itself takes its own screen's room, unless its least size is larger (as
        // under Wine's offscreen platform, whose fonts are wide): a window shown grows to that.
        FreshSetsWindow own;
        const QSize free = own.screen()->availableGeometry().size();
        QVERIFY(ShowActive(own));
        QVERIFY(WaitShown(own));
        QCOMPARE(own.size(),
                 FirstWindowSize(free - QSize(24, 64)).expandedTo(own.minimumSizeHint()));
    }

    /// View ▸ Fit (Ctrl+9) picks the largest whole zoom at which the map fits the view, 1× when
    /// none does; the first map shown is fitted so, and later ones keep the zoom.
    void fitPicksTheLargestWholeZoomThatFits() {
        struct Row {
            const char* name;
            int width;  // of the map, in tiles
            int height;
            int fit;
        };
        const std::vector<Row> rows = {
            {"16 × 12", 16, 12, 2},
            {"4 × 3", 4, 3, 4},
            {"9 × 9", 9, 9, 2},
            {"60 × 60, larger than the view", 60, 60, 1},
        };
        FreshSetsWindow window;
        const QSize asked(1500, 960);
        window.resize(asked);
        QVERIFY(ShowActive(window));
        QVERIFY(WaitShown(window));
        if (window.size() != asked) {
            QSKIP("The platform keeps the window within a screen smaller than 1500 × 960.");
        }
        auto* map = Control<TileView>(&window, "mapView");
        auto* sheet = Control<TileView>(&window, "sheetView");
        QCOMPARE(map->Zoom(), 2);  // the first map, fitted
        Enter(window, "mapWidth", "4");
        Enter(window, "mapHeight", "3");
        QVERIFY(WaitShown(window));
        QCOMPARE(map->Zoom(), 2);  // a later map keeps the zoom
        const auto fits = [map]() {
            return map->horizontalScrollBar()->maximum() == 0 &&
                   map->verticalScrollBar()->maximum() == 0;
        };
        for (const Row& row : rows) {
            Enter(window, "mapWidth", QString::number(row.width));
            Enter(window, "mapHeight", QString::number(row.height));
            QVERIFY(WaitShown(window));
            QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);
            QTest::keyClick(&window, Qt::Key_9, Qt::ControlModifier);
            QVERIFY2(map->Zoom() == row.fit && sheet->Zoom() == row.fit,
                     qPrintable(row.name + QStringLiteral(": %1").arg(map->Zoom())));
            QVERIFY2(fits() || row.fit == TileView::kLeastZoom, row.name);
            if (row.fit < TileView::kMostZoom) {
                map->SetZoom(row.fit + 1);
                QVERIFY2(!fits(), row.name);
            }
        }
    }

    /// A save that takes a while shows its progress and Cancel saving; a cancelled save
    /// replaces no file and leaves nothing staged beside them.
    void aLongSaveShowsItsProgressAndCanBeCancelled() {
        SaveGate gate;
        FreshSetsWindow window(gate.Maker(), AnswerWith(scratch_.In("Old.tsx")), ReplaceAll);
        const ReleaseGateAtEnd release{gate};
        QVERIFY(ShowActive(window));
        QVERIFY(WaitShown(window));
        const QStringList names = {"Old.png", "Old.tmx", "Old.tsx"};
        for (const QString& name : names) {
            WriteFile(scratch_.In(name), "old " + name.toUtf8());
        }
        gate.Arm();
        Control<QAction>(&window, "saveForTiled")->trigger();
        QVERIFY(QTest::qWaitFor([&]() { return gate.Held(); }, 5000));
        auto* bar = Control<QProgressBar>(&window, "saveProgress");
        auto* cancel = Control<QPushButton>(&window, "saveCancel");
        QTRY_VERIFY(bar->isVisible() && cancel->isVisible());
        QTRY_COMPARE(bar->value(), 1);
        QCOMPARE(bar->maximum(), 4);
        QVERIFY(MessageOf(window, "saveMessage").startsWith("Saving"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&]() { return !window.Busy(); }, 20000));
        QCOMPARE(MessageOf(window, "saveMessage"),
                 QStringLiteral("The save was cancelled: no file was replaced."));
        QVERIFY(!bar->isVisible() && !cancel->isVisible());
        QCOMPARE(QDir(scratch_.path()).entryList(QDir::Files | QDir::Hidden), names);
        for (const QString& name : names) {
            QCOMPARE(FileBytes(scratch_.In(name)), "old " + name.toUtf8());
        }
        QVERIFY(!ShownCommand(window).contains("Old.tsx"));
    }

    /// The set's writer asks whether to go on while it encodes the sheet and stages its files:
    /// a no at any of those asks removes what it staged and replaces nothing.
    void aStoppedWriteReplacesNothing() {
        TilesetJob job;
        job.count = 64;
        job.output.paths.sheet = scratch_.In("W.png");
        job.output.paths.tsx = scratch_.In("W.tsx");
        job.output.paths.map = scratch_.In("W.tmx");
        SetResult result;
        QString error;
        QVERIFY(MakeSetInMemory(job, {}, &result, &error));
        const QStringList names = {"W.png", "W.tmx", "W.tsx"};
        int asks = 0;
        QVERIFY2(WriteSetResult(result, OutputOf(job).paths, &error, [&]() { return ++asks > 0; }),
                 qPrintable(error));
        // The encoding of a sheet of 64 tiles asks several times, and each staging once more.
        QVERIFY2(asks > 3 + 3, qPrintable(QString::number(asks)));
        QList<QByteArray> written;
        for (const QString& name : names) {
            written.append(FileBytes(scratch_.In(name)));
            WriteFile(scratch_.In(name), "old " + name.toUtf8());
        }
        for (int stop = 1; stop <= asks; ++stop) {
            int asked = 0;
            QVERIFY(!WriteSetResult(result, OutputOf(job).paths, &error,
                                    [&]() { return ++asked < stop; }));
            QCOMPARE(error, StoppedWriteText());
            QCOMPARE(QDir(scratch_.path()).entryList(QDir::Files | QDir::Hidden), names);
            for (const QString& name : names) {
                QCOMPARE(FileBytes(scratch_.In(name)), "old " + name.toUtf8());
            }
        }
        QVERIFY(WriteSetResult(result, OutputOf(job).paths, &error, [] { return true; }));
        for (int file = 0; file < names.size(); ++file) {
            QCOMPARE(FileBytes(scratch_.In(names[file])), written[file]);
        }
    }

    /// Closing the window during a save asks: wait, then close; cancel the save and close; or
    /// keep the window open. The window never hides while its save writes on.
    void closingDuringASaveAsks() {
        struct Row {
            const char* button;
            bool closed;  // once the save has ended
            bool written;
        };
        const std::vector<Row> rows = {
            {"&Wait, then close", true, true},
            {"&Cancel the save", true, false},
            {"&Keep the window open", false, true},
        };
        for (const Row& row : rows) {
            scratch_.Empty();
            SaveGate gate;
            FreshSetsWindow window(gate.Maker(), AnswerWith(scratch_.In("Closing.tsx")),
                                   ReplaceAll);
            const ReleaseGateAtEnd release{gate};
            QVERIFY(ShowActive(window));
            QVERIFY(WaitShown(window));
            gate.Arm();
            Control<QAction>(&window, "saveForTiled")->trigger();
            QVERIFY(QTest::qWaitFor([&]() { return gate.Held(); }, 5000));
            QString question;
            const auto answer = WhenModal<QMessageBox>([&](QMessageBox* box) {
                question = box->text();
                for (QAbstractButton* button : box->buttons()) {
                    if (button->text() == QLatin1String(row.button)) {
                        button->click();
                    }
                }
            });
            window.close();
            QVERIFY2(answer.Problem().isEmpty(), qPrintable(answer.Problem()));
            QVERIFY2(question.contains("still being saved"), qPrintable(question));
            // Still shown while the save goes on.
            QVERIFY2(window.isVisible(), row.button);
            gate.Release();
            QVERIFY(QTest::qWaitFor([&]() { return !window.Busy(); }, 20000));
            QTRY_VERIFY2(window.isVisible() != row.closed, row.button);
            QVERIFY2(QFile::exists(scratch_.In("Closing.tmx")) == row.written, row.button);
        }
    }

  private:
    static float SeedOf(const SetJob& job) {
        return std::visit([](const auto& kind) { return kind.seed; }, job);
    }

    ScratchSettings settings_;
    ScratchDirectory scratch_;
};

GRASS_QT_TEST_MAIN(TestSetsWindowRoom)
#include "test_sets_window_room.moc"
