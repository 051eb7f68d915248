/*
 * Imports published result files into fresh temporary stores and checks where the rows ended up.
 * Games gathers the eras from the built-in games and the shipped folders, and DrawErasOf hands
 * them to the import. Bytes take one of two roads: ImportResults works out the layout itself,
 * while a ColumnChoice from ParseColumnChoice steers ImportContents or, straight from a path,
 * ImportFileWithColumns. Most tests then read the draws back through the store and hold them
 * against the report and the era that Find gives for the date. LoadLotteries runs once ahead of
 * them all.
 */
#include "catalogue/modORV.h"
#include "games/BuiltInGames.h"
#include "games/GameFolders.h"
#include "store/ResultColumns.h"
#include "store/ResultFamilies.h"
#include "store/ResultImport.h"
#include "store/TicketChecker.h"
#include "tests/support/Files.h"

#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::FixturePath;
using TestSupport::ReadBytes;

// The result files lotteries really publish (public copies, kept byte for byte in
// data/real; SOURCES.md there says where each came from), imported whole against the shipped
// eras: every row is stored under the rules in force on its date, or refused for a reason
// that is true of it.
class TestRealFiles : public QObject {
    Q_OBJECT

    GameList Games() const {
        // ErasOf and Find return pointers to entries, so a test that walks them keeps its GameList
        // in a local variable until it is done.
        return GameList(BuiltInGames::All(),
                        GameFolders::Load({QStringLiteral(ORV_SHIPPED_GAMES_DIR)}).games);
    }

    // What an import told and what it left of a family's draws, as one text to compare.
    static QString Outcome(const ImportReport& report, TicketStore& store, const GameList& games,
                           const QString& family) {
        // The first line holds the layout as its enum number, the error and the counts; refusals,
        // conflicts and stored draws follow. As all of it is compared as one text, order counts
        // too: two imports match only if their draws come back in the same sequence and their
        // problems carry the same line numbers.
        QStringList lines{QStringLiteral("layout %1, error \"%2\", added %3, already %4")
                              .arg(int(report.layout))
                              .arg(report.error)
                              .arg(report.added)
                              .arg(report.alreadyStored)};
        for (const RowProblem& problem : report.refused)
            lines << QStringLiteral("refused %1: %2").arg(problem.line).arg(problem.reason);
        for (const RowProblem& problem : report.conflicts)
            lines << QStringLiteral("conflict %1: %2").arg(problem.line).arg(problem.reason);
        for (const GameList::Entry* era : games.ErasOf(family))
            for (const StoredDraw& draw : store.Draws(era->key))
                lines << QStringLiteral("%1 %2 %3 | %4")
                             .arg(draw.game, draw.date.toString(Qt::ISODate),
                                  NumbersText(draw.main), NumbersText(draw.extra));
        return lines.join(u'\n');
    }

    static int Rows(const QByteArray& bytes) {
        // Counts lines and takes one off for the header. Three lines that all end in a break give
        // 3 breaks and 2 rows; with the last break missing there are 2 breaks, one is added, and
        // the answer is again 2. A CRLF counts once, through its line feed. A blank line or a
        // break inside quotes would count as a row.
        int rows = int(bytes.count('\n'));
        if (!bytes.endsWith('\n'))
            ++rows; // the UK files end their last row without a line break
        return rows - 1;
    }

private slots:
    // Qt Test calls a slot of this name once, before the first test and its data, so the lotteries
    // are loaded ahead of any call to Games.
    void initTestCase() { modORV::LoadLotteries(); }

