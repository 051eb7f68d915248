#include "store/ResultColumns.h"
#include "store/ResultImport.h"
#include "store/TextEncoding.h"
#include "tests/support/Files.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::FixturePath;
using TestSupport::ReadBytes;

// The fixtures hold real rows, as published, cut to their first few:
// - fr-euromillions.csv: the French operator's EuroMillions download (euromillions_202002.csv,
//   76 columns with semicolons, DD/MM/YYYY dates), its header and first three draws, June 2025.
// - hu-eurojackpot.csv: the Hungarian operator's EuroJackpot export (eurojackpot.csv, no
//   header, semicolons, "2023.07.07." dates, a byte order mark, CRLF), its first three lines.
// - ny-lotto.csv: New York's open data for its Lotto, the six numbers in one column.

namespace {

// The Hungarian rows: the date, the five numbers and the two euro numbers by place, and the
// day's name as the game, to see its accented letter come through each encoding.
ColumnChoice Hungarian() {
    ColumnChoice choice;
    choice.header = false;
    choice.date = "4";
    choice.dateFormat = "yyyy.MM.dd.";
    choice.main = {"29-33"};
    choice.second = {"34-35"};
    choice.game = "3";
    return choice;
}

ColumnChoice FrenchByName() {
    ColumnChoice choice;
    choice.date = "date_de_tirage";
    choice.main = {"boule_1-boule_5"};
    choice.second = {"etoile_1-etoile_2"};
    choice.draw = "annee_numero_de_tirage";
    return choice;
}

QByteArray Encoded(const QByteArray& utf8, QStringConverter::Encoding encoding, bool bom) {
    QStringEncoder encoder(encoding, bom ? QStringConverter::Flag::WriteBom
                                         : QStringConverter::Flag::Default);
    return encoder.encode(QString::fromUtf8(utf8));
}

QByteArray WithoutBom(const QByteArray& bytes) {
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
}

DrawEra EuroJackpot() {
    DrawEra era;
    era.game = "eurojackpot-2022";
    era.family = "eurojackpot";
    era.from = QDate(2022, 3, 25);
    era.mainCount = 5;
    era.mainHigh = 50;
    era.extraCount = 2;
    era.extraHigh = 12;
    return era;
}

} // namespace

class TestResultColumns : public QObject {
    Q_OBJECT
private slots:
    // Real layouts read through a choice: by place or by header name, a range of columns or
    // one column holding all the numbers, the delimiter guessed.
    void realLayoutsAreRead_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<ColumnChoice>("choice");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("line");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QList<int>>("main");
        QTest::addColumn<QList<int>>("extra");
        QTest::addColumn<int>("bonus");   // 0: none
        QTest::addColumn<qint64>("draw"); // 0: none

        QTest::addRow("French EuroMillions, header names")
            << "fr-euromillions.csv" << FrenchByName() << 3 << 2 << QDate(2025, 6, 6)
            << QList<int>{30, 29, 21, 20, 35} << QList<int>{2, 12} << 0 << qint64(25045);

        ColumnChoice byPlace;
        byPlace.date = "3";
        byPlace.main = {"6", "7", "8", "9", "10"};
        byPlace.second = {"11-12"};
        QTest::addRow("French EuroMillions, places")
            << "fr-euromillions.csv" << byPlace << 3 << 2 << QDate(2025, 6, 6)
            << QList<int>{30, 29, 21, 20, 35} << QList<int>{2, 12} << 0 << qint64(0);

        // "-20-21-29-30-35-" and "-2-12-": the numbers in ascending order, between dashes.
        ColumnChoice sortedColumn;
        sortedColumn.date = "date_de_tirage";
        sortedColumn.main = {"boules_gagnantes_en_ordre_croissant"};
        sortedColumn.second = {"etoiles_gagnantes_en_ordre_croissant"};
        QTest::addRow("French EuroMillions, one column of dashed numbers")
            << "fr-euromillions.csv" << sortedColumn << 3 << 2 << QDate(2025, 6, 6)
            << QList<int>{20, 21, 29, 30, 35} << QList<int>{2, 12} << 0 << qint64(0);

