#include <sqlite3.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <unistd.h>

namespace {

using Steps = QList<QStringList>;

struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The real program, so that the game files beside it and main()'s exit status take part.
// Starts the program without waiting for it.
std::unique_ptr<QProcess> Start(QStringList arguments, const QString& database) {
    arguments << QStringLiteral("--database") << database;
    auto pick = std::make_unique<QProcess>();
    pick->start(QStringLiteral(ORV_PICK_PROGRAM), arguments);
    return pick;
}

Outcome Finish(QProcess& pick) {
    Outcome outcome;
    if (!pick.waitForFinished(-1))
        return outcome;
    outcome.status = pick.exitStatus() == QProcess::NormalExit ? pick.exitCode() : -1;
    outcome.out = pick.readAllStandardOutput();
    outcome.err = pick.readAllStandardError();
    return outcome;
}

Outcome Run(const QStringList& arguments, const QString& database) {
    return Finish(*Start(arguments, database));
}

// Runs SQL on the file as another program would; with `hold`, the connection is left open
// inside the SQL's transaction and given back, to be closed by the caller.
sqlite3* RunSql(const QString& path, const char* sql, bool hold = false) {
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(path));
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("%s: %s", sql, error);
    if (hold)
        return db;
    sqlite3_close(db);
    return nullptr;
}

QString Fixture(const char* name) {
    return QStringLiteral(ORV_STORE_DATA "/") + QLatin1String(name);
}

// The next Wednesday or Saturday from today, when UK Lotto draws.
QString NextUkLottoDraw() {
    QDate day = QDate::currentDate();
    while (day.dayOfWeek() != Qt::Wednesday && day.dayOfWeek() != Qt::Saturday)
        day = day.addDays(1);
    return day.toString(Qt::ISODate);
}

} // namespace