    // The refused column is the exact number of rows turned away, and reason is the one text they
    // must all share; with 0 refused there is nothing to compare it with.
    void publishedFilesImportWhole_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("refused");
        QTest::addColumn<QString>("reason");
        // Powerball and Mega Millions through four and five matrices since 2002 and 2010.
        QTest::addRow("NY Powerball") << "ny-powerball.csv"
                                      << "powerball" << 0 << "";
        QTest::addRow("NY Powerball, quoted") << "ny-powerball-quoted.csv"
                                              << "powerball" << 0 << "";
        QTest::addRow("NY Mega Millions") << "ny-megamillions.csv"
                                          << "mega-millions" << 0 << "";
        QTest::addRow("NY Mega Millions, quoted") << "ny-megamillions-quoted.csv"
                                                  << "mega-millions" << 0 << "";
        QTest::addRow("NY Lotto") << "ny-lotto.csv"
                                  << "ny-lotto" << 0 << "";
        // 1982 on, with the extra draws held beside the main ones.
        QTest::addRow("BCLC 6/49 with extra draws") << "bclc-649.csv"
                                                    << "lotto-649" << 0 << "";
        QTest::addRow("BCLC 6/49, 2024") << "bclc-649-2024.csv"
                                         << "lotto-649" << 0 << "";
        // Another product in the same layout is no draw of 6/49 at all.
        QTest::addRow("BCLC Lotto Max") << "bclc-lottomax.csv"
                                        << "lotto-649" << 6059
                                        << "the row is of the product \"LOTTO MAX\", not of "
                                           "Lotto 6/49";
        QTest::addRow("UK Lotto") << "uk-lotto.csv"
                                  << "uk-lotto" << 0 << "";
        QTest::addRow("UK Lotto, 2022") << "uk-lotto-2022.csv"
                                        << "uk-lotto" << 0 << "";
        QTest::addRow("UK EuroMillions") << "uk-euromillions.csv"
                                         << "euromillions" << 0 << "";
        QTest::addRow("UK EuroMillions, 2015") << "uk-euromillions-2015.csv"
                                               << "euromillions" << 0 << "";
        QTest::addRow("UK Thunderball") << "uk-thunderball.csv"
                                        << "thunderball" << 0 << "";
    }

    void publishedFilesImportWhole() {
        QFETCH(QString, file);
        QFETCH(QString, family);
        QFETCH(int, refused);
        QFETCH(QString, reason);
        const QByteArray bytes = ReadBytes(FixturePath(QStringLiteral("real/") + file));
        QVERIFY(!bytes.isEmpty());
        const GameList games = Games();
        // Declared before the store, so it is destroyed after it: the store is gone by the time
        // its folder is removed.
        QTemporaryDir dir;
        TicketStore store;
        QVERIFY(store.Open(dir.filePath(QStringLiteral("orvanta.db"))));
        const ImportReport report = ImportResults(store, bytes, file, DrawErasOf(games));
        // Refused rows do not make an import fail: the Lotto Max file has 6059 of them and must
        // still pass this check.
        QVERIFY2(!report.Failed(), qPrintable(report.error));
        QVERIFY(report.conflicts.isEmpty());
        QCOMPARE(report.refused.size(), refused);
        for (const RowProblem& problem : report.refused)
            QCOMPARE(problem.reason, reason);
        // No row may vanish: it is added, already there or refused. A draw repeated in the file
        // counts as added once and as already stored after that, so both are in the sum.
        QCOMPARE(report.added + report.alreadyStored + int(report.refused.size()), Rows(bytes));

        int stored = 0;
        for (const GameList::Entry* era : games.ErasOf(family)) {
            for (const StoredDraw& draw : store.Draws(era->key)) {
                ++stored;
                // The draw was found under the key of one era; asking for the era of its date
                // tests the import's choice, since a draw filed under a neighbouring era would
                // give another key here.
                const GameList::Entry* inForce = games.Find(family, draw.date);
                QVERIFY(inForce != nullptr);
                QCOMPARE(draw.game, inForce->key);
            }
        }
        // The store began empty, so the family's draws must equal the number added. A draw put
        // under another family would raise added but not this count.
        QCOMPARE(stored, report.added);
    }

    // The operators' own downloads, of layouts no header names, through a choice of columns:
    // the French EuroMillions file (76 columns) since the first draw and through every change
    // of the stars, and the Hungarian EuroJackpot export (no header, a BOM, CRLF).
    void chosenColumnsImportWhole_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("family");
        // Ranges include both ends: 5-9 is five columns and 10-11 two, for the five numbers and
        // two stars of EuroMillions. Columns go by number or by header name, as in the row for
        // 2020 on.
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<bool>("header");
        // The number of different eras the stored draws must fall under, not how many the family
        // has.
        QTest::addColumn<int>("eras");
        QTest::addColumn<int>("refused");
        // One row of the 2014 file writes its year in two digits: refused, and said why.
        QTest::addRow("FDJ EuroMillions, 2004 to 2011") << "fr-euromillions-2004.csv"
                                                        << "euromillions"
                                                        << "date=3,main=5-9,second=10-11"
                                                        << "yyyyMMdd" << true << 1 << 0;
        QTest::addRow("FDJ EuroMillions, 2014 to 2016") << "fr-euromillions-2014.csv"
                                                        << "euromillions"
                                                        << "date=3,main=5-9,second=10-11"
                                                        << "dd/MM/yyyy" << true << 1 << 1;
        QTest::addRow("FDJ EuroMillions, 2020 on")
            << "fr-euromillions.csv"
            << "euromillions"
            << "date=date_de_tirage,main=boule_1-boule_5,second=etoile_1-etoile_2"
            << "dd/MM/yyyy" << true << 1 << 0;
        // The full stop after the day is part of the date format. With header false the first line
        // is already a draw, and the file runs across a change of rules, hence 2 eras.
        QTest::addRow("Szerencsejáték EuroJackpot") << "hu-eurojackpot.csv"
                                                    << "eurojackpot"
                                                    << "date=4,main=29-33,second=34-35"
                                                    << "yyyy.MM.dd." << false << 2 << 0;
    }

    void chosenColumnsImportWhole() {
        QFETCH(QString, file);
        QFETCH(QString, family);
        QFETCH(QString, columns);
        QFETCH(QString, dateFormat);
        QFETCH(bool, header);
        QFETCH(int, eras);
        QFETCH(int, refused);
        const QByteArray bytes = ReadBytes(FixturePath(QStringLiteral("real/") + file));
        QString error;
        const std::optional<ColumnChoice> choice =
            ParseColumnChoice(columns, dateFormat, QStringLiteral(";"), header, &error);
        // The choice is an optional, so this check must come before it is dereferenced below.
        QVERIFY2(choice, qPrintable(error));
        const GameList games = Games();
        QTemporaryDir dir;
        TicketStore store;
        QVERIFY(store.Open(dir.filePath(QStringLiteral("orvanta.db"))));
        // The columns tell where the numbers stand but not which lottery they belong to, so the
        // family is handed over as well.
        const ImportReport report =
            ImportContents(store, ReadWithColumns(bytes, *choice), file, DrawErasOf(games), family);
        QVERIFY2(!report.Failed(), qPrintable(report.error));
        QCOMPARE(report.refused.size(), refused);
        // Comparing only the start ties each refusal to the date without fixing the whole wording.
        for (const RowProblem& problem : report.refused)
            QVERIFY2(problem.reason.startsWith(QStringLiteral("the date ")),
                     qPrintable(problem.reason));
        // Rows takes one line off for a header, so a file without one gets it back: 3 draws and no
        // header give 2, plus 1. Rows already stored are not in the sum, so a draw repeated in the
        // file would fail here.
        QCOMPARE(report.added + refused, Rows(bytes) + (header ? 0 : 1));
        // Collects the era keys met, so the test shows that the file really reaches the eras
        // expected: EuroJackpot draws all filed under one era would give 1, not 2.
        QSet<QString> used;
        for (const GameList::Entry* era : games.ErasOf(family))
            for (const StoredDraw& draw : store.Draws(era->key)) {
                QCOMPARE(draw.game, games.Find(family, draw.date)->key);
                used.insert(draw.game);
            }
        QCOMPARE(used.size(), eras);
    }

    // The same files read from their path a piece at a time store the same draws and tell
    // the same problems, whether the pieces are so small that every field and line break
    // meets an edge or the file is one piece, and whether the delimiter is given or guessed
    // from the first lines held until there are enough. A second import stores nothing new.
    void chosenColumnsStreamAsWhole_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<bool>("header");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<int>("pieceSize");
        const struct {
            const char* name;
            const char* file;
            const char* family;
            const char* columns;
            const char* dateFormat;
            bool header;
        } files[] = {
            {"FDJ 2004", "fr-euromillions-2004.csv", "euromillions", "date=3,main=5-9,second=10-11",
             "yyyyMMdd", true},
            {"FDJ 2014", "fr-euromillions-2014.csv", "euromillions", "date=3,main=5-9,second=10-11",
             "dd/MM/yyyy", true},
            {"FDJ 2020", "fr-euromillions.csv", "euromillions",
             "date=date_de_tirage,main=boule_1-boule_5,second=etoile_1-etoile_2", "dd/MM/yyyy",
             true},
            {"EuroJackpot", "hu-eurojackpot.csv", "eurojackpot", "date=4,main=29-33,second=34-35",
             "yyyy.MM.dd.", false},
        };
        // Four files, two delimiters and two piece sizes make 16 rows.
        for (const auto& f : files)
            for (const char* delimiter : {";", ""})
                for (int pieceSize : {7, int(kImportPieceSize)})
                    QTest::addRow("%s, delimiter \"%s\", pieces of %d", f.name, delimiter,
                                  pieceSize)
                        << f.file << f.family << f.columns << f.dateFormat << f.header << delimiter
                        << pieceSize;
    }

    void chosenColumnsStreamAsWhole() {
        QFETCH(QString, file);
        QFETCH(QString, family);
        QFETCH(QString, columns);
        QFETCH(QString, dateFormat);
        QFETCH(bool, header);
        QFETCH(QString, delimiter);
        QFETCH(int, pieceSize);
        const QString path = FixturePath(QStringLiteral("real/") + file);
        QString error;
        const std::optional<ColumnChoice> choice =
            ParseColumnChoice(columns, dateFormat, delimiter, header, &error);
        QVERIFY2(choice, qPrintable(error));
        const GameList games = Games();
        const QList<DrawEra> eras = DrawErasOf(games);
        QTemporaryDir dir;
        // The reference: the same choice applied to all the bytes at once, in a database of its
        // own.
        TicketStore whole;
        QVERIFY(whole.Open(dir.filePath(QStringLiteral("whole.db"))));
        const ImportReport wholeReport =
            ImportContents(whole, ReadWithColumns(ReadBytes(path), *choice), file, eras, family);
        QVERIFY2(!wholeReport.Failed(), qPrintable(wholeReport.error));
        // Two imports that stored nothing would also give equal texts, so the reference must hold
        // some draws.
        QVERIFY(wholeReport.added > 0);

        TicketStore streamed;
        QVERIFY(streamed.Open(dir.filePath(QStringLiteral("streamed.db"))));
        // Keeps the latest count the import reports. It must end equal to the file's size, so
        // progress is told in bytes and the last piece is reported too, even when it is shorter
        // than the others.
        qint64 last = 0;
        const ImportProgress progress = [&last](qint64 done, qint64) {
            last = done;
            return true;
        };
        const ImportReport report =
            ImportFileWithColumns(streamed, path, *choice, eras, family, progress, pieceSize);
        // A field cut wrongly at the edge of a piece would show here as a wrong number, a refusal
        // or a shifted line number.
        QCOMPARE(Outcome(report, streamed, games, family),
                 Outcome(wholeReport, whole, games, family));
        QCOMPARE(last, QFileInfo(path).size());

        // This run leaves progress and piece size at their defaults. The draws of the first run
        // now count as already stored, while refused rows never reached the store and are refused
        // again: the 2014 file gives 0 added and 1 refused.
        const ImportReport again = ImportFileWithColumns(streamed, path, *choice, eras, family);
        QCOMPARE(again.added, 0);
        QCOMPARE(again.alreadyStored, wholeReport.added);
        QCOMPARE(again.RefusedCount(), wholeReport.refused.size());
    }

    // Real jackpot draws: a ticket of their numbers, checked against the draw stored for
    // that date under the rules then in force, wins the top prize.
    void jackpotTicketsWinTheTopPrize_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QList<int>>("main");
        // What the player picks from a second pool. It is empty for Lotto 6/49 and UK Lotto, where
        // the bonus ball is drawn but not picked.
        QTest::addColumn<QList<int>>("extra");
        QTest::addColumn<QString>("era");
        QTest::addRow("Powerball, the record of 2016")
            << "ny-powerball.csv"
            << "powerball" << QDate(2016, 1, 13) << QList<int>{4, 8, 19, 27, 34} << QList<int>{10}
            << "powerball-2015";
        QTest::addRow("Powerball, 2023")
            << "ny-powerball.csv"
            << "powerball" << QDate(2023, 10, 11) << QList<int>{22, 24, 40, 52, 64}
            << QList<int>{10} << "powerball-2015";
        QTest::addRow("Mega Millions, the record of 2018")
            << "ny-megamillions.csv"
            << "mega-millions" << QDate(2018, 10, 23) << QList<int>{5, 28, 62, 65, 70}
            << QList<int>{5} << "megamillions-2017";
        QTest::addRow("Mega Millions, 2023")
            << "ny-megamillions.csv"
            << "mega-millions" << QDate(2023, 8, 8) << QList<int>{13, 19, 20, 32, 33}
            << QList<int>{14} << "megamillions-2017";
        QTest::addRow("Lotto 6/49, the first draw")
            << "bclc-649.csv"
            << "lotto-649" << QDate(1982, 6, 12) << QList<int>{3, 11, 12, 14, 41, 43}
            << QList<int>{} << "canada-lotto649-1982";
        QTest::addRow("UK Lotto, 2022")
            << "uk-lotto-2022.csv"
            << "uk-lotto" << QDate(2022, 6, 18) << QList<int>{11, 14, 36, 39, 42, 59}
            << QList<int>{} << "uk-lotto-2015";
    }

    void jackpotTicketsWinTheTopPrize() {
        QFETCH(QString, file);
        QFETCH(QString, family);
        QFETCH(QDate, date);
        QFETCH(QList<int>, main);
        QFETCH(QList<int>, extra);
        QFETCH(QString, era);
        const GameList games = Games();
        QTemporaryDir dir;
        TicketStore store;
        QVERIFY(store.Open(dir.filePath(QStringLiteral("orvanta.db"))));
        QVERIFY(!ImportResults(store, ReadBytes(FixturePath(QStringLiteral("real/") + file)), file,
                               DrawErasOf(games))
                     .Failed());
        const GameList::Entry* rules = games.Find(family, date);
        QVERIFY(rules != nullptr);
        // Draws are looked up by era key, so a wrong era is caught here instead of showing up as a
        // missing draw.
        QCOMPARE(rules->key, era);
        const std::optional<StoredDraw> draw = store.Draw(rules->key, date);
        QVERIFY(draw);
        const Game& game = *rules->game;
        // TierWon gives 0 for the top prize. For 2016-01-13 Find leads to powerball-2015, the draw
        // of that key and date is fetched, and a ticket of 4, 8, 19, 27, 34 with 10 must come out
        // as 0.
        QCOMPARE(TierWon(TierEvaluator(game), game, main, extra, *draw), 0);
    }

    // A row is judged by the era of its date alone: one that would fit an older or a later
    // era of its lottery is refused, naming the era it does not fit, and nothing is stored.
    void aRowFitsItsOwnEraOrIsRefused_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reason");
        // The month comes first, so 01/06/2016 is 6 January. The sixth number, 30, is for the
        // second pool, which ends at 26 from 2015-10-07; the earlier pool of 35 would have taken
        // it.
        QTest::addRow("a Powerball of 35 after October 2015")
            << QByteArray("Draw Date,Winning Numbers,Multiplier\n01/06/2016,03 11 24 50 59 30,2\n")
            << "30 is outside the second pool (1 to 26) of Powerball from 2015-10-07";
        // Both 50 and 55 are above 49; the reason names the first of them.
        QTest::addRow("59 balls before October 2015")
            << QByteArray("DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus Ball,Ball Set,"
                          "Machine,Raffles,DrawNumber\n"
                          "04-Jan-2014,3,11,24,50,55,8,9,1,Arthur,,1900\n")
            << "50 is outside the main pool (1 to 49) of Lotto from 2013-10-05 to 2015-10-09";
        // The main numbers 50 and 51 pass; the reason is the Mega Ball of 52, past the 46 of that
        // era.
        QTest::addRow("a Mega Ball of 52 in 2006")
            << QByteArray("Draw Date,Winning Numbers,Mega Ball,Multiplier\n"
                          "03/07/2006,03 11 24 50 51,52,\n")
            << "52 is outside the second pool (1 to 46) of Mega Millions from 2005-06-24 to "
               "2013-10-21";
        // No era covers 1900-01-06, so the reason is the date and not a pool.
        QTest::addRow("a draw before the lottery began")
            << QByteArray("Draw Date,Winning Numbers,Multiplier\n01/06/1900,03 11 24 40 45 30,2\n")
            << "1900-01-06 is before the first draw of Powerball (1992-04-22)";
    }

    void aRowFitsItsOwnEraOrIsRefused() {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        TicketStore store;
        QVERIFY(store.Open(dir.filePath(QStringLiteral("orvanta.db"))));
        // The GameList from Games is a temporary here; it lives to the end of the whole statement,
        // and so through the import.
        const ImportReport report =
            ImportResults(store, file, QStringLiteral("rows.csv"), DrawErasOf(Games()));
        QCOMPARE(report.added, 0);
        // A failed comparison leaves the test, so front is reached only when there is exactly one
        // refusal.
        QCOMPARE(report.refused.size(), 1);
        QCOMPARE(report.refused.front().reason, reason);
    }

    // The extra draws of a date are kept beside its main draw, under their own sequence
    // numbers and with no bonus ball, never as a main draw with a bonus of 0.
    void extraDrawsAreKeptBesideTheMainDraw() {
        const GameList games = Games();
        QTemporaryDir dir;
        TicketStore store;
        QVERIFY(store.Open(dir.filePath(QStringLiteral("orvanta.db"))));
        const ImportReport report =
            ImportResults(store, ReadBytes(FixturePath(QStringLiteral("real/bclc-649.csv"))),
                          QStringLiteral("bclc-649.csv"), DrawErasOf(games));
        QVERIFY(report.refused.isEmpty());
        int extras = 0;
        for (const GameList::Entry* era : games.ErasOf(u"lotto-649")) {
            for (const StoredDraw& draw : store.Draws(era->key)) {
                // Sequence 0 is the main draw of a date and must have a bonus ball; any other
                // sequence is an extra draw.
                if (draw.sequence == 0) {
                    QVERIFY(draw.bonus.has_value());
                    continue;
                }
                ++extras;
                QVERIFY(!draw.bonus.has_value());
                QVERIFY(store.Draw(era->key, draw.date)); // the main draw of that date
            }
        }
        // Without a fixed count the test would pass even if no extra draw had been stored, as the
        // checks on extras would never run.
        QCOMPARE(extras, 74);
    }
};

QTEST_GUILESS_MAIN(TestRealFiles)
#include "test_realfiles.moc"