        QTest::addRow("Hungarian EuroJackpot, no header")
            << "hu-eurojackpot.csv" << Hungarian() << 3 << 1 << QDate(2023, 7, 7)
            << QList<int>{9, 18, 20, 40, 41} << QList<int>{3, 9} << 0 << qint64(0);

        ColumnChoice newYork;
        newYork.date = "Draw Date";
        newYork.dateFormat = "MM/dd/yyyy";
        newYork.main = {"Winning Numbers"};
        newYork.bonus = "Bonus #";
        QTest::addRow("New York Lotto, one column of spaced numbers")
            << "ny-lotto.csv" << newYork << 2 << 2 << QDate(2023, 3, 25)
            << QList<int>{5, 12, 16, 37, 41, 53} << QList<int>{} << 2 << qint64(0);
    }
    void realLayoutsAreRead() {
        QFETCH(QString, file);
        QFETCH(ColumnChoice, choice);
        QFETCH(int, rows);
        QFETCH(int, line);
        QFETCH(QDate, date);
        QFETCH(QList<int>, main);
        QFETCH(QList<int>, extra);
        QFETCH(int, bonus);
        QFETCH(qint64, draw);
        const ResultFileContents contents = ReadWithColumns(ReadBytes(FixturePath(file)), choice);
        QVERIFY2(contents.error.isEmpty(), qPrintable(contents.error));
        QCOMPARE(contents.layout, ResultLayout::Chosen);
        QVERIFY(contents.problems.isEmpty());
        QCOMPARE(contents.rows.size(), rows);
        const ResultRow& first = contents.rows.front();
        QCOMPARE(first.line, line);
        QCOMPARE(first.date, date);
        QCOMPARE(first.main, main);
        QCOMPARE(first.extra, extra);
        QCOMPARE(first.bonus.value_or(0), bonus);
        QCOMPARE(first.drawNumber.value_or(0), draw);
        QCOMPARE(contents.rows.back().line, line + rows - 1);
    }

    // The Hungarian rows in every encoding a spreadsheet saves: the same draws each time,
    // and the day's name with its accent intact.
    void encodingsAreDecoded_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");
        const QByteArray bom = ReadBytes(FixturePath("hu-eurojackpot.csv"));
        const QByteArray plain = WithoutBom(bom);
        QTest::addRow("UTF-8 with BOM") << bom << "UTF-8 with BOM";
        QTest::addRow("UTF-8") << plain << "UTF-8";
        QTest::addRow("UTF-16LE with BOM")
            << Encoded(plain, QStringConverter::Utf16LE, true) << "UTF-16LE";
        QTest::addRow("UTF-16BE with BOM")
            << Encoded(plain, QStringConverter::Utf16BE, true) << "UTF-16BE";
        QTest::addRow("UTF-16LE without BOM")
            << Encoded(plain, QStringConverter::Utf16LE, false) << "UTF-16LE";
        QTest::addRow("UTF-16BE without BOM")
            << Encoded(plain, QStringConverter::Utf16BE, false) << "UTF-16BE";
        // "Péntek" with é as the one byte E9.
        QByteArray windows = plain;
        windows.replace("P\xC3\xA9ntek", "P\xE9ntek");
        QTest::addRow("Windows-1252") << windows << "windows-1252";
    }
    void encodingsAreDecoded() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        const ResultFileContents contents = ReadWithColumns(bytes, Hungarian());
        QVERIFY2(contents.error.isEmpty(), qPrintable(contents.error));
        QCOMPARE(contents.encoding, encoding);
        QVERIFY(contents.problems.isEmpty());
        QCOMPARE(contents.rows.size(), 3);
        QCOMPARE(contents.rows[0].game, QString::fromUtf8("P\xC3\xA9ntek"));
        QCOMPARE(contents.rows[1].game, "Kedd");
        QCOMPARE(contents.rows[2].main, (QList<int>{3, 14, 23, 41, 43}));
        QCOMPARE(contents.rows[2].line, 3);
    }

    // Decoding on its own: the code page's own letters where it is not Latin-1, and the
    // cases that must not be taken for UTF-16.
    void textIsDecoded_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("text");
        QTest::addRow("euro sign of the code page")
            << QByteArray("\x80 5") << "windows-1252" << QString::fromUtf8("\xE2\x82\xAC 5");
        QTest::addRow("stray NUL in UTF-8") << QByteArray("12\0003;4", 6) << "UTF-8"
                                            << QString::fromUtf8(QByteArray("12\0003;4", 6));
        QTest::addRow("UTF-16LE beyond Latin-1 without BOM")
            << Encoded("2023;Hétfő;ő\n", QStringConverter::Utf16LE, false) << "UTF-16LE"
            << QString::fromUtf8("2023;Hétfő;ő\n");
        QTest::addRow("odd length is not UTF-16")
            << QByteArray("1\0002", 3) << "UTF-8" << QString::fromUtf8(QByteArray("1\0002", 3));
        QTest::addRow("empty") << QByteArray() << "UTF-8" << QString();
    }
    void textIsDecoded() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        QFETCH(QString, text);
        const DecodedText decoded = DecodeText(bytes);
        QCOMPARE(decoded.encoding, encoding);
        QCOMPARE(QString::fromUtf8(decoded.utf8), text);
    }

    // A published layout saved as UTF-16 is still known by its header and read the same.
    void knownHeaderInUtf16() {
        const QByteArray utf8 = ReadBytes(FixturePath("uk-lotto.csv"));
        const ResultFileContents expected = ReadResultFile(utf8);
        QCOMPARE(expected.layout, ResultLayout::UkLotto);
        for (const QByteArray& bytes : {Encoded(utf8, QStringConverter::Utf16LE, true),
                                        Encoded(utf8, QStringConverter::Utf16BE, false)}) {
            const ResultFileContents contents = ReadResultFile(bytes);
            QVERIFY2(contents.error.isEmpty(), qPrintable(contents.error));
            QCOMPARE(contents.layout, ResultLayout::UkLotto);
            QCOMPARE(contents.rows.size(), expected.rows.size());
            for (qsizetype i = 0; i < contents.rows.size(); ++i) {
                QCOMPARE(contents.rows[i].main, expected.rows[i].main);
                QCOMPARE(contents.rows[i].bonus, expected.rows[i].bonus);
                QCOMPARE(contents.rows[i].line, expected.rows[i].line);
            }
        }
    }

    // A row that cannot be read is named by its line with the true reason, and the others
    // are read on.
    void badRowsAreRefused_data() {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("reason");
        QTest::addRow("NUL inside a number")
            << QByteArray(";19;21;") << QByteArray(";1\0009;21;", 7) << 2
            << R"("1\09" is not a whole number)";
        QTest::addRow("NUL after a number") << QByteArray(";3;14;") << QByteArray(";3\000;14;", 7)
                                            << 3 << R"("3\0" is not a whole number)";
        QTest::addRow("date of another form")
            << QByteArray("2023.07.04.") << QByteArray("04/07/2023") << 2
            << R"(the date "04/07/2023" is not of the form yyyy.MM.dd.)";
        QTest::addRow("no such day") << QByteArray("2023.06.30.") << QByteArray("2023.06.31.") << 3
                                     << R"(the date "2023.06.31." is not of the form yyyy.MM.dd.)";
        QTest::addRow("empty number")
            << QByteArray(";9;18;20;") << QByteArray(";9;;20;") << 1 << "a main number is missing";
        QTest::addRow("short row") << QByteArray(";19;21;23;36;39;5;12") << QByteArray(";19") << 2
                                   << "a main number is missing";
        QTest::addRow("letter in a number") << QByteArray(";5;12\r\n") << QByteArray(";5;1x\r\n")
                                            << 2 << R"("1x" is not a whole number)";
    }
    void badRowsAreRefused() {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(int, line);
        QFETCH(QString, reason);
        QByteArray bytes = ReadBytes(FixturePath("hu-eurojackpot.csv"));
        QVERIFY(bytes.contains(from));
        bytes.replace(from, to);
        const ResultFileContents contents = ReadWithColumns(bytes, Hungarian());
        QVERIFY2(contents.error.isEmpty(), qPrintable(contents.error));
        QCOMPARE(contents.problems.size(), 1);
        QCOMPARE(contents.problems[0].line, line);
        QCOMPARE(contents.problems[0].reason, reason);
        QCOMPARE(contents.rows.size(), 2);
    }

    // The same NUL in a known layout: refused, not read as the digit before it.
    void nulInKnownLayout() {
        QByteArray bytes = ReadBytes(FixturePath("uk-lotto.csv"));
        bytes.replace(",59,40,", QByteArray(",5\0009,40,", 8));
        const ResultFileContents contents = ReadResultFile(bytes);
        QCOMPARE(contents.problems.size(), 1);
        QCOMPARE(contents.problems[0].line, 2);
        QCOMPARE(contents.problems[0].reason, R"("5\09" is not a whole number)");
    }

    // A choice that does not fit the file fails it as a whole, saying why.
    void choiceThatDoesNotFit_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<ColumnChoice>("choice");
        QTest::addColumn<QString>("error");
        ColumnChoice beyond = Hungarian();
        beyond.second = {"34-36"};
        QTest::addRow("column beyond the last")
            << "hu-eurojackpot.csv" << beyond << "there is no column 36: the file has 35";
        ColumnChoice named = Hungarian();
        named.date = "date_de_tirage";
        QTest::addRow("name without a header")
            << "hu-eurojackpot.csv" << named
            << R"("date_de_tirage" is not a column number, and the file has no header to name columns)";
        ColumnChoice unknown = FrenchByName();
        unknown.second = {"etoile_1-etoile_3"};
        QTest::addRow("name the header lacks") << "fr-euromillions.csv" << unknown
                                               << R"(the header has no column "etoile_1-etoile_3")";
        ColumnChoice backwards = FrenchByName();
        backwards.main = {"boule_5-boule_1"};
        QTest::addRow("range backwards") << "fr-euromillions.csv" << backwards
                                         << R"(the columns "boule_5-boule_1" run backwards)";
        ColumnChoice twoBonus = FrenchByName();
        twoBonus.bonus = "11-12";
        QTest::addRow("bonus of two columns")
            << "fr-euromillions.csv" << twoBonus << R"(the bonus is one column, not "11-12")";
        ColumnChoice noMain = FrenchByName();
        noMain.main.clear();
        QTest::addRow("no main numbers")
            << "fr-euromillions.csv" << noMain << "choose the columns of the main numbers";
    }
    void choiceThatDoesNotFit() {
        QFETCH(QString, file);
        QFETCH(ColumnChoice, choice);
        QFETCH(QString, error);
        const ResultFileContents contents = ReadWithColumns(ReadBytes(FixturePath(file)), choice);
        QCOMPARE(contents.error, error);
        QVERIFY(contents.rows.isEmpty());
    }

    void delimiterIsGuessed_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QChar>("delimiter");
        // Commas in its prize amounts, but only the semicolons on every line.
        QTest::addRow("French") << ReadBytes(FixturePath("fr-euromillions.csv")) << QChar(u';');
        QTest::addRow("Hungarian")
            << WithoutBom(ReadBytes(FixturePath("hu-eurojackpot.csv"))) << QChar(u';');
        QTest::addRow("New York") << ReadBytes(FixturePath("ny-lotto.csv")) << QChar(u',');
        QTest::addRow("tabs") << QByteArray("date\tn1\tn2\n2024-01-02\t5\t7\n") << QChar(u'\t');
        QTest::addRow("semicolons inside quotes")
            << QByteArray("a,\"x;y;z\",b\r\n1,\"p;q;r\",2\r\n") << QChar(u',');
        QTest::addRow("one column") << QByteArray("5\n7\n") << QChar(u',');
    }
    void delimiterIsGuessed() {
        QFETCH(QByteArray, text);
        QFETCH(QChar, delimiter);
        QCOMPARE(GuessDelimiter(text), delimiter);
    }

    // What the chooser shows: the first rows as fields, the encoding and the delimiter.
    void previewShowsFirstRows() {
        const FilePreview preview =
            PreviewFile(ReadBytes(FixturePath("hu-eurojackpot.csv")), QChar(), 2);
        QVERIFY(preview.error.isEmpty());
        QCOMPARE(preview.encoding, "UTF-8 with BOM");
        QCOMPARE(preview.delimiter, QChar(u';'));
        QCOMPARE(preview.rows.size(), 2);
        QCOMPARE(preview.rows[0].size(), 35);
        QCOMPARE(preview.rows[0][0], "2023");
        QCOMPARE(preview.rows[1][3], "2023.07.04.");
        QCOMPARE(FirstLine(ReadBytes(FixturePath("ny-lotto.csv"))),
                 "Draw Date,Winning Numbers,Bonus #,Extra #");
        // The Hungarian export opens with a draw; the French download with its column names.
        QVERIFY(!LooksLikeHeader(preview.rows[0]));
        const FilePreview french =
            PreviewFile(ReadBytes(FixturePath("fr-euromillions.csv")), QChar(), 1);
        QVERIFY(LooksLikeHeader(french.rows[0]));
    }

    // The terminal's option texts.
    void optionsAreParsed_data() {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<ColumnChoice>("expected");
        QTest::addColumn<QString>("error");
        ColumnChoice all;
        all.delimiter = u';';
        all.date = "1";
        all.main = {"5-9"};
        all.second = {"10-11"};
        all.bonus = "12";
        all.draw = "2";
        all.game = "3";
        QTest::addRow("every part") << "date=1,main=5-9,second=10-11,bonus=12,draw=2,game=3"
                                    << "dd/MM/yyyy"
                                    << ";" << all << "";
        ColumnChoice listed;
        listed.delimiter = u'\t';
        listed.date = "Draw Date";
        listed.dateFormat = "yyyy-MM-dd";
        listed.main = {"boule_1", "boule_2", "7"};
        QTest::addRow("names, a list, a named format, tab")
            << " date = Draw Date , main=boule_1,boule_2, 7"
            << "iso"
            << "tab" << listed << "";
        ColumnChoice paid;
        paid.date = "3";
        paid.main = {"6-10"};
        paid.prizes = {"17", "", "23-24", ""};
        paid.currency = "EUR";
        QTest::addRow("prizes with a tier skipped, and a currency")
            << "date=3,main=6-10,currency=eur,prizes=17,,23-24,"
            << ""
            << "" << paid << "";
        QTest::addRow("unknown currency")
            << "date=1,main=2,currency=euros"
            << ""
            << "" << ColumnChoice()
            << R"(--columns gives "euros" as the currency, which is not a currency's code such as EUR)";
        QTest::addRow("unknown part")
            << "date=1,stars=3,main=2"
            << ""
            << "" << ColumnChoice()
            << R"(--columns has no part "stars": it takes date, main, second, bonus, draw, game, prizes and currency)";
        QTest::addRow("part twice") << "date=1,main=2,date=3"
                                    << ""
                                    << "" << ColumnChoice() << "--columns gives date twice";
        QTest::addRow("bare item first")
            << "5,main=6,date=1"
            << ""
            << "" << ColumnChoice()
            << R"("5" in --columns names no part of the draw: give it as date=, main=, second=, bonus=, draw=, game=, prizes= or currency=)";
        QTest::addRow("bare item after a single part")
            << "date=1,2,main=3"
            << ""
            << "" << ColumnChoice()
            << R"("2" in --columns names no part of the draw: give it as date=, main=, second=, bonus=, draw=, game=, prizes= or currency=)";
        QTest::addRow("no date") << "main=2-6"
                                 << ""
                                 << "" << ColumnChoice()
                                 << "--columns needs the date's column (date=)";
        QTest::addRow("no main") << "date=1,second=2"
                                 << ""
                                 << "" << ColumnChoice()
                                 << "--columns needs the main numbers' columns (main=)";
        QTest::addRow("empty part") << "date=,main=2"
                                    << ""
                                    << "" << ColumnChoice() << "--columns gives no column for date";
        QTest::addRow("other delimiter")
            << "date=1,main=2"
            << ""
            << "|" << ColumnChoice() << R"(the delimiter "|" is none of comma, semicolon or tab)";
        QTest::addRow("format without a day")
            << "date=1,main=2"
            << "MM/yyyy"
            << "" << ColumnChoice()
            << R"(the date format "MM/yyyy" needs a year (yyyy), a month (MM) and a day (dd))";
    }
    void optionsAreParsed() {
        QFETCH(QString, columns);
        QFETCH(QString, dateFormat);
        QFETCH(QString, delimiter);
        QFETCH(ColumnChoice, expected);
        QFETCH(QString, error);
        QString message;
        const std::optional<ColumnChoice> choice =
            ParseColumnChoice(columns, dateFormat, delimiter, true, &message);
        QCOMPARE(message, error);
        QCOMPARE(choice.has_value(), error.isEmpty());
        if (choice) {
            QCOMPARE(choice->delimiter, expected.delimiter);
            QCOMPARE(choice->date, expected.date);
            QCOMPARE(choice->dateFormat, expected.dateFormat);
            QCOMPARE(choice->main, expected.main);
            QCOMPARE(choice->second, expected.second);
            QCOMPARE(choice->bonus, expected.bonus);
            QCOMPARE(choice->draw, expected.draw);
            QCOMPARE(choice->game, expected.game);
            QCOMPARE(choice->prizes, expected.prizes);
            QCOMPARE(choice->currency, expected.currency);
            // Written back as text, the choice reads back the same.
            const std::optional<ColumnChoice> again =
                ParseColumnChoice(ColumnsText(*choice), choice->dateFormat,
                                  DelimiterText(choice->delimiter), true, &message);
            QVERIFY2(again, qPrintable(message));
            QVERIFY(*again == *choice);
        }
    }

    // Rows read through a choice are stored as the game named for them.
    void chosenRowsAreImported() {
        QTemporaryDir dir;
        TicketStore store;
        QVERIFY(store.Open(dir.filePath("orvanta.db")));
        const ResultFileContents contents =
            ReadWithColumns(ReadBytes(FixturePath("hu-eurojackpot.csv")), Hungarian());
        const ImportReport report =
            ImportContents(store, contents, "hu-eurojackpot.csv", {EuroJackpot()}, "eurojackpot");
        QVERIFY2(!report.Failed(), qPrintable(report.error));
        QCOMPARE(report.layout, ResultLayout::Chosen);
        QCOMPARE(report.added, 3);
        const std::optional<StoredDraw> draw = store.Draw("eurojackpot-2022", QDate(2023, 7, 4));
        QVERIFY(draw);
        QCOMPARE(draw->main, (QList<int>{19, 21, 23, 36, 39}));
        QCOMPARE(draw->extra, (QList<int>{5, 12}));
    }
};

QTEST_GUILESS_MAIN(TestResultColumns)
#include "test_resultcolumns.moc"
