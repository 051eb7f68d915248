/*
 * Runs the built program as a child process with the value and odds commands, and checks its exit
 * status, output and error text against figures worked out beforehand. Each test hands an argument
 * list to Run, which waits for the program to end and returns the three results as one Outcome.
 * The Powerball figures start from one shared argument list, so text, JSON and CSV are checked for
 * the same lottery and tax. One temporary folder serves all the tests, as the program's data home
 * and for the ticket file.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// The real program beside the shipped games, as a user runs it; the user's own folder is an
// empty one of the test's.
namespace {

struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

// A tax of 0.37 leaves 0.63 of each taxed prize, the factor behind the jackpot figures below.
// Tests append the jackpot, the sales and the format to this list.
const QStringList kPowerball{"value", "--lottery", "powerball", "--tax", "0.37"};

} // namespace

// QTest calls the private slots as tests, and runs a slot once for each row of its `_data`
// partner. Run stands outside the slots, so it is not taken for a test.
class TestValueCommand : public QObject {
    Q_OBJECT

    QTemporaryDir m_Dir;

    Outcome Run(const QStringList& arguments) {
        QProcess process;
        // The rest of the environment is passed on unchanged; replacing it whole would also drop
        // what the program may need to start, such as library paths.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_Dir.filePath(QStringLiteral("data")));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ORV_PICK_PROGRAM), arguments);
        // QVERIFY returns from the function it stands in without a value, which Run, returning an
        // Outcome, cannot do; the lambda gives it a void function. A timeout marks the test as
        // failed, but Run still goes on to the lines below.
        [&] { QVERIFY(process.waitForFinished(60000)); }();
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

private slots:
    // The figures worked by hand for Powerball in the library's test, as the command says them.
    void powerballAtTwoJackpots_data() {
        QTest::addColumn<QString>("jackpot");
        QTest::addColumn<QString>("sold");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("belowEveryJackpotPaid");
        // Worked through: 100,000,000 x 0.489 cash x 0.63 after tax is 30,807,000. With 30,000,000
        // plays sold, λ is 30,000,000 / 292,201,338 = 0.1027 and (1 - e^-λ) / λ = 0.9504, which
        // leaves 29,278,300.30, or 0.1002 a play. The other tiers bring the return to 0.30.
        QTest::addRow("100 million")
            << "100000000"
            << "30000000"
            << QStringList{"5 + Powerball  1 in 292,201,338  29,278,300.30 USD  0.1002 USD",
                           "Expected return per play: 0.30 USD, at a price of 2.00 USD",
                           "Break-even jackpot: 1,794,909,747 USD (advertised), at these plays "
                           "sold.",
                           "The expected return is below the price at the jackpot entered."}
            << false;
        // Commas in the amounts must be accepted. Here λ is about 1.03, so a winner keeps about
        // 0.625 of the jackpot: 308,070,000 after cash share and tax becomes some 0.66 a play, and
        // the lower tiers add 0.20. More sales mean more sharing, which is why the break-even
        // jackpot is higher than in the first row.
        QTest::addRow("a billion, ten times the sales")
            << "1,000,000,000"
            << "300,000,000"
            << QStringList{"Expected return per play: 0.86 USD, at a price of 2.00 USD",
                           "Break-even jackpot: 2,728,803,198 USD (advertised), at these plays "
                           "sold."}
            << true;
    }
    void powerballAtTwoJackpots() {
        QFETCH(QString, jackpot);
        QFETCH(QString, sold);
        QFETCH(QStringList, lines);
        QFETCH(bool, belowEveryJackpotPaid);
        const Outcome text = Run(kPowerball + QStringList{"--jackpot", jackpot, "--sold", sold});
        QCOMPARE(text.status, 0);
        QCOMPARE(text.err, QString());
        const QStringList out = text.out.split(u'\n');
        QCOMPARE(out.first(), "USA: Powerball");
        QVERIFY2(out[1].contains("(cash share 0.489, from the game file)"), qPrintable(out[1]));
        // The list is searched for a whole line, so spacing and rounding must match exactly, and
        // the full output is shown on a failure.
        for (const QString& line : lines)
            QVERIFY2(out.contains(line), qPrintable(line + "\n\n" + text.out));
        // Compared with the flag rather than just looked for, so the sentence must also be absent
        // in the row that does not expect it.
        QCOMPARE(out.contains("The expected return is below the price for every jackpot the "
                              "lottery has paid."),
                 belowEveryJackpotPaid);
        QVERIFY(text.out.contains("E[1/(1+X)] = (1 - e^-λ) / λ"));
        QVERIFY(text.out.contains("Sales rise with the jackpot"));
    }

    // JSON and CSV carry the same figures, one row a tier; a cash share entered replaces the
    // file's.
    void jsonAndCsv() {
        const Outcome json = Run(kPowerball + QStringList{"--jackpot", "100000000", "--sold",
                                                          "30000000", "--format", "json"});
        QCOMPARE(json.status, 0);
        const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QCOMPARE(object.value("lottery").toString(), "powerball-2015");
        // The same return that the text rounds to 0.30; JSON gives it unrounded, so it is compared
        // within a tolerance.
        QVERIFY(std::abs(object.value("expected_return").toDouble() - 0.3017163136) < 1e-8);
        QVERIFY(std::abs(object.value("share_kept").toDouble() - 0.9503781704) < 1e-9);
        QCOMPARE(object.value("tiers").toArray().size(), 9);
        QCOMPARE(object.value("tiers").toArray().at(0).toObject().value("paid").toString(),
                 "jackpot");
        // The last tier is the Powerball alone: five of the 64 white balls not drawn can be picked
        // in 7,624,512 ways.
        QCOMPARE(object.value("tiers").toArray().at(8).toObject().value("winners").toInteger(),
                 7624512);

        // With no --sold the jackpot is not divided, and a cash share of 1 takes the place of the
        // file's 0.489.
        const Outcome csv = Run(kPowerball + QStringList{"--jackpot", "100000000", "--cash-share",
                                                         "1", "--format", "csv"});
        QCOMPARE(csv.status, 0);
        // Trimming drops the final newline, which would otherwise count as an empty eleventh row;
        // the ten are the header and nine tiers.
        const QStringList rows = csv.out.trimmed().split(u'\n');
        QCOMPARE(rows.size(), 10);
        QCOMPARE(rows[0], "tier,outcomes,winners,chance,paid,prize,per_play,currency");
        // Unshared, all cash: 100,000,000 x 0.63 per winner.
        QCOMPARE(rows[1], "5 + Powerball,292201338,1,\"1 in 292,201,338\",jackpot,63000000.00,"
                          "0.215605,USD");
    }

    // A game whose tiers share pools names what it left out; a fixed top prize takes no jackpot.
    void leftOutAndFixedTopPrize() {
        const Outcome euro =
            Run({"value", "--lottery", "euromillions", "--jackpot", "17000000", "--sold", "1"});
        QCOMPARE(euro.status, 0);
        QVERIFY(euro.out.contains("5 + 1 Lucky Star  ") && euro.out.contains("not counted"));
        QVERIFY(euro.out.contains("Left out, as shares of a pool of unknown size or of no known "
                                  "amount: 5 + 1 Lucky Star, 5,"));
        QVERIFY(euro.out.contains("No plays sold were entered"));

        // No --jackpot is given and the run must still succeed; refusals_data checks that giving
        // one for this game is an error.
        const Outcome thunderball = Run({"value", "--lottery", "uk-thunderball-2010"});
        QCOMPARE(thunderball.status, 0);
        QVERIFY(thunderball.out.contains("The top prize is a fixed amount"));
        QVERIFY(!thunderball.out.contains("plays sold"));
    }

    // odds --tickets gives the set's expected return where the prizes are known: for Lotto
    // 32,280,150 / 45,057,474 a line, the shared jackpot aside, however the lines are chosen.
    void oddsOfTicketsTellTheirReturn() {
        const QString path = m_Dir.filePath(QStringLiteral("tickets.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The two lines share five numbers on purpose. Expected values add up whatever the
        // overlap: 2 x 32,280,150 / 45,057,474 = 1.4328, printed as 1.43.
        file.write("1 2 3 4 5 6\n1 2 3 4 5 7\n");
        file.close();
        const QStringList tickets{"odds", "--tickets", path, "--lottery", "uk-lotto-2015"};
        const Outcome text = Run(tickets);
        QCOMPARE(text.status, 0);
        QVERIFY2(text.out.endsWith("\nExpected return 1.43 GBP at a cost of 4.00 GBP, the same "
                                   "for any 2 lines: a wheel cannot raise it; prizes of shared "
                                   "tiers not counted.\n"),
                 qPrintable(text.out));
        const Outcome json = Run(tickets + QStringList{"--format", "json"});
        // Here `expected_return` is an object with the amount and the cost, while the value
        // command writes a plain number under the same key.
        const QJsonObject expected =
            QJsonDocument::fromJson(json.out.toUtf8()).object().value("expected_return").toObject();
        QVERIFY(std::abs(expected.value("amount").toDouble() - 2 * 32280150.0 / 45057474.0) <
                1e-12);
        QCOMPARE(expected.value("cost").toDouble(), 4.0);
        QCOMPARE(expected.value("shared_tiers_not_counted").toBool(), true);

        // EuroMillions shares every tier: no return to tell.
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Opening for writing alone empties the file first, so the Lotto lines are gone and the
        // same path can be used again.
        file.write("1 2 3 4 5 + 1 2\n");
        file.close();
        const Outcome euro = Run({"odds", "--tickets", path, "--lottery", "euromillions-2016"});
        QCOMPARE(euro.status, 0);
        QVERIFY(!euro.out.contains("Expected return"));
    }

    // Each row holds the arguments and the message without the program's name, which refusals()
    // puts in front.
    void refusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::addRow("no lottery") << QStringList{"value", "--jackpot", "5"}
                                    << "--lottery is needed: the lottery whose play is valued";
        QTest::addRow("no jackpot")
            << QStringList{"value", "--lottery", "powerball"}
            << "--jackpot is needed: the jackpot of the draw, as advertised";
        QTest::addRow("jackpot in words")
            << QStringList{"value", "--lottery", "powerball", "--jackpot", "lots"}
            << "the jackpot must be an amount such as 100000000 or 100,000,000, not \"lots\"";
        QTest::addRow("jackpot of a fixed top prize")
            << QStringList{"value", "--lottery", "uk-thunderball-2010", "--jackpot", "1"}
            << "the top prize of UK: Thunderball is a fixed 500,000.00 GBP; leave out --jackpot";
        // The lower end is shut out and the upper end allowed: jsonAndCsv runs with a share of 1.
        QTest::addRow("cash share of nothing")
            << QStringList{"value", "--lottery", "powerball", "--jackpot", "1", "--cash-share", "0"}
            << "the cash share must be above 0 and at most 1, such as 0.49, not \"0\"";
        QTest::addRow("tax above all")
            << QStringList{"value", "--lottery", "powerball", "--jackpot", "1", "--tax", "120%"}
            << "the tax must be from 0 to 1, or a percentage such as 37%, not \"120%\"";
        QTest::addRow("a part of a play sold")
            << QStringList{"value", "--lottery", "powerball", "--jackpot", "1", "--sold", "1.5"}
            << "the plays sold must be a whole number of at least 1, such as 30000000, not "
               "\"1.5\"";
        QTest::addRow("no plays sold")
            << QStringList{"value", "--lottery", "powerball", "--jackpot", "1", "--sold", "0"}
            << "the plays sold must be a whole number of at least 1, such as 30000000, not "
               "\"0\"";
        // This command takes its game from --lottery, so the first bare number is refused by name.
        QTest::addRow("a pool") << QStringList{"value", "6", "49"} << "unexpected argument \"6\"";
        QTest::addRow("a game with no price")
            << QStringList{"value", "--lottery", "uklotto", "--jackpot", "1"}
            << "UK: National Lotto (2002 rules) records no price of a play, so its value cannot "
               "be weighed against one";
    }
    void refusals() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Outcome outcome = Run(arguments);
        QCOMPARE(outcome.status, 2);
        QCOMPARE(outcome.out, QString());
        // The first line alone is compared; whatever follows it on the error stream is left
        // unchecked.
        QCOMPARE(outcome.err.split(u'\n').first(), "orvanta-pick: " + message);
    }
};

// A QCoreApplication is enough for QProcess, so the test runs without a display.
QTEST_GUILESS_MAIN(TestValueCommand)
#include "test_valuecommand.moc"
