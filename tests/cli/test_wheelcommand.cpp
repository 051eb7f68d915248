#include "cli/CommandLine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <signal.h>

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
    outcome.status = command.Run(
        QStringList{QStringLiteral("orvanta-pick"), QStringLiteral("wheel")} + arguments);
    return outcome;
}

// The smallest wheel of 7 numbers, tickets of 6, "3 if 3": each ticket leaves one number out,
// and any three numbers miss one of the four left out.
const QByteArray kSevenNumbers = "1 2 3 4 5 6\n1,2,4,5,6,7\n1 3 4 5 6 7\n\n2, 3, 4, 5, 6, 7\n";

} // namespace

class TestWheelCommand : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_Dir;

    QString FileWith(const QString& name, const QByteArray& text) {
        const QString path = m_Dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return {};
        return path;
    }

private slots:
    // Above the bound, few numbers are searched exhaustively first: the wheel is said to be
    // smallest as soon as that is proved, not after the search's time with "a smaller wheel
    // may exist"; and the wheel written is one the check passes.
    void smallWheelsAreProvedSmallest_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("tickets");
        QTest::addRow("10 numbers, 3 if 4, tickets of six")
            << QStringList{"10", "6", "3", "4"}
            << "orvanta-pick: 10 numbers, 3 if 4: 4 tickets; no wheel can have fewer" << 4;
        QTest::addRow("9 numbers, 4 if 4, tickets of six")
            << QStringList{"9", "6", "4", "4"}
            << "orvanta-pick: 9 numbers, 4 if 4: 12 tickets; no wheel can have fewer" << 12;
    }
    void smallWheelsAreProvedSmallest() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        QFETCH(int, tickets);
        const Outcome built = Run(arguments);
        QCOMPARE(built.status, CommandLine::kSuccess);
        QCOMPARE(built.errors, QStringList{said});
        QCOMPARE(int(built.out.trimmed().split('\n').size()), tickets);
        const Outcome check =
            Run(QStringList{"--verify", FileWith("proved.txt", built.out)} + arguments.mid(1));
        QCOMPARE(check.status, 0);
        QVERIFY(check.out.startsWith("unmet: 0 of "));
    }

    // A built wheel is written as the JSON, reaches its bound, and the command's own
    // check proves it again from the text output.
    void builtWheelParsesAndVerifies() {
        const Outcome json = Run({"7", "6", "3", "3", "--format", "json"});
        QCOMPARE(json.status, CommandLine::kSuccess);
        QVERIFY(json.errors.isEmpty());
        QJsonParseError error;
        const QJsonObject object = QJsonDocument::fromJson(json.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(object.keys(),
                 (QStringList{"k", "lower_bound", "m", "seconds", "t", "tickets", "unmet", "v"}));
        QCOMPARE(object["v"].toInt(), 7);
        QCOMPARE(object["unmet"].toInt(-1), 0);
        QCOMPARE(object["lower_bound"].toInt(), 4);
        QCOMPARE(object["tickets"].toArray().size(), 4);
        for (const QJsonValue ticket : object["tickets"].toArray())
            QCOMPARE(ticket.toArray().size(), 6);

        const Outcome text = Run({"7", "6", "3", "3"});
        QCOMPARE(text.status, CommandLine::kSuccess);
        QCOMPARE(text.errors,
                 QStringList{"orvanta-pick: 4 tickets; no wheel can have fewer than 4"});
        const Outcome check = Run({"--verify", FileWith("built.txt", text.out), "6", "3", "3"});
        QCOMPARE(check.status, 0);
        QCOMPARE(check.out, QByteArray("unmet: 0 of 35\ncoverage: 100%\n"));
    }

    // The wheel over chosen numbers uses exactly those, each ticket sorted.
    void numbersMapOntoTheChosen() {
        const QList<int> chosen{40, 5, 12, 33, 20, 9, 41};
        const Outcome outcome =
            Run({"7", "6", "3", "3", "--numbers", "40,5,12,33,20,9,41", "--format", "csv"});
        QCOMPARE(outcome.status, CommandLine::kSuccess);
        QList<QByteArray> rows = outcome.out.trimmed().split('\n');
        QCOMPARE(rows.takeFirst(), QByteArray("ticket,n1,n2,n3,n4,n5,n6"));
        QCOMPARE(rows.size(), 4);
        QSet<int> used;
        for (const QByteArray& row : rows) {
            QList<int> ticket;
            for (const QByteArray& cell : row.split(',').mid(1))
                ticket << cell.toInt();
            QVERIFY(std::is_sorted(ticket.begin(), ticket.end()));
            for (int n : ticket) {
                QVERIFY2(chosen.contains(n), row.constData());
                used.insert(n);
            }
        }
        QCOMPARE(used, QSet<int>(chosen.begin(), chosen.end()));
    }

    // Hand-made wheels through --verify: the status tells whether the guarantee holds.
    void verify_data() {
        QTest::addColumn<QByteArray>("tickets");
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("out");
        QTest::addRow("valid") << kSevenNumbers << QStringList{"6", "3", "3"} << 0
                               << QByteArray("unmet: 0 of 35\ncoverage: 100%\n");
        // Over numbers of a game, not 1..7: the file's own numbers are the chosen ones.
        QTest::addRow("valid over chosen numbers")
            << QByteArray("3 8 15 22 30 41\n3 8 22 30 41 47\n3 15 22 30 41 47\n8 15 22 30 41 47\n")
            << QStringList{"6", "3", "3"} << 0 << QByteArray("unmet: 0 of 35\ncoverage: 100%\n");
        // Without the ticket that leaves out 7, the three numbers 1, 2, 3 meet no ticket in 3.
        QTest::addRow("one ticket short")
            << QByteArray("1 2 4 5 6 7\n1 3 4 5 6 7\n2 3 4 5 6 7\n") << QStringList{"6", "3", "3"}
            << 1 << QByteArray("unmet: 1 of 35\ncoverage: 97.1428%\n");
        QTest::addRow("a ticket repeated")
            << QByteArray("1 2 4 5 6 7\n1 3 4 5 6 7\n2 3 4 5 6 7\n2 3 4 5 6 7\n")
            << QStringList{"6", "3", "3"} << 1
            << QByteArray("unmet: 1 of 35\ncoverage: 97.1428%\n");
        // "3 if 4" asks less: any four of the seven hold three that one ticket holds.
        QTest::addRow("lotto design")
            << QByteArray("1 2 3 4 5 6\n2 3 4 5 6 7\n") << QStringList{"6", "3", "4"} << 0
            << QByteArray("unmet: 0 of 35\ncoverage: 100%\n");
    }

    void verify() {
        QFETCH(QByteArray, tickets);
        QFETCH(QStringList, counts);
        QFETCH(int, status);
        QFETCH(QByteArray, out);
        const Outcome outcome =
            Run(QStringList{"--verify", FileWith("wheel.txt", tickets)} + counts);
        QCOMPARE(outcome.status, status);
        QCOMPARE(outcome.out, out);
        QVERIFY(outcome.errors.isEmpty());
    }

    // Every refusal is one line saying what is wrong, the help line and status 2, and nothing
    // on the output.
    void badInput_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        const QString seven = FileWith("seven.txt", kSevenNumbers);
        QTest::addRow("no counts")
            << QStringList{}
            << "give the counts V K T M, for example \"12 6 3 4\": 12 chosen "
               "numbers, tickets of 6, 3 matched if 4 are drawn among them";
        QTest::addRow("too many") << QStringList{"7", "6", "3", "3", "9"}
                                  << "unexpected argument \"9\"";
        QTest::addRow("letters") << QStringList{"7", "6", "x", "3"}
                                 << "T must be a whole number, not \"x\"";
        QTest::addRow("m beyond k")
            << QStringList{"12", "6", "3", "7"}
            << "the numbers drawn among the chosen ones must be from 3 to 6";
        QTest::addRow("too many chosen") << QStringList{"100", "6", "3", "3"}
                                         << "the count of chosen numbers must be from 1 to 99";
        QTest::addRow("numbers short") << QStringList{"7", "6", "3", "3", "--numbers", "1,2,3"}
                                       << "--numbers gives 3 numbers, but V is 7";
        QTest::addRow("number twice")
            << QStringList{"7", "6", "3", "3", "--numbers", "1,2,3,4,5,6,6"}
            << "the number 6 is chosen twice";
        QTest::addRow("number zero")
            << QStringList{"7", "6", "3", "3", "--numbers", "1,2,3,4,5,6,0"}
            << "the chosen numbers must be whole numbers from 1 to 9999, not \"0\"";
        QTest::addRow("no seconds") << QStringList{"7", "6", "3", "3", "--seconds", "0"}
                                    << "the seconds must be a whole number from 1 to 86,400, not "
                                       "\"0\"";
        QTest::addRow("no threads") << QStringList{"7", "6", "3", "3", "--threads", "0"}
                                    << "the thread count must be a whole number from 1 to 256, "
                                       "not \"0\"";
        QTest::addRow("negative seed") << QStringList{"7", "6", "3", "3", "--seed", "-1"}
                                       << "the seed must be a whole number from 0 to "
                                          "18446744073709551615, not \"-1\"";
        QTest::addRow("format") << QStringList{"7", "6", "3", "3", "-f", "xml"}
                                << "the format must be text, csv or json, not \"xml\"";
        QTest::addRow("verify without counts") << QStringList{"--verify", seven, "6", "3"}
                                               << "give the counts K T M after the file, for "
                                                  "example \"--verify wheel.txt 6 3 4\"";
        QTest::addRow("verify with a build option")
            << QStringList{"--verify", seven, "6", "3", "3", "--seed", "4"}
            << "--seed builds a wheel; it cannot go with --verify";
        QTest::addRow("verify a missing file")
            << QStringList{"--verify", m_Dir.filePath("none.txt"), "6", "3", "3"}
            << "cannot read " + m_Dir.filePath("none.txt") + ": No such file or directory";
        QTest::addRow("verify a short ticket")
            << QStringList{"--verify", FileWith("short.txt", "1 2 3 4 5 6\n1 2 3 4 5\n"), "6", "3",
                           "3"}
            << "line 2: 5 numbers, but a ticket holds 6";
        // Refused at once rather than searched for and then proved for hours.
        QTest::addRow("a proof too large")
            << QStringList{"99", "20", "5", "10", "--seconds", "2"}
            << "this wheel cannot be proved: every way 10 numbers can fall among 99 must be "
               "checked, more than 100,000,000,000 ways, which would take hours; choose fewer "
               "numbers, or fewer drawn";
        QTest::addRow("no tickets to buy") << QStringList{"12", "6", "3", "4", "--tickets", "0"}
                                           << "a budget must buy at least one ticket";
        QTest::addRow("tickets past any budget")
            << QStringList{"12", "6", "3", "4", "--tickets", "100001"}
            << "a budget of more than 100,000 tickets is no budget; build the whole wheel instead";
        QTest::addRow("tickets in words") << QStringList{"12", "6", "3", "4", "--tickets", "ten"}
                                          << "the ticket count must be a whole number, not \"ten\"";
        QTest::addRow("lottery with a second pool")
            << QStringList{"12", "5", "3", "4", "--tickets", "3", "--lottery", "thunderball"}
            << "a wheel's tickets hold main numbers only, and a line of UK: Thunderball (2002 "
               "rules) needs its Thunderball too";
        QTest::addRow("lottery lines of another size")
            << QStringList{"12", "5", "3", "4", "--tickets", "3", "--lottery", "uklotto"}
            << "a line of UK: National Lotto (2002 rules) holds 6 numbers, but the tickets hold 5; "
               "give K as 6";
        QTest::addRow("number outside the lottery")
            << QStringList{"7",         "6",      "3", "3", "--numbers", "1,2,3,4,5,6,50",
                           "--lottery", "uklotto"}
            << "50 is not a number of UK: National Lotto (2002 rules), which draws from 1 to 49";
        QTest::addRow("lottery chances as csv")
            << QStringList{"7", "6", "3", "3", "--lottery", "uklotto", "-f", "csv"}
            << "--lottery shows the chances as text; leave out --format";
        QTest::addRow("verify a budget")
            << QStringList{"--verify", seven, "6", "3", "3", "--tickets", "2"}
            << "--tickets builds a wheel; it cannot go with --verify";
        QTest::addRow("verify letters")
            << QStringList{"--verify", FileWith("letters.txt", "1 2 x 4 5 6\n"), "6", "3", "3"}
            << "line 1: \"x\" is not a number from 0 to 9999";
    }

    void badInput() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        const Outcome outcome = Run(arguments);
        QCOMPARE(outcome.status, CommandLine::kBadInput);
        QCOMPARE(outcome.errors,
                 (QStringList{"orvanta-pick: " + error, "Try 'orvanta-pick wheel --help'"}));
        QVERIFY(outcome.out.isEmpty());
    }

    // Ten tickets of six over 15 numbers can meet 150 four-sets at most, ten times a ticket's
    // 15, and do when no two share four numbers; the chances are those of ten different lines
    // of 6 from 49, the jackpot 10 of the 13,983,816 lines with 43 bonus balls each.
    void budgetTicketsAndTheirChances() {
        const Outcome outcome = Run({"15", "6", "4", "4", "--tickets", "10", "--seed", "3",
                                     "--threads", "1", "--seconds", "1", "--lottery", "uklotto"});
        QCOMPARE(outcome.status, CommandLine::kSuccess);
        QVERIFY(outcome.errors.isEmpty());
        const QList<QByteArray> lines = outcome.out.split('\n');
        QVERIFY(lines.size() > 14);
        QSet<QByteArray> distinct;
        for (const QByteArray& line : lines.mid(0, 10)) {
            const QList<QByteArray> cells = line.split(',');
            QCOMPARE(cells.size(), 6);
            for (const QByteArray& cell : cells)
                QVERIFY2(cell.trimmed().toInt() >= 1 && cell.trimmed().toInt() <= 15, line);
            distinct.insert(line);
        }
        QCOMPARE(distinct.size(), 10);
        QCOMPARE(lines[10], QByteArray());
        QCOMPARE(lines[11], QByteArray("10 tickets meet 150 of 1,365 draws of 4 numbers "
                                       "(10.989%) with 4 or more in one ticket"));
        QCOMPARE(lines[13], QByteArray("UK: National Lotto (2002 rules)"));
        QCOMPARE(lines[14], QByteArray("10 tickets over 601,304,088 equally likely draws"));
        QVERIFY2(outcome.out.contains("6 Main Balls              430 draws"),
                 outcome.out.constData());

        // A whole wheel's chances likewise: the 4 tickets of 7 numbers.
        const Outcome wheel = Run({"7", "6", "3", "3", "--lottery", "uklotto"});
        QCOMPARE(wheel.status, CommandLine::kSuccess);
        const QList<QByteArray> wheelLines = wheel.out.split('\n');
        QVERIFY(wheelLines.size() > 7);
        QCOMPARE(wheelLines[5], QByteArray("UK: National Lotto (2002 rules)"));
        QCOMPARE(wheelLines[6], QByteArray("4 tickets over 601,304,088 equally likely draws"));

        // Enough tickets for a whole wheel give one, and no more than it needs.
        const Outcome whole = Run(
            {"7", "6", "3", "3", "--tickets", "9", "--seed", "3", "--threads", "1", "-f", "json"});
        QCOMPARE(whole.status, CommandLine::kSuccess);
        const QJsonObject object = QJsonDocument::fromJson(whole.out).object();
        QCOMPARE(object["tickets"].toArray().size(), 4);
        QCOMPARE(object["unmet"].toInt(-1), 0);
        QCOMPARE(whole.errors, QStringList{"orvanta-pick: 4 tickets meet 35 of 35 draws of 3 "
                                           "numbers (100%) with 3 or more in one ticket"});
    }

    // One thread and a seed end the search after a count of moves, not at the clock: the same
    // wheel on every run, however busy the machine.
    void aSeedRepeatsTheWheel() {
        const QStringList arguments{"9",         "5", "3",         "3", "--seed", "11",
                                    "--threads", "1", "--seconds", "1", "-f",     "csv"};
        const Outcome first = Run(arguments);
        QCOMPARE(first.status, CommandLine::kSuccess);
        QCOMPARE(Run(arguments).out, first.out);
    }

    // A guarantee that fails is status 1 from the program itself, with no word of a failed
    // write.
    void theProgramSaysAFailedGuaranteeByItsStatus() {
        QProcess program;
        program.start(QStringLiteral(ORV_PICK_PROGRAM),
                      {"wheel", "--verify",
                       FileWith("short.txt", "1 2 4 5 6 7\n1 3 4 5 6 7\n2 3 4 5 6 7\n"), "6", "3",
                       "3"});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 1);
        QCOMPARE(program.readAllStandardError(), QByteArray());
        QCOMPARE(program.readAllStandardOutput(),
                 QByteArray("unmet: 1 of 35\ncoverage: 97.1428%\n"));
    }

    // Ctrl-C stops a search and gives the best complete wheel found so far, which holds, or
    // says there is none. The signal is sent once the program has taken it over, whatever
    // point of the search it has reached, so either answer may come and each is checked.
    void ctrlCGivesTheBestWheelSoFar() {
        QProcess program;
        program.start(QStringLiteral(ORV_PICK_PROGRAM),
                      {"wheel", "30", "6", "3", "4", "--seconds", "600"});
        QVERIFY(program.waitForStarted());
        const QString status = QStringLiteral("/proc/%1/status").arg(program.processId());
        const auto catchesInterrupt = [&status] {
            QFile file(status);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            for (const QByteArray& line : file.readAll().split('\n'))
                if (line.startsWith("SigCgt:"))
                    return (line.mid(7).trimmed().toULongLong(nullptr, 16) &
                            (1u << (SIGINT - 1))) != 0;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(catchesInterrupt(), 60000);
        QCOMPARE(::kill(pid_t(program.processId()), SIGINT), 0);
        QVERIFY(program.waitForFinished(120000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 130);
        const QByteArray out = program.readAllStandardOutput();
        const QByteArray err = program.readAllStandardError();
        if (out.isEmpty()) {
            QCOMPARE(err,
                     QByteArray("orvanta-pick: stopped before any complete wheel was found\n"));
            return;
        }
        QVERIFY2(err.startsWith("orvanta-pick: stopped: the best complete wheel found so far, "),
                 err.constData());
        QCOMPARE(Run({"--verify", FileWith("stopped.txt", out), "6", "3", "4"}).status, 0);
    }
};

QTEST_GUILESS_MAIN(TestWheelCommand)
#include "test_wheelcommand.moc"
