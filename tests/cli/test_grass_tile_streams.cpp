// SPDX-License-Identifier: MIT
// What grass-tile sends where: a picture written to standard output (-) is all that goes there
// and is the very picture that the generator draws; the seed from the clock goes to whichever
// stream no picture takes; a stream that cannot take what the user must read is a failure; and
// the progress line shows on a terminal only, never in a file or a pipe.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <charconv>
#include <functional>
#include <vector>

#include "bmp_decoder.h"
#include "colors.h"
#include "core/canvas.h"
#include "core/random_grass.h"
#include "file_bytes.h"
#include "grass_tile_run.h"
#include "picture.h"
#include "problem.h"
#include "scratch_directory.h"
#include "stream_failure.h"
#include "tile/progress_line.h"

namespace {

/// What a stream holds after a run.
enum class Holds {
    Nothing,
    SeedLine,  // "Seed: S" on standard output, "grass-tile: Seed: S" on standard error
    Refusal,   // one line of standard error
    Tile,
    Preview,
    Sheet,  // two by two variants
};

/// A stream that cannot be written to.
enum class FullStream { Output, Error };

/// Where a stream of the program goes.
enum class Sink { Terminal, File, Pipe };

/// The seed that a printed seed stands for, read as the float it was printed from.
float SeedValue(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    float seed = 0;
    const auto result = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), seed);
    if (result.ec != std::errc() || result.ptr != bytes.constData() + bytes.size()) {
        qWarning("\"%s\" is not a seed", bytes.constData());
    }
    return seed;
}

/// The value of --seed in `arguments`; empty when the seed comes from the clock.
QString SeedOption(const QStringList& arguments) {
    const qsizetype at = arguments.indexOf(QStringLiteral("--seed"));
    return at < 0 ? QString() : arguments.value(at + 1);
}

/// `arguments` with the seed `seed`, no --format and `file` for "-": the same picture as a file.
QStringList AsFile(QStringList arguments, const QString& seed, const QString& file) {
    for (const char* option : {"--seed", "--format"}) {
        const qsizetype at = arguments.indexOf(QString::fromLatin1(option));
        if (at >= 0) {
            arguments.remove(at, 2);
        }
    }
    arguments.replace(arguments.indexOf(QStringLiteral("-")), file);
    return QStringList{"--seed", seed} + arguments;
}

/// A BMP or PNG picture from its bytes; an empty one when they are not that format.
cli::Picture Decode(const QByteArray& bytes, const QByteArray& format) {
    if (format == "BMP") {
        const bmp::Decoded decoded = bmp::Decode(bytes);
        if (!decoded.ok) {
            qWarning("not a BMP: %s", qPrintable(decoded.problem));
            return {};
        }
        return {decoded.width, std::abs(decoded.height), decoded.pixels};
    }
    return PictureOf(QImage::fromData(bytes, format.constData()));
}

/// Where `picture` differs from the tile, preview or sheet of `seed` enlarged `scale` times;
/// empty when it is that picture.
QString PictureMismatch(const cli::Picture& picture, Holds what, float seed, int scale) {
    const int cells = what == Holds::Sheet ? 2 : 1;
    const int cell = (what == Holds::Preview ? kPreviewSize : kTileSize) * scale;
    if (picture.width != cells * cell || picture.height != cells * cell) {
        return QStringLiteral("a %1 x %2 picture").arg(picture.width).arg(picture.height);
    }
    for (int index = 0; index < cells * cells; ++index) {
        // The variants' seeds follow the first one: S, S + 1, ...
        const Expected expected = Draw(static_cast<float>(static_cast<double>(seed) + index));
        const QString mismatch =
            CellMismatch(picture, index % cells * cell, index / cells * cell,
                         what == Holds::Preview ? expected.preview : expected.tile, scale);
        if (!mismatch.isEmpty()) {
            return mismatch;
        }
    }
    return {};
}

/// What can be read from `fd` within `milliseconds` of waiting for each piece.
QByteArray ReadFor(int fd, int milliseconds) {
    QByteArray read;
    pollfd ready{fd, POLLIN, 0};
    char buffer[4096];
    while (poll(&ready, 1, milliseconds) > 0) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        read.append(buffer, got);
    }
    return read;
}

