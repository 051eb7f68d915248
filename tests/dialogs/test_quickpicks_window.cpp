#include "DialogTestSupport.h"
#include "EntryForm.h"
#include "HeldCount.h"

#include "catalogue/modORV.h"
#include "dialogs/GameChoice.h"
#include "dialogs/LinesPrintout.h"
#include "dialogs/SetChancesLabel.h"
#include "dialogs/frmQuickPicks.h"
#include "games/GameList.h"
#include "games/SetChances.h"
#include "quickpicks/LotteryList.h"
#include "tests/support/CatalogueOrder.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QThread>

#include <atomic>
#include <memory>

using DialogTest::Button;
using TestSupport::RunModal;

using DialogTest::HeldCount;

namespace {

QComboBox* List(const QDialog& dialog) {
    return dialog.findChild<QComboBox*>(QStringLiteral("cboLottery"));
}
QSpinBox* LinesBox(const QDialog& dialog) {
    return dialog.findChild<QSpinBox*>(QStringLiteral("txtLines"));
}
QDoubleSpinBox* TaxBox(const QDialog& dialog) {
    return dialog.findChild<QDoubleSpinBox*>(QStringLiteral("txtTax"));
}
QLineEdit* Entry(const QDialog& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
}
QString ValueText(const QDialog& dialog) {
    return dialog.findChild<QLabel*>(QStringLiteral("lblValue"))->text();
}
QTableWidget* Grid(const QDialog& dialog) {
    return dialog.findChild<QTableWidget*>(QStringLiteral("grdLines"));
}
QString OddsText(const QDialog& dialog) {
    return dialog.findChild<QLabel*>(QStringLiteral("lblOdds"))->text();
}

// Chooses a list entry as the user does, which draws at once.
void Choose(frmQuickPicks& dialog, const QString& key) {
    QComboBox* list = List(dialog);
    list->setCurrentIndex(list->findData(key));
    emit list->activated(list->currentIndex());
}

// The grid as the user reads it: "1, 2, 3 + 4" per row, the line number left out.
QString GridText(const QDialog& dialog) {
    const QTableWidget* grid = Grid(dialog);
    QString text;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QStringList main;
        QStringList extra;
        for (int column = 1; column < grid->columnCount(); ++column) {
            const bool isMain =
                grid->horizontalHeaderItem(column)->text().startsWith(QStringLiteral("Ball "));
            (isMain ? main : extra) << grid->item(row, column)->text();
        }
        text += main.join(QStringLiteral(", "));
        if (!extra.isEmpty())
            text += QStringLiteral(" + ") + extra.join(QStringLiteral(", "));
        text += QLatin1Char('\n');
    }
    return text;
}

QString ChancesText(const QDialog& dialog) {
    return dialog.findChild<QLabel*>(QStringLiteral("lblChances"))->text();
}
SetChancesLabel* Chances(const QDialog& dialog) {
    return dialog.findChild<SetChancesLabel*>();
}

// The lines of the grid as plays of `game`, read back from what the window shows.
std::vector<Ticket> GridTickets(const QDialog& dialog, const Game& game) {
    const QTableWidget* grid = Grid(dialog);
    std::vector<Ticket> tickets;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QList<int> main;
        QList<int> extra;
        for (int column = 1; column < grid->columnCount(); ++column) {
            const bool isMain =
                grid->horizontalHeaderItem(column)->text().startsWith(QStringLiteral("Ball "));
            (isMain ? main : extra) << grid->item(row, column)->text().toInt();
        }
        tickets.push_back({*MaskOf(game.main, main),
                           extra.isEmpty() ? NumberMask{} : *MaskOf(game.second, extra)});
    }
    return tickets;
}

} // namespace

class TestQuickPicksWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;
    EntryForm entries;

    QString IniPath() const { return folder->filePath(QStringLiteral("orv.ini")); }
    std::function<SettingsFiles()> SettingsPath() const {
        return [this] { return SettingsFiles{IniPath(), IniPath()}; };
    }

