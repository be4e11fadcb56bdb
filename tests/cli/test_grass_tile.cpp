// SPDX-License-Identifier: MIT
// grass-tile run as a program: its options and their errors, and the files it writes, read back
// with the BMP reader beside this file and compared with runs of the generator made here.
#include <dirent.h>
#include <sys/stat.h>
#include <QtGlobal>
#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <array>
#include <csignal>
#include <functional>
#include <map>

#include "bmp_decoder.h"
#include "colors.h"
#include "core/canvas.h"
#include "core/random_grass.h"
#include "data_room.h"
#include "file_bytes.h"
#include "files/file_system.h"
#include "files/system_name.h"
#include "grass_tile_run.h"
#include "picture.h"
#include "problem.h"
#include "reference_picture.h"
#include "stream_failure.h"

namespace {

using Columns = std::array<ColorColumn, kColumnCount>;

/// The default columns with some replaced: index and column.
Columns DefaultsWith(std::initializer_list<std::pair<int, ColorColumn>> changes) {
    Columns columns = DefaultColorColumns();
    for (const auto& [index, column] : changes) {
        // The index is not checked, so it must be a valid column number. When an index is given
        // twice, the later column wins, as it does for a repeated --column option.
        columns[std::size_t(index)] = column;
    }
    return columns;
}

/// The standard stream of grass-tile that cannot be written.
enum class ClosedStream { Output, Error };

cli::Picture ReadBmpFile(const QString& path) {
    const bmp::Decoded decoded = bmp::DecodeFile(path);
    // A file that cannot be decoded gives a warning and an empty 0 x 0 picture, so the caller's
    // next check of the width fails and the log says why.
    if (!decoded.ok) {
        qWarning("%s: %s", qPrintable(path), qPrintable(decoded.problem));
        return {};
    }
    // A BMP may carry a negative height to mark top-down rows. Picture has only a plain size, so
    // the sign is dropped here.
    return {decoded.width, std::abs(decoded.height), decoded.pixels};
}

cli::Picture ReadPngFile(const QString& path) {
    return PictureOf(QImage(path));
}

/// Tilesets and terrain sets of an 8192 x 8192 sheet, 201 MB, each made in a second or so.
void SetsOfALargeSheet() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("sheet");
    const QStringList tileset{"--seed", "1",         "--count", "4096",  "--scale",
                              "4",      "--tileset", "t.tsx",   "--map", "t.tmx"};
    const QStringList terrain{
        "--seed",  "1", "--count",   "64",    "--ground-count", "64",   "--transition-count", "64",
        "--scale", "8", "--terrain", "t.tsx", "--map",          "t.tmx"};
    QTest::newRow("tileset, PNG") << tileset << "t.png";
    QTest::newRow("tileset, BMP") << tileset + QStringList{"t.bmp"} << "t.bmp";
    QTest::newRow("terrain set, PNG") << terrain << "t.png";
    QTest::newRow("terrain set, BMP") << terrain + QStringList{"t.bmp"} << "t.bmp";
}
constexpr qint64 kLargeSheetBytes = qint64(8192) * 8192 * 3;

}  // namespace

// Lets the data tables carry these types through QVariant for addColumn and QFETCH. The macro
// specialises a template of Qt's, so it has to stand outside the unnamed namespace that holds the
// types.
Q_DECLARE_METATYPE(Columns)
Q_DECLARE_METATYPE(ClosedStream)

class TestGrassTile : public QObject {
    Q_OBJECT

  private:
    // One directory serves the whole class. cleanup() empties it after each test function and each
    // data row, so a test may count on finding it empty and may compare the complete list of
    // files.
    QTemporaryDir dir_;

    QString In(const QString& name) const { return dir_.filePath(name); }

    /// Runs grass-tile in the test's directory; `standardOutput`, when given, is the file its
    /// standard output goes to.
    Outcome Run(const QStringList& arguments, const QString& standardOutput = {}) const {
        QProcess process;
        process.setWorkingDirectory(dir_.path());
        if (!standardOutput.isEmpty()) {
            process.setStandardOutputFile(standardOutput);
        }
        process.start(QStringLiteral(GRASS_TILE), arguments);
        return Finished(process);
    }

#if !defined(Q_OS_WIN)
    /// Runs grass-tile in the test's directory with one standard stream a pipe whose reader has
    /// gone before the program starts, as `grass-tile - | head -c 10` meets it once head has
    /// read its fill, so that every write to that stream fails. The program starts with SIGPIPE
    /// at its default, as a shell starts it, whatever this test's own is.
    Outcome RunIntoClosedPipe(const QStringList& arguments, ClosedStream closed) const {
        int ends[2] = {-1, -1};
        if (::pipe(ends) != 0) {
            return {};
        }
        ::close(ends[0]);
        const int writer = ends[1];
        const int stream = closed == ClosedStream::Output ? STDOUT_FILENO : STDERR_FILENO;
        QProcess process;
        process.setWorkingDirectory(dir_.path());
        process.setChildProcessModifier([writer, stream] {
            ::signal(SIGPIPE, SIG_DFL);
            ::dup2(writer, stream);
            ::close(writer);
        });
        process.start(QStringLiteral(GRASS_TILE), arguments);
        const Outcome outcome = Finished(process);
        ::close(writer);
        return outcome;
    }
#else
    /// Runs grass-tile in the test's directory with one standard stream a pipe whose reader has
    /// gone before the program starts, so that every write to that stream fails.
    Outcome RunIntoClosedPipe(const QStringList& arguments, ClosedStream closed) const {
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE reader = nullptr;
        HANDLE writer = nullptr;
        if (!CreatePipe(&reader, &writer, &inherited, 0)) {
            return {};
        }
        CloseHandle(reader);
        QProcess process;
        process.setWorkingDirectory(dir_.path());
        process.setCreateProcessArgumentsModifier([&](QProcess::CreateProcessArguments* start) {
            start->inheritHandles = TRUE;
            start->startupInfo->dwFlags |= STARTF_USESTDHANDLES;
            (closed == ClosedStream::Output ? start->startupInfo->hStdOutput
                                            : start->startupInfo->hStdError) = writer;
        });
        process.start(QStringLiteral(GRASS_TILE), arguments);
        const Outcome outcome = Finished(process);
        CloseHandle(writer);
        return outcome;
    }
#endif

#if defined(Q_OS_WIN)
    /// A console of the test's own, which the programs it starts share, so that Ctrl-C can be
    /// sent to them: a test runs with none, or with one that cannot take Ctrl-C (Wine's, when
    /// its output is a pipe). The test itself lets Ctrl-C pass while it lives.
    struct ConsoleOfOurOwn {
        bool made = false;
        ConsoleOfOurOwn() {
            FreeConsole();
            made = AllocConsole() && SetConsoleCtrlHandler(Ignore, TRUE);
        }
        ~ConsoleOfOurOwn() {
            SetConsoleCtrlHandler(Ignore, FALSE);
            FreeConsole();
        }
        static BOOL WINAPI Ignore(DWORD) { return TRUE; }
    };