/// Points the child's `target` descriptor at `sink`; the terminal is where it points already.
/// Runs between fork and exec, so it calls only what is safe there.
void RedirectInChild(int target, Sink sink, const char* file, int pipeEnd) {
    if (sink == Sink::File) {
        const int fd = ::open(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::dup2(fd, target) < 0) {
            _exit(126);
        }
        ::close(fd);
    } else if (sink == Sink::Pipe && ::dup2(pipeEnd, target) < 0) {
        _exit(126);
    }
}

/// What a run that was stopped left in each place its streams went to.
struct StoppedRun {
    QByteArray terminal;
    QByteArray pipe;
    QByteArray outFile;
    QByteArray errFile;
    bool ranUntilStopped = false;  // still running when it was stopped, not ended on its own
};

/// The progress line as a terminal receives it: "\rMade N of M tiles\e[K".
const QRegularExpression kProgressLine(
    QStringLiteral("^\\rMade [1-9][0-9]* of 1000000 tiles\\x1b\\[K"));

}  // namespace

Q_DECLARE_METATYPE(Holds)
Q_DECLARE_METATYPE(FullStream)
Q_DECLARE_METATYPE(Sink)

class TestGrassTileStreams : public QObject {
    Q_OBJECT

  private:
    ScratchDirectory dir_;

    QString In(const QString& name) const { return dir_.In(name); }

    /// Runs grass-tile in the test's directory; `outFile` and `errFile`, when given, are the
    /// files its standard output and standard error go to.
    Outcome Run(const QStringList& arguments, const QString& outFile = {},
                const QString& errFile = {}) const {
        QProcess process;
        process.setWorkingDirectory(dir_.path());
        if (!outFile.isEmpty()) {
            process.setStandardOutputFile(outFile);
        }
        if (!errFile.isEmpty()) {
            process.setStandardErrorFile(errFile);
        }
        process.start(QStringLiteral(GRASS_TILE), arguments);
        return Finished(process);
    }

    /// Every entry of the test's directory, hidden ones included.
    QStringList Files() const {
        return QDir(dir_.path())
            .entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    /// Starts grass-tile with a pseudo-terminal as its controlling terminal, standard output and
    /// error going to `out` and `err`, and kills it once `enough` says so of what the terminal
    /// showed (or after a minute).
    StoppedRun RunStopped(const QStringList& arguments, Sink out, Sink err,
                          const std::function<bool(const QByteArray&)>& enough) const {
        // Everything the child needs is made before the fork.
        const QByteArray program = QByteArrayLiteral(GRASS_TILE);
        std::vector<QByteArray> argumentBytes{program};
        for (const QString& argument : arguments) {
            argumentBytes.push_back(argument.toLocal8Bit());
        }
        std::vector<char*> argv;
        for (QByteArray& argument : argumentBytes) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        const QByteArray directory = dir_.path().toLocal8Bit();
        const QByteArray outFile = In(QStringLiteral("out.log")).toLocal8Bit();
        const QByteArray errFile = In(QStringLiteral("err.log")).toLocal8Bit();
        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
            qFatal("pipe2 failed");
        }
        int terminal = -1;
        const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
        if (child < 0) {
            qFatal("forkpty failed");
        }
        if (child == 0) {
            if (::chdir(directory.constData()) != 0) {
                _exit(126);
            }
            RedirectInChild(STDOUT_FILENO, out, outFile.constData(), pipeEnds[1]);
            RedirectInChild(STDERR_FILENO, err, errFile.constData(), pipeEnds[1]);
            ::execv(program.constData(), argv.data());
            _exit(127);
        }
        ::close(pipeEnds[1]);
        StoppedRun run;
        QElapsedTimer clock;
        clock.start();
        int status = 0;
        bool ended = false;
        while (!enough(run.terminal) && clock.elapsed() < 60000) {
            run.terminal += ReadFor(terminal, 20);
            run.pipe += ReadFor(pipeEnds[0], 0);
            if (::waitpid(child, &status, WNOHANG) == child) {
                ended = true;
                break;
            }
        }
        run.ranUntilStopped = !ended;
        if (!ended) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        run.terminal += ReadFor(terminal, 0);
        run.pipe += ReadFor(pipeEnds[0], 0);
        ::close(terminal);
        ::close(pipeEnds[0]);
        run.outFile = FileBytes(In(QStringLiteral("out.log")));
        run.errFile = FileBytes(In(QStringLiteral("err.log")));
        return run;
    }

