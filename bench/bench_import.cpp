// The memory of a large import: a UK Lotto-layout result file of 200 MB (or the megabytes
// given) is written to a temporary folder and imported from its path by a child process of
// this program, whose peak resident memory (VmHWM) and time are printed against the limit of
// 100 MB. A lottery's history is a few thousand draws, so the
// file is one history of a draw a day from 1100 to 2024 (337,000 rows, about 20 MB) written
// over and over: the first copy is added, every later row is already stored, and each row
// is read, checked against its era and offered to the store all the same.
//
// Then the same file read through a choice of columns (date=1, main=2-7, bonus=8, draw=12,
// the delimiter guessed), as a file of no known layout is, into a store of its own, with its
// peak against the same limit.
//
// Beside it, where the sqlite3 program is installed (Debian package sqlite3; the bench's
// own need, not the program's), the shell's .import of the same file into a table it makes
// from the header (text columns, no uniqueness to check), in one transaction, with its own
// peak memory and time.
//
// Usage: bench_import [megabytes, default 200]. Exit status 1 when the peak passes the limit.
#include "store/ResultColumns.h"
#include "store/ResultImport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr double kLimitMb = 100;

QList<DrawEra> LottoEras() {
    DrawEra before;
    before.game = QStringLiteral("uk-lotto-1994");
    before.family = QStringLiteral("uk-lotto");
    before.to = QDate(2015, 10, 9);
    before.mainCount = 6;
    before.mainHigh = 49;
    before.bonus = true;
    DrawEra after = before;
    after.game = QStringLiteral("uk-lotto-2015");
    after.from = QDate(2015, 10, 10);
    after.to = {};
    after.mainHigh = 59;
    return {before, after};
}