    /// Starts `process` in the test's console, not in a hidden one of its own as QProcess
    /// does when the test's console has no window.
    static void ShareConsole(QProcess* process) {
        process->setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* start) {
            // Each of these three flags would part the child from the test's console, and then the
            // Ctrl-C event would not reach it.
            start->flags &= ~DWORD(CREATE_NO_WINDOW | CREATE_NEW_CONSOLE | DETACHED_PROCESS);
        });
    }

    /// A console without a window, which the test attaches to so that it can read its screen:
    /// Wine's AllocConsole makes a console that dies at once without a display to open its window
    /// on. It is the console of a cmd.exe started without a window, kept waiting on its input.
    struct WindowlessConsole {
        // Owns the console's lifetime: the console exists because this cmd.exe is running, so the
        // process has to stay alive for as long as the test reads the screen.
        QProcess keeper;
        bool made = false;
        WindowlessConsole() {
            keeper.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* start) {
                // Windows ignores CREATE_NO_WINDOW when it is combined with either of the two
                // flags removed here, so they have to be cleared, not just outvoted.
                start->flags = (start->flags & ~DWORD(CREATE_NEW_CONSOLE | DETACHED_PROCESS)) |
                               CREATE_NO_WINDOW;
            });
            keeper.start(QStringLiteral("cmd.exe"), {QStringLiteral("/d"), QStringLiteral("/q")});
            if (!keeper.waitForStarted()) {
                // Leaves made at false, which the test checks before it uses the console.
                return;
            }
            // Lets go of any console the test already has, since AttachConsole fails for a process
            // that is still attached to one.
            FreeConsole();
            // Its console is made as cmd.exe starts, a moment after the process exists.
            made = WaitFor([this] { return AttachConsole(DWORD(keeper.processId())) != FALSE; });
        }
        ~WindowlessConsole() {
            FreeConsole();
            // The end of its input makes cmd.exe exit by itself. Only if it is still there after
            // 20 seconds is it killed, and the last wait then collects it.
            keeper.closeWriteChannel();
            if (!keeper.waitForFinished(20000)) {
                keeper.kill();
                keeper.waitForFinished();
            }
        }
    };

    /// Rows wider than any message, so that a row of the screen is a line of text.
    static constexpr SHORT kScreenWidth = 1000;

    /// Runs grass-tile in the test's console (a WindowlessConsole) with its standard error that
    /// console's screen, and reads back what the run left there: the lines from where the
    /// cursor stood before it to where it stands after, each ended with "\n" but the last.
    Outcome RunIntoConsole(const QStringList& arguments) const {
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        const HANDLE screen =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
        CONSOLE_SCREEN_BUFFER_INFO before{};
        if (screen == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(screen, &before) ||
            !SetConsoleScreenBufferSize(screen, COORD{kScreenWidth, before.dwSize.Y}) ||
            !GetConsoleScreenBufferInfo(screen, &before)) {
            return {-1, {}, QStringLiteral("(no screen: error %1)").arg(GetLastError())};
        }
        QProcess process;
        process.setWorkingDirectory(dir_.path());
        process.setCreateProcessArgumentsModifier([&](QProcess::CreateProcessArguments* start) {
            start->flags &= ~DWORD(CREATE_NO_WINDOW | CREATE_NEW_CONSOLE | DETACHED_PROCESS);
            start->inheritHandles = TRUE;
            start->startupInfo->dwFlags |= STARTF_USESTDHANDLES;
            start->startupInfo->hStdError = screen;
        });
        process.start(QStringLiteral(GRASS_TILE), arguments);
        Outcome outcome = Finished(process);
        CONSOLE_SCREEN_BUFFER_INFO after{};
        outcome.err = GetConsoleScreenBufferInfo(screen, &after)
                          ? ScreenText(screen, before.dwCursorPosition, after.dwCursorPosition)
                          : QStringLiteral("(the screen could not be read)");
        CloseHandle(screen);
        return outcome;
    }

    /// The characters of `screen` from `from` up to `to`, each row's trailing blanks dropped.
    static QString ScreenText(HANDLE screen, COORD from, COORD to) {
        QStringList lines;
        for (SHORT row = from.Y; row <= to.Y; ++row) {
            // The first row starts at the old cursor column and the last one ends before the new
            // cursor column; rows in between are read in full. If the cursor goes from column 0 of
            // row 5 to column 0 of row 6, row 5 is read whole and row 6 gives an empty line, so
            // the result is the message with one "\n" at its end.
            const SHORT first = row == from.Y ? from.X : 0;
            const SHORT end = row == to.Y ? to.X : kScreenWidth;
            // The lower limit of 0 covers a range that runs backwards within a row, where the
            // difference would be negative and turn into a huge size.
            std::wstring cells(std::size_t(std::max(0, end - first)), L' ');
            DWORD read = 0;
            if (!cells.empty() &&
                !ReadConsoleOutputCharacterW(screen, cells.data(), DWORD(cells.size()),
                                             COORD{first, row}, &read)) {
                return QStringLiteral("(row %1 could not be read)").arg(row);
            }
            // Uses the number of cells actually read. For an empty range nothing is read, the
            // count stays 0 and the line is empty.
            QString line = QString::fromWCharArray(cells.data(), qsizetype(read));
            // A screen row is padded with blanks that the program never wrote, so they are cut. In
            // the last row the range ends at the cursor, so its blanks were part of the output and
            // are kept.
            while (row < to.Y && line.endsWith(u' ')) {
                line.chop(1);
            }
            lines << line;
        }
        return lines.join(u'\n');
    }