private slots:
    void initTestCase() {
        DialogTest::UseDesignFonts();
        modORV::LoadLotteries();
    }

    void init() {
        folder = std::make_unique<QTemporaryDir>();
        entries = EntryForm();
    }

    void listHoldsMyPoolsThenTheLotteriesByTitle() {
        frmQuickPicks dialog(entries, SettingsPath());
        const QComboBox* list = List(dialog);
        // "My pools", today's game of each lottery by country, then under a separator their
        // older eras and the 31 built-in lotteries of 2002 by title.
        const GameList games = GameList::ForProgram();
        QCOMPARE(list->count(), games.Entries().size() + 1);
        QCOMPARE(list->itemText(0), QStringLiteral("My pools"));
        QCOMPARE(list->itemText(1), QStringLiteral("Canada: Lotto 6/49"));
        QCOMPARE(list->itemData(1).toString(), QStringLiteral("canada-lotto649-2022"));
        const auto older =
            std::find_if(games.Entries().cbegin(), games.Entries().cend(),
                         [](const GameList::Entry& entry) { return !entry.current; });
        const int separator = int(older - games.Entries().cbegin());
        QVERIFY(!list->itemData(separator).isValid());
        QCOMPARE(list->itemData(separator - 1).toString(), QStringLiteral("powerball-2015"));
        QVERIFY(list->itemText(separator + 1).contains(QStringLiteral(" (from ")));
        const QList<modORV::LottoRef> records = CatalogueByTitle();
        const int firstRecord = list->count() - int(records.size());
        for (int i = 0; i < records.size(); ++i)
            QCOMPARE(list->itemText(firstRecord + i),
                     records[i]->Title() + QStringLiteral(" (2002 rules)"));
        // A first opening draws the default count for "My pools" (6 from 49 here).
        QCOMPARE(Grid(dialog)->rowCount(), 5);
        QCOMPARE(OddsText(dialog),
                 QStringLiteral(
                     "Odds of the top prize: 1 in 13,983,816 per line; 5 lines: 1 in 2,796,763"));
    }

    // Today's Powerball from its game file: its own pool of 26 and its own name for it.
    void aFileGameDrawsByItsOwnPools() {
        frmQuickPicks dialog(entries, SettingsPath());
        Choose(dialog, QStringLiteral("powerball-2015"));
        const QTableWidget* grid = Grid(dialog);
        QCOMPARE(grid->rowCount(), 5);
        QCOMPARE(grid->horizontalHeaderItem(grid->columnCount() - 1)->text(),
                 QStringLiteral("Powerball"));
        for (int row = 0; row < grid->rowCount(); ++row) {
            const int powerball = grid->item(row, grid->columnCount() - 1)->text().toInt();
            QVERIFY(powerball >= 1 && powerball <= 26);
        }
        QCOMPARE(OddsText(dialog), QStringLiteral("Odds of the top prize: 1 in 292,201,338 per "
                                                  "line; 5 lines: 1 in 58,440,268"));
    }

    // A lottery that published its odds per ticket of two plays says so under the odds per
    // line, so the odds window's figure and these do not seem to disagree.
    void oddsSayWhenPublishedPerTwoPlays() {
        frmQuickPicks dialog(entries, SettingsPath());
        Choose(dialog, QStringLiteral("missouri"));
        QVERIFY(OddsText(dialog).contains(QStringLiteral("1 in 7,059,052 per line")));
        QVERIFY(OddsText(dialog).contains(QStringLiteral("per ticket of 2 plays")));
        Choose(dialog, QStringLiteral("uklotto"));
        QVERIFY(!OddsText(dialog).contains(QStringLiteral("plays")));
    }

    void myPoolsWithBadEntriesNamesTheField() {
        entries.texts[PoolField::K] = QStringLiteral("10");
        TestSupport::MessageBoxWatcher watcher;
        frmQuickPicks dialog(entries, SettingsPath());
        // Opening says nothing about another window's entries; it only draws nothing.
        QVERIFY(watcher.seen.isEmpty());
        QCOMPARE(Grid(dialog)->rowCount(), 0);

        Choose(dialog, QStringLiteral("uklotto"));
        QCOMPARE(Grid(dialog)->rowCount(), 5);
        Choose(dialog, QStringLiteral("mypools"));
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].text, QStringLiteral("Main pool: pick 1 to 9 numbers"));
        QCOMPARE(watcher.seen[0].title, QStringLiteral("Invalid Entry"));
        QCOMPARE(watcher.seen[0].icon, QMessageBox::Information);
        QCOMPARE(entries.events, QStringList({"focus txtK", "select txtK", "message"}));
        // No lines of the lottery before are left to be copied as if they were these.
        QCOMPARE(Grid(dialog)->rowCount(), 0);
        QVERIFY(OddsText(dialog).isEmpty());
        QVERIFY(!Button(dialog, "cmdCopy")->isEnabled());
    }

    void drawShowsEachNumberInItsColumn() {
        frmQuickPicks dialog(entries, SettingsPath());
        LinesBox(dialog)->setValue(7);
        Choose(dialog, QStringLiteral("euromillions-2002-rules"));
        const QTableWidget* grid = Grid(dialog);
        QCOMPARE(grid->rowCount(), 7);
        QStringList headings;
        for (int column = 0; column < grid->columnCount(); ++column)
            headings << grid->horizontalHeaderItem(column)->text();
        QCOMPARE(headings, QStringList({"Line", "Ball 1", "Ball 2", "Ball 3", "Ball 4", "Ball 5",
                                        "Lucky Star 1", "Lucky Star 2"}));
        for (int row = 0; row < grid->rowCount(); ++row) {
            QCOMPARE(grid->item(row, 0)->text(), QString::number(row + 1));
            for (int column = 0; column < grid->columnCount(); ++column)
                QVERIFY(grid->item(row, column)->textAlignment() & Qt::AlignRight);
        }
        QCOMPARE(OddsText(dialog),
                 QStringLiteral(
                     "Odds of the top prize: 1 in 76,275,360 per line; 7 lines: 1 in 10,896,480"));

        // A pool with fewer lines than asked says so under the lines.
        entries.texts[PoolField::K] = QStringLiteral("1");
        entries.texts[PoolField::N] = QStringLiteral("2");
        Choose(dialog, QStringLiteral("mypools"));
        QCOMPARE(grid->rowCount(), 2);
        QVERIFY(OddsText(dialog).endsWith(
            QStringLiteral("\nOnly 2 different lines exist for this pool; all 2 are given.")));
    }

    void copyPutsTheGridOnTheClipboard() {
        frmQuickPicks dialog(entries, SettingsPath());
        LinesBox(dialog)->setValue(4);
        Choose(dialog, QStringLiteral("thunderball"));
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(Button(dialog, "cmdCopy"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), GridText(dialog));

        QGuiApplication::clipboard()->clear();
        Grid(dialog)->setCurrentCell(1, 2);
        QTest::keySequence(Grid(dialog), QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), GridText(dialog));
    }

    // A name with no extension gets the chosen type's; a text file opens with the printout's
    // heading in comment lines; CSV holds the numbers alone.
    void saveWritesTheFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("csvFilter");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("csv");
        QTest::addRow("text") << "picks.txt" << false << "picks.txt" << false;
        QTest::addRow("text by its filter") << "picks" << false << "picks.txt" << false;
        QTest::addRow("CSV by its filter") << "picks" << true << "picks.csv" << true;
        QTest::addRow("CSV by its name") << "picks.CSV" << false << "picks.CSV" << true;
        QTest::addRow("another extension kept") << "picks.lst" << true << "picks.lst" << true;
    }

    void saveWritesTheFile() {
        QFETCH(QString, name);
        QFETCH(bool, csvFilter);
        QFETCH(QString, written);
        QFETCH(bool, csv);
        const QString path = folder->filePath(written);
        TestSupport::WriteBytes(path, "an older file, replaced once the user has agreed\n");
        frmQuickPicks dialog(entries, SettingsPath());
        LinesBox(dialog)->setValue(3);
        Choose(dialog, QStringLiteral("megamillions"));
        dialog.SetSavePathAsker([&](QWidget*, QString* filter) {
            *filter = csvFilter ? frmQuickPicks::CsvFilter() : frmQuickPicks::TextFilter();
            return folder->filePath(name);
        });
        QTest::mouseClick(Button(dialog, "cmdSave"), Qt::LeftButton);
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList{written});

        const QString saved = QString::fromUtf8(TestSupport::ReadBytes(path));
        if (!csv) {
            const QStringList heading{
                "USA: Mega Millions", QLocale().toString(QDate::currentDate(), QLocale::LongFormat),
                "5 from 1-56 + 1 from 1-46",
                "Odds of the top prize: 1 in 175,711,536 per line; 3 lines: 1 in 58,570,512"};
            QCOMPARE(saved, "# " + heading.join("\n# ") + "\n" + GridText(dialog));
            return;
        }
        QStringList rows = saved.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(rows.takeFirst(), QStringLiteral("line,main1,main2,main3,main4,main5,extra1"));
        const QStringList shown = GridText(dialog).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), shown.size());
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows[i], QString::number(i + 1) + QLatin1Char(',') +
                                  QString(shown[i])
                                      .replace(QStringLiteral(" + "), QStringLiteral(","))
                                      .remove(QLatin1Char(' ')));
    }

    // The save dialog opens in the folder saved to last, at this opening or an earlier one;
    // a folder gone since falls back to the home folder.
    void saveStartsInTheFolderLastUsed() {
        const QString chosen = folder->filePath(QStringLiteral("picks"));
        QVERIFY(QDir().mkpath(chosen));
        const auto askedFolder = [](frmQuickPicks& dialog) {
            QString seen;
            TestSupport::CloseNextModal([&seen](QWidget* modal) {
                if (auto* files = qobject_cast<QFileDialog*>(modal))
                    seen = files->directory().absolutePath();
            });
            QTest::mouseClick(Button(dialog, "cmdSave"), Qt::LeftButton);
            return seen;
        };
        {
            frmQuickPicks first(entries, SettingsPath());
            QCOMPARE(askedFolder(first), QDir::homePath());
            first.SetSavePathAsker([&chosen](QWidget*, QString*) {
                return QDir(chosen).filePath(QStringLiteral("lines.txt"));
            });
            QVERIFY(RunModal(first, [](QDialog& dialog) {
                QTest::mouseClick(Button(dialog, "cmdSave"), Qt::LeftButton);
                dialog.close();
            }));
        }
        QVERIFY(QFile::exists(QDir(chosen).filePath(QStringLiteral("lines.txt"))));
        frmQuickPicks second(entries, SettingsPath());
        QCOMPARE(askedFolder(second), chosen);
        QVERIFY(QDir(chosen).removeRecursively());
        frmQuickPicks third(entries, SettingsPath());
        QCOMPARE(askedFolder(third), QDir::homePath());
    }

    void aFailedSaveIsToldAndLeavesNoFile() {
        frmQuickPicks dialog(entries, SettingsPath());
        const QString path = folder->filePath(QStringLiteral("no such folder/picks.txt"));
        dialog.SetSavePathAsker([&](QWidget*, QString*) { return path; });
        TestSupport::MessageBoxWatcher watcher;
        QTest::mouseClick(Button(dialog, "cmdSave"), Qt::LeftButton);
        QCOMPARE(watcher.seen.size(), 1);
        QVERIFY2(
            watcher.seen[0].text.startsWith(QStringLiteral("The lines could not be saved to ")),
            qPrintable(watcher.seen[0].text));
        QVERIFY(!QFile::exists(path));

        // Cancelling the file dialog writes nothing and says nothing.
        dialog.SetSavePathAsker([](QWidget*, QString*) { return QString(); });
        QTest::mouseClick(Button(dialog, "cmdSave"), Qt::LeftButton);
        QCOMPARE(watcher.seen.size(), 1);
    }

    // Whichever way the window is closed, the choices come back at the next opening, and the
    // settings file keeps everything else it holds.
    void choicesComeBackAtTheNextOpening_data() {
        QTest::addColumn<int>("how");
        QTest::addRow("OK") << 0;
        QTest::addRow("Cancel") << 1;
        QTest::addRow("Esc") << 2;
        QTest::addRow("close box") << 3;
    }

    void choicesComeBackAtTheNextOpening() {
        QFETCH(int, how);
        const QByteArray others = "[mainpool]\r\nmdrawn=6\r\nmballs=49\r\n";
        TestSupport::WriteBytes(IniPath(), others);
        {
            frmQuickPicks first(entries, SettingsPath());
            QVERIFY(RunModal(first, [how](QDialog& dialog) {
                LinesBox(dialog)->setValue(12);
                TaxBox(dialog)->setValue(37.5);
                Choose(static_cast<frmQuickPicks&>(dialog), QStringLiteral("play4"));
                const DialogTest::CloseWay ways[] = {{DialogTest::CloseWay::Button, "cmdOK"},
                                                     {DialogTest::CloseWay::Button, "cmdCancel"},
                                                     {DialogTest::CloseWay::Esc},
                                                     {DialogTest::CloseWay::CloseBox}};
                DialogTest::CloseBy(dialog, ways[how]);
            }));
        }
        QCOMPARE(TestSupport::ReadBytes(IniPath()),
                 others + "[quickpicks]\r\nlottery=play4\r\nlines=12\r\ntax=37.5\r\n");

        frmQuickPicks second(entries, SettingsPath());
        QCOMPARE(List(second)->currentData().toString(), QStringLiteral("play4"));
        QCOMPARE(LinesBox(second)->value(), 12);
        QCOMPARE(TaxBox(second)->value(), 37.5);
        QCOMPARE(Grid(second)->rowCount(), 12);
    }

    void unreadableChoicesFallBackToTheDefaults() {
        TestSupport::WriteBytes(IniPath(),
                                "[QuickPicks]\r\nlottery=nosuch\r\nlines=1000\r\ntax=120\r\n");
        frmQuickPicks dialog(entries, SettingsPath());
        QCOMPARE(List(dialog)->currentData().toString(), QStringLiteral("mypools"));
        QCOMPARE(LinesBox(dialog)->value(), 5);
        QCOMPARE(TaxBox(dialog)->value(), 0.0);
    }

    // Whatever margins the printer reports, the page keeps at least half an inch from each
    // edge; a wider margin of the printer's own is kept too.
    void printAreaKeepsHalfAnInchFromEveryEdge_data() {
        QTest::addColumn<double>("reported"); // millimetres, at every edge
        QTest::addColumn<double>("kept");
        QTest::addRow("no margin") << 0.0 << 12.7;
        QTest::addRow("narrow margin") << 4.2 << 12.7;
        QTest::addRow("wide margin") << 20.0 << 20.0;
    }
    void printAreaKeepsHalfAnInchFromEveryEdge() {
        QFETCH(double, reported);
        QFETCH(double, kept);
        const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                 QMarginsF(reported, reported, reported, reported),
                                 QPageLayout::Millimeter);
        const int resolution = 600;
        const QRect sheet = layout.fullRectPixels(resolution);
        const QRect area = LinesPrintout::PrintArea(layout, resolution);
        // The page layout keeps its margins in whole points, so one point of rounding is allowed.
        const double least = kept / 25.4 * resolution;
        for (const int margin : {area.left() - sheet.left(), area.top() - sheet.top(),
                                 sheet.right() - area.right(), sheet.bottom() - area.bottom()}) {
            QVERIFY2(margin >= least - 0.5 && margin <= least + resolution / 72.0 + 1,
                     qPrintable(QString::number(margin)));
        }
    }

    // 100 lines of the widest pools print on one page, and the ink keeps half an inch from
    // every edge of the sheet even for a printer that reports no margin at all.
    void printingPutsEveryLineOnOnePageWithinTheMargins() {
        entries.texts = {{PoolField::K, "9"},
                         {PoolField::N, "99"},
                         {PoolField::KExtra, "2"},
                         {PoolField::NExtra, "99"}};
        entries.powerball = 1;
        frmQuickPicks dialog(entries, SettingsPath());
        LinesBox(dialog)->setValue(100);
        Choose(dialog, QStringLiteral("mypools"));
        QCOMPARE(Grid(dialog)->rowCount(), 100);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder->filePath(QStringLiteral("picks.pdf")));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        dialog.PrintLines(printer);
        const QByteArray pdf = TestSupport::ReadBytes(printer.outputFileName());
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(pdf.count("/Type /Page") - pdf.count("/Type /Pages"), 1);

        // The same sheet painted at 96 dots per inch: no ink within 12.7 mm (48 dots) of an
        // edge.
        const int resolution = 96;
        const QPageLayout layout = printer.pageLayout();
        QImage sheet(layout.fullRectPixels(resolution).size(), QImage::Format_RGB32);
        sheet.fill(Qt::white);
        {
            QPainter painter(&sheet);
            dialog.PaintSheet(painter, layout, resolution);
        }
        const QRect inside =
            QRect(QPoint(0, 0), sheet.size()).marginsRemoved(QMargins(48, 48, 48, 48));
        int inkInside = 0;
        int inkOutside = 0;
        for (int y = 0; y < sheet.height(); ++y) {
            for (int x = 0; x < sheet.width(); ++x) {
                if (sheet.pixel(x, y) != qRgb(255, 255, 255))
                    ++(inside.contains(x, y) ? inkInside : inkOutside);
            }
        }
        QVERIFY(inkInside > 0);
        QCOMPARE(inkOutside, 0);
    }

    // With the widest pools every column shows in full, the last one stretched to the grid's
    // edge, and no sideways scroll bar appears.
    void widePoolsShowEveryColumnWithoutScrolling() {
        entries.texts = {{PoolField::K, "9"},
                         {PoolField::N, "99"},
                         {PoolField::KExtra, "2"},
                         {PoolField::NExtra, "99"}};
        entries.powerball = 1;
        frmQuickPicks dialog(entries, SettingsPath());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        Choose(dialog, QStringLiteral("mypools"));
        QTableWidget* grid = Grid(dialog);
        QCOMPARE(grid->columnCount(), 12);
        QTRY_VERIFY(!grid->horizontalScrollBar()->isVisible());
        const auto columnsFit = [grid] {
            int total = 0;
            for (int column = 0; column < grid->columnCount(); ++column) {
                if (grid->columnWidth(column) < grid->horizontalHeader()->sectionSizeHint(column))
                    return false;
                total += grid->columnWidth(column);
            }
            return total <= grid->viewport()->width();
        };
        QVERIFY(columnsFit());
        // Room to spare stays beside the last column rather than widening it apart from the
        // others.
        const int last = grid->columnCount() - 1;
        const int lastWidth = grid->columnWidth(last);
        dialog.resize(dialog.width() + 300, dialog.height());
        QTRY_VERIFY(grid->viewport()->width() > 300);
        QCOMPARE(grid->columnWidth(last), lastWidth);
        QVERIFY(columnsFit());
        // The window made room for the grid: it stays clear of the buttons beside it.
        const QRect buttons = Button(dialog, "cmdDraw")->geometry();
        QVERIFY2(grid->geometry().right() < buttons.left(),
                 qPrintable(QStringLiteral("grid ends at %1, buttons start at %2")
                                .arg(grid->geometry().right())
                                .arg(buttons.left())));
    }

    // The second pool's columns carry the name the game gives its numbers.
    void secondPoolColumnsUseThePoolsName_data() {
        QTest::addColumn<QString>("lottery");
        QTest::addColumn<QStringList>("headings");
        // The records of 2002 whose key is now their lottery's family name keep theirs.
        QTest::addRow("euromillions")
            << "euromillions-2002-rules" << QStringList{"Lucky Star 1", "Lucky Star 2"};
        QTest::addRow("thunderball") << "thunderball-2002-rules" << QStringList{"Thunderball"};
        QTest::addRow("powerball") << "powerball-2002-rules" << QStringList{"Power Ball"};
        QTest::addRow("today's euromillions")
            << "euromillions-2016" << QStringList{"Lucky Star 1", "Lucky Star 2"};
        QTest::addRow("mega millions") << "megamillions" << QStringList{"Megaball"};
        QTest::addRow("my pools") << "mypools" << QStringList{"Extra 1"};
        QTest::addRow("no second pool") << "uklotto" << QStringList{};
    }
    void secondPoolColumnsUseThePoolsName() {
        QFETCH(QString, lottery);
        QFETCH(QStringList, headings);
        entries.powerball = 1;
        entries.texts[PoolField::KExtra] = QStringLiteral("1");
        frmQuickPicks dialog(entries, SettingsPath());
        Choose(dialog, lottery);
        const QTableWidget* grid = Grid(dialog);
        QStringList extra;
        for (int column = 1; column < grid->columnCount(); ++column) {
            const QString text = grid->horizontalHeaderItem(column)->text();
            if (!text.startsWith(QStringLiteral("Ball ")))
                extra << text;
        }
        QCOMPARE(extra, headings);
    }

    // The expected value of a play of the game shown, worked out as the value command does
    // for the same entries; another game starts its jackpot afresh and keeps the tax.
    void expectedValueOfTheGameShown() {
        frmQuickPicks dialog(entries, SettingsPath());
        Choose(dialog, QStringLiteral("powerball-2015"));
        const auto* paidAs = dialog.findChild<QComboBox*>(QStringLiteral("cboPaidAs"));
        const auto* share = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("txtCashShare"));
        QCOMPARE(paidAs->currentText(), QStringLiteral("Cash"));
        QCOMPARE(share->value(), 0.489);
        QVERIFY(share->isEnabled());
        QVERIFY(ValueText(dialog).startsWith(QStringLiteral("Enter the jackpot as advertised")));

        TaxBox(dialog)->setValue(37);
        Entry(dialog, "txtSold")->setText(QStringLiteral("30,000,000"));
        Entry(dialog, "txtJackpot")->setText(QStringLiteral("100000000"));
        QStringList value = ValueText(dialog).split(u'\n');
        QCOMPARE(value.first(), "Expected return per play: 0.30 USD, at a price of 2.00 USD");
        QVERIFY(value.contains(
            "Break-even jackpot: 1,794,909,747 USD (advertised), at these plays sold."));
        Entry(dialog, "txtJackpot")->setText(QStringLiteral("1,000,000,000"));
        QCOMPARE(ValueText(dialog).split(u'\n').first(),
                 "Expected return per play: 1.20 USD, at a price of 2.00 USD");

        // As an annuity the advertised sum counts whole: 0.2015 + 10^9 x 0.63 x 0.950378 /
        // 292,201,338.
        dialog.findChild<QComboBox*>(QStringLiteral("cboPaidAs"))->setCurrentIndex(0);
        QVERIFY(!share->isEnabled());
        QCOMPARE(ValueText(dialog).split(u'\n').first(),
                 "Expected return per play: 2.25 USD, at a price of 2.00 USD");
        Entry(dialog, "txtSold")->setText(QStringLiteral("many"));
        QCOMPARE(ValueText(dialog),
                 "The plays sold must be a whole number of at least 1, such as 30,000,000.");

        // A fixed top prize asks for no jackpot; a lottery of no known price is not valued.
        Choose(dialog, QStringLiteral("uk-thunderball-2010"));
        QVERIFY(!Entry(dialog, "txtJackpot")->isEnabled());
        QVERIFY(ValueText(dialog).contains("The top prize is a fixed amount"));
        Choose(dialog, QStringLiteral("uklotto"));
        QCOMPARE(ValueText(dialog), "No price of a play is known for UK: National Lotto (2002 "
                                    "rules), so a play cannot be valued.");
        Choose(dialog, QStringLiteral("powerball-2015"));
        QCOMPARE(Entry(dialog, "txtJackpot")->text(), QString());
        QCOMPARE(Entry(dialog, "txtSold")->text(), QString());
        QCOMPARE(TaxBox(dialog)->value(), 37.0);
        // Drawing again is the same game: what was typed stays.
        Entry(dialog, "txtJackpot")->setText(QStringLiteral("100000000"));
        QTest::mouseClick(Button(dialog, "cmdDraw"), Qt::LeftButton);
        QCOMPARE(Entry(dialog, "txtJackpot")->text(), QStringLiteral("100000000"));
    }

    // Tab follows the eye: the lottery, the lines, the grid, then the buttons.
    void tabFollowsTheEye() {
        frmQuickPicks dialog(entries, SettingsPath());
        QVERIFY(RunModal(dialog, [](QDialog& shown) {
            shown.activateWindow(); // no window manager under a bare X server
            QVERIFY(QTest::qWaitForWindowActive(&shown));
            QCOMPARE(QApplication::focusWidget(), List(shown));
            const QList<QWidget*> order = {LinesBox(shown),
                                           Grid(shown),
                                           Button(shown, "cmdDraw"),
                                           Button(shown, "cmdOK"),
                                           Button(shown, "cmdCancel"),
                                           Button(shown, "cmdCopy"),
                                           Button(shown, "cmdSave"),
                                           Button(shown, "cmdSaveTickets"),
                                           Button(shown, "cmdPrint"),
                                           Button(shown, "cmdHelp"),
                                           List(shown)};
            for (QWidget* next : order) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), next);
            }
            // Enter in the list still draws.
            QTest::keyClick(List(shown), Qt::Key_Return);
            QVERIFY(shown.isVisible());
            shown.close();
        }));
    }

    // With a lottery whose play can be valued, Tab goes from the grid through the value's
    // entries, left to right and down, before the buttons.
    void tabGoesThroughTheValueEntries() {
        frmQuickPicks dialog(entries, SettingsPath());
        Choose(dialog, QStringLiteral("powerball-2015"));
        QVERIFY(RunModal(dialog, [](QDialog& shown) {
            shown.activateWindow(); // no window manager under a bare X server
            QVERIFY(QTest::qWaitForWindowActive(&shown));
            Grid(shown)->setFocus();
            const QList<QWidget*> order = {Entry(shown, "txtJackpot"),
                                           shown.findChild<QComboBox*>("cboPaidAs"),
                                           shown.findChild<QDoubleSpinBox*>("txtCashShare"),
                                           TaxBox(shown),
                                           Entry(shown, "txtSold"),
                                           Button(shown, "cmdDraw")};
            for (QWidget* next : order) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), next);
            }
            shown.close();
        }));
    }

    // Help and F1 open the window's own page; a missing page is told, not passed over.
    void helpOpensItsOwnPage_data() { DialogTest::HelpRows(); }
    void helpOpensItsOwnPage() {
        QFETCH(bool, byF1);
        QFETCH(bool, pagePresent);
        DialogTest::CheckHelpOpensPage(
            [this] { return std::make_unique<frmQuickPicks>(entries, SettingsPath()); },
            QStringLiteral("quickpicks.html"), byF1, pagePresent);
    }

    // The chances under the odds are those of the very lines on show, counted over every
    // draw, beside as many random lines; one line is as good as a random one.
    void chancesAreThoseOfTheLinesShown_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("returnKnown");
        QTest::addRow("one line of 6 from 59 with a bonus") << "uk-lotto-2015" << 1 << true;
        QTest::addRow("ten lines of 6 from 59 with a bonus") << "uk-lotto-2015" << 10 << true;
        QTest::addRow("a second pool, five lines") << "powerball-2015" << 5 << true;
        QTest::addRow("two from a second pool, a hundred lines")
            << "euromillions-2016" << 100 << false;
        QTest::addRow("a catalogue lottery") << "fantasy5" << 3 << false;
    }
    void chancesAreThoseOfTheLinesShown() {
        QFETCH(QString, key);
        QFETCH(int, count);
        QFETCH(bool, returnKnown);
        const GameList games = GameList::ForProgram();
        const GameList::Entry* entry = games.Find(key);
        QVERIFY(entry && entry->game);
        const Game& game = *entry->game;
        frmQuickPicks dialog(entries, SettingsPath());
        LinesBox(dialog)->setValue(count);
        Choose(dialog, key);
        QCOMPARE(ChancesText(dialog), QStringLiteral("Counting..."));
        QTRY_VERIFY_WITH_TIMEOUT(!Chances(dialog)->Counting(), 120000);

        const std::vector<Ticket> tickets = GridTickets(dialog, game);
        QCOMPARE(qsizetype(tickets.size()), qsizetype(count));
        const SetChances::Result result = SetChances::Count(game, tickets);
        QCOMPARE(result.status, SetChances::Status::Done);
        const SetChances::Counts& counts = result.counts;
        const QString any = SetChances::ChanceText(counts.Any(), counts.draws);
        const QString top = SetChances::ChanceText(counts.OrBetter(0), counts.draws);
        const QString randomAny = SetChances::ChanceText(*SetChances::RandomAny(game, count));
        const QString randomTop =
            SetChances::ChanceText(*SetChances::RandomOrBetter(game, count, 0));
        QVERIFY(!any.isEmpty() && !top.isEmpty());
        // Under the chances, the set's expected return where the game's prizes are known.
        const QString expected =
            SetChances::ReturnText(SetChances::ExpectedReturn(game, counts), count);
        QCOMPARE(expected.isEmpty(), !returnKnown);
        const QString returnLine = expected.isEmpty() ? QString() : u'\n' + expected;
        if (count == 1) {
            QCOMPARE(any, randomAny);
            QCOMPARE(top, randomTop);
            QCOMPARE(ChancesText(dialog),
                     QStringLiteral("This line: any prize %1 (1 random line: %2); top prize %3 "
                                    "(1 random line: %4)")
                             .arg(any, randomAny, top, randomTop) +
                         returnLine);
        } else {
            QCOMPARE(ChancesText(dialog),
                     QStringLiteral("These %1 lines: any prize %2 (%1 random lines: %3); top "
                                    "prize %4 (%1 random lines: %5)")
                             .arg(QString::number(count), any, randomAny, top, randomTop) +
                         returnLine);
        }
    }

    // Digits drawn with repeats and play types are nothing the count can say: no text, and
    // none of the chances of the lottery before.
    void aGameTheCountRefusesShowsNoChances() {
        frmQuickPicks dialog(entries, SettingsPath());
        Choose(dialog, QStringLiteral("fantasy5"));
        QTRY_VERIFY_WITH_TIMEOUT(!Chances(dialog)->Counting(), 120000);
        QVERIFY(!ChancesText(dialog).isEmpty());
        Choose(dialog, QStringLiteral("play4"));
        QVERIFY(Grid(dialog)->rowCount() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!Chances(dialog)->Counting(), 120000);
        QCOMPARE(ChancesText(dialog), QString());
    }

    // New lines stop the count of the old ones, and so does closing the window, at once and
    // whatever the count was doing.
    void newLinesOrClosingStopTheCount_data() {
        QTest::addColumn<bool>("byEsc");
        QTest::addRow("Cancel") << false;
        QTest::addRow("Esc") << true;
    }
    void newLinesOrClosingStopTheCount() {
        QFETCH(bool, byEsc);
        const HeldCount held;
        {
            frmQuickPicks dialog(entries, SettingsPath());
            Chances(dialog)->SetCountSet(held.Count());
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTest::mouseClick(Button(dialog, "cmdDraw"), Qt::LeftButton);
            QVERIFY(Chances(dialog)->Counting());
            QCOMPARE(ChancesText(dialog), QStringLiteral("Counting..."));
            QTest::mouseClick(Button(dialog, "cmdDraw"), Qt::LeftButton);
            QCOMPARE(held.stopped->load(), 1);
            QVERIFY(Chances(dialog)->Counting());
            if (byEsc)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                QTest::mouseClick(Button(dialog, "cmdCancel"), Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
            QCOMPARE(held.stopped->load(), 2);
            QVERIFY(!Chances(dialog)->Counting());
            QCOMPARE(ChancesText(dialog), QString());
        }
        // Destroyed in the middle of a count, the window stops it before it goes.
        {
            frmQuickPicks dialog(entries, SettingsPath());
            Chances(dialog)->SetCountSet(held.Count());
            dialog.cmdDraw_Click();
            QVERIFY(Chances(dialog)->Counting());
        }
        QCOMPARE(held.stopped->load(), 3);
    }
};

QTEST_MAIN(TestQuickPicksWindow)
#include "test_quickpicks_window.moc"