// The file, written a history at a time; its rows, counted.
qint64 WriteFile(const QString& path, qint64 bytes) {
    QByteArray history;
    qint64 historyRows = 0;
    const QLocale c = QLocale::c();
    for (QDate date(1100, 1, 1); date <= QDate(2024, 12, 31); date = date.addDays(1)) {
        const auto day = int(historyRows);
        history += c.toString(date, QStringLiteral("dd-MMM-yyyy")).toLatin1();
        for (int ball = 0; ball < 7; ++ball)
            history += ',' + QByteArray::number((day + ball * 7) % 49 + 1);
        history += ",3,Merlin,\"ABC123,DEF456\"," + QByteArray::number(day) + "\r\n";
        ++historyRows;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    file.write("DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus Ball,Ball Set,Machine,"
               "Raffles,DrawNumber\r\n");
    qint64 rows = 0;
    while (file.size() + history.size() <= bytes) {
        file.write(history);
        rows += historyRows;
    }
    // The last copy cut at the row that reaches the size.
    qsizetype cut = 0;
    while (file.size() + cut < bytes && cut < history.size()) {
        cut = history.indexOf('\n', cut) + 1;
        ++rows;
    }
    file.write(history.first(cut));
    return file.error() == QFileDevice::NoError ? rows : -1;
}

// A process's peak resident memory so far, from its status; -1 once it has ended.
double HighWaterMb(const QString& process = QStringLiteral("self")) {
    QFile status(QStringLiteral("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
    return -1;
}

// The child: imports the file, through the columns or as its layout, and says what it took.
int Child(const QString& database, const QString& path, bool columns) {
    TicketStore store;
    if (!store.Open(database)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(database));
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    qint64 told = 0;
    const ImportProgress progress = [&told](qint64, qint64) {
        ++told;
        return true;
    };
    ImportReport report;
    if (columns) {
        QString error;
        const std::optional<ColumnChoice> choice =
            ParseColumnChoice(QStringLiteral("date=1,main=2-7,bonus=8,draw=12"),
                              QStringLiteral("dd-MMM-yyyy"), {}, true, &error);
        if (!choice) {
            std::fprintf(stderr, "the columns: %s\n", qPrintable(error));
            return 2;
        }
        report = ImportFileWithColumns(store, path, *choice, LottoEras(),
                                       QStringLiteral("uk-lotto"), progress);
    } else {
        report = ImportResultFile(store, path, LottoEras(), {}, progress);
    }
    const double seconds = double(timer.elapsed()) / 1000;
    if (report.Failed()) {
        std::fprintf(stderr, "the import failed: %s\n", qPrintable(report.error));
        return 2;
    }
    std::printf("added %d, already stored %d, refused %lld, progress told %lld times, "
                "%.1f s, VmHWM %.1f MB\n",
                report.added, report.alreadyStored, report.RefusedCount(), told, seconds,
                HighWaterMb());
    return 0;
}

struct Run {
    bool ok = false;
    double seconds = 0;
    double peakMb = 0;
};

// Runs a program to its end, its output to `out` (or the terminal), input from `in`, and
// reads its peak memory from its status as it runs. Not wait4's ru_maxrss: a spawned child
// is charged the parent's peak, which holds the file's history while writing it.
Run Spawn(std::vector<std::string> arguments, const char* in = nullptr, const char* out = nullptr) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in)
        posix_spawn_file_actions_addopen(&actions, 0, in, O_RDONLY, 0);
    if (out)
        posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    QElapsedTimer timer;
    timer.start();
    pid_t child = 0;
    Run run;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    const QString process = QString::number(child);
    int status = 0;
    pid_t ended = 0;
    // The peak only grows, so the last reading before the end is all but the whole of it.
    while ((ended = waitpid(child, &status, WNOHANG)) == 0) {
        run.peakMb = std::max(run.peakMb, HighWaterMb(process));
        usleep(10'000);
    }
    if (ended != child)
        return run;
    run.seconds = double(timer.elapsed()) / 1000;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 4 &&
        (std::strcmp(argv[1], "--child") == 0 || std::strcmp(argv[1], "--child-columns") == 0))
        return Child(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]),
                     std::strcmp(argv[1], "--child-columns") == 0);
    const qint64 megabytes = argc > 1 ? std::atoll(argv[1]) : 200;
    if (megabytes <= 0) {
        std::fprintf(stderr, "usage: bench_import [megabytes]\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString results = dir.filePath(QStringLiteral("lotto.csv"));
    const qint64 rows = WriteFile(results, megabytes * 1024 * 1024);
    if (rows < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(results));
        return 2;
    }
    const double fileMb = double(QFile(results).size()) / (1024 * 1024);
    std::printf("file: %.1f MB, %lld rows, UK Lotto layout\n", fileMb, rows);
    std::fflush(stdout);

    const std::string self =
        QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    const Run import =
        Spawn({self, "--child",
               QFile::encodeName(dir.filePath(QStringLiteral("orvanta.db"))).toStdString(),
               QFile::encodeName(results).toStdString()});
    if (!import.ok) {
        std::fprintf(stderr, "the import did not finish\n");
        return 2;
    }
    std::printf("import: peak %.1f MB, limit %.0f MB, ratio %.2f; %.1f s (%.0f rows a second)\n",
                import.peakMb, kLimitMb, import.peakMb / kLimitMb, import.seconds,
                double(rows) / import.seconds);
    std::fflush(stdout);

    const Run columns =
        Spawn({self, "--child-columns",
               QFile::encodeName(dir.filePath(QStringLiteral("columns.db"))).toStdString(),
               QFile::encodeName(results).toStdString()});
    if (!columns.ok) {
        std::fprintf(stderr, "the import through columns did not finish\n");
        return 2;
    }
    std::printf("import through columns: peak %.1f MB, limit %.0f MB, ratio %.2f; %.1f s "
                "(%.0f rows a second)\n",
                columns.peakMb, kLimitMb, columns.peakMb / kLimitMb, columns.seconds,
                double(rows) / columns.seconds);

    const QString script = dir.filePath(QStringLiteral("import.sql"));
    {
        QFile file(script);
        const QByteArray text =
            "BEGIN;\n.import --csv " + QFile::encodeName(results) + " draws\nCOMMIT;\n";
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return 2;
    }
    const std::string scriptName = QFile::encodeName(script).toStdString();
    const Run sqlite =
        Spawn({"sqlite3", "-batch",
               QFile::encodeName(dir.filePath(QStringLiteral("sqlite3.db"))).toStdString()},
              scriptName.c_str(), "/dev/null");
    if (sqlite.ok)
        std::printf("sqlite3 .import of the same file: peak %.1f MB, %.1f s\n", sqlite.peakMb,
                    sqlite.seconds);
    else
        std::printf("sqlite3 .import: not run (is the sqlite3 package installed?)\n");

    const bool within = import.peakMb <= kLimitMb && columns.peakMb <= kLimitMb;
    std::printf("%s\n", within ? "within the limit" : "OVER THE LIMIT");
    return within ? 0 : 1;
}