class TestStoreCommands : public QObject {
    Q_OBJECT

private slots:
    // Each row runs its steps on a fresh database (each must succeed), then the command
    // whose status and output are checked.
    // Tickets keep their numbers in the order typed, as draws keep the order drawn.
    void commands_data() {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QStringList importLotto{"results", "import", Fixture("uk-lotto.csv")};
        const QStringList importPowerball{"results", "import", Fixture("ny-powerball.csv")};
        const QStringList addTicket{"tickets", "add", "--lottery", "powerball-2015", "5", "1",
                                    "2",       "3",   "4",         "--extra",        "6"};

        QTest::addRow("import") << Steps{} << importLotto << 0
                                << Fixture("uk-lotto.csv") +
                                       ": 2 added, 0 already stored, 0 conflicts, 0 refused\n"
                                << "";
        // The wins the import brought, told after its report; the second import brings none.
        const QStringList lottoTicket{
            "tickets", "add", "--lottery", "uk-lotto-2015", "59", "40", "13", "1", "2", "3"};
        QTest::addRow("import tells the new wins")
            << Steps{lottoTicket, lottoTicket} << importLotto << 0
            << Fixture("uk-lotto.csv") +
                   ": 2 added, 0 already stored, 0 conflicts, 0 refused\n"
                   "2 tickets won: Match 3, 30.00 GBP, draw of Wed 12 Jun 2024; claim by 9 Dec\n"
            << "";
        QTest::addRow("import of nothing new tells no wins")
            << Steps{lottoTicket, importLotto} << importLotto << 0
            << Fixture("uk-lotto.csv") + ": 0 added, 2 already stored, 0 conflicts, 0 refused\n"
            << "";
        QTest::addRow("import again adds nothing")
            << Steps{importLotto} << importLotto << 0
            << Fixture("uk-lotto.csv") + ": 0 added, 2 already stored, 0 conflicts, 0 refused\n"
            << "";
        QTest::addRow("listed back in the plain layout")
            << Steps{importLotto}
            << QStringList{"results", "list", "--lottery", "uk-lotto-2015", "--format", "csv"} << 0
            << "date,main1,main2,main3,main4,main5,main6,bonus\r\n"
               "2024-06-12,59,40,13,42,41,51,5\r\n"
            << "";
        QTest::addRow("a date range leaves the draw out")
            << Steps{importLotto}
            << QStringList{"results", "list", "--lottery", "uk-lotto-2015", "--to", "2024-06-11"}
            << 0 << "No draws stored.\n"
            << "";
        // A layout of no known header, through the columns chosen for it.
        const QStringList importHungarian{"results",
                                          "import",
                                          Fixture("hu-eurojackpot.csv"),
                                          "--lottery",
                                          "eurojackpot-2022",
                                          "--columns",
                                          "date=4,main=29-33,second=34-35",
                                          "--date-format",
                                          "yyyy.MM.dd.",
                                          "--delimiter",
                                          ";",
                                          "--no-header"};
        QTest::addRow("import through columns")
            << Steps{} << importHungarian << 0
            << Fixture("hu-eurojackpot.csv") +
                   ": 3 added, 0 already stored, 0 conflicts, 0 refused\n"
            << "";
        QTest::addRow("columns imported listed back")
            << Steps{importHungarian} << QStringList{"results",          "list",   "--lottery",
                                                     "eurojackpot-2022", "--from", "2023-07-05"}
            << 0 << "2023-07-07  9 18 20 40 41 + 3 9\n"
            << "";
        QTest::addRow("columns the file lacks")
            << Steps{} << QStringList{"results",
                                      "import",
                                      Fixture("hu-eurojackpot.csv"),
                                      "--lottery",
                                      "eurojackpot-2022",
                                      "--no-header",
                                      "--columns",
                                      "date=4,main=29-33,second=34-36"}
            << 1 << ""
            << "orvanta-pick: " + Fixture("hu-eurojackpot.csv") +
                   ": there is no column 36: the file has 35\n";
        QTest::addRow("columns without the game")
            << Steps{}
            << QStringList{"results", "import", Fixture("hu-eurojackpot.csv"), "--columns",
                           "date=4,main=29-33"}
            << 2 << ""
            << "orvanta-pick: a file read through --columns needs the game named (--lottery)\n";
        QTest::addRow("a date format without columns")
            << Steps{}
            << QStringList{"results", "import", Fixture("uk-lotto.csv"), "--date-format", "iso"}
            << 2 << ""
            << "orvanta-pick: --date-format goes with --columns\n";
        QTest::addRow("ticket added")
            << Steps{} << addTicket << 0
            << "Ticket 1 added: powerball-2015 5 1 2 3 4 + 6, every draw\n"
            << "";
        QTest::addRow("ticket listed") << Steps{addTicket} << QStringList{"tickets", "list"} << 0
                                       << "1  powerball-2015  5 1 2 3 4 + 6  (every draw, typed)\n"
                                       << "";
        QTest::addRow("ticket removed")
            << Steps{addTicket, {"tickets", "remove", "1"}} << QStringList{"tickets", "list"} << 0
            << "No tickets stored.\n"
            << "";
        QTest::addRow("drawn lines saved as tickets")
            << Steps{{"--lottery", "euromillions", "-n", "2", "--save"}}
            << QStringList{"tickets", "list", "--lottery", "euromillions", "--format", "csv"} << 0
            << ""
            << "";
        QTest::addRow("no such ticket")
            << Steps{} << QStringList{"tickets", "remove", "4"} << 1 << ""
            << "orvanta-pick: there is no ticket 4 to remove\n";
        QTest::addRow("a ticket outside the pool")
            << Steps{} << QStringList{"tickets", "add", "--lottery", "uk-lotto-2015", "1", "2"} << 2
            << ""
            << "orvanta-pick: ";
        // Typing mistakes read as the tool's other errors: lower case, no full stop.
        QTest::addRow("too few numbers typed")
            << Steps{} << QStringList{"tickets", "add", "--lottery", "uk-lotto-2015", "1", "2"} << 2
            << ""
            << "orvanta-pick: type 6 numbers for the main numbers, not 2\n";
        QTest::addRow("two numbers typed for a one-number pool")
            << Steps{} << QStringList{"tickets", "add", "--lottery", "powerball-2015", "1",  "2",
                                      "3",       "4",   "5",         "--extra",        "1,2"}
            << 2 << ""
            << "orvanta-pick: type 1 number for the Powerball, not 2\n";
        QTest::addRow("a first date that is not a date")
            << Steps{}
            << QStringList{"tickets", "add", "--lottery", "uk-lotto-2015", "1",         "2", "3",
                           "4",       "5",   "6",         "--from",        "2024-13-01"}
            << 2 << ""
            << "orvanta-pick: the first date \"2024-13-01\" is not a date; type it as 2024-06-12\n";
        QTest::addRow("a check date that is not a date")
            << Steps{}
            << QStringList{"check", "--lottery", "uk-lotto-2015", "1",         "2", "3", "4",
                           "5",     "6",         "--date",        "12/06/2024"}
            << 2 << ""
            << "orvanta-pick: the --date \"12/06/2024\" is not a date; type it as 2024-06-12\n";
        QTest::addRow("check names the tier")
            << Steps{importLotto}
            << QStringList{"check", "--lottery", "uk-lotto-2015", "59",        "40", "13", "42",
                           "41",    "5",         "--date",        "2024-06-12"}
            << 0 << "59 40 13 42 41 5 in the draw of 2024-06-12: Match 5 + Bonus Ball\n"
            << "";
        QTest::addRow("check with a prize")
            << Steps{importPowerball}
            << QStringList{"check", "--lottery", "powerball-2015", "11", "21",     "27",
                           "36",    "62",        "--extra",        "24", "--date", "2020-09-26"}
            << 0 << "11 21 27 36 62 + 24 in the draw of 2020-09-26: 5 + Powerball (Grand Prize)\n"
            << "";
        QTest::addRow("check over the history")
            << Steps{importPowerball}
            << QStringList{"check", "--lottery", "powerball-2015", "11", "21",   "27",
                           "36",    "1",         "--extra",        "24", "--all"}
            << 0
            << "11 21 27 36 1 + 24 against 2 draws of powerball-2015: 1 prize\n"
               "  4 + Powerball ($50,000): 1\n"
            << "";
        // A family's name means its rules on the date asked about: the 2013 draw under the
        // 5/59 + 35 rules, the record Mega Millions jackpot of 2018 under the 5/70 + 25 ones.
        const QStringList importRealPowerball{"results", "import",
                                              Fixture("real/ny-powerball.csv")};
        QTest::addRow("check by the family's era on that date")
            << Steps{importRealPowerball}
            << QStringList{"check", "--lottery", "powerball", "1",  "18",     "33",
                           "39",    "46",        "--extra",   "33", "--date", "2013-06-26"}
            << 0 << "1 18 33 39 46 + 33 in the draw of 2013-06-26: 5 + Powerball (Jackpot)\n"
            << "";
        QTest::addRow("the record Mega Millions jackpot")
            << Steps{{"results", "import", Fixture("real/ny-megamillions.csv")}}
            << QStringList{"check", "--lottery", "mega-millions", "5", "28",     "62",
                           "65",    "70",        "--extra",       "5", "--date", "2018-10-23"}
            << 0
            << "5 28 62 65 70 + 5 in the draw of 2018-10-23: 5 white balls and Mega Ball "
               "(Jackpot)\n"
            << "";
        QTest::addRow("a ticket for the next draws of the schedule")
            << Steps{} << QStringList{"tickets", "add", "--lottery", "uk-lotto", "1",     "2",
                                      "3",       "4",   "5",         "6",        "--next"}
            << 0 << "Ticket 1 added: uk-lotto-2015 1 2 3 4 5 6, " + NextUkLottoDraw() + "\n"
            << "";
        QTest::addRow("a ticket dated in another era")
            << Steps{}
            << QStringList{"tickets", "add", "--lottery", "uk-lotto-2015", "1",         "2", "3",
                           "4",       "5",   "6",         "--from",        "2013-06-26"}
            << 2 << ""
            << "orvanta-pick: Lotto from 2015-10-10 was not in force on 2013-06-26; on 2013-06-26 "
               "the rules were those of uk-lotto-1994\n";
        QTest::addRow("a ticket for a day of no draw")
            << Steps{}
            << QStringList{"tickets", "add", "--lottery", "uk-lotto", "1",      "2",
                           "3",       "4",   "5",         "6",        "--from", "2024-06-11"}
            << 0 << "Ticket 1 added: uk-lotto-2015 1 2 3 4 5 6, 2024-06-11\n"
            << "orvanta-pick: warning: 2024-06-11 is a Tuesday, not a draw day of uk-lotto-2015\n";
        QTest::addRow("a future draw is refused")
            << Steps{} << QStringList{"results", "import", Fixture("future-draw.csv")} << 1
            << Fixture("future-draw.csv") + ": 0 added, 0 already stored, 0 conflicts, 1 refused\n"
                                            "  line 2: the date 9999-12-31 is in the future\n"
            << "";
        QTest::addRow("check without the draw")
            << Steps{importPowerball}
            << QStringList{"check", "--lottery", "powerball-2015", "11", "21",     "27",
                           "36",    "1",         "--extra",        "24", "--date", "2020-01-01"}
            << 1 << ""
            << "orvanta-pick: no draw of powerball-2015 on 2020-01-01 is stored\n";
    }