#endif

    /// Every entry of the test's directory, by name, hidden ones included (a staged file that
    /// stayed behind is a `.NAME.XXXXXX`), and names that are not UTF-8, which QDir leaves out.
    QStringList Files() const {
        QStringList names;
        for (const QByteArray& name : RawFiles()) {
            // Decodes the names for display and comparison. A test that needs the exact bytes of a
            // name has to use RawFiles().
            names << QFile::decodeName(name);
        }
        // The directory is read in no particular order, and the tests compare with lists written
        // in sorted order.
        names.sort();
        return names;
    }

    /// The names of Files() as the system gives them.
    std::vector<QByteArray> RawFiles() const {
        std::vector<QByteArray> names;
        DIR* directory = ::opendir(QFile::encodeName(dir_.path()).constData());
        // A directory that cannot be opened counts as one without entries.
        if (directory == nullptr) {
            return names;
        }
        while (const dirent* entry = ::readdir(directory)) {
            const QByteArray name(entry->d_name);
            // Every directory lists itself and its parent under these names; with them in the list
            // it would never look empty.
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        ::closedir(directory);
        return names;
    }

    /// The content of every file in the test's directory, by name.
    std::map<QString, QByteArray> Contents() const {
        std::map<QString, QByteArray> contents;
        for (const QString& name : Files()) {
            // Reads whole files into memory, so that two of these maps, one taken before a run and
            // one after, can be compared directly to show whether the run changed anything.
            contents[name] = FileBytes(In(name));
        }
        return contents;
    }

    /// Starts grass-tile in the test's directory without waiting for it.
    void Start(QProcess* process, const QStringList& arguments) const {
        process->setWorkingDirectory(dir_.path());
        process->start(QStringLiteral(GRASS_TILE), arguments);
        // A failed check here marks the test as failed but returns from this helper only; the
        // calling test goes on with its next line.
        QVERIFY(process->waitForStarted());
    }

    /// Waits up to 20 s for `ready` to hold, looking every 5 ms.
    static bool WaitFor(const std::function<bool()>& ready) {
        QElapsedTimer timer;
        timer.start();
        // The condition is looked at before the clock, so one that already holds returns true
        // without any sleep. Since a false result means the time ran out, callers need to check
        // it.
        while (!ready()) {
            if (timer.elapsed() > 20000) {
                return false;
            }
            QThread::msleep(5);
        }
        return true;
    }

    /// Runs grass-tile with at most `limit` bytes of data, to its end.
    void RunUnderDataLimit(QProcess* process, qint64 limit, const QStringList& arguments) const {
#if defined(Q_OS_UNIX)
        // The modifier runs in the child after the fork and before the program replaces it, so the
        // limit binds grass-tile and leaves the test process alone.
        process->setChildProcessModifier([limit] {
            // The soft and the hard limit are the same, so the program cannot raise its own soft
            // limit again.
            const rlimit data{rlim_t(limit), rlim_t(limit)};
            ::setrlimit(RLIMIT_DATA, &data);
        });
#else
        Q_UNUSED(limit);
#endif
        Start(process, arguments);
        // Like the check in Start, a failure here ends only this helper, so the calling test still
        // reads the process afterwards.
        QVERIFY(process->waitForFinished(60000));
    }

  private slots:
    void init() {
        // Qt Test calls init() before each test function and each data row, so a temporary
        // directory that could not be created shows up as a failure here rather than as odd errors
        // from the program.
        QVERIFY(dir_.isValid());
    }

    void cleanup() {
        // On Windows a program that has just ended may hold its output a moment longer, and a
        // file held so cannot be removed yet: try again until the directory is empty.
        QTRY_VERIFY_WITH_TIMEOUT(EmptiedDirectory(), 10000);
    }

    /// Removes everything in the test's directory; true once nothing is left there.
    bool EmptiedDirectory() const {
        // QDir cannot remove a name that is not UTF-8.
        for (const QByteArray& name : RawFiles()) {
            ::unlink(QFile::encodeName(dir_.path()) + '/' + name);
        }
        // Removes the directory itself as well, so the next line makes it again under the same
        // path, which dir_ still hands out to the tests.
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
        // Looks at the directory afresh instead of relying on the calls above, which lets
        // cleanup() repeat the attempt. Returning bool also keeps Qt Test from running this slot
        // as a test, since it takes only those that return void.
        return RawFiles().empty();
    }

    void helpAndVersion() {
        const Outcome help = Run({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.OutText().contains(QStringLiteral("--seed")));
        QVERIFY(help.OutText().contains(QStringLiteral("OUTPUT")));
        const Outcome version = Run({QStringLiteral("--version")});
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.OutText(), QStringLiteral("grass-tile " GRASS_VERSION "\n"));
        QVERIFY(Files().isEmpty());
    }

    void refusesWithOneLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("mentions");
        const auto row = [](const char* name, QStringList arguments, int exitCode,
                            const char* mentions) {
            QTest::newRow(name) << arguments << exitCode << QString::fromUtf8(mentions);
        };
        const QString grassZero = QStringLiteral("0,0,0,0");
        row("unknown option", {"--bogus", "a.bmp"}, 2, "bogus");
        // Standard error in UTF-8 to a pipe, on Windows too (a console gets UTF-16).
        row("a name with a multiplication sign in no directory", {"--seed", "1", "missing/é×.bmp"},
            1, "\"missing/é×.bmp\": there is no directory \"missing\"");
        row("no output", {"--seed", "1"}, 2, "file");
        row("two outputs", {"a.bmp", "b.bmp"}, 2, "a.bmp, b.bmp");
        row("option without its value", {"a.bmp", "--seed"}, 2, "seed");
        row("seed not a number", {"--seed", "noon", "a.bmp"}, 2, "noon");
        row("seed with trailing text", {"--seed", "12x", "a.bmp"}, 2, "12x");
        row("seed infinite", {"--seed", "inf", "a.bmp"}, 2, "inf");
        row("seed too large to tell variants apart", {"--seed", "1e9", "--count", "2", "a.bmp"}, 2,
            "1e9");
        row("count zero", {"--count", "0", "a.bmp"}, 2, "--count");
        row("count with a fraction", {"--count", "2.5", "a.bmp"}, 2, "2.5");
        row("count negative", {"--count", "-3", "a.bmp"}, 2, "-3");
        row("count beyond the most", {"--count", "1000001", "a.bmp"}, 2, "1000001");
        row("count beyond int", {"--count", "99999999999", "a.bmp"}, 2, "99999999999");
        row("scale zero", {"--scale", "0", "a.bmp"}, 2, "--scale");
        row("scale 17", {"--scale", "17", "a.bmp"}, 2, "17");
        row("sheet wider than the count", {"--count", "3", "--sheet", "4", "a.bmp"}, 2, "--sheet");
        row("sheet too large", {"--count", "600", "--sheet", "600", "a.bmp"}, 2,
            "The sheet would be 19200 x 32 pixels");
        row("sheet beyond 32 bits",
            {"--count", "1000000", "--sheet", "1", "--scale", "16", "--preview", "p.bmp", "a.bmp"},
            2, "4096000000");
        row("preview sheet too large",
            {"--count", "100", "--sheet", "100", "--preview", "p.bmp", "a.bmp"}, 2,
            "The preview sheet would be 25600 x 256 pixels");
        row("column index 5", {"--column", "5=1,2,3,4", "a.bmp"}, 2, "5=1,2,3,4");
        row("column without index", {"--column", "1,2,3,4", "a.bmp"}, 2, "1,2,3,4");
        row("column with three numbers", {"--column", "0=1,2,3", "a.bmp"}, 2, "0=1,2,3");
        row("column with five numbers", {"--column", "0=1,2,3,4,5", "a.bmp"}, 2, "0=1,2,3,4,5");
        row("column value not a number", {"--column", "2=10,green,30,5", "a.bmp"}, 2, "green");
        row("column value empty", {"--column", "2=10,,30,5", "a.bmp"}, 2, "--column 2");
        row("preview onto the tile", {"--preview", "a.bmp", "a.bmp"}, 2, "a.bmp");
        row("no grass to draw",
            {"-c", "0=" + grassZero, "-c", "1=" + grassZero, "-c", "2=" + grassZero, "-c",
             "3=" + grassZero, "a.bmp"},
            1, "add up to 0");
        row("no grass to draw in a batch",
            {"-c", "0=" + grassZero, "-c", "1=" + grassZero, "-c", "2=" + grassZero, "-c",
             "3=" + grassZero, "--count", "50", "--preview", "p.png", "a.bmp"},
            1, "add up to 0");
        row("a background percentage that would cancel the grass",
            {"-c", "0=1,1,1,60", "-c", "1=" + grassZero, "-c", "2=" + grassZero, "-c",
             "3=" + grassZero, "-c", "4=1,1,1,-60", "a.bmp"},
            2, "--column 4: the percentage needs to be from 0 to 100, not \"-60\"");
        row("a percentage above 100", {"-c", "4=1,2,3,101", "a.bmp"}, 2,
            "from 0 to 100, not \"101\"");
        row("a negative percentage", {"-c", "4=1,2,3,-59", "a.bmp"}, 2, "not \"-59\"");
        row("a ground percentage above 100",
            {"--terrain", "land.tsx", "--ground-column", "2=1,2,3,100.6"}, 2,
            "--ground-column 2: the percentage needs to be from 0 to 100");
        row("--help-all alone", {"--help-all"}, 2, "Unknown option 'help-all'");
        row("--help-all with a file", {"--help-all", "a.bmp"}, 2, "Unknown option 'help-all'");
        row("seed one past the whole numbers a float tells apart", {"--seed", "16777217", "a.bmp"},
            2, "from -16777216 to 16777216");
        row("seed beyond a float", {"--seed", "1e39", "a.bmp"}, 2, "from -16777216 to 16777216");
        row("seed beyond a double", {"--seed", "-1e400", "a.bmp"}, 2, "\"-1e400\"");
        row("seed a float would round", {"--seed", "16000000.5", "a.bmp"}, 2,
            "holds exactly, such as 12345 or 0.5 (not 0.1), not \"16000000.5\"");
        row("an output that is only an extension", {".bmp"}, 2,
            "OUTPUT \".bmp\" is only an extension");
        row("a preview that is only an extension", {"-p", ".PNG", "a.bmp"}, 2,
            "--preview \".PNG\" is only an extension");
        row("an unnamed ground",
            {"--terrain", "land.tsx", "--ground-column", "0=1,1,1,0", "--ground-column",
             "1=1,1,1,0", "--ground-column", "2=1,1,1,0", "--ground-column", "3=1,1,1,0"},
            1,
            "no ground to draw: the percentages of the ground columns 0 to 3 add up to 0. Give "
            "at least one of them a percentage above 0 with --ground-column.");
        row("empty output name", {""}, 2, "OUTPUT is empty");
        row("output a directory", {"."}, 2, "OUTPUT \".\" is a directory");
        row("empty preview name", {"--preview", "", "a.bmp"}, 2, "--preview is empty");
        row("preview a directory", {"--preview", "..", "a.bmp"}, 2,
            "--preview \"..\" is a directory");
        row("a JPEG name", {"g.jpg"}, 2, "it writes BMP and PNG");
        row("numbered tiles to standard output", {"--count", "2", "-"}, 2,
            "standard output) takes one picture");
        row("format for a file", {"--format", "png", "a.bmp"}, 2, "--format is for a picture");
        row("format unknown", {"--format", "gif", "-"}, 2, "--format needs bmp or png");
        row("both to standard output", {"--preview", "-", "-"}, 2, "both be written");
        const QStringList tileset = {"--tileset", "t.tsx"};
        const QStringList withMap = tileset + QStringList{"--map", "m.tmx"};
        row("map size 0", withMap + QStringList{"--map-size", "0x5"}, 2, "--map-size needs WxH");
        row("map size malformed", withMap + QStringList{"--map-size", "16by12"}, 2, "\"16by12\"");
        row("map larger than the limit", withMap + QStringList{"--map-size", "1001x10"}, 2,
            "from 1 to 1000");
        row("map size without a map", tileset + QStringList{"--map-size", "4x4"}, 2,
            "--map-size is the size of the sample map");
        row("tileset name without .tsx", {"--tileset", "t.xml"}, 2, "ends in .tsx");
        row("map name without .tmx", tileset + QStringList{"--map", "m.xml"}, 2, "ends in .tmx");
        row("sheet not dividing the count", tileset + QStringList{"-n", "7", "--sheet", "3"}, 2,
            "--sheet 3 does not divide the 7 tiles");
        row("tileset sheet too large", tileset + QStringList{"-n", "600", "--sheet", "600"}, 2,
            "19200 x 32");
        row("weights of the wrong length", tileset + QStringList{"-n", "3", "--weights", "1,2"}, 2,
            "one weight for each of the 3 variants, not 2");
        row("every weight 0", tileset + QStringList{"-n", "3", "--weights", "0,0,0"}, 2,
            "--weights are all 0");
        row("a negative weight", tileset + QStringList{"-n", "3", "--weights", "1,-2,1"}, 2,
            "\"-2\"");
        row("an infinite weight", tileset + QStringList{"-n", "2", "--weights", "1,1e999"}, 2,
            "\"1e999\"");
        row("weights whose sum is infinite",
            tileset + QStringList{"-n", "3", "--weights", "1.7e308,1.7e308,1.7e308"}, 2,
            "--weights add up to more than a number can hold");
        row("weights whose sum is infinite, with a map",
            withMap + QStringList{"-n", "3", "--weights", "1.7e308,1.7e308,1.7e308"}, 2,
            "--weights add up to more than a number can hold");
        row("a tileset that is only an extension", {"--tileset", ".tsx"}, 2,
            "--tileset \".tsx\" is only an extension");
        row("a tileset's sheet that is only an extension", tileset + QStringList{".png"}, 2,
            "OUTPUT \".png\" is only an extension");
        row("a map that is only an extension", tileset + QStringList{"--map", ".TMX"}, 2,
            "--map \".TMX\" is only an extension");
        row("a tileset whose name XML cannot carry", {"--tileset", "t\x1f.tsx"}, 2,
            "holds a character that an XML file cannot carry");
        row("a sheet whose name XML cannot carry", tileset + QStringList{"t\x08.png"}, 2,
            "The name OUTPUT");
        row("a terrain set whose name XML cannot carry", {"--terrain", "l\xef\xbf\xbe.tsx"}, 2,
            "cannot carry");
        row("a tileset a map names with a character XML cannot carry",
            {"--tileset", "d\x1f/t.tsx", "--map", "m.tmx"}, 2,
            "The name --tileset \"d\x1f/t.tsx\" holds a character");
        row("a weight that is no number", tileset + QStringList{"-n", "2", "--weights", "1,inf"}, 2,
            "\"inf\"");
        const QStringList terrain = {"--terrain", "land.tsx"};
        row("terrain with a tileset", terrain + tileset, 2, "--tileset and --terrain do not go");
        row("terrain name without .tsx", {"--terrain", "land.tmx"}, 2,
            "--terrain needs a name that ends in .tsx");
        row("an unknown ground column", terrain + QStringList{"--ground-column", "5=1,2,3,4"}, 2,
            "--ground-column needs the form I=R,G,B,P");
        row("a ground background that is the grass's",
            terrain + QStringList{"--ground-column", "4=48,119,48,10"}, 2,
            "Tiled would show both terrains in one colour");
        row("the same background, read alike",
            terrain + QStringList{"-c", "4=10.4,20,30,40", "--ground-column", "4=10,20.2,30,5"}, 2,
            "both terrains in one colour");
        row("a grass count of 0", terrain + QStringList{"-n", "0"}, 2,
            "--count with --terrain needs a whole number from 1 to 64, not \"0\"");
        row("a ground count of 0", terrain + QStringList{"--ground-count", "0"}, 2,
            "--ground-count needs a whole number from 1 to 64");
        row("too many grass tiles", terrain + QStringList{"-n", "65"}, 2,
            "--count with --terrain needs a whole number from 1 to 64, not \"65\"");
        row("a terrain map larger than the limit",
            terrain + QStringList{"--map", "m.tmx", "--map-size", "1000x1001"}, 2,
            "from 1 to 1000");
        row("a terrain sheet that leaves cells empty", terrain + QStringList{"--sheet", "5"}, 2,
            "--sheet 5 does not divide the 16 tiles");
        row("ground options without a terrain", {"--ground-count", "2", "a.bmp"}, 2,
            "--ground-count belongs to a terrain set");
        row("weights for a terrain", terrain + QStringList{"--weights", "1"}, 2, "give --tileset");
        row("ground seeds that clash with grass seeds, below 0",
            terrain + QStringList{"--seed", "-16777216"}, 2,
            "--seed -16777216 is too small to give 1 grass and 1 ground layers seeds of their "
            "own.");
        row("transition seeds that clash",
            terrain + QStringList{"--seed", "8388609", "--transition-count", "3"}, 2,
            "--seed 8388609 is too large to give 1 grass and 1 ground layers and 2 transition "
            "variants seeds of their own.");
        row("one transition variant whose seed clashes",
            terrain + QStringList{"--seed", "16777214", "--transition-count", "2"}, 2,
            "--seed 16777214 is too large to give 1 grass and 1 ground layers and 1 transition "
            "variant seeds of their own.");
        row("transition seeds that clash at the largest seed",
            {"--seed", "16777215", "-n", "1", "--transition-count", "3", "--terrain", "d.tsx"}, 2,
            "--seed 16777215 is too large to give 1 grass and 1 ground layers and 2 transition "
            "variants");
        row("weights without a tileset", {"--weights", "1", "a.bmp"}, 2, "give --tileset");
        row("map without a tileset", {"--map", "m.tmx", "a.bmp"}, 2, "give --tileset");
        row("preview with a tileset", tileset + QStringList{"--preview", "p.bmp"}, 2,
            "--preview does not go with --tileset or --terrain");
        row("a tileset's sheet that is no image", tileset + QStringList{"t.txt"}, 2,
            "end it in .png or .bmp");
        row("a tileset onto its sheet", {"--tileset", "t.tsx", "t.tsx"}, 2, "end it in .png");
        row("a map named twice, the last without .tmx",
            withMap + QStringList{"m.png", "--map", "m.png"}, 2, "ends in .tmx");
        row("directory missing", {"missing/a.bmp"}, 1, "there is no directory \"missing\"");
        row("sheet into a missing directory", {"--count", "4", "--sheet", "2", "missing/s.png"}, 1,
            "missing/s.png");
    }

    void refusesWithOneLine() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, mentions);
        const Outcome outcome = Run(arguments);
        QCOMPARE(outcome.exitCode, exitCode);
        QVERIFY2(outcome.err.startsWith(QStringLiteral("grass-tile: ")), qPrintable(outcome.err));
        QCOMPARE(outcome.err.count(u'\n'), 1);
        QVERIFY(outcome.err.endsWith(u'\n'));
        QVERIFY2(outcome.err.contains(mentions), qPrintable(outcome.err));
        QCOMPARE(outcome.OutText(), QString());
        QCOMPARE(Files(), QStringList());
    }

    /// A message on a console is the sentence itself, character for character, whatever the
    /// console's code page: a "×", quotes and letters of other scripts in a name it repeats.
    void aMessageReachesAConsoleIntact_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Builds the complete sentence, since this test compares the whole text and not just a
        // part of it. Only the name after missing/ changes between the rows.
        const auto noDirectory = [](const char* name) {
            return QStringLiteral(
                       "grass-tile: Could not write \"missing/%1\": there is no "
                       "directory \"missing\"; create it first, or name another one. "
                       "(variant 1 of 1, seed 1)\n")
                .arg(QString::fromUtf8(name));
        };
        QTest::newRow("a multiplication sign and quotes")
            << QStringList{"--seed", "1", "missing/é×.bmp"} << 1 << noDirectory("é×.bmp");
        QTest::newRow("Greek and Chinese in a usage error")
            << QStringList{"--tileset", "Ώ草.xml"} << 2
            << QStringLiteral(
                   "grass-tile: --tileset needs a name that ends in .tsx, such as "
                   "Grass.tsx, not \"Ώ草.xml\".\n");
        // U+1F331 takes two 16-bit units in UTF-16, so a program that cuts or converts its text
        // one unit at a time would damage it.
        QTest::newRow("a character beyond 16 bits")
            << QStringList{"--seed", "1", "missing/\U0001F331.bmp"} << 1
            << noDirectory("\U0001F331.bmp");
    }

    void aMessageReachesAConsoleIntact() {
#if !defined(Q_OS_WIN)
        QSKIP("Linux writes a terminal the bytes it writes a pipe, which refusesWithOneLine reads");
#else
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        WindowlessConsole console;
        QVERIFY(console.made);
        const Outcome outcome = RunIntoConsole(arguments);
        QCOMPARE(outcome.err, message);
        QCOMPARE(outcome.exitCode, exitCode);
        QCOMPARE(outcome.OutText(), QString());
        QCOMPARE(Files(), QStringList());
#endif
    }

    /// A tileset's files are written as a set: a failure before the renames replaces nothing.
    void aFailedSetReplacesNothing() {
        const QByteArray old = "the old file";
        // Puts old files under the names of the sheet and the tileset. Each QFile closes at the
        // end of its round, so the bytes are on disk before the snapshot is taken.
        for (const char* name : {"t.png", "t.tsx"}) {
            QFile file(In(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        const std::map<QString, QByteArray> before = Contents();
        // Only the map goes to a directory that does not exist. The sheet and the tileset could be
        // written, so this shows that they wait for the whole set.
        const Outcome outcome =
            Run({"--seed", "1", "--count", "4", "--tileset", "t.tsx", "--map", "missing/t.tmx"});
        QCOMPARE(outcome.exitCode, 1);
        QVERIFY2(outcome.err.contains(QStringLiteral("there is no directory \"missing\"")),
                 qPrintable(outcome.err));
        // Compares names and bytes together. A staged file that stayed behind would be one more
        // entry in the map and fail it as well.
        QVERIFY(Contents() == before);
        QCOMPARE(Files(), (QStringList{"t.png", "t.tsx"}));
    }

    /// A directory where one of a set's files would go is refused before anything is written,
    /// so the old set stays whole.
    void aSetWithADirectoryForAFileReplacesNothing() {
        const QByteArray old = "the old file";
        for (const char* name : {"t.png", "t.tsx"}) {
            QFile file(In(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        // The set's third file is to have this name, and a file cannot replace a directory.
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("t.tmx")));
        const QStringList before = Files();
        const Outcome outcome =
            Run({"--seed", "1", "--count", "4", "--tileset", "t.tsx", "--map", "t.tmx"});
        // Code 2, where the missing directory in the test above gives 1: the name is refused as a
        // wrong argument before any work starts.
        QCOMPARE(outcome.exitCode, 2);
        QVERIFY2(outcome.err.contains(QStringLiteral("--map \"t.tmx\" is a directory")),
                 qPrintable(outcome.err));
        QCOMPARE(outcome.err.count(u'\n'), 1);
        QCOMPARE(FileBytes(In("t.png")), old);
        QCOMPARE(FileBytes(In("t.tsx")), old);
        // The list taken before the run includes the directory t.tmx, which must still be there
        // beside the two old files.
        QCOMPARE(Files(), before);
    }

    /// A symbolic link named as a file to write is replaced by the file itself, as a rename
    /// replaces a name: the file it pointed at, if any, stays as it was, and a link to a folder
    /// where a file goes is refused like the folder.
    void aSymbolicLinkIsReplacedNotWrittenThrough_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("target");  // what the link points at: a file, nothing, a folder
        QTest::newRow("a tile") << QStringList{"--seed", "1", "t.bmp"} << "t.bmp"
                                << "old.bmp";
        QTest::newRow("a link that leads nowhere") << QStringList{"--seed", "1", "t.bmp"} << "t.bmp"
                                                   << "missing.bmp";
        QTest::newRow("a set's TSX") << QStringList{"--seed", "1", "--tileset", "t.tsx"} << "t.tsx"
                                     << "old.tsx";
        QTest::newRow("a link to a folder") << QStringList{"--seed", "1", "t.bmp"} << "t.bmp"
                                            << "folder";
    }

    void aSymbolicLinkIsReplacedNotWrittenThrough() {
#if defined(Q_OS_WIN)
        QSKIP("A symbolic link on Windows needs rights that a test does not have");
#endif
        QFETCH(QStringList, arguments);
        QFETCH(QString, link);
        QFETCH(QString, target);
        const bool folder = target == u"folder";
        if (folder) {
            QVERIFY(QDir(dir_.path()).mkdir(target));
        } else if (!target.startsWith(u"missing")) {
            QFile old(In(target));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        QVERIFY(QFile::link(target, In(link)));
        const std::map<QString, QByteArray> before = Contents();
        const Outcome outcome = Run(arguments);
        if (folder) {
            QCOMPARE(outcome.exitCode, 2);
            QVERIFY2(outcome.err.contains(QStringLiteral("\"%1\" is a directory").arg(link)),
                     qPrintable(outcome.err));
            QVERIFY(QFileInfo(In(link)).isSymLink());
            return;
        }
        QCOMPARE(outcome.exitCode, 0);
        const QFileInfo written(In(link));
        QVERIFY(!written.isSymLink());
        QVERIFY(written.isFile());
        QVERIFY(written.size() > 3);
        if (before.count(target) != 0) {
            QCOMPARE(FileBytes(In(target)), QByteArray("old"));
        } else {
            QVERIFY(!QFileInfo::exists(In(target)));
        }
        QVERIFY(Files().filter(QRegularExpression(QStringLiteral("^\\."))).isEmpty());
    }

    /// A name in the middle of a batch that cannot be written stops it: the variants before it
    /// are replaced, whole, and every file after it is the old one; no staged file stays.
    void aFailedBatchReplacesNothingAfterTheFailure() {
        QCOMPARE(Run({"--seed", "1", "--count", "40", "G.bmp"}).exitCode, 0);
        // Puts a directory in the place of the fifth file, so writing that name must fail while
        // its neighbours can still be replaced.
        QVERIFY(QFile::remove(In("G05.bmp")));
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("G05.bmp")));
        const std::map<QString, QByteArray> before = Contents();
        // A seed far from the first run's makes the new tiles differ from the old ones, so the
        // bytes tell which run a file comes from.
        const Outcome outcome = Run({"--seed", "100", "--count", "40", "G.bmp"});
        QCOMPARE(outcome.exitCode, 1);
        QVERIFY2(outcome.err.contains(QStringLiteral("\"G05.bmp\"")), qPrintable(outcome.err));
        QCOMPARE(outcome.err.count(u'\n'), 1);
        const std::map<QString, QByteArray> after = Contents();
        // 39 files and the directory G05.bmp make 40 names; any staged file would make it more.
        QCOMPARE(Files().size(), 40);
        for (const auto& [name, bytes] : after) {
            // Takes the two digits after the G, so "G05.bmp" gives 5. A staged name starts with a
            // dot, its two characters are no number, toInt() gives 0 and the range check fails.
            const int variant = name.mid(1, 2).toInt();
            QVERIFY2(variant >= 1 && variant <= 40, qPrintable(name));
            // Variants 1 to 4 come before the failure: they must be new and readable as a picture
            // of full size, not cut short. From 5 on nothing may have changed.
            if (variant < 5) {
                QVERIFY2(bytes != before.at(name), qPrintable(name));
                QCOMPARE(ReadBmpFile(In(name)).width, kTileSize);
            } else {
                QVERIFY2(bytes == before.at(name), qPrintable(name));
            }
        }
    }

    /// SIGINT, SIGTERM, SIGHUP (a closed terminal) and SIGQUIT in the middle of a large batch
    /// remove its staged files, and the program dies of the signal as it would have. On
    /// Windows, Ctrl-C does the same.
    void aSignalLeavesNoStagedFile_data() {
        QTest::addColumn<int>("signal");
#if defined(Q_OS_WIN)
        QTest::newRow("Ctrl-C") << int(CTRL_C_EVENT);
#else
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGQUIT") << SIGQUIT;
#endif
    }

    void aSignalLeavesNoStagedFile() {
        QFETCH(int, signal);
#if defined(Q_OS_WIN)
        ConsoleOfOurOwn console;
        QVERIFY(console.made);
#endif
        for (int attempt = 0; attempt < 3; ++attempt) {
            QProcess process;
#if defined(Q_OS_WIN)
            ShareConsole(&process);
#else
            // SIGQUIT would dump a core of the whole process: none is wanted here.
            process.setChildProcessModifier([] {
                const rlimit none{0, 0};
                ::setrlimit(RLIMIT_CORE, &none);
            });
#endif
            Start(&process, {"--seed", "1", "--count", "1000000", "--preview", "p.bmp", "g.bmp"});
            const int written = 200 * (attempt + 1);
            QVERIFY(WaitFor([&] { return Files().size() > written; }));
#if defined(Q_OS_WIN)
            QVERIFY(GenerateConsoleCtrlEvent(DWORD(signal), 0));
            QVERIFY(process.waitForFinished(20000));
            // Wine ends it with 0 where Windows says STATUS_CONTROL_C_EXIT: either is not a
            // batch that ran to its end, which the missing last file shows.
            QVERIFY(!QFile::exists(In(QStringLiteral("g1000000.bmp"))));
#else
            QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
            QVERIFY(process.waitForFinished(20000));
            QCOMPARE(process.exitStatus(), QProcess::CrashExit);
            QCOMPARE(process.exitCode(), signal);
#endif
            const QStringList staged = Files().filter(QRegularExpression(QStringLiteral("^\\.")));
            QVERIFY2(staged.isEmpty(), qPrintable(staged.join(u' ')));
            cleanup();
        }
    }

    /// Two runs that write the same set at once leave one whole set: the renames wait for the
    /// lock on the set's directory, held here while the run stages its files.
    void aSetWaitsForTheLockOnItsDirectory() {
        file_system::Handle lock = -1;
        // LockDirectory returns 0 on success. The lock has to be held before the program starts,
        // otherwise the program could finish its renames first.
        QCOMPARE(file_system::LockDirectory(SystemName(dir_.path()), &lock), 0);
        QProcess process;
        Start(&process, {"--seed", "1", "--count", "4", "--tileset", "t.tsx", "--map", "t.tmx"});
        // The set has three files, the sheet, the tileset and the map, so three names mean that
        // each has been staged.
        const bool staged = WaitFor([this] { return Files().size() == 3; });
        // Gives a program that ignores the lock time to rename its files, which the list taken
        // next would show.
        QThread::msleep(300);
        const QStringList whileLocked = Files();
        const QProcess::ProcessState state = process.state();
        // Released before any check that can leave the function. Otherwise a failed check would
        // return with the lock held and the program still waiting for it.
        file_system::Unlock(lock);
        QVERIFY(process.waitForFinished(20000));
        QVERIFY(staged);
        // All the names seen under the lock must be staged ones; a final name among them would
        // mean that a rename did not wait.
        for (const QString& name : whileLocked) {
            QVERIFY2(name.startsWith(u'.'), qPrintable(whileLocked.join(u' ')));
        }
        QCOMPARE(state, QProcess::Running);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(Files(), (QStringList{"t.png", "t.tmx", "t.tsx"}));
    }

    /// A BMP sheet is written from the sheet itself, row by row: the run needs little more memory
    /// than the sheet, where a copy of its pixels and of its file's bytes would need three times.
    void aBmpSheetTakesNearOneCopyOfMemory() {
        if (const char* why = WhyNoDataRoom()) {
            QSKIP(why);
        }
        constexpr qint64 kSheetBytes = qint64(8192) * 8192 * 3;
        QProcess process;
        RunUnderDataLimit(&process, kSheetBytes + 60 * 1024 * 1024,
                          {"--seed", "1", "--count", "65536", "--sheet", "256", "s.bmp"});
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 process.readAllStandardError().constData());
        QCOMPARE(QFileInfo(In("s.bmp")).size(), kSheetBytes + 54);
        QCOMPARE(Files(), QStringList{"s.bmp"});
    }

    /// A tileset or terrain set holds its sheet once: it is written from its pixels as it is
    /// encoded, so that the set fits in half a sheet more than the sheet. A copy of the pixels,
    /// their conversion to 32 bits or the file's bytes beside them would need twice the sheet.
    void aSetTakesNearOneCopyOfMemory_data() {
        SetsOfALargeSheet();
    }
    void aSetTakesNearOneCopyOfMemory() {
        if (const char* why = WhyNoDataRoom()) {
            QSKIP(why);
        }
        QFETCH(QStringList, arguments);
        QFETCH(QString, sheet);
        QProcess process;
        RunUnderDataLimit(&process, kLargeSheetBytes * 3 / 2, arguments);
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 process.readAllStandardError().constData());
        QCOMPARE(Files(), (QStringList{sheet, "t.tmx", "t.tsx"}));
        QCOMPARE(QImageReader(In(sheet)).size(), QSize(8192, 8192));
    }

    /// A set whose sheet does not fit is refused before anything is drawn, with the sheet's size,
    /// and nothing is written.
    void aSetWithNoRoomForItsSheetIsRefused_data() {
        SetsOfALargeSheet();
    }
    void aSetWithNoRoomForItsSheetIsRefused() {
        if (const char* why = WhyNoDataRoom()) {
            QSKIP(why);
        }
        QFETCH(QStringList, arguments);
        QProcess process;
        RunUnderDataLimit(&process, kLargeSheetBytes / 2, arguments);
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(
            err.endsWith(QStringLiteral("There is not enough memory for the sheet of 8192 × "
                                        "8192 pixels (201 MB): make fewer or smaller tiles.\n")),
            qPrintable(err));
        QCOMPARE(err.count(u'\n'), 1);
        QCOMPARE(Files(), QStringList());
    }

    /// Memory that runs out while the sheet is encoded is a failure with its message, exit 1,
    /// not an abort, and leaves nothing behind.
    void memoryThatRunsOutIsAFailure() {
        if (const char* why = WhyNoDataRoom()) {
            QSKIP(why);
        }
        // Room for the sheet's pixels, but not for its PNG's bytes beside them.
        constexpr qint64 kSheetBytes = qint64(8192) * 8192 * 3;
        const QStringList before = Files();
        QProcess process;
        RunUnderDataLimit(&process, kSheetBytes + 60 * 1024 * 1024,
                          {"--seed", "1", "--count", "65536", "--sheet", "256", "s.png"});
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(err.contains(QStringLiteral("There is not enough memory")), qPrintable(err));
        QCOMPARE(err.count(u'\n'), 1);
        QCOMPARE(Files(), before);
    }

    /// A name that is not UTF-8 names the file byte for byte, numbered and as a preview too.
    void aNameThatIsNotUtf8IsKeptByteForByte() {
#if !defined(Q_OS_UNIX)
        QSKIP("Windows names are UTF-16, so there is no byte that is not part of a character");
#else
        QProcess shell;
        shell.setWorkingDirectory(dir_.path());
        // The byte 0xFF, octal 377, occurs in no UTF-8 text, so the shell's printf makes it and no
        // QString has to carry it. The argument after the script becomes $0, which is the
        // program's path, and exec puts the program in the shell's place, so the exit code read
        // below is the program's.
        shell.start(QStringLiteral("/bin/sh"),
                    {"-c",
                     "exec \"$0\" --seed 3 --count 2 --preview \"$(printf 'p\\377.bmp')\" "
                     "\"$(printf '\\377.bmp')\"",
                     QStringLiteral(GRASS_TILE)});
        QVERIFY(shell.waitForFinished(60000));
        QCOMPARE(shell.exitCode(), 0);
        // The same seed and count under plain names give files whose bytes the oddly named ones
        // can be compared with.
        QCOMPARE(Run({"--seed", "3", "--count", "2", "--preview", "q.bmp", "t.bmp"}).exitCode, 0);
        const QByteArray directory = QFile::encodeName(dir_.path()) + '/';
        for (const char* number : {"01", "02"}) {
            const QString n = QString::fromLatin1(number);
            // Asks the system directly with the raw bytes of the name, because a round trip
            // through QString would not keep 0xFF as it is.
            QVERIFY(::access(directory + "\xff" + number + ".bmp", F_OK) == 0);
            QVERIFY(::access(directory + "p\xff" + number + ".bmp", F_OK) == 0);
            QFile tile;
            // Opened by its raw name and then handed to QFile as a descriptor. AutoCloseHandle
            // makes the QFile close it when it goes out of scope at the end of each round.
            const int fd = ::open(directory + "\xff" + number + ".bmp", O_RDONLY | O_CLOEXEC);
            QVERIFY(tile.open(fd, QIODevice::ReadOnly, QFile::AutoCloseHandle));
            QCOMPARE(tile.readAll(), FileBytes(In("t" + n + ".bmp")));
        }
        // Two runs, each with two tiles and two previews.
        QCOMPARE(Files().size(), 8);
        // These three bytes are U+FFFD, the character that stands in for undecodable input; a file
        // of that name would mean the byte had been replaced on the way. The literal is split
        // because the digits that follow would otherwise be read as part of the last hex escape.
        QVERIFY(::access(directory + "\xef\xbf\xbd"
                                     "01.bmp",
                         F_OK) != 0);
#endif
    }

    void tileMatchesTheGenerator_data() {
        QTest::addColumn<QStringList>("columnOptions");
        QTest::addColumn<Columns>("columns");  // as the options should read
        QTest::addColumn<float>("seed");
        QTest::addColumn<QString>("seedText");
        // Puts a --column option before each value, so the rows can list just the values.
        const auto columns = [](std::initializer_list<const char*> values) {
            QStringList options;
            for (const char* value : values) {
                options << QStringLiteral("--column") << QString::fromUtf8(value);
            }
            return options;
        };
        const Columns defaults = DefaultsWith({});
        QTest::newRow("defaults") << QStringList() << defaults << 43210.5f
                                  << QStringLiteral("43210.5");
        QTest::newRow("seed zero") << QStringList() << defaults << 0.0f << QStringLiteral("0");
        // A negative power of two, which a float holds exactly. It also checks that a value
        // starting with a minus sign is taken as the seed and not as an option.
        QTest::newRow("negative fraction")
            << QStringList() << defaults << -0.125f << QStringLiteral("-0.125");
        // The five percentages add up to 130 and the run still has to succeed: they are not
        // required to make 100.
        QTest::newRow("all five columns")
            << columns({"0=200,10,10,8", "1=10,200,10,39", "2=10,10,200,26", "3=250,250,0,44",
                        "4=0,0,0,13"})
            << Columns{{{200, 10, 10, 8},
                        {10, 200, 10, 39},
                        {10, 10, 200, 26},
                        {250, 250, 0, 44},
                        {0, 0, 0, 13}}}
            << 7.0f << QStringLiteral("7");
        // The seed's text has a leading plus sign, which must read as the same number 12.25.
        QTest::newRow("one column, others default")
            << columns({"4=255,255,255,90"}) << DefaultsWith({{4, {255, 255, 255, 90}}}) << 12.25f
            << QStringLiteral("+12.25");
        QTest::newRow("the last of a repeated column counts")
            << columns({"1=0,0,0,90", "1=1,2,3,50"}) << DefaultsWith({{1, {1, 2, 3, 50}}}) << 3.0f
            << QStringLiteral("3");
        // Fractions and blanks kept, the percent rounded half to even, nothing clamped.
        QTest::newRow("read as the window reads its boxes")
            << columns({"0=47.5, 128.5 ,1e2,30.5", "4=999,-5,48,40"})
            << DefaultsWith({{0, {47.5, 128.5, 100, 30}}, {4, {999, -5, 48, 40}}}) << 3.0f
            << QStringLiteral("3");
    }

    void tileMatchesTheGenerator() {
        QFETCH(QStringList, columnOptions);
        QFETCH(Columns, columns);
        QFETCH(float, seed);
        QFETCH(QString, seedText);
        const Outcome outcome = Run(columnOptions + QStringList{"--seed", seedText, "t.bmp"});
        QCOMPARE(outcome.exitCode, 0);
        QCOMPARE(outcome.err, QString());
        QCOMPARE(outcome.OutText(), QString());
        const cli::Picture picture = ReadBmpFile(In("t.bmp"));
        QCOMPARE(picture.width, kTileSize);
        QCOMPARE(picture.height, kTileSize);
        QCOMPARE(CellMismatch(picture, 0, 0, Draw(columns, seed).tile, 1), QString());
    }

    /// What a fixed seed makes stays what it was when the reference files were made.
    void outputIsPinned_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reference");
        // The reference file is the same one that the standard output row uses, so both ways of
        // writing have to give the same result.
        QTest::newRow("default tile") << QStringList{"--seed", "1", "t.bmp"} << "t.bmp"
                                      << "grass_tile_seed_1.bmp";
        QTest::newRow("sheet of four, doubled")
            << QStringList{"--seed", "1", "--count", "4", "--sheet", "2", "--scale", "2", "s.png"}
            << "s.png"
            << "grass_tile_seed_1_count_4_sheet_2_scale_2.png";
        // "-": standard output, in binary, so that no 0x0A byte becomes 0x0D 0x0A on Windows.
        QTest::newRow("default tile to standard output") << QStringList{"--seed", "1", "-"} << "-"
                                                         << "grass_tile_seed_1.bmp";
        // Standard output has no file extension to tell the format from, so the row names it with
        // --format.
        QTest::newRow("sheet of four, doubled, to standard output")
            << QStringList{"--seed",  "1", "--count",  "4",   "--sheet", "2",
                           "--scale", "2", "--format", "png", "-"}
            << "-"
            << "grass_tile_seed_1_count_4_sheet_2_scale_2.png";
    }

    void outputIsPinned() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(QString, reference);
        // For "-" the run's standard output is sent to a file of this name and checked like any
        // other; otherwise an empty name leaves the output on the pipe. Going through a file
        // avoids the text decoding that Run applies to piped output.
        const QString written = file == u"-" ? In("standard output") : In(file);
        const Outcome outcome = Run(arguments, file == u"-" ? written : QString());
        QCOMPARE(outcome.exitCode, 0);
        QCOMPARE(outcome.err, QString());
        // Gives an empty text when both agree, and otherwise the description that the next line
        // prints.
        const QString mismatch = reference::Mismatch(reference, FileBytes(written));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    /// A standard stream whose reader has gone fails the run with exit 1 and one line on
    /// standard error (none when standard error is the stream), and a picture meant for it
    /// leaves nothing behind, no staged file either: on Linux the broken pipe is a failed write,
    /// not SIGPIPE. /dev/full shows the same for a full stream in test_grass_tile_streams.
    void streamThatCannotBeWritten_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<ClosedStream>("closed");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("mentions");   // a pattern; empty: standard error stays empty
        QTest::addColumn<QStringList>("files");  // what the directory holds afterwards
        const ClosedStream out = ClosedStream::Output;
        const ClosedStream err = ClosedStream::Error;
        const QString output = QStringLiteral("^grass-tile: Could not write to standard output: ");
        const QString picture = QStringLiteral("^grass-tile: .*picture to standard output: ");
        QTest::newRow("help") << QStringList{"--help"} << out << 1 << output << QStringList();
        QTest::newRow("the seed line")
            << QStringList{"t.bmp"} << out << 1
            << "^grass-tile: The tiles are made, but their seed [0-9.]+ could not be printed: "
            << QStringList{"t.bmp"};
        QTest::newRow("a tile") << QStringList{"--seed", "1", "-"} << out << 1 << picture
                                << QStringList();
        QTest::newRow("a preview") << QStringList{"--seed", "1", "-p", "-", "t.bmp"} << out << 1
                                   << picture << QStringList{"t.bmp"};
        QTest::newRow("a PNG tile") << QStringList{"--seed", "1", "--format", "png", "-"} << out
                                    << 1 << picture << QStringList();
        QTest::newRow("a tile written before its staged preview")
            << QStringList{"--seed", "1", "-p", "p.bmp", "-"} << out << 1 << picture
            << QStringList();
        QTest::newRow("nothing for standard output")
            << QStringList{"--seed", "1", "t.bmp"} << out << 0 << QString() << QStringList{"t.bmp"};
        QTest::newRow("the seed line beside a tile on standard output")
            << QStringList{"-"} << err << 1 << QString() << QStringList();
        QTest::newRow("nothing for standard error, a tile on standard output")
            << QStringList{"--seed", "1", "-"} << err << 0 << QString() << QStringList();
        QTest::newRow("a usage error stays one")
            << QStringList{"--seed", "1", "-p", "-", "-"} << err << 2 << QString() << QStringList();
    }

    void streamThatCannotBeWritten() {
        QFETCH(QStringList, arguments);
        QFETCH(ClosedStream, closed);
        QFETCH(int, exitCode);
        QFETCH(QString, mentions);
        QFETCH(QStringList, files);
        const Outcome outcome = RunIntoClosedPipe(arguments, closed);
        VERIFY_NO_PROBLEM(StreamFailureProblem(outcome.exitCode, outcome.err, Files(),
                                               {exitCode, mentions, files}));
    }

    /// Files are written as this process writes any new file: 0666 less the umask.
    void writtenFilesHaveTheUsualPermissions() {
#if defined(Q_OS_WIN)
        QSKIP("Windows has no umask: a new file takes the access rules of its directory");
#endif
        // A child process inherits the umask, so setting it here is enough. 0666 without the bits
        // of 027 is 0640: the owner reads and writes, the group reads, others get nothing. The old
        // value is put back right after the run so that later tests are not affected.
        const mode_t before = umask(027);
        const Outcome outcome = Run({"--seed", "2", "-n", "3", "t.bmp"});
        umask(before);
        QCOMPARE(outcome.exitCode, 0);
        for (const QString& name : Files()) {
            // The ReadUser and WriteUser flags describe what the current user may do. That user
            // owns the files, so they come along with the owner's two flags.
            QCOMPARE(QFileInfo(In(name)).permissions(), QFile::ReadOwner | QFile::WriteOwner |
                                                            QFile::ReadUser | QFile::WriteUser |
                                                            QFile::ReadGroup);
        }
        // Without this count the loop would also pass on an empty directory.
        QCOMPARE(Files().size(), 3);
    }

    /// A terrain set of a fixed seed stays what it was: its TSX and map byte for byte, its sheet
    /// pixel for pixel.
    void terrainSetIsPinned() {
        // Two of each kind make 16 + 1 + 1 + 14 = 32 tiles, so the set contains at least one tile
        // of each group in the layout. No sheet name is given; it follows from the tileset's name
        // as terrain.png.
        const Outcome outcome =
            Run({"--seed", "1", "--count", "2", "--ground-count", "2", "--transition-count", "2",
                 "--terrain", "terrain.tsx", "--map", "terrain.tmx", "--map-size", "12x9"});
        QCOMPARE(outcome.exitCode, 0);
        QCOMPARE(outcome.err, QString());
        // The sheet is compared as a picture, so a different compression of the same pixels would
        // still agree. The two text files below are compared by their bytes.
        QString mismatch =
            reference::PictureMismatch(QStringLiteral("terrain_seed_1.png"), In("terrain.png"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        for (const char* extension : {".tsx", ".tmx"}) {
            const QString suffix = QString::fromLatin1(extension);
            mismatch = reference::Mismatch(QStringLiteral("terrain_seed_1") + suffix,
                                           FileBytes(In("terrain" + suffix)));
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        }
    }

    void sameSeedGivesTheSameBytes() {
        const QStringList options{"--seed", "99.75", "-c", "2=1,2,3,44"};
        QCOMPARE(Run(options + QStringList{"a.bmp"}).exitCode, 0);
        QCOMPARE(Run(options + QStringList{"b.bmp"}).exitCode, 0);
        QCOMPARE(Run({"--seed", "99.5", "c.bmp"}).exitCode, 0);
        // Makes sure there is a real tile in the file; two files that are equally empty or
        // unreadable would otherwise pass the comparison below.
        QCOMPARE(ReadBmpFile(In("a.bmp")).width, kTileSize);
        QCOMPARE(FileBytes(In("a.bmp")), FileBytes(In("b.bmp")));
        QVERIFY(FileBytes(In("a.bmp")) != FileBytes(In("c.bmp")));
    }

    /// Without --seed the clock seeds the run, and the printed seed makes the same file again.
    void printedSeedMakesTheTileAgain() {
        const Outcome first = Run({"--count", "2", "--preview", "p.bmp", "a.bmp"});
        QCOMPARE(first.exitCode, 0);
        const QRegularExpressionMatch seed =
            QRegularExpression(QStringLiteral("^Seed: (\\S+)\n$")).match(first.OutText());
        QVERIFY2(seed.hasMatch(), qPrintable(first.OutText()));
        const Outcome again =
            Run({"--seed", seed.captured(1), "--count", "2", "--preview", "q.bmp", "b.bmp"});
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(again.OutText(), QString());
        for (const char* number : {"01", "02"}) {
            const QString n = QString::fromLatin1(number);
            QCOMPARE(ReadBmpFile(In("a" + n + ".bmp")).width, kTileSize);
            QCOMPARE(ReadBmpFile(In("p" + n + ".bmp")).width, kPreviewSize);
            QCOMPARE(FileBytes(In("a" + n + ".bmp")), FileBytes(In("b" + n + ".bmp")));
            QCOMPARE(FileBytes(In("p" + n + ".bmp")), FileBytes(In("q" + n + ".bmp")));
        }
    }

    void countNumbersTheNames_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // Giving --count turns numbering on, even when the count is 1.
        QTest::newRow("one still numbered") << "Grass.bmp" << 1 << "Grass01.bmp"
                                            << "Grass01.bmp";
        QTest::newRow("two digits") << "Grass.bmp" << 12 << "Grass01.bmp"
                                    << "Grass12.bmp";
        QTest::newRow("99 fits two") << "g.bmp" << 99 << "g01.bmp"
                                     << "g99.bmp";
        // The numbers have at least two digits and grow to the width of the count, the same for
        // all files of a run: 100 variants start at 001, not at 01.
        QTest::newRow("100 needs three") << "g.bmp" << 100 << "g001.bmp"
                                         << "g100.bmp";
        QTest::newRow("no extension") << "tile" << 3 << "tile01"
                                      << "tile03";
        QTest::newRow("before the last dot only") << "a.b.png" << 2 << "a.b01.png"
                                                  << "a.b02.png";
        // The dot belongs to the directory and not to the file name, so the number has to go to
        // the very end instead of before ".x".
        QTest::newRow("dot in the directory") << "d.x/tile" << 2 << "d.x/tile01"
                                              << "d.x/tile02";
    }

    void countNumbersTheNames() {
        QFETCH(QString, output);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        // Only the last row writes into this directory, but it is made for each. It does not
        // disturb the count below, since that lists files only.
        QDir(dir_.path()).mkdir(QStringLiteral("d.x"));
        const Outcome outcome = Run({"--seed", "5", "--count", QString::number(count), output});
        QCOMPARE(outcome.exitCode, 0);
        const QString folder = QFileInfo(In(output)).path();
        const QStringList written = QDir(folder).entryList(QDir::Files, QDir::Name);
        QCOMPARE(written.size(), count);
        // The list is sorted by name. Thanks to the equal number of digits this is also the
        // numeric order, so the first and last entries are the lowest and highest variants.
        QCOMPARE(written.front(), QFileInfo(first).fileName());
        QCOMPARE(written.back(), QFileInfo(last).fileName());
    }

    /// Variant k is the tile of seed S + k - 1, so each can be made again on its own.
    void variantsFollowTheirSeeds() {
        QCOMPARE(Run({"--seed", "0.5", "--count", "3", "v.bmp"}).exitCode, 0);
        QCOMPARE(Run({"--seed", "2.5", "alone.bmp"}).exitCode, 0);
        const Columns columns = DefaultColorColumns();
        for (int k = 1; k <= 3; ++k) {
            const cli::Picture picture = ReadBmpFile(In(QStringLiteral("v0%1.bmp").arg(k)));
            QCOMPARE(CellMismatch(picture, 0, 0, Draw(columns, 0.5f + float(k - 1)).tile, 1),
                     QString());
        }
        QCOMPARE(FileBytes(In("v03.bmp")), FileBytes(In("alone.bmp")));
        QVERIFY(FileBytes(In("v01.bmp")) != FileBytes(In("v02.bmp")));
    }

    void previewRepeatsTheTile() {
        QCOMPARE(Run({"--seed", "8", "--preview", "p.bmp", "t.bmp"}).exitCode, 0);
        const Expected expected = Draw(DefaultColorColumns(), 8.0f);
        const cli::Picture preview = ReadBmpFile(In("p.bmp"));
        QCOMPARE(preview.width, kPreviewSize);
        QCOMPARE(preview.height, kPreviewSize);
        QCOMPARE(CellMismatch(preview, 0, 0, expected.preview, 1), QString());
        QCOMPARE(CellMismatch(preview, 224, 96, expected.tile, 1), QString());
    }

    void scaleEnlargesEveryImage_data() {
        QTest::addColumn<int>("scale");
        QTest::newRow("1 keeps the size") << 1;
        QTest::newRow("3") << 3;
        QTest::newRow("16, the most") << 16;
    }

    void scaleEnlargesEveryImage() {
        QFETCH(int, scale);
        const QString k = QString::number(scale);
        QCOMPARE(Run({"--seed", "4", "--scale", k, "--preview", "p.bmp", "t.bmp"}).exitCode, 0);
        const Expected expected = Draw(DefaultColorColumns(), 4.0f);
        const cli::Picture tile = ReadBmpFile(In("t.bmp"));
        QCOMPARE(tile.width, kTileSize * scale);
        QCOMPARE(tile.height, kTileSize * scale);
        QCOMPARE(CellMismatch(tile, 0, 0, expected.tile, scale), QString());
        const cli::Picture preview = ReadBmpFile(In("p.bmp"));
        QCOMPARE(preview.width, kPreviewSize * scale);
        QCOMPARE(CellMismatch(preview, 0, 0, expected.preview, scale), QString());
    }

    void sheetPacksTheVariants_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("scale");
        QTest::addColumn<bool>("withPreview");
        QTest::newRow("one row") << 4 << 4 << 1 << false;
        QTest::newRow("one column") << 3 << 1 << 1 << false;
        // Seven variants in three columns fill two rows and one cell of a third, leaving two cells
        // empty.
        QTest::newRow("last row short") << 7 << 3 << 1 << true;
        QTest::newRow("scaled, last row short") << 5 << 2 << 3 << true;
        QTest::newRow("a single variant") << 1 << 1 << 2 << false;
    }

    void sheetPacksTheVariants() {
        QFETCH(int, count);
        QFETCH(int, columns);
        QFETCH(int, scale);
        QFETCH(bool, withPreview);
        QStringList arguments{"--seed",  "10",
                              "--count", QString::number(count),
                              "--sheet", QString::number(columns),
                              "--scale", QString::number(scale)};
        if (withPreview) {
            arguments << "--preview"
                      << "previews.bmp";
        }
        QCOMPARE(Run(arguments << "sheet.bmp").exitCode, 0);
        const QStringList written =
            withPreview ? QStringList{"previews.bmp", "sheet.bmp"} : QStringList{"sheet.bmp"};
        QCOMPARE(Files(), written);
        const int rows = (count + columns - 1) / columns;
        const int tileCell = kTileSize * scale;
        const int previewCell = kPreviewSize * scale;
        const cli::Picture sheet = ReadBmpFile(In("sheet.bmp"));
        QCOMPARE(sheet.width, columns * tileCell);
        QCOMPARE(sheet.height, rows * tileCell);
        const cli::Picture previews =
            withPreview ? ReadBmpFile(In("previews.bmp")) : cli::Picture{};
        if (withPreview) {
            QCOMPARE(previews.width, columns * previewCell);
            QCOMPARE(previews.height, rows * previewCell);
        }
        for (int index = 0; index < count; ++index) {
            const Expected expected = Draw(DefaultColorColumns(), 10.0f + float(index));
            const int column = index % columns;
            const int row = index / columns;
            QCOMPARE(CellMismatch(sheet, column * tileCell, row * tileCell, expected.tile, scale),
                     QString());
            if (withPreview) {
                QCOMPARE(CellMismatch(previews, column * previewCell, row * previewCell,
                                      expected.preview, scale),
                         QString());
            }
        }
        for (int index = count; index < rows * columns; ++index) {
            QCOMPARE(sheet.at((index % columns) * tileCell, (index / columns) * tileCell), 0u);
        }
    }

    /// A .png name gives a PNG with the tile's exact colours and no colour-space chunks.
    void pngHasExactColoursAndNoColourSpace_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("size");
        QTest::newRow("tile") << QStringList{"t.png"} << "t.png" << kTileSize;
        // The extension is recognised whatever its case, and the file keeps the name as it was
        // written.
        QTest::newRow("upper-case name") << QStringList{"T.PNG"} << "T.PNG" << kTileSize;
        QTest::newRow("preview") << QStringList{"-p", "p.png", "t.bmp"} << "p.png" << kPreviewSize;
        QTest::newRow("sheet") << QStringList{"-n", "2", "--sheet", "2", "s.png"} << "s.png"
                               << kTileSize;
    }

    void pngHasExactColoursAndNoColourSpace() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(int, size);
        QCOMPARE(Run(QStringList{"--seed", "21"} + arguments).exitCode, 0);
        const QStringList chunks = cli::PngChunkTypes(FileBytes(In(file)));
        QVERIFY2(!chunks.isEmpty(), "not a PNG");
        for (const char* colourSpace : {"gAMA", "cHRM", "iCCP", "sRGB"}) {
            QVERIFY2(!chunks.contains(QString::fromLatin1(colourSpace)),
                     qPrintable(chunks.join(u' ')));
        }
        const Expected expected = Draw(DefaultColorColumns(), 21.0f);
        const cli::Picture picture = ReadPngFile(In(file));
        QCOMPARE(picture.height, size);
        QCOMPARE(
            CellMismatch(picture, 0, 0, size == kTileSize ? expected.tile : expected.preview, 1),
            QString());
    }

    /// The same name written again is replaced, as the window's save replaces it.
    void replacesAnExistingFile() {
        QFile old(In("t.bmp"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Far larger than the new tile, which needs 54 + 32 x 96 = 3126 bytes. If the old file
        // were only written over from its start, the rest of it would remain behind the new data.
        old.write(QByteArray(100000, 'x'));
        // Flushes the bytes and lets go of the file before the program replaces it; an open handle
        // could stand in the way on Windows.
        old.close();
        QCOMPARE(Run({"--seed", "2", "t.bmp"}).exitCode, 0);
        QCOMPARE(ReadBmpFile(In("t.bmp")).width, kTileSize);
        QCOMPARE(Files(), QStringList{"t.bmp"});
    }
};

// Makes a main() with a QCoreApplication, so the tests need no display; QImage works without one.
// The moc file has to be included because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_GUILESS_MAIN(TestGrassTile)
#include "test_grass_tile.moc"
