// SPDX-License-Identifier: MIT
#pragma once

// What the sets window's tests share: driving its controls, waiting for its set, reading its
// command back and running it through the shell.

#include <algorithm>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "qt_test_support.h"
#include "tile/command_line.h"
#include "typing.h"
#include "ui/sets/sets_window.h"
#include "ui/sets/shell_words.h"
#include "ui/sets/tile_view.h"

/// Types `text` into the box or spin box `name` and presses Enter, as a user sets a value.
inline void Enter(const QWidget& window, const QString& name, const QString& text) {
    QWidget* control = Control<QWidget>(&window, name);
    QLineEdit* box = qobject_cast<QLineEdit*>(control);
    if (box == nullptr) {
        box = control->findChild<QLineEdit*>();
    }
    Type(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

inline void Click(const QWidget& window, const QString& button) {
    QTest::mouseClick(Control<QPushButton>(&window, button), Qt::LeftButton);
}

/// Shows the window and waits until it is active, so that it has the keyboard focus.
inline bool ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

/// Chooses the kind of set with the keyboard: 0 a tileset, 1 a terrain set.
inline void ChooseKind(const QWidget& window, int kind) {
    auto* combo = Control<QComboBox>(&window, QStringLiteral("kind"));
    combo->setFocus();
    QTest::keyClick(combo, kind > combo->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
}

/// Whether the window's set is made and shown, waiting up to 20 s.
inline bool WaitShown(const SetsWindow& window) {
    return QTest::qWaitFor(
        [&]() {
            return !window.Busy() &&
                   Control<TileView>(&window, QStringLiteral("mapView"))->HasPicture();
        },
        20000);
}

inline QString ShownCommand(const QWidget& window) {
    return Control<QLineEdit>(&window, QStringLiteral("command"))->text();
}

inline QString MessageOf(const QWidget& window, const QString& name) {
    return Control<QLabel>(&window, name)->text();
}

/// Whether a message label's text is drawn in the messages' dark red, #b00020: some pixel of
/// its picture has that colour, where a text in the window's own colour has none.
inline bool DrawsInMessageColour(QLabel& label) {
    const QImage picture = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb red = qRgb(0xb0, 0x00, 0x20);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        if (std::find(row, row + picture.width(), red) != row + picture.width()) {
            return true;
        }
    }
    return false;
}

/// The job that grass-tile's reader makes of the shown command; none when it refuses it.
inline std::optional<SetJob> JobOfCommand(const QString& command) {
    QStringList words;
    QString error;
    ParsedCommandLine parsed;
    if (!SplitShellCommand(command, &words, &error) ||
        !ParseTileCommandLine(words, 0, &parsed, &error)) {
        return std::nullopt;
    }
    if (const auto* tileset = std::get_if<TilesetJob>(&parsed.job)) {
        return SetJob(*tileset);
    }
    if (const auto* terrain = std::get_if<TerrainJob>(&parsed.job)) {
        return SetJob(*terrain);
    }
    return std::nullopt;
}

/// Runs `command` through the platform's shell (/bin/sh, or cmd on Windows) in `directory`,
/// grass-tile found on the PATH; the empty text when it succeeded, otherwise what went wrong.
inline QString RunThroughShell(const QString& command, const QString& directory) {
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString programs =
        QDir::toNativeSeparators(QFileInfo(QStringLiteral(GRASS_TILE)).absolutePath());
    environment.insert(QStringLiteral("PATH"), programs + QDir::listSeparator() +
                                                   environment.value(QStringLiteral("PATH")));
    shell.setProcessEnvironment(environment);
    shell.setWorkingDirectory(directory);
#if defined(Q_OS_WIN)
    // cmd gets the line as it is: /s takes off only the outer quotes added here.
    shell.setProgram(QStringLiteral("cmd.exe"));
    shell.setNativeArguments(QStringLiteral("/d /s /c \"%1\"").arg(command));
#else
    shell.setProgram(QStringLiteral("/bin/sh"));
    shell.setArguments({QStringLiteral("-c"), command});
#endif
    shell.start();
    if (!shell.waitForFinished(60000) || shell.exitStatus() != QProcess::NormalExit ||
        shell.exitCode() != 0) {
        return QStringLiteral("%1 failed: %2")
            .arg(command, QString::fromLocal8Bit(shell.readAllStandardError()));
    }
    return {};
}

#if !defined(Q_OS_WIN)
/// The words that /bin/sh hands a program for `command`, read back through printf; "(failed)"
/// when the shell refused the command.
inline QStringList WordsOfShell(const QString& command) {
    QProcess shell;
    shell.setWorkingDirectory(QDir::tempPath());
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("printf '%s\\0' - ") + command});
    if (!shell.waitForFinished(60000) || shell.exitStatus() != QProcess::NormalExit ||
        shell.exitCode() != 0) {
        return {QStringLiteral("(failed)")};
    }
    QStringList words = QString::fromLocal8Bit(shell.readAllStandardOutput()).split(QChar(0));
    words.removeFirst();  // the "-" before the command's own words
    words.removeLast();   // after the last NUL
    return words;
}
#endif

/// Keeps the window's remembered settings in a folder of its own for as long as it lives, in
/// files on every platform (not the registry), and starts each test with none.
class ScratchSettings {
  public:
    ScratchSettings() {
        QCoreApplication::setOrganizationName(QStringLiteral("draw-grass"));
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, folder_.path());
    }
    ScratchSettings(const ScratchSettings&) = delete;
    ScratchSettings& operator=(const ScratchSettings&) = delete;

    static void Forget() { QSettings().clear(); }

    QString Folder() const { return folder_.path(); }

  private:
    QTemporaryDir folder_;
};

/// Forgets the remembered settings when it is made: a first base, so that it comes before the
/// window that reads them.
struct ForgetSettingsFirst {
    ForgetSettingsFirst() { ScratchSettings::Forget(); }
};

/// A sets window that starts afresh, made over no remembered settings: what an earlier window
/// (an earlier row of a table) remembered cannot reach it.
class FreshSetsWindow : private ForgetSettingsFirst, public SetsWindow {
  public:
    using SetsWindow::SetsWindow;
};

/// Waits for the window's first set and, for `kind` 0, chooses a tileset and waits for that;
/// whether it was shown in time.
inline bool ShownAsKind(SetsWindow& window, int kind) {
    if (!WaitShown(window)) {
        return false;
    }
    if (kind == 0) {
        ChooseKind(window, 0);
        return WaitShown(window);
    }
    return true;
}
