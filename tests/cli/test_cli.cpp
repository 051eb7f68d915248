#include "cli/CommandLine.h"
#include "cli/CommandRegistry.h"
#include "cli/CompletionCommand.h"

#include "runtime/RandomSource.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Outcome {
    int status = -1;
    QByteArray out;
    QStringList errors;
};

Outcome Run(const QStringList& arguments) {
    Outcome outcome;
    CommandLine command(
        [&outcome](QByteArrayView bytes) {
            outcome.out.append(bytes);
            return true;
        },
        [&outcome](const QString& message) { outcome.errors << message; });
    outcome.status = command.Run(QStringList{QStringLiteral("orvanta-pick")} + arguments);
    return outcome;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QJsonObject JsonOf(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    return error.error == QJsonParseError::NoError ? document.object() : QJsonObject();
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private slots:
    void init() { RandomSource::SetSeed(7); }

    // Every refusal: one line naming the program, then the line naming the help.
    void badInput_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("help");
        const auto row = [](const char* name, const QStringList& arguments, const QString& error,
                            const char* command = nullptr) {
            QTest::addRow("%s", name)
                << arguments << QStringLiteral("orvanta-pick: ") + error
                << (command ? QStringLiteral("Try 'orvanta-pick %1 --help'").arg(command)
                            : QStringLiteral("Try 'orvanta-pick --help'"));
        };
        row("nothing", {},
            "no pool given: say how many numbers from how many, for example \"6 49\", "
            "or name a lottery with --lottery");
        row("a word", {"six", "49"},
            "unknown command \"six\"; a pool is given as two numbers, for example \"6 49\"");
        row("zero", {"0", "49"}, "main pool: pick 1 to 9 numbers");
        row("sign", {"+6", "49"}, "main pool: pick 1 to 9 numbers");
        row("line break in the argument", {"6\r\n[x]", "49"}, "main pool: pick 1 to 9 numbers");
        row("leading zeros", {"00000000010", "49"}, "main pool: pick 1 to 9 numbers");
        row("pool too large", {"6", "100"}, "main pool: the pool must hold 1 to 99 numbers");
        row("negative pool", {"6", "-49"},
            "the numbers must be whole numbers from 1 to 99, not \"-49\" (an argument that "
            "starts with a minus goes after --)");
        row("negative count", {"-1", "49"},
            "the numbers must be whole numbers from 1 to 99, not \"-1\" (an argument that "
            "starts with a minus goes after --)");
        row("minus after --", {"6", "--", "-49"}, "main pool: the pool must hold 1 to 99 numbers");
        row("a long argument is cut", {"6", "49", "-n", QString(100000, u'7')},
            "the line count must be a whole number from 1 to 1,000,000, not \"" +
                QString(40, u'7') + "\u2026\"");
        row("K above N", {"7", "6"}, "main pool: pick 1 to 6 numbers");
        row("pool missing", {"6"},
            "the size of the main pool is missing after \"6\", for example \"6 49\"");
        row("one too many", {"6", "49", "7"}, "unexpected argument \"7\"");
        row("extra K above N", {"5", "69", "--extra", "3", "2"}, "extra pool: pick 1 to 2 numbers");
        row("extra pool of one", {"5", "69", "-e", "2", "1"}, "extra pool: pick 1 number");
        row("extra half given", {"5", "69", "--extra", "1"},
            "--extra needs two values, given after it or as --extra=<K> <N>: --extra <K> <N>");
        row("extra with = half given", {"5", "69", "--extra=1"},
            "--extra needs two values, given after it or as --extra=<K> <N>: --extra <K> <N>");
        row("extra twice", {"5", "69", "-e", "1", "26", "--extra", "1", "26"},
            "--extra is given twice");
        row("lines twice", {"6", "49", "-n", "3", "-n", "4"}, "--lines is given twice");
        row("lines twice, two spellings", {"6", "49", "--lines=3", "-n4"},
            "--lines is given twice");
        row("unknown lottery", {"--lottery", "nosuch"},
            "there is no lottery with the key \"nosuch\"; the list command shows them all");
        row("lottery and pool", {"--lottery", "uklotto", "6", "49"},
            "give either a pool of your own or --lottery, not both");
        row("lines beyond a million", {"6", "49", "-n", "1000001"},
            "the line count must be a whole number from 1 to 1,000,000, not \"1000001\"");
        row("no lines", {"6", "49", "-n", "0"},
            "the line count must be a whole number from 1 to 1,000,000, not \"0\"");
        row("lines in letters", {"6", "49", "--lines", "ten"},
            "the line count must be a whole number from 1 to 1,000,000, not \"ten\"");
        row("lines missing", {"6", "49", "-n"}, "--lines needs a value: --lines <count>");
        row("format", {"6", "49", "--format", "xml"},
            "the format must be text, csv or json, not \"xml\"");
        row("unknown option", {"6", "49", "--colour"}, "unknown option \"--colour\"");
        row("the toolkit's own option", {"-qmljsdebugger=port:1234", "6", "49"},
            "unknown option \"-qmljsdebugger=port:1234\"");
        row("a switch with a value", {"--odds=yes", "6", "49"}, "unknown option \"--odds=yes\"");
        row("unknown command", {"draw", "6", "49"},
            "unknown command \"draw\"; a pool is given as two numbers, for example \"6 49\"");
        row("list with a pool", {"--list", "6", "49"},
            "the list takes no pool or other argument, not \"6\"", "list");
        row("list with lines", {"list", "-n", "3"}, "unknown option \"-n\"", "list");
        row("old options together", {"--fairness", "--odds", "6", "49"},
            "--fairness and --odds cannot be given together");
        row("old option twice", {"--odds", "6", "49", "--odds"}, "--odds is given twice");
        row("fairness with too few draws", {"--fairness", "6", "49", "-n", "999"},
            "the number of draws must be a whole number from 1,000 to 10,000,000, not \"999\"",
            "fairness");
        row("fairness with too many draws", {"fairness", "6", "49", "-n", "10000001"},
            "the number of draws must be a whole number from 1,000 to 10,000,000, not "
            "\"10000001\"",
            "fairness");
        row("fairness as json", {"--fairness", "6", "49", "-f", "json"},
            "the format must be text or csv, not \"json\"", "fairness");
        row("odds of nothing", {"odds"},
            "no pool given: say how many numbers from how many, for example \"6 49\", "
            "or name a lottery with --lottery",
            "odds");
        row("help of no command", {"help", "nosuch"},
            "there is no command \"nosuch\"; the commands are pick, list, odds, value, fairness, "
            "games, "
            "results, tickets, check, wheel, help, completion",
            "help");
        row("completion of no shell", {"completion", "fish"},
            "say which shell: completion bash or completion zsh", "completion");
        row("more different lines than the pool has", {"odds", "1", "2", "-n", "3"},
            "the pool has only 2 different lines, so the odds for 3 different lines cannot be "
            "given",
            "odds");
        row("a wheel count too large", {"wheel", "99999999999999999999", "6", "3", "3"},
            "V is too large: it is at most 9999, not \"99999999999999999999\"", "wheel");
        row("a ticket id too large", {"tickets", "remove", "99999999999999999999"},
            "there is no ticket \"99999999999999999999\": ticket ids go up to 2147483647",
            "tickets");
        row("a wheel's tickets larger than its numbers", {"wheel", "5", "6", "3", "3"},
            "a ticket of 6 numbers cannot be made from only 5 chosen numbers; choose at least 6",
            "wheel");
        row("a command after its options", {"--database", "x", "tickets", "list"},
            "the command comes before its options: orvanta-pick tickets --database x list");
        // Whatever message names it, a huge argument is shown by its two ends.
        row("a huge path", {"wheel", "--verify", QString(130000, u'a'), "6", "3", "3"},
            "cannot read " + QString(100, u'a') + "\u2026" + QString(49, u'a') +
                ": File name too long",
            "wheel");
    }

    void badInput() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        QFETCH(QString, help);
        const Outcome outcome = Run(arguments);
        QCOMPARE(outcome.status, CommandLine::kBadInput);
        QCOMPARE(outcome.errors, (QStringList{error, help}));
        QVERIFY(outcome.out.isEmpty());
    }

    // Every way of writing the same request, old and new, gives the same kind of lines.
    void acceptedForms_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("shape");
        const QString plain = QStringLiteral("^\\d+(, \\d+){5}$");
        const QString extra = QStringLiteral("^\\d+(, \\d+){4} \\+ \\d+$");
        QTest::addRow("default") << QStringList{"6", "49"} << 1 << plain;
        QTest::addRow("named") << QStringList{"pick", "6", "49", "-n", "3"} << 3 << plain;
        QTest::addRow("leading zeros") << QStringList{"0000000006", "049"} << 1 << plain;
        QTest::addRow("after --") << QStringList{"-n", "2", "--", "6", "49"} << 2 << plain;
        QTest::addRow("count attached") << QStringList{"6", "49", "-n4"} << 4 << plain;
        QTest::addRow("count with =") << QStringList{"6", "49", "--lines=4"} << 4 << plain;
        QTest::addRow("extra") << QStringList{"5", "69", "--extra", "1", "26"} << 1 << extra;
        QTest::addRow("extra with =") << QStringList{"--extra=1", "26", "5", "69"} << 1 << extra;
        QTest::addRow("extra attached") << QStringList{"5", "69", "-e1", "26"} << 1 << extra;
        QTest::addRow("lottery") << QStringList{"-l", "powerball", "-n", "2"} << 2 << extra;
    }

    void acceptedForms() {
        QFETCH(QStringList, arguments);
        QFETCH(int, lines);
        QFETCH(QString, shape);
        const Outcome outcome = Run(arguments);
        QCOMPARE(outcome.status, CommandLine::kSuccess);
        QVERIFY(outcome.errors.isEmpty());
        const QList<QByteArray> written = outcome.out.trimmed().split('\n');
        QCOMPARE(written.size(), lines);
        const QRegularExpression pattern(shape);
        for (const QByteArray& line : written)
            QVERIFY2(pattern.match(QString::fromLatin1(line)).hasMatch(), line.constData());
    }

    void drawsTextLines() {
        const Outcome outcome = Run({"5", "69", "--extra", "1", "26", "-n", "10"});
        QCOMPARE(outcome.status, CommandLine::kSuccess);
        QVERIFY(outcome.errors.isEmpty());
        const QList<QByteArray> lines = outcome.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 10);
        static const QRegularExpression shape(QStringLiteral("^\\d+(, \\d+){4} \\+ \\d+$"));
        for (const QByteArray& line : lines)
            QVERIFY2(shape.match(QString::fromLatin1(line)).hasMatch(), line.constData());
    }

    void fairnessPrintsTheTableAndVerdicts() {
        const Outcome outcome = Run({"--fairness", "6", "49", "--extra", "1", "26", "-n", "2000"});
        QCOMPARE(outcome.status, CommandLine::kSuccess);
        QVERIFY(outcome.errors.isEmpty());
        const QStringList lines = QString::fromUtf8(outcome.out).split(QLatin1Char('\n'));
        QCOMPARE(lines.first(),
                 QStringLiteral("Fairness check of 6 from 1-49 + 1 from 1-26: 2,000 lines"));
        static const QRegularExpression row(
            QStringLiteral("^ +\\d+ +\\d+ +\\d+\\.\\d\\d( +\\d+)?$"));
        QCOMPARE(lines.filter(row).size(), 49 + 26);
        static const QRegularExpression verdict(
            QStringLiteral("^(.+): chi-square \\d+\\.\\d\\d, \\d+ degrees? of freedom, p = \\S+: "
                           "(consistent with a fair draw|suspicious: p = \\S+)$"));
        QStringList judged;
        for (const QString& line : lines) {
            if (const QRegularExpressionMatch match = verdict.match(line); match.hasMatch())
                judged << match.captured(1);
        }
        QCOMPARE(judged, (QStringList{"Main numbers", "Main numbers, lowest of each line",
                                      "Extra numbers", "Consecutive lines"}));
    }

    void jsonParses() {
        const Outcome outcome = Run({"--lottery", "EuroMillions", "-n", "5", "--format", "json"});
        QCOMPARE(outcome.status, CommandLine::kSuccess);
        const QJsonArray lines = JsonOf(outcome.out).value(u"lines").toArray();
        QCOMPARE(lines.size(), 5);
        for (const QJsonValue line : lines) {
            QCOMPARE(line.toObject().value(u"main").toArray().size(), 5);
            QCOMPARE(line.toObject().value(u"extra").toArray().size(), 2);
        }
    }

    void listHoldsEveryLottery() {
        const Outcome json = Run({"--list", "--format", "json"});
        QCOMPARE(json.status, CommandLine::kSuccess);
        const QJsonArray lotteries = JsonOf(json.out).value(u"lotteries").toArray();
        QCOMPARE(lotteries.size(), 31);
        const QJsonObject first = lotteries.first().toObject();
        QVERIFY(!first.value(u"key").toString().isEmpty());

        const Outcome text = Run({"--list"});
        QCOMPARE(text.out.trimmed().split('\n').size(), 31);
        QVERIFY(text.out.contains("UK: National Lotto (2002 rules)"));
        QCOMPARE(first.value(u"from").toString(), QStringLiteral("built-in"));
        QVERIFY(text.out.contains("6 from 1-49"));
        QVERIFY(text.out.contains("1 in 13,983,816"));
        QCOMPARE(Run({"--list", "--format", "csv"}).out.count('\n'), 32);
    }

    void odds_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("out");
        QTest::addRow("one line") << QStringList{"--odds", "6", "49"}
                                  << QByteArray("1 in 13,983,816 per line\n");
        QTest::addRow("five lines")
            << QStringList{"--odds", "6", "49", "-n", "5"}
            << QByteArray("1 in 13,983,816 per line; 5 lines: 1 in 2,796,763\n");
        QTest::addRow("a million lines, grouped")
            << QStringList{"odds", "6", "49", "-n", "1000000"}
            << QByteArray("1 in 13,983,816 per line; 1,000,000 lines: 1 in 13.98\n");
        QTest::addRow("extra pool") << QStringList{"--odds", "5", "69", "--extra", "1", "26"}
                                    << QByteArray("1 in 292,201,338 per line\n");
        QTest::addRow("lottery csv") << QStringList{"--odds", "--lottery", "play4", "-f", "csv"}
                                     << QByteArray("outcomes,lines,per_line,for_lines\n"
                                                   "10000,1,\"1 in 10,000\",\"1 in 10,000\"\n");
    }

    void odds() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, out);
        const Outcome outcome = Run(arguments);
        QCOMPARE(outcome.status, CommandLine::kSuccess);
        QCOMPARE(outcome.out, out);
    }

    // Two tickets sharing five numbers: each wins the jackpot with every one of the 43 bonus
    // balls left, and one ticket alone has the lottery's own odds of any prize.
    void oddsOfTickets() {
        QTemporaryDir folder;
        const QString pair = folder.filePath(QStringLiteral("pair.txt"));
        const QString one = folder.filePath(QStringLiteral("one.txt"));
        const QString stars = folder.filePath(QStringLiteral("stars.txt"));
        QVERIFY(WriteFile(pair, "1 2 3 4 5 6\r\n\n1,2,3,4,5,7\n"));
        QVERIFY(WriteFile(one, "8 13 21 34 40 49"));
        QVERIFY(WriteFile(stars, "1 2 3 4 5 + 6\n 6, 7, 8, 9, 10 +27 \n"));

        const Outcome csv = Run({"odds", "--tickets", pair, "--lottery", "uklotto", "-f", "csv"});
        QCOMPARE(csv.status, CommandLine::kSuccess);
        const QList<QByteArray> rows = csv.out.split('\n');
        QCOMPARE(rows[0], QByteArray("tier,best_draws,or_better_draws,draws,or_better,at_random,"
                                     "line_wins,lines_expected"));
        QVERIFY2(rows[1].startsWith("6 Main Balls,86,86,601304088,\"1 in 6,991,908\","),
                 rows[1].constData());

        const Outcome text = Run({"odds", "-t", one, "-l", "uklotto"});
        QCOMPARE(text.status, CommandLine::kSuccess);
        QVERIFY(text.out.startsWith("UK: National Lotto (2002 rules)\n1 ticket over 601,304,088 "
                                    "equally likely draws\n"));
        const QJsonObject json =
            JsonOf(Run({"odds", "-t", one, "-l", "uklotto", "-f", "json"}).out);
        const QJsonObject any = json.value(u"any").toObject();
        QCOMPARE(any.value(u"or_better").toString(), QStringLiteral("1 in 53.66"));
        QCOMPARE(any.value(u"at_random").toString(), QStringLiteral("1 in 53.66"));
        QVERIFY(text.out.contains("Any prize  "));
        QCOMPARE(json.value(u"tiers").toArray().size(), 5);
        QCOMPARE(json.value(u"draws").toInteger(), 601304088);

        const QJsonObject second =
            JsonOf(Run({"odds", "-t", stars, "-l", "superlotto", "-f", "json"}).out);
        QCOMPARE(second.value(u"tickets").toInteger(), 2);
        QCOMPARE(second.value(u"tiers").toArray().first().toObject().value(u"best_draws"), 2);
    }

    void oddsOfTicketsRefused_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        const QStringList uk{"-l", "uklotto"};
        QTest::addRow("a number short, counting blank lines")
            << QByteArray("1 2 3 4 5 6\n\n1 2 3 4 5\n") << uk
            << "line 3: type 6 numbers for the main numbers, not 5";
        QTest::addRow("outside the pool") << QByteArray("1 2 3 4 5 50") << uk
                                          << "line 1: 50 is outside the main numbers (1 to 49)";
        QTest::addRow("not a number")
            << QByteArray("1 2 3 4 5 six") << uk
            << "line 1: \"six\" in the main numbers is not a whole number";
        QTest::addRow("twice") << QByteArray("1 2 3 4 5 5") << uk
                               << "line 1: 5 is typed twice in the main numbers";
        QTest::addRow("a second pool the lottery has not")
            << QByteArray("1 2 3 4 5 6 + 7") << uk
            << "line 1: UK: National Lotto (2002 rules) has no second pool; leave out \"+\"";
        QTest::addRow("no second pool given")
            << QByteArray("1 2 3 4 5") << QStringList{"-l", "superlotto"}
            << "line 1: write the Megaball after \" + \"";
        QTest::addRow("no tickets") << QByteArray("\n \n") << uk << "holds no tickets";
        QTest::addRow("no lottery") << QByteArray("1 2 3 4 5 6") << QStringList{}
                                    << "--tickets needs --lottery to say which lottery";
        QTest::addRow("a pool as well")
            << QByteArray("1 2 3 4 5 6") << QStringList{"6", "49"}
            << "--tickets takes the lottery from --lottery, and no pool or line count";
    }

    void oddsOfTicketsRefused() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("tickets.txt"));
        QVERIFY(WriteFile(path, file));
        const Outcome outcome = Run(QStringList{"odds", "--tickets", path} + arguments);
        QCOMPARE(outcome.status, CommandLine::kBadInput);
        QVERIFY(outcome.out.isEmpty());
        QVERIFY2(!outcome.errors.isEmpty() && outcome.errors.first().contains(error),
                 qPrintable(outcome.errors.join(u'\n')));
    }

    // The note goes to the error stream, so that a script reading the lines gets only lines.
    void fewerLinesThanAskedIsSaid() {
        const Outcome outcome = Run({"1", "2", "-n", "3"});
        QCOMPARE(outcome.status, CommandLine::kSuccess);
        QCOMPARE(outcome.out.count('\n'), 2);
        QCOMPARE(outcome.errors,
                 QStringList{
                     "orvanta-pick: only 2 different lines exist for this pool; all 2 are given"});
    }

    void programHelpAndVersion() {
        const Outcome help = Run({"--help"});
        QCOMPARE(help.status, CommandLine::kSuccess);
        QVERIFY(help.out.startsWith("Usage: orvanta-pick [COMMAND] [options] [arguments]\n"));
        for (const std::unique_ptr<Command>& command : CommandRegistry::All())
            QVERIFY2(help.out.contains("\n  " + command->Name().toUtf8() + ' '),
                     qPrintable(command->Name()));
        for (const char* option : {"--lines", "--extra", "--lottery", "--list", "--odds",
                                   "--fairness", "--format", "--version"})
            QVERIFY2(help.out.contains(option), option);
        QCOMPARE(Run({"help"}).out, help.out);
        QCOMPARE(Run({"--version"}).out, QByteArray("orvanta-pick " ORV_PROJECT_VERSION "\n"));
        QCOMPARE(Run({"6", "49", "-v"}).out, QByteArray("orvanta-pick " ORV_PROJECT_VERSION "\n"));
    }

    // Each command's help, both ways of asking for it: its usage line and every option of its
    // table.
    void commandHelp_data() {
        QTest::addColumn<QString>("name");
        for (const std::unique_ptr<Command>& command : CommandRegistry::All())
            QTest::addRow("%s", qPrintable(command->Name())) << command->Name();
    }

    void commandHelp() {
        QFETCH(QString, name);
        const Outcome viaHelp = Run({"help", name});
        const Outcome viaOption = Run({name, "--help"});
        QCOMPARE(viaHelp.status, CommandLine::kSuccess);
        QCOMPARE(viaOption.out, viaHelp.out);
        QVERIFY(viaHelp.out.startsWith("Usage: orvanta-pick " + name.toUtf8() + " [options]"));
        for (const CommandOption& option : CommandRegistry::Find(name)->AllOptions())
            QVERIFY2(viaHelp.out.contains("--" + option.name.toUtf8()), qPrintable(option.name));
        // The old option form asks for the same help.
        if (const QString old = CommandRegistry::Find(name)->OldOption(); !old.isEmpty())
            QCOMPARE(Run({old, "--help"}).out, viaHelp.out);
    }

    // The scripts are written from the option tables: every spelling of every option of every
    // command is offered, and the formats and lottery keys as values.
    void completionHoldsEveryOption_data() {
        QTest::addColumn<QString>("shell");
        QTest::addRow("bash") << "bash";
        QTest::addRow("zsh") << "zsh";
    }

    void completionHoldsEveryOption() {
        QFETCH(QString, shell);
        const Outcome outcome = Run({"completion", shell});
        QCOMPARE(outcome.status, CommandLine::kSuccess);
        const QString script = QString::fromUtf8(outcome.out);
        for (const std::unique_ptr<Command>& command : CommandRegistry::All()) {
            QVERIFY2(script.contains(command->Name()), qPrintable(command->Name()));
            for (const CommandOption& option : command->AllOptions()) {
                QVERIFY2(script.contains("--" + option.name), qPrintable(option.name));
                if (!option.letter.isNull())
                    QVERIFY2(script.contains(QStringLiteral("-") + option.letter),
                             qPrintable(option.name));
            }
            if (!command->OldOption().isEmpty())
                QVERIFY(script.contains(command->OldOption()));
        }
        for (const char* value : {"text csv json", "text csv", "uklotto", "euromillions"})
            QVERIFY2(script.contains(QLatin1String(value)), value);
    }

    // The completions are real scripts: each shell reads them without complaint, and bash
    // offers the options of the command before the cursor.
    void completionScriptsLoad() {
        const QByteArray bash = Run({"completion", "bash"}).out;
        QProcess shell;
        shell.start(QStringLiteral("bash"),
                    {"-c", "eval \"$(cat)\"; COMP_WORDS=(orvanta-pick odds --f); COMP_CWORD=2; "
                           "_orvanta_pick; echo \"${COMPREPLY[*]}\"; "
                           "COMP_WORDS=(orvanta-pick list --format ''); COMP_CWORD=3; "
                           "_orvanta_pick; echo \"${COMPREPLY[*]}\""});
        shell.write(bash);
        shell.closeWriteChannel();
        QVERIFY(shell.waitForFinished(30000));
        QCOMPARE(shell.readAllStandardError(), QByteArray());
        QCOMPARE(shell.readAllStandardOutput(), QByteArray("--format\ntext csv json\n"));
        if (QStandardPaths::findExecutable(QStringLiteral("zsh")).isEmpty())
            QSKIP("zsh is not installed");
        QProcess zsh;
        zsh.start(QStringLiteral("zsh"), {"-n"});
        zsh.write(Run({"completion", "zsh"}).out);
        zsh.closeWriteChannel();
        QVERIFY(zsh.waitForFinished(30000));
        QCOMPARE(zsh.readAllStandardError(), QByteArray());
        QCOMPARE(zsh.exitCode(), 0);
    }

    // One JSON style for every command: two spaces per level, as the lines are written.
    void jsonIndentsByTwo_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addRow("lines") << QStringList{"6", "49", "-n", "2", "-f", "json"};
        QTest::addRow("odds") << QStringList{"odds", "6", "49", "-f", "json"};
        QTest::addRow("list") << QStringList{"list", "-f", "json"};
    }

    void jsonIndentsByTwo() {
        QFETCH(QStringList, arguments);
        const Outcome outcome = Run(arguments);
        QCOMPARE(outcome.status, CommandLine::kSuccess);
        QVERIFY(!JsonOf(outcome.out).isEmpty());
        const QList<QByteArray> lines = outcome.out.split('\n');
        QVERIFY(lines.value(1).startsWith("  \""));
        for (const QByteArray& line : lines) {
            qsizetype blanks = 0;
            while (blanks < line.size() && line[blanks] == ' ')
                ++blanks;
            QVERIFY2(blanks % 2 == 0 && blanks <= 6, line.constData());
        }
    }

    void oneDegreeOfFreedomIsSingular() {
        const Outcome outcome = Run({"fairness", "1", "2", "-n", "1000"});
        QCOMPARE(outcome.status, CommandLine::kSuccess);
        QVERIFY(outcome.out.contains("Main numbers: chi-square "));
        QVERIFY(outcome.out.contains(", 1 degree of freedom, "));
        QVERIFY(!outcome.out.contains(" 1 degrees"));
    }

    // The first line leaves before the rest are drawn, and the lines never sit in memory
    // together: the output comes in pieces while the drawing goes on.
    void linesAreWrittenAsTheyAreDrawn() {
        QList<QByteArray> pieces;
        CommandLine command(
            [&pieces](QByteArrayView bytes) {
                pieces << bytes.toByteArray();
                return true;
            },
            [](const QString&) {});
        QCOMPARE(command.Run({"orvanta-pick", "6", "49", "-n", "100000"}), CommandLine::kSuccess);
        QCOMPARE(pieces.first().count('\n'), 1);
        QVERIFY(pieces.size() > 10);
        QSet<QByteArray> lines;
        for (const QByteArray& line : pieces.join().split('\n'))
            lines.insert(line);
        QCOMPARE(lines.size(), 100000 + 1); // and the empty piece after the last line break
    }

    void aRefusingOutputStops() {
        int pieces = 0;
        CommandLine command([&pieces](QByteArrayView) { return ++pieces, false; },
                            [](const QString&) {});
        QCOMPARE(command.Run({"orvanta-pick", "6", "49", "-n", "100000"}),
                 CommandLine::kOutputFailed);
        QCOMPARE(pieces, 1);
    }

    // The real program: a reader that closes the pipe early ends it quietly and at once, and a
    // full disk or a closed output is told.
    void theProgramEndsQuietlyOnAClosedPipe() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QProcess shell;
        shell.setWorkingDirectory(folder.path());
        shell.start(QStringLiteral("bash"),
                    {"-c",
                     "\"$0\" 6 49 -n 200000 2>err.txt | head -1 >/dev/null; "
                     "echo ${PIPESTATUS[0]}; cat err.txt; "
                     "\"$0\" 6 49 >/dev/full; echo $?; "
                     "\"$0\" 3 9 2>closed.txt >&-; echo $?; cat closed.txt; "
                     "\"$0\" -qmljsdebugger=port:1234 6 49 2>&1; echo $?",
                     QStringLiteral(ORV_PICK_PROGRAM)});
        QVERIFY(shell.waitForFinished(60000));
        const QList<QByteArray> report = shell.readAllStandardOutput().split('\n');
        QCOMPARE(report.value(0), QByteArray("0"));
        QVERIFY(shell.readAllStandardError().contains(
            "orvanta-pick: cannot write the output: No space left on device"));
        QCOMPARE(report.value(1), QByteArray("1"));
        // Closed standard output: told, not written into whatever file took its number.
        QCOMPARE(report.value(2), QByteArray("1"));
        QCOMPARE(report.value(3),
                 QByteArray("orvanta-pick: cannot write the output: Bad file descriptor"));
        // The toolkit's own options are not taken from the arguments before they are read.
        QCOMPARE(report.value(4),
                 QByteArray("orvanta-pick: unknown option \"-qmljsdebugger=port:1234\""));
        QCOMPARE(report.value(6), QByteArray("2"));
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
