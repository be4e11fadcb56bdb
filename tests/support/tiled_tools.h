// SPDX-License-Identifier: MIT
#pragma once

// Debian's Tiled as the tests' reader of tilesets and maps: `tiled --export-tileset/--export-map
// json` and `tmxrasterizer`, run headless with their settings kept in a scratch directory, so
// that no test writes into the user's home.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

class TiledTools {
  public:
    /// The exit status of a test that cannot run because Tiled is not installed.
    static constexpr int kMissing = 77;

    /// Whether both tools are installed.
    static bool Installed() {
        return !QStandardPaths::findExecutable(QStringLiteral("tiled")).isEmpty() &&
               !QStandardPaths::findExecutable(QStringLiteral("tmxrasterizer")).isEmpty();
    }

    /// Whether the run asked for every test to run (the README's test command does), so that a
    /// missing Tiled fails the tests instead of skipping them.
    static bool Required() { return qEnvironmentVariable("GRASS_REQUIRE_TOOLS") == u"yes"; }

    TiledTools() {
        QDir scratch(scratch_.path());
        scratch.mkpath(QStringLiteral("home"));
        scratch.mkpath(QStringLiteral("runtime"));
        // Qt's programs want their runtime directory private to the user.
        QFile::setPermissions(scratch_.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    /// Runs `tool` in `directory`; the empty text when it succeeded, otherwise what went wrong.
    QString Run(const QString& tool, const QStringList& arguments, const QString& directory) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString home = scratch_.filePath(QStringLiteral("home"));
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        environment.insert(QStringLiteral("XDG_STATE_HOME"),
                           home + QStringLiteral("/.local/state"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                           scratch_.filePath(QStringLiteral("runtime")));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(directory);
        process.start(QStandardPaths::findExecutable(tool), arguments);
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return QStringLiteral("%1 did not finish").arg(tool);
        }
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            return QStringLiteral("%1 %2 failed (%3): %4")
                .arg(tool, arguments.join(u' '))
                .arg(process.exitCode())
                .arg(QString::fromLocal8Bit(process.readAllStandardError()));
        }
        return {};
    }

    /// What Tiled exports `file` (in `directory`) to with `option` ("--export-tileset",
    /// "--export-map"); an empty object with the reason in `problem` when it cannot.
    QJsonObject Export(const QString& option, const QString& file, const QString& directory,
                       QString* problem) const {
        const QString json = file + QStringLiteral(".json");
        *problem =
            Run(QStringLiteral("tiled"), {option, QStringLiteral("json"), file, json}, directory);
        if (!problem->isEmpty()) {
            return {};
        }
        QFile exported(QDir(directory).filePath(json));
        if (!exported.open(QIODevice::ReadOnly)) {
            *problem = QStringLiteral("Tiled wrote no %1").arg(json);
            return {};
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(exported.readAll(), &error);
        if (error.error != QJsonParseError::NoError) {
            *problem = json + QStringLiteral(": ") + error.errorString();
        }
        return document.object();
    }

    /// `map` (in `directory`) rendered by tmxrasterizer one pixel for one, unsmoothed.
    QString Render(const QString& map, const QString& picture, const QString& directory) const {
        return Run(QStringLiteral("tmxrasterizer"),
                   {QStringLiteral("--scale"), QStringLiteral("1"),
                    QStringLiteral("--no-smoothing"), map, picture},
                   directory);
    }

  private:
    QTemporaryDir scratch_;
};

/// main() of a test that needs Tiled: it skips (exit 77, the test's SKIP_RETURN_CODE) when Tiled is
/// not installed, unless the run requires it, and then fails.
#define GRASS_TILED_TEST_MAIN(TestClass)                                                      \
    int main(int argc, char** argv) {                                                         \
        QCoreApplication application(argc, argv);                                             \
        if (!TiledTools::Installed()) {                                                       \
            std::fprintf(stderr, "Debian's tiled (tiled, tmxrasterizer) is not installed\n"); \
            return TiledTools::Required() ? 1 : TiledTools::kMissing;                         \
        }                                                                                     \
        TestClass test;                                                                       \
        /* Any number of failures is 1: the count could be 77 too. */                         \
        return QTest::qExec(&test, argc, argv) == 0 ? 0 : 1;                                  \
    }