  private slots:
    void init() { QVERIFY(dir_.isValid()); }

    void cleanup() { dir_.Empty(); }

    /// Each way of sharing the two streams between the tile, the preview and the seed line. A
    /// picture on standard output is all that goes there, the same bytes as a file of it from
    /// the same seed and the picture that the generator draws; a seed from the clock is then
    /// told on standard error, and otherwise on standard output.
    void standardOutput_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<Holds>("out");
        QTest::addColumn<Holds>("err");
        QTest::addColumn<QByteArray>("format");  // of the picture on standard output
        QTest::addColumn<int>("scale");
        using H = Holds;
        QTest::newRow("tile") << QStringList{"--seed", "3", "-"} << 0 << H::Tile << H::Nothing
                              << QByteArray("BMP") << 1;
        QTest::newRow("tile, PNG") << QStringList{"--seed", "3", "--format", "png", "-"} << 0
                                   << H::Tile << H::Nothing << QByteArray("PNG") << 1;
        QTest::newRow("tile, BMP in capitals, tripled")
            << QStringList{"--seed", "3", "--format", "BMP", "--scale", "3", "-"} << 0 << H::Tile
            << H::Nothing << QByteArray("BMP") << 3;
        QTest::newRow("tile, seed from the clock")
            << QStringList{"-"} << 0 << H::Tile << H::SeedLine << QByteArray("BMP") << 1;
        QTest::newRow("tile, seed from the clock, PNG in capitals, doubled")
            << QStringList{"--format", "PNG", "--scale", "2", "-"} << 0 << H::Tile << H::SeedLine
            << QByteArray("PNG") << 2;
        QTest::newRow("tile, the preview to a file")
            << QStringList{"--seed", "3", "-p", "p.png", "-"} << 0 << H::Tile << H::Nothing
            << QByteArray("BMP") << 1;
        QTest::newRow("tile, the preview to a file, seed from the clock")
            << QStringList{"--preview", "p.bmp", "-"} << 0 << H::Tile << H::SeedLine
            << QByteArray("BMP") << 1;
        QTest::newRow("preview, the tile to a file")
            << QStringList{"--seed", "3", "--format", "png", "--preview", "-", "t.bmp"} << 0
            << H::Preview << H::Nothing << QByteArray("PNG") << 1;
        QTest::newRow("preview, the tile to a file, seed from the clock, doubled")
            << QStringList{"--scale", "2", "-p", "-", "t.png"} << 0 << H::Preview << H::SeedLine
            << QByteArray("BMP") << 2;
        QTest::newRow("sheet") << QStringList{"--seed", "3", "-n", "4", "--sheet", "2", "-"} << 0
                               << H::Sheet << H::Nothing << QByteArray("BMP") << 1;
        QTest::newRow("sheet, seed from the clock, PNG")
            << QStringList{"--format", "png", "-n", "4", "--sheet", "2", "-"} << 0 << H::Sheet
            << H::SeedLine << QByteArray("PNG") << 1;
        QTest::newRow("tile and preview both refused")
            << QStringList{"--seed", "3", "-p", "-", "-"} << 2 << H::Nothing << H::Refusal
            << QByteArray() << 1;
        QTest::newRow("tile and preview both refused, seed from the clock")
            << QStringList{"--format", "png", "-p", "-", "-"} << 2 << H::Nothing << H::Refusal
            << QByteArray() << 1;
        QTest::newRow("files only") << QStringList{"--seed", "3", "-p", "p.bmp", "t.bmp"} << 0
                                    << H::Nothing << H::Nothing << QByteArray() << 1;
        QTest::newRow("files only, seed from the clock")
            << QStringList{"-p", "p.bmp", "t.png"} << 0 << H::SeedLine << H::Nothing << QByteArray()
            << 1;
        QTest::newRow("a tile file, seed from the clock")
            << QStringList{"t.bmp"} << 0 << H::SeedLine << H::Nothing << QByteArray() << 1;
    }

    void standardOutput() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(Holds, out);
        QFETCH(Holds, err);
        QFETCH(QByteArray, format);
        QFETCH(int, scale);
        const Outcome outcome = Run(arguments);
        QCOMPARE(outcome.exitCode, exitCode);
        QString seed = SeedOption(arguments);
        if (err == Holds::SeedLine) {
            const QRegularExpressionMatch line =
                QRegularExpression(QStringLiteral("^grass-tile: Seed: (\\S+)\n$"))
                    .match(outcome.err);
            QVERIFY2(line.hasMatch(), qPrintable(outcome.err));
            seed = line.captured(1);
        } else if (err == Holds::Refusal) {
            QVERIFY2(outcome.err.startsWith(QStringLiteral("grass-tile: ")) &&
                         outcome.err.count(u'\n') == 1 && outcome.err.endsWith(u'\n'),
                     qPrintable(outcome.err));
        } else {
            QCOMPARE(outcome.err, QString());
        }
        if (out == Holds::Nothing) {
            QCOMPARE(outcome.out, QByteArray());
            return;
        }
        if (out == Holds::SeedLine) {
            QVERIFY2(QRegularExpression(QStringLiteral("^Seed: \\S+\n$"))
                         .match(QString::fromLocal8Bit(outcome.out))
                         .hasMatch(),
                     outcome.out.constData());
            return;
        }
        QVERIFY(!seed.isEmpty());
        QCOMPARE(PictureMismatch(Decode(outcome.out, format), out, SeedValue(seed), scale),
                 QString());
        const QString file =
            format == "PNG" ? QStringLiteral("same.png") : QStringLiteral("same.bmp");
        QCOMPARE(Run(AsFile(arguments, seed, file)).exitCode, 0);
        QCOMPARE(outcome.out, FileBytes(In(file)));
    }

    /// A stream that cannot take what the user must read is a failure, exit 1, whichever stream
    /// it is; one that has nothing to take is no failure. When standard output is full, standard
    /// error says why in one line (`mentions`); what was made stays made.
    void streamThatCannotBeWritten_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<FullStream>("full");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("mentions");   // a pattern; empty: standard error stays empty
        QTest::addColumn<QStringList>("files");  // what the directory holds afterwards
        const FullStream out = FullStream::Output;
        const FullStream err = FullStream::Error;
        QTest::newRow("help") << QStringList{"--help"} << out << 1
                              << "^grass-tile: Could not write to standard output: No space"
                              << QStringList();
        QTest::newRow("version") << QStringList{"--version"} << out << 1
                                 << "^grass-tile: Could not write to standard output: No space"
                                 << QStringList();
        QTest::newRow("the seed line") << QStringList{"t.bmp"} << out << 1
                                       << "^grass-tile: The tiles are made, but their seed [0-9.]+ "
                                          "could not be printed: No space"
                                       << QStringList{"t.bmp"};
        QTest::newRow("a tile") << QStringList{"--seed", "1", "-"} << out << 1
                                << "picture to standard output: No space" << QStringList();
        QTest::newRow("a tile, seed from the clock")
            << QStringList{"-"} << out << 1 << "picture to standard output: No space"
            << QStringList();
        QTest::newRow("a preview")
            << QStringList{"--seed", "1", "-p", "-", "t.bmp"} << out << 1
            << "picture to standard output: No space" << QStringList{"t.bmp"};
        QTest::newRow("nothing for standard output")
            << QStringList{"--seed", "1", "t.bmp"} << out << 0 << QString() << QStringList{"t.bmp"};
        QTest::newRow("the seed line beside a tile on standard output")
            << QStringList{"-"} << err << 1 << QString() << QStringList();
        QTest::newRow("the seed line beside a preview on standard output")
            << QStringList{"-p", "-", "t.bmp"} << err << 1 << QString() << QStringList{"t.bmp"};
        QTest::newRow("nothing for standard error, a tile on standard output")
            << QStringList{"--seed", "1", "-"} << err << 0 << QString() << QStringList();
        QTest::newRow("nothing for standard error, the seed line on standard output")
            << QStringList{"t.bmp"} << err << 0 << QString() << QStringList{"t.bmp"};
        QTest::newRow("a usage error stays one")
            << QStringList{"--seed", "1", "-p", "-", "-"} << err << 2 << QString() << QStringList();
    }

    void streamThatCannotBeWritten() {
        QFETCH(QStringList, arguments);
        QFETCH(FullStream, full);
        QFETCH(int, exitCode);
        QFETCH(QString, mentions);
        QFETCH(QStringList, files);
        const QString deviceFull = QStringLiteral("/dev/full");
        const Outcome outcome = full == FullStream::Output ? Run(arguments, deviceFull)
                                                           : Run(arguments, {}, deviceFull);
        VERIFY_NO_PROBLEM(StreamFailureProblem(outcome.exitCode, outcome.err, Files(),
                                               {exitCode, mentions, files}));
    }

    /// The progress line of a batch that takes more than a second shows where standard error is
    /// a terminal, and nowhere else: not on a terminal that has only standard output, not in a
    /// file, not in a pipe. The batch is stopped once the line has shown, or a second and a half
    /// after its first file, by when it would have.
    void progressLineOnlyOnATerminal_data() {
        QTest::addColumn<Sink>("out");
        QTest::addColumn<Sink>("err");
        QTest::newRow("standard error a terminal") << Sink::File << Sink::Terminal;
        QTest::newRow("standard output a terminal") << Sink::Terminal << Sink::File;
        QTest::newRow("standard error a file") << Sink::File << Sink::File;
        QTest::newRow("standard error a pipe") << Sink::Terminal << Sink::Pipe;
    }

    void progressLineOnlyOnATerminal() {
        QFETCH(Sink, out);
        QFETCH(Sink, err);
        const bool shows = err == Sink::Terminal;
        const QString firstFile = In(QStringLiteral("G0000001.bmp"));
        // The line is due a second after the batch starts, and its first file comes after the
        // start: five seconds after that file, a line that has not shown will not.
        const qint64 patience = shows ? 5000 : 1500;
        QElapsedTimer sinceFirstFile;
        const auto enough = [&](const QByteArray& terminal) {
            if (shows && terminal.contains("tiles\x1b[K")) {
                return true;
            }
            if (!sinceFirstFile.isValid() && QFile::exists(firstFile)) {
                sinceFirstFile.start();
            }
            return sinceFirstFile.isValid() && sinceFirstFile.elapsed() > patience;
        };
        const StoppedRun run =
            RunStopped({"--seed", "1", "--count", "1000000", "G.bmp"}, out, err, enough);
        QVERIFY2(run.ranUntilStopped, run.errFile.constData());
        QCOMPARE(run.outFile, QByteArray());
        QCOMPARE(run.errFile, QByteArray());
        QCOMPARE(run.pipe, QByteArray());
        if (shows) {
            QVERIFY2(kProgressLine.match(QString::fromLatin1(run.terminal)).hasMatch(),
                     run.terminal.toPercentEncoding().constData());
            QVERIFY(!run.terminal.contains('\n'));
        } else {
            QCOMPARE(run.terminal, QByteArray());
        }
    }

    /// The line waits for the batch's first second and, once shown, leaves the terminal's line
    /// empty when it goes; on a pipe it never writes.
    void progressLineWaitsASecondAndClearsItself() {
        int terminal = -1;
        int terminalSide = -1;
        QCOMPARE(openpty(&terminal, &terminalSide, nullptr, nullptr, nullptr), 0);
        int pipeEnds[2];
        QCOMPARE(::pipe(pipeEnds), 0);
        std::FILE* onTerminal = fdopen(terminalSide, "w");
        std::FILE* inPipe = fdopen(pipeEnds[1], "w");
        QVERIFY(onTerminal != nullptr && inPipe != nullptr);
        {
            // A batch that ends within its first second shows nothing.
            ProgressLine quick(onTerminal);
            QThread::msleep(300);
            quick.Update(1, 1);
        }
        QCOMPARE(ReadFor(terminal, 50), QByteArray());
        {
            ProgressLine line(onTerminal);
            ProgressLine piped(inPipe);
            line.Update(1, 10);
            piped.Update(1, 10);
            QCOMPARE(ReadFor(terminal, 50), QByteArray());
            QThread::msleep(1100);
            line.Update(5, 10);
            piped.Update(5, 10);
            QCOMPARE(ReadFor(terminal, 200), QByteArray("\rMade 5 of 10 tiles\x1b[K"));
        }
        QCOMPARE(ReadFor(terminal, 200), QByteArray("\r\x1b[K"));
        std::fclose(inPipe);
        QCOMPARE(ReadFor(pipeEnds[0], 200), QByteArray());
        std::fclose(onTerminal);
        ::close(terminal);
        ::close(pipeEnds[0]);
    }
};

QTEST_GUILESS_MAIN(TestGrassTileStreams)
#include "test_grass_tile_streams.moc"