    void commands() {
        QFETCH(Steps, steps);
        QFETCH(QStringList, command);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString database = folder.filePath(QStringLiteral("orvanta.db"));
        for (const QStringList& step : steps)
            QCOMPARE(Run(step, database).status, 0);
        const Outcome outcome = Run(command, database);
        QCOMPARE(outcome.status, status);
        if (QTest::currentDataTag() == QByteArray("drawn lines saved as tickets")) {
            // The lines are drawn at random: two quick-pick tickets of the game, each a line.
            const QStringList rows =
                QString::fromUtf8(outcome.out).split(u'\n', Qt::SkipEmptyParts);
            QCOMPARE(rows.size(), 3);
            QVERIFY(rows.at(1).startsWith(QStringLiteral("1,euromillions-2016,")));
            QVERIFY(rows.at(2).endsWith(QStringLiteral(",quick picks")));
        } else {
            QCOMPARE(QString::fromUtf8(outcome.out), out);
        }
        if (err.isEmpty())
            QCOMPARE(outcome.err, QByteArray());
        else
            QVERIFY2(QString::fromUtf8(outcome.err).startsWith(err), outcome.err.constData());
    }

    // Every stored ticket against the stored draws of its game: each win with what it pays
    // and the day its claim period ends (180 days for Lotto, 365 for Powerball).
    void ticketsCheck_data() {
        QTest::addColumn<Steps>("tickets");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("out");
        const auto lotto = [](QStringList line, QStringList dates) {
            return QStringList{"tickets", "add", "--lottery", "uk-lotto-2015"} + line + dates;
        };
        const auto powerball = [](QStringList line, const QString& extra) {
            return QStringList{"tickets", "add", "--lottery", "powerball-2015"} + line +
                   QStringList{"--extra", extra};
        };
        QTest::addRow("fixed amount, claim by a leap day")
            << Steps{lotto({"1", "2", "3", "10", "11", "12"}, {"--from", "2023-09-02"})}
            << QStringList{}
            << "Ticket 1  uk-lotto-2015  2023-09-02  Match 3: 30.00 GBP, claim by 2024-02-29\n"
               "1 win: 1 ticket checked.\n";
        QTest::addRow("shared jackpot")
            << Steps{lotto({"59", "40", "13", "42", "41", "51"}, {"--from", "2024-06-12"})}
            << QStringList{}
            << "Ticket 1  uk-lotto-2015  2024-06-12  Match 6: prize shared, amount not known, "
               "claim by 2024-12-09\n"
               "1 win: 1 ticket checked.\n";
        QTest::addRow("free ticket, claim by across month ends")
            << Steps{lotto({"10", "20", "1", "2", "3", "4"}, {"--from", "2024-08-31"})}
            << QStringList{}
            << "Ticket 1  uk-lotto-2015  2024-08-31  Match 2: a free ticket, claim by 2025-02-27\n"
               "1 win: 1 ticket checked.\n";
        // The bonus ball lifts Match 5 only; a ticket for a range wins in each of its draws and
        // in no draw outside it; the wins come in the order of the draws.
        QTest::addRow("several tickets and draws")
            << Steps{lotto({"1", "2", "3", "4", "5", "7"}, {"--from", "2023-09-02"}),
                     lotto({"1", "2", "3", "10", "20", "30"},
                           {"--from", "2023-09-02", "--to", "2024-08-31"}),
                     lotto({"1", "2", "3", "10", "20", "30"},
                           {"--from", "2023-09-03", "--to", "2024-08-30"}),
                     lotto({"8", "9", "11", "12", "14", "15"}, {"--from", "2024-06-12"})}
            << QStringList{}
            << "Ticket 1  uk-lotto-2015  2023-09-02  Match 5 + Bonus Ball: 1,000,000.00 GBP, "
               "claim by 2024-02-29\n"
               "Ticket 2  uk-lotto-2015  2023-09-02  Match 3: 30.00 GBP, claim by 2024-02-29\n"
               "Ticket 2  uk-lotto-2015  2024-08-31  Match 3: 30.00 GBP, claim by 2025-02-27\n"
               "3 wins: 4 tickets checked.\n";
        QTest::addRow("no win") << Steps{lotto({"8", "9", "11", "12", "14", "15"},
                                               {"--from", "2024-06-12"})}
                                << QStringList{} << "No wins: 1 ticket checked.\n";
        // Powerball: a claim period of a year ending on a leap day, and one from a draw on
        // the last day of a month.
        const Steps powerballTickets{powerball({"1", "2", "3", "40", "41"}, "10"),
                                     powerball({"1", "2", "6", "7", "8"}, "20"),
                                     powerball({"11", "22", "33", "44", "55"}, "20"),
                                     lotto({"1", "2", "3", "10", "11", "12"}, {})};
        QTest::addRow("powerball, one lottery")
            << powerballTickets << QStringList{"--lottery", "powerball"}
            << "Ticket 1  powerball-2015  2023-03-01  3 + Powerball: 100.00 USD, claim by "
               "2024-02-29\n"
               "Ticket 2  powerball-2015  2024-01-31  Powerball: 4.00 USD, claim by 2025-01-30\n"
               "Ticket 3  powerball-2015  2024-01-31  5 + Powerball: prize shared, amount not "
               "known, claim by 2025-01-30\n"
               "3 wins: 3 tickets checked.\n";
        QTest::addRow("csv")
            << Steps{powerballTickets[2], powerballTickets[3]} << QStringList{"--format", "csv"}
            << "ticket,lottery,draw,sequence,tier,prize,amount,currency,claim_by,claimed\n"
               "2,uk-lotto-2015,2023-09-02,0,Match 3,30.00 GBP,30.00,GBP,2024-02-29,no\n"
               "1,powerball-2015,2024-01-31,0,5 + Powerball,\"prize shared, amount not known\",,,"
               "2025-01-30,no\n";
        QTest::addRow("json") << Steps{powerballTickets[3]} << QStringList{"--format", "json"}
                              << "{\n"
                                 "  \"tickets\": 1,\n"
                                 "  \"wins\": [\n"
                                 "    {\n"
                                 "      \"amount\": \"30.00\",\n"
                                 "      \"claim_by\": \"2024-02-29\",\n"
                                 "      \"claim_rule\": \"UK National Lottery\",\n"
                                 "      \"claimed\": false,\n"
                                 "      \"currency\": \"GBP\",\n"
                                 "      \"draw\": \"2023-09-02\",\n"
                                 "      \"free_ticket\": false,\n"
                                 "      \"lottery\": \"uk-lotto-2015\",\n"
                                 "      \"prize\": \"30.00 GBP\",\n"
                                 "      \"sequence\": 0,\n"
                                 "      \"shared\": false,\n"
                                 "      \"ticket\": 1,\n"
                                 "      \"tier\": \"Match 3\"\n"
                                 "    }\n"
                                 "  ]\n"
                                 "}\n";
    }
    void ticketsCheck() {
        QFETCH(Steps, tickets);
        QFETCH(QStringList, options);
        QFETCH(QString, out);
        QTemporaryDir folder;
        const QString database = folder.filePath(QStringLiteral("orvanta.db"));
        for (const char* file : {"wins-uk-lotto.csv", "wins-ny-powerball.csv"})
            QCOMPARE(Run({"results", "import", Fixture(file)}, database).status, 0);
        for (const QStringList& ticket : tickets)
            QCOMPARE(Run(ticket, database).status, 0);
        const Outcome outcome = Run(QStringList{"tickets", "check"} + options, database);
        QCOMPARE(outcome.err, QByteArray());
        QCOMPARE(outcome.status, 0);
        QCOMPARE(QString::fromUtf8(outcome.out), out);
    }

    // The French operator's file read through its columns, amounts and all: a shared tier
    // won in a draw pays what the file says it paid, in every format; a tier nobody won in
    // France or elsewhere says why its amount is not known.
    void ticketsCheckPaysTheDrawsAmount_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("out");
        QTest::addRow("text")
            << "text"
            << "Ticket 1  euromillions-2016  2025-06-06  5 + 1 Lucky Star: 2,737,810.60 EUR, "
               "claim by 2025-12-03\n"
               "Ticket 2  euromillions-2016  2025-06-06  5 + 2 Lucky Stars: prize shared, amount "
               "not known (the file gives 0: nobody won the tier in this draw), claim by "
               "2025-12-03\n"
               "2 wins: 2 tickets checked.\n";
        QTest::addRow("csv")
            << "csv"
            << "ticket,lottery,draw,sequence,tier,prize,amount,currency,claim_by,claimed\n"
               "1,euromillions-2016,2025-06-06,0,5 + 1 Lucky Star,\"2,737,810.60 EUR\","
               "2737810.60,EUR,2025-12-03,no\n"
               "2,euromillions-2016,2025-06-06,0,5 + 2 Lucky Stars,\"prize shared, amount not "
               "known (the file gives 0: nobody won the tier in this draw)\",,,2025-12-03,no\n";
    }
    void ticketsCheckPaysTheDrawsAmount() {
        QFETCH(QString, format);
        QFETCH(QString, out);
        QTemporaryDir folder;
        const QString database = folder.filePath(QStringLiteral("orvanta.db"));
        QStringList prizes;
        for (int rank = 1; rank <= 13; ++rank)
            prizes << QStringLiteral("rapport_du_rang%1_Euro_Millions").arg(rank);
        const Outcome imported =
            Run({"results", "import", Fixture("real/fr-euromillions.csv"), "--lottery",
                 "euromillions", "--delimiter", ";", "--columns",
                 "date=date_de_tirage,main=boule_1-boule_5,second=etoile_1-etoile_2,currency=EUR,"
                 "prizes=" +
                     prizes.join(u',')},
                database);
        QCOMPARE(imported.err, QByteArray());
        QCOMPARE(imported.status, 0);
        for (const char* stars : {"2 5", "2 12"})
            QCOMPARE(Run({"tickets", "add", "--lottery", "euromillions-2016", "20", "21", "29",
                          "30", "35", "--extra", stars, "--from", "2025-06-06"},
                         database)
                         .status,
                     0);
        const Outcome outcome = Run({"tickets", "check", "--format", format}, database);
        QCOMPARE(outcome.err, QByteArray());
        QCOMPARE(outcome.status, 0);
        QCOMPARE(QString::fromUtf8(outcome.out), out);
        if (format != QLatin1String("text"))
            return;
        const Outcome json = Run({"tickets", "check", "--format", "json"}, database);
        QVERIFY(json.out.contains("\"amount\": \"2737810.60\",\n      \"claim_by\""));
        QVERIFY(json.out.contains(
            "\"amount_not_known\": \"the file gives 0: nobody won the tier in this draw\""));
    }

    // The wins of draws stored since the last check with --new, and claim marks: each step
    // runs on the store the steps before it left, in order.
    void newWinsAndClaims() {
        QTemporaryDir folder;
        const QString database = folder.filePath(QStringLiteral("orvanta.db"));
        const QString later = folder.filePath(QStringLiteral("later.csv"));
        QFile file(later);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus Ball,Ball Set,"
                   "Machine,Raffles,DrawNumber\r\n"
                   "04-Sep-2024,1,2,3,44,45,46,7,4,Merlin,\"\",3001\r\n");
        file.close();
        const QStringList checkNew{"tickets", "check", "--new"};
        const QStringList check{"tickets", "check"};
        struct Step {
            QStringList command;
            int status;
            QString out;
            QString err;
        };
        const QList<Step> steps{
            {{"results", "import", Fixture("wins-uk-lotto.csv")}, 0, {}, {}},
            {{"tickets", "add", "--lottery", "uk-lotto-2015", "1", "2", "3", "10", "11", "12"},
             0,
             {},
             {}},
            // The first check with --new finds every win new.
            {checkNew,
             0,
             "Ticket 1  uk-lotto-2015  2023-09-02  Match 3: 30.00 GBP, claim by 2024-02-29\n"
             "1 new win: 1 ticket checked.\n",
             {}},
            {checkNew, 0, "No new wins: 1 ticket checked.\n", {}},
            // A draw stored since then: its win alone is new, and only once.
            {{"results", "import", later}, 0, {}, {}},
            {checkNew,
             0,
             "Ticket 1  uk-lotto-2015  2024-09-04  Match 3: 30.00 GBP, claim by 2025-03-03\n"
             "1 new win: 1 ticket checked.\n",
             {}},
            {checkNew, 0, "No new wins: 1 ticket checked.\n", {}},
            // A claim mark shows in place of the claim-by day, and can be taken back.
            {{"tickets", "claim", "1", "--draw", "2023-09-02"},
             0,
             "Ticket 1  uk-lotto-2015  2023-09-02  Match 3: marked claimed\n",
             {}},
            {check,
             0,
             "Ticket 1  uk-lotto-2015  2023-09-02  Match 3: 30.00 GBP, claimed\n"
             "Ticket 1  uk-lotto-2015  2024-09-04  Match 3: 30.00 GBP, claim by 2025-03-03\n"
             "2 wins: 1 ticket checked.\n",
             {}},
            {{"tickets", "claim", "1", "--draw", "2023-09-02", "--undo"},
             0,
             "Ticket 1  uk-lotto-2015  2023-09-02  Match 3: marked not claimed, claim by "
             "2024-02-29\n",
             {}},
            // Only a win the check finds can be marked.
            {{"tickets", "claim", "1", "--draw", "2024-06-12"},
             1,
             {},
             "orvanta-pick: ticket 1 won nothing in the draw of 2024-06-12"},
            {{"tickets", "claim", "1", "--draw", "2023-09-02", "--sequence", "1"},
             1,
             {},
             "orvanta-pick: ticket 1 won nothing in the draw of 2023-09-02, extra draw 1"},
            {{"tickets", "claim", "2", "--draw", "2023-09-02"},
             1,
             {},
             "orvanta-pick: ticket 2 won nothing in the draw of 2023-09-02"},
            {{"tickets", "claim", "1"}, 2, {}, "orvanta-pick: name the draw the ticket won in"},
            {{"tickets", "claim", "1", "--draw", "2023-09-02", "--sequence", "x"},
             2,
             {},
             "orvanta-pick: the draw's sequence must be a whole number"},
            {check,
             0,
             "Ticket 1  uk-lotto-2015  2023-09-02  Match 3: 30.00 GBP, claim by 2024-02-29\n"
             "Ticket 1  uk-lotto-2015  2024-09-04  Match 3: 30.00 GBP, claim by 2025-03-03\n"
             "2 wins: 1 ticket checked.\n",
             {}},
        };
        for (const Step& step : steps) {
            const Outcome outcome = Run(step.command, database);
            const QByteArray what = step.command.join(u' ').toUtf8() + ": " + outcome.err;
            QVERIFY2(outcome.status == step.status, what.constData());
            if (!step.out.isEmpty())
                QCOMPARE(QString::fromUtf8(outcome.out), step.out);
            if (step.err.isEmpty())
                QVERIFY2(outcome.err.isEmpty(), what.constData());
            else
                QVERIFY2(QString::fromUtf8(outcome.err).startsWith(step.err), what.constData());
        }
    }

    // A hand-worked ledger: one ticket for every draw (Match 3 on 2023-09-02 and 2024-08-31,
    // nothing on 2024-06-12) and one for 2023-09-02 alone (Match 5 + Bonus), at £2 a play;
    // Match 2 or better, any prize, is 1 in 9.23 a play.
    void ledgerAddsUpTheYear_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("out");
        QTest::addRow("every year")
            << QStringList{}
            << "uk-lotto-2015, 2023: 2 tickets, 2 plays, spent 4.00 GBP, won 1,000,030.00 GBP, "
               "net 1,000,026.00 GBP\n"
               "  2 plays won a prize; chance says 1 in 9.23 a play, about 0.2 of 2.\n"
               "uk-lotto-2015, 2024: 1 ticket, 2 plays, spent 4.00 GBP, won 30.00 GBP, net 26.00 "
               "GBP\n"
               "  1 play won a prize; chance says 1 in 9.23 a play, about 0.2 of 2.\n";
        QTest::addRow("a range, as csv")
            << QStringList{"--from", "2024-01-01", "--format", "csv"}
            << "lottery,year,tickets,plays,currency,spent,won,unknown_prizes,net,plays_won,"
               "expected_plays_won\n"
               "uk-lotto-2015,2024,1,2,GBP,4.00,30.00,0,26.00,1,0.2\n";
        QTest::addRow("another lottery") << QStringList{"--lottery", "powerball"}
                                         << "No plays of stored tickets in stored draws.\n";
    }
    void ledgerAddsUpTheYear() {
        QFETCH(QStringList, options);
        QFETCH(QString, out);
        QTemporaryDir folder;
        const QString database = folder.filePath(QStringLiteral("orvanta.db"));
        for (const QStringList& step :
             {QStringList{"results", "import", Fixture("wins-uk-lotto.csv")},
              QStringList{"tickets", "add", "--lottery", "uk-lotto-2015", "1", "2", "3", "10", "20",
                          "30"},
              QStringList{"tickets", "add", "--lottery", "uk-lotto-2015", "1", "2", "3", "4", "5",
                          "7", "--from", "2023-09-02"}})
            QCOMPARE(Run(step, database).status, 0);
        const Outcome outcome = Run(QStringList{"tickets", "ledger"} + options, database);
        QCOMPARE(outcome.err, QByteArray());
        QCOMPARE(outcome.status, 0);
        QCOMPARE(QString::fromUtf8(outcome.out), out);
    }

    // A refused row is listed with its line, the good rows are stored, and the status says so.
    void refusedRow() {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("draws.csv"));
        QFile plain(file);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("date,main1,main2,main3,main4,main5,main6,bonus\n"
                    "2024-06-15,1,2,3,4,5,6,7\n"
                    "2024-06-19,1,2,3,4,5,60,7\n");
        plain.close();
        const QString database = folder.filePath(QStringLiteral("orvanta.db"));
        const QStringList import{"results", "import", "--lottery", "uk-lotto-2015", file};
        const Outcome outcome = Run(import, database);
        QCOMPARE(outcome.status, 1);
        QCOMPARE(QString::fromUtf8(outcome.out),
                 file +
                     ": 1 added, 0 already stored, 0 conflicts, 1 refused\n"
                     "  line 3: 60 is outside the main pool (1 to 59) of Lotto from 2015-10-10\n");
        QCOMPARE(outcome.err, QByteArray());
        const Outcome plainNeedsGame = Run({"results", "import", file}, database);
        QCOMPARE(plainNeedsGame.status, 1);
        QVERIFY(plainNeedsGame.err.contains("needs the game named (--lottery)"));
    }

    // A file of more refused rows and conflicts than are listed: the counts are all of them,
    // the first thousand of each are listed and the rest said in one line.
    void manyProblemsAreCounted() {
        QTemporaryDir folder;
        const QString database = folder.filePath(QStringLiteral("orvanta.db"));
        const QByteArray header = "date,main1,main2,main3,main4,main5,main6,bonus\n";
        QByteArray stored = header;
        QByteArray changed = header;
        for (int day = 0; day < 1003; ++day) {
            const QByteArray date = QDate(2016, 1, 1).addDays(day).toString(Qt::ISODate).toLatin1();
            stored += date + ",1,2,3,4,5,6,7\n";
            changed += date + ",1,2,3,4,5,8,7\n";
            changed += date + ",1,2,3,4,5,60,7\n";
        }
        const QString first = folder.filePath(QStringLiteral("first.csv"));
        const QString second = folder.filePath(QStringLiteral("second.csv"));
        for (const auto& [path, bytes] : {std::pair{first, stored}, std::pair{second, changed}}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        const QStringList import{"results", "import", "--lottery", "uk-lotto-2015"};
        QCOMPARE(Run(import + QStringList{first}, database).status, 0);
        const Outcome outcome = Run(import + QStringList{second}, database);
        QCOMPARE(outcome.status, 1);
        QCOMPARE(outcome.err, QByteArray());
        const QStringList lines = QString::fromUtf8(outcome.out).split(u'\n');
        QCOMPARE(lines.size(), 1 + 1000 + 1 + 1000 + 1 + 1);
        QCOMPARE(lines[0], second + ": 0 added, 0 already stored, 1003 conflicts, 1003 refused");
        QCOMPARE(lines[1], QStringLiteral("  line 2: conflict: differs from the draw stored for "
                                          "2016-01-01; the stored one is kept"));
        QCOMPARE(lines[1001], QStringLiteral("  ... and 3 more conflicts"));
        QCOMPARE(lines[1002], QStringLiteral("  line 3: 60 is outside the main pool (1 to 59) of "
                                             "Lotto from 2015-10-10"));
        QCOMPARE(lines[2002], QStringLiteral("  ... and 3 more refused"));
        QCOMPARE(lines[2003], QString());
    }

    // A store that cannot answer is an error with its cause and status 1, never an empty
    // answer: tables that do not match the schema, another program's write lock, draws of
    // which none fits the game.
    void failedReadsAreErrors_data() {
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<bool>("hold");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("err");
        const QStringList lotto{"--lottery", "uk-lotto-2015"};
        QTest::addRow("tickets table renamed")
            << QByteArray("ALTER TABLE tickets RENAME TO kept") << false
            << QStringList{"tickets", "list"}
            << "orvanta-pick: the tickets could not be read: no such table: tickets\n";
        QTest::addRow("draws table renamed, list")
            << QByteArray("ALTER TABLE draws RENAME TO kept") << false
            << QStringList{"results", "list"} + lotto
            << "orvanta-pick: the draws could not be read: no such table: draws\n";
        QTest::addRow("draws table renamed, stats")
            << QByteArray("ALTER TABLE draws RENAME TO kept") << false
            << QStringList{"results", "stats"} + lotto
            << "orvanta-pick: the draws could not be read: no such table: draws\n";
        QTest::addRow("draws table renamed, check")
            << QByteArray("ALTER TABLE draws RENAME TO kept") << false
            << QStringList{"check", "1", "2", "3", "4", "5", "6"} + lotto
            << "orvanta-pick: the draws could not be read: no such table: draws\n";
        QTest::addRow("draws table renamed, tickets check")
            << QByteArray("ALTER TABLE draws RENAME TO kept") << false
            << QStringList{"tickets", "check"}
            << "orvanta-pick: the draws of uk-lotto-2015 could not be read: no such table: draws\n";
        QTest::addRow("tickets table renamed, tickets check")
            << QByteArray("ALTER TABLE tickets RENAME TO kept") << false
            << QStringList{"tickets", "check"}
            << "orvanta-pick: the tickets could not be read: no such table: tickets\n";
        QTest::addRow("no stored draw fits the game")
            << QByteArray("INSERT INTO draws(game, draw_date, main, bonus, source) VALUES("
                          "'uk-lotto-2015', '2024-06-12', '99,98,97,96,95,94', 5, 'typed')")
            << false << QStringList{"results", "stats"} + lotto
            << "orvanta-pick: none of the 1 stored draws of uk-lotto-2015 fits the game, so "
               "there is nothing to count\n";
        QTest::addRow("remove under another program's lock")
            << QByteArray("BEGIN IMMEDIATE") << true << QStringList{"tickets", "remove", "1"}
            << "orvanta-pick: ticket 1 was not removed: another program is changing the file; "
               "try again when it is done\n";
    }
    void failedReadsAreErrors() {
        QFETCH(QByteArray, sql);
        QFETCH(bool, hold);
        QFETCH(QStringList, command);
        QFETCH(QString, err);
        QTemporaryDir folder;
        const QString database = folder.filePath(QStringLiteral("orvanta.db"));
        QCOMPARE(Run({"tickets", "add", "--lottery", "uk-lotto-2015", "1", "2", "3", "4", "5", "6"},
                     database)
                     .status,
                 0);
        sqlite3* holder = RunSql(database, sql.constData(), hold);
        const Outcome outcome = Run(command, database);
        if (holder) {
            sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
        }
        QCOMPARE(outcome.status, 1);
        QCOMPARE(outcome.out, QByteArray());
        QCOMPARE(QString::fromUtf8(outcome.err), err);
        if (hold)
            QVERIFY(Run({"tickets", "list"}, database).out.startsWith("1  uk-lotto-2015"));
    }

    // Lines saved for a reader that has already gone ("--save | head -1") are kept, all of
    // those drawn, and the program ends quietly as on any closed pipe. The pipe is closed
    // before the program starts, so no write of it can win the race.
    void aPickSavedIntoAClosedPipeIsKept() {
        QTemporaryDir folder;
        const QString database = folder.filePath(QStringLiteral("orvanta.db"));
        QProcess pick;
        pick.setStandardOutputFile(QProcess::nullDevice());
        pick.setChildProcessModifier([] {
            int ends[2];
            if (::pipe(ends) == 0) {
                ::close(ends[0]);
                ::dup2(ends[1], STDOUT_FILENO);
                ::close(ends[1]);
            }
        });
        pick.start(QStringLiteral(ORV_PICK_PROGRAM),
                   {"6", "49", "-n", "50", "--save", "--database", database});
        QVERIFY(pick.waitForFinished(-1));
        QCOMPARE(pick.exitCode(), 0);
        QCOMPARE(pick.readAllStandardError(), QByteArray());
        QCOMPARE(Run({"tickets", "list", "--format", "csv"}, database).out.count('\n'), 51);
    }

    // Two programs that find the same file new (or of an older schema) at the same moment:
    // one makes or brings it forward, the other waits and finds it made; both keep their
    // ticket. A race, so each row runs many pairs; a right program passes every one.
    void twoStartsAtOnce_data() {
        QTest::addColumn<bool>("older");
        QTest::addRow("a new file") << false;
        QTest::addRow("a file of the first schema") << true;
    }
    void twoStartsAtOnce() {
        QFETCH(bool, older);
        QTemporaryDir folder;
        for (int pair = 0; pair < 25; ++pair) {
            const QString database = folder.filePath(QStringLiteral("pair%1.db").arg(pair));
            if (older) {
                sqlite3* db = nullptr;
                QCOMPARE(sqlite3_open(QFile::encodeName(database).constData(), &db), SQLITE_OK);
                QCOMPARE(sqlite3_exec(db,
                                      "CREATE TABLE games(id TEXT PRIMARY KEY NOT NULL) WITHOUT "
                                      "ROWID; CREATE TABLE draws(id INTEGER PRIMARY KEY, game "
                                      "TEXT NOT NULL REFERENCES games(id), draw_date TEXT NOT "
                                      "NULL, draw_number INTEGER, main TEXT NOT NULL, extra TEXT "
                                      "NOT NULL DEFAULT '', bonus INTEGER, source TEXT NOT NULL, "
                                      "UNIQUE(game, draw_date)); PRAGMA user_version = 1;",
                                      nullptr, nullptr, nullptr),
                         SQLITE_OK);
                sqlite3_close(db);
            }
            const QStringList first{"tickets", "add", "--lottery", "uk-lotto-2015", "1", "2", "3",
                                    "4",       "5",   "6"};
            QStringList second = first;
            second.last() = QStringLiteral("7");
            const std::unique_ptr<QProcess> one = Start(first, database);
            const std::unique_ptr<QProcess> other = Start(second, database);
            const Outcome a = Finish(*one);
            const Outcome b = Finish(*other);
            QVERIFY2(a.status == 0 && b.status == 0,
                     qPrintable(QStringLiteral("pair %1: %2 %3")
                                    .arg(pair)
                                    .arg(QString::fromUtf8(a.err), QString::fromUtf8(b.err))));
            const Outcome list = Run({"tickets", "list", "--format", "csv"}, database);
            QCOMPARE(list.out.count('\n'), 3);
        }
    }

    // An intact file on a full disk, a read-only disk or in a read-only folder: read as ever,
    // refused for writing with the real cause, never called damaged. Each place is a small
    // file system the test mounts in a namespace of its own, where the system lets a user
    // make one.
    void unwritablePlaces_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        const QStringList list{"tickets", "list", "--database", "d/orvanta.db"};
        const QStringList add{"tickets", "add", "--lottery",  "uk-lotto-2015", "1", "2", "3", "4",
                              "5",       "7",   "--database", "d/orvanta.db"};
        QTest::addRow("full disk, list") << "full" << list << 0 << "";
        QTest::addRow("full disk, add") << "full" << add << 1
                                        << "can be read but not written: the disk that holds it "
                                           "is full";
        QStringList addNew = add;
        addNew.last() = QStringLiteral("d/new.db");
        QTest::addRow("full disk, a new file")
            << "full" << addNew << 1 << "new.db cannot be created: the disk that holds it is full";
        QTest::addRow("read-only disk, list") << "read-only-disk" << list << 0 << "";
        QTest::addRow("read-only disk, add")
            << "read-only-disk" << add << 1 << "the disk that holds it is mounted read-only";
        // The room a failed change took in the log is given back at once.
        QTest::addRow("an import that fills the disk")
            << "nearly-full"
            << QStringList{"results",        "import",     "--lottery",   "uk-lotto-2015",
                           "d/../draws.csv", "--database", "d/orvanta.db"}
            << 1 << "nothing was stored";
        QTest::addRow("read-only folder, list") << "read-only-folder" << list << 0 << "";
        QTest::addRow("read-only folder, add")
            << "read-only-folder" << add << 1 << "can be read but not written";
    }
    void unwritablePlaces() {
        QFETCH(QString, kind);
        QFETCH(QStringList, command);
        QFETCH(int, status);
        QFETCH(QString, err);
        QTemporaryDir top;
        const QString mount = top.filePath(QStringLiteral("mount"));
        QVERIFY(QDir().mkdir(mount));
        // Draws enough to fill what is left of the small disk, one a day from the game's start.
        QByteArray draws = "date,main1,main2,main3,main4,main5,main6,bonus\n";
        for (int day = 0; day < 2000; ++day)
            draws += QDate(2015, 10, 10).addDays(day).toString(Qt::ISODate).toLatin1() +
                     QByteArray(",") + QByteArray::number(1 + day % 50) + ",52,53,54,55,56,57\n";
        QFile file(top.filePath(QStringLiteral("draws.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(draws);
        file.close();
        // The names are the mount's, so the script is started there.
        for (QString& word : command)
            if (word == QLatin1String("d/../draws.csv"))
                word = top.filePath(QStringLiteral("draws.csv"));
            else if (word.startsWith(QLatin1String("d/")))
                word = mount + u'/' + word;
        QProcess place;
        place.start(QStringLiteral("unshare"),
                    QStringList{"-rm", QStringLiteral(ORV_CLI_DATA "/unwritable-place.sh"),
                                QStringLiteral(ORV_PICK_PROGRAM), mount, kind} +
                        command);
        QVERIFY(place.waitForFinished(-1));
        const QByteArray error = place.readAllStandardError();
        if (place.error() == QProcess::FailedToStart || error.startsWith("unshare:") ||
            error.contains("mount:"))
            QSKIP(qPrintable("no file system of its own can be mounted here: " + error));
        QCOMPARE(place.exitCode(), status);
        if (err.isEmpty()) {
            QCOMPARE(error, QByteArray());
            QCOMPARE(place.readAllStandardOutput(),
                     QByteArray("1  uk-lotto-2015  1 2 3 4 5 6  (every draw, typed)\n"));
        } else {
            QVERIFY2(error.contains(err.toUtf8()), error.constData());
        }
        QVERIFY2(!error.contains("damaged") && !error.contains("Move it aside"), error.constData());
        // A file that could not be made leaves nothing behind.
        QFile left(top.filePath(QStringLiteral("left")));
        QVERIFY(left.open(QIODevice::ReadOnly));
        QVERIFY2(!left.readAll().contains("new.db"), "a new file was left behind");
        if (kind == QLatin1String("nearly-full")) {
            QFile log(top.filePath(QStringLiteral("log")));
            QVERIFY(log.open(QIODevice::ReadOnly));
            QCOMPARE(log.readAll().trimmed(), QByteArray("0"));
        }
    }

    // A file that is no database: its message, status 1, and the file left as it was.
    void unusableDatabase_data() {
        QTest::addColumn<QStringList>("command");
        QTest::addRow("import") << QStringList{"results", "import", Fixture("uk-lotto.csv")};
        QTest::addRow("list") << QStringList{"tickets", "list"};
        QTest::addRow("check") << QStringList{
            "check", "--lottery", "uk-lotto-2015", "1", "2", "3", "4", "5", "6"};
    }
    void unusableDatabase() {
        QFETCH(QStringList, command);
        QTemporaryDir folder;
        const QString database = folder.filePath(QStringLiteral("notes.txt"));
        // Longer than the smallest database, so that SQLite itself reads and refuses it.
        const QByteArray notes = QByteArray("not a database\n").repeated(64);
        QFile text(database);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(notes);
        text.close();
        const Outcome outcome = Run(command, database);
        QCOMPARE(outcome.status, 1);
        QCOMPARE(outcome.out, QByteArray());
        QVERIFY2(outcome.err.startsWith("orvanta-pick: The tickets and results file " +
                                        database.toUtf8() + " is damaged or is not a database."),
                 outcome.err.constData());
        QVERIFY(!outcome.err.contains("cannot write the output"));
        QVERIFY(text.open(QIODevice::ReadOnly));
        QCOMPARE(text.readAll(), notes);
    }
};

QTEST_GUILESS_MAIN(TestStoreCommands)
#include "test_storecommands.moc"
