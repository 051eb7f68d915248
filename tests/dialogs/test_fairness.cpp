#include "DialogTestSupport.h"
#include "EntryForm.h"

#include "catalogue/modORV.h"
#include "dialogs/FairnessChart.h"
#include "dialogs/frmFairness.h"
#include "fairness/Statistics.h"
#include "games/GameList.h"
#include "quickpicks/LotteryList.h"
#include "quickpicks/MyPools.h"
#include "tests/support/CatalogueOrder.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChartView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineSeries>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QThread>
#include <QValueAxis>

#include <atomic>

using DialogTest::Button;
using TestSupport::RunModal;

namespace {

QComboBox* List(const QDialog& dialog) {
    return dialog.findChild<QComboBox*>(QStringLiteral("cboLottery"));
}
QSpinBox* DrawsBox(const QDialog& dialog) {
    return dialog.findChild<QSpinBox*>(QStringLiteral("txtDraws"));
}
QProgressBar* Progress(const QDialog& dialog) {
    return dialog.findChild<QProgressBar*>(QStringLiteral("prgRun"));
}
QStringList ResultLines(const QDialog& dialog) {
    return dialog.findChild<QLabel*>(QStringLiteral("lblResults"))->text().split(QLatin1Char('\n'));
}
QString Headline(const QDialog& dialog) {
    return dialog.findChild<QLabel*>(QStringLiteral("lblHeadline"))->text();
}
QList<QChartView*> Charts(const QDialog& dialog) {
    return dialog.findChildren<QChartView*>();
}

void Choose(frmFairness& dialog, const QString& key, int draws) {
    List(dialog)->setCurrentIndex(List(dialog)->findData(key));
    DrawsBox(dialog)->setValue(draws);
}

// Presses Run and waits for the outcome.
bool RunToTheEnd(frmFairness& dialog) {
    QSignalSpy ended(&dialog, &frmFairness::runEnded);
    QTest::mouseClick(Button(dialog, "cmdRun"), Qt::LeftButton);
    return ended.wait(60000);
}

// A run that draws nothing and holds until the window stops it, so that what happens during a
// run is reached at once on any machine. As a safety net for a faulty window that never stops
// it, it gives up after a while, and the test then fails on what it sees instead of hanging.
class HeldRuns {
public:
    std::atomic<int> started = 0;
    std::atomic<int> stopped = 0;

    frmFairness::RunDraws Draws() {
        return [this](const Game&, qint64, const Fairness::RunControl& control) {
            ++started;
            for (int i = 0; i < 20000 && !control.cancel->load(); ++i)
                QThread::msleep(1);
            stopped += control.cancel->load() ? 1 : 0;
            Fairness::DrawCounts counts;
            counts.cancelled = true;
            return counts;
        };
    }
};

// A line of the results as the window writes it: the finding in words, then the figures.
const QRegularExpression kPlainLine(QStringLiteral(
    "^[A-Z][a-z ]+: chi-square \\d+\\.\\d\\d, (1 degree|\\d+ degrees) of freedom, p = [0-9.e-]+$"));

} // namespace

class TestFairnessWindow : public QObject {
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

    void opensWithMyPoolsTheLotteriesAndTheDrawsBox() {
        frmFairness dialog(entries, SettingsPath());
        const QComboBox* list = List(dialog);
        // "My pools", today's games, then under a separator the older eras and the 31
        // built-in lotteries of 2002 by title, as every window lists them.
        QCOMPARE(list->count(), GameList::ForProgram().Entries().size() + 1);
        QCOMPARE(list->itemText(0), QStringLiteral("My pools"));
        QCOMPARE(list->itemText(1), QStringLiteral("Canada: Lotto 6/49"));
        const QList<modORV::LottoRef> records = CatalogueByTitle();
        const int firstRecord = list->count() - int(records.size());
        for (int i = 0; i < records.size(); ++i)
            QCOMPARE(list->itemText(firstRecord + i),
                     records[i]->Title() + QStringLiteral(" (2002 rules)"));
        QCOMPARE(DrawsBox(dialog)->minimum(), 1000);
        QCOMPARE(DrawsBox(dialog)->maximum(), 10000000);
        QCOMPARE(DrawsBox(dialog)->value(), 100000);
        QVERIFY(Button(dialog, "cmdRun")->isDefault());
        QVERIFY(!Button(dialog, "cmdSave")->isEnabled());
        QVERIFY(!dialog.Running());
    }

    // The window shows the pool check's message, which names the field, since the main
    // window that holds the entries is hidden behind it.
    void myPoolsWithBadEntriesNamesTheField() {
        entries.texts[PoolField::N] = QStringLiteral("100");
        FakePoolForm checked;
        checked.texts = entries.texts;
        QVERIFY(!MyPools::FromForm(checked));
        TestSupport::MessageBoxWatcher watcher;
        frmFairness dialog(entries, SettingsPath());
        QTest::mouseClick(Button(dialog, "cmdRun"), Qt::LeftButton);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].text,
                 QStringLiteral("Main pool: the pool must hold 1 to 99 numbers"));
        QCOMPARE(watcher.seen[0].title, QStringLiteral("Invalid Entry"));
        QCOMPARE(entries.events, QStringList({"focus txtN", "select txtN", "message"}));
        QVERIFY(!dialog.Running());
        QVERIFY(Charts(dialog).isEmpty());
    }

    // One chart per pool with titled axes, a bar per number adding up to every number drawn,
    // the expected count as a line, a headline, and one line per test under a line that
    // names the run.
    void aFinishedRunShowsEachPool_data() {
        QTest::addColumn<QString>("lottery");
        QTest::addColumn<QList<int>>("pools"); // per pool: its size and numbers per line
        QTest::addColumn<int>("tests");
        QTest::addRow("my pools 6 from 49") << "mypools" << QList<int>{49, 6} << 3;
        QTest::addRow("euromillions") << "euromillions-2016" << QList<int>{50, 5, 12, 2} << 5;
        QTest::addRow("play4 in draw order") << "play4" << QList<int>{10, 4} << 2;
    }
    void aFinishedRunShowsEachPool() {
        QFETCH(QString, lottery);
        QFETCH(QList<int>, pools);
        QFETCH(int, tests);
        frmFairness dialog(entries, SettingsPath());
        Choose(dialog, lottery, 2000);
        QVERIFY(RunToTheEnd(dialog));

        const QList<QChartView*> charts = Charts(dialog);
        QCOMPARE(charts.size(), pools.size() / 2);
        for (qsizetype p = 0; p < charts.size(); ++p) {
            const int size = pools[2 * p];
            const int perLine = pools[2 * p + 1];
            const double expectedCount = 2000.0 * perLine / size;
            const QList<QAbstractSeries*> series = charts[p]->chart()->series();
            const QBarSet* bars = qobject_cast<QBarSeries*>(series[0])->barSets().first();
            QCOMPARE(bars->count(), size);
            // Bars stand on 0 or on the expected count; either way they add up to every number.
            const QLineSeries* expected = qobject_cast<QLineSeries*>(series[1]);
            const double base = expectedCount - expected->at(0).y();
            QVERIFY(qFuzzyIsNull(base) || qFuzzyCompare(base, expectedCount));
            double total = 0;
            for (int i = 0; i < bars->count(); ++i)
                total += bars->at(i) + base;
            QVERIFY2(qAbs(total - 2000.0 * perLine) < 1e-6, qPrintable(QString::number(total)));
            QCOMPARE(charts[p]->chart()->axes(Qt::Horizontal).first()->titleText(), "Number");
            QVERIFY(charts[p]
                        ->chart()
                        ->axes(Qt::Vertical)
                        .first()
                        ->titleText()
                        .startsWith(QStringLiteral("Times drawn")));
        }

        QVERIFY2(Headline(dialog).startsWith(QStringLiteral("Nothing unusual found")) ||
                     Headline(dialog).contains(QStringLiteral("outside what chance")),
                 qPrintable(Headline(dialog)));
        const QStringList lines = ResultLines(dialog);
        QVERIFY2(QRegularExpression(QStringLiteral("^2,000 draws of .* in \\d+ milliseconds?\\.$"))
                         .match(lines.first())
                         .hasMatch() ||
                     lines.first().endsWith(QStringLiteral(" seconds.")),
                 qPrintable(lines.first()));
        QCOMPARE(lines.size(), 1 + tests);
        for (const QString& line : lines.mid(1))
            QVERIFY2(kPlainLine.match(line).hasMatch(), qPrintable(line));
        QCOMPARE(Progress(dialog)->value(), Progress(dialog)->maximum());
        QVERIFY(Button(dialog, "cmdSave")->isEnabled());
    }

    // Over many draws every count is within a hair of the expected one: the chart then shows
    // the differences, on an axis that says so, around the expected count.
    void manyDrawsShowTheDifferencesFromTheExpectedCount_data() {
        QTest::addColumn<qint64>("draws");
        QTest::addColumn<qint64>("spread"); // the largest distance of a count from expected
        QTest::addColumn<bool>("differences");
        QTest::addRow("1,000 draws") << qint64(1000) << qint64(30) << false;
        QTest::addRow("10,000,000 draws") << qint64(10000000) << qint64(3000) << true;
    }
    void manyDrawsShowTheDifferencesFromTheExpectedCount() {
        QFETCH(qint64, draws);
        QFETCH(qint64, spread);
        QFETCH(bool, differences);
        Fairness::PoolCounts pool{
            QStringLiteral("Main numbers"), GamePool{6, 49, 1, false, {}}, false, {}, {}, 0};
        const qint64 expected = draws * 6 / 49;
        for (int i = 0; i < 49; ++i)
            pool.counts << expected + (i % 3 - 1) * spread * (i % 2 == 0 ? 1 : -1);
        QCOMPARE(FairnessChart::ShowsDifferences(pool, draws), differences);
        const std::unique_ptr<QWidget> built(FairnessChart::Build(pool, draws));
        auto* view = qobject_cast<QChartView*>(built.get());
        QVERIFY2(view, qPrintable(built->property("text").toString()));
        const QList<QAbstractSeries*> series = view->chart()->series();
        const QBarSet* bars = qobject_cast<QBarSeries*>(series[0])->barSets().first();
        const double exact = Fairness::ExpectedCount(pool, draws);
        const double base = differences ? exact : 0.0;
        for (int i = 0; i < 49; ++i)
            QCOMPARE(bars->at(i), double(pool.counts[i]) - base);
        auto* axis = qobject_cast<QValueAxis*>(view->chart()->axes(Qt::Vertical).first());
        QCOMPARE(axis->titleText(), differences ? QStringLiteral("Times drawn \u2212 expected")
                                                : QStringLiteral("Times drawn"));
        if (differences) {
            QVERIFY(view->chart()->title().contains(QStringLiteral("difference")));
            // The tallest difference fills most of the chart's height.
            QVERIFY(axis->max() < 2.0 * double(spread));
            QCOMPARE(axis->min(), -axis->max());
        } else {
            QCOMPARE(axis->min(), 0.0);
        }
    }

    // The largest pool: its axis names every tenth number, so no label crowds another.
    void aPoolOf99NumbersIsLabelledEveryTenth() {
        entries.texts[PoolField::K] = QStringLiteral("9");
        entries.texts[PoolField::N] = QStringLiteral("99");
        frmFairness dialog(entries, SettingsPath());
        Choose(dialog, QStringLiteral("mypools"), 1000);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(RunToTheEnd(dialog));
        QChartView* chart = Charts(dialog).first();
        QVERIFY(!chart->grab().toImage().isNull());
        auto* axis = qobject_cast<QCategoryAxis*>(chart->chart()->axes(Qt::Horizontal).first());
        QCOMPARE(axis->categoriesLabels(),
                 QStringList({"1", "10", "20", "30", "40", "50", "60", "70", "80", "90"}));
    }

    // The window can be maximised, and the charts take the room it gains.
    void theChartsGrowWithTheWindow() {
        frmFairness dialog(entries, SettingsPath());
        QVERIFY(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(dialog.maximumSize().width() > 2000);
        Choose(dialog, QStringLiteral("euromillions-2016"), 1000);
        dialog.resize(776, 604);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(RunToTheEnd(dialog));
        QTRY_VERIFY(Charts(dialog).first()->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QSize before = Charts(dialog).first()->size();
        dialog.resize(1200, 900);
        QTRY_VERIFY(Charts(dialog).first()->width() > before.width() + 300 &&
                    Charts(dialog).first()->height() > before.height() + 100);
    }

    void saveWritesTheRunAndTellsAFailure() {
        frmFairness dialog(entries, SettingsPath());
        Choose(dialog, QStringLiteral("mypools"), 1000);
        QVERIFY(RunToTheEnd(dialog));

        const QString path = folder->filePath(QStringLiteral("counts.csv"));
        dialog.SetSavePathAsker([&path](QWidget*) { return path; });
        QTest::mouseClick(Button(dialog, "cmdSave"), Qt::LeftButton);
        QStringList rows =
            QString::fromUtf8(TestSupport::ReadBytes(path)).trimmed().split(QLatin1Char('\n'));
        // What was drawn, when, how often and what each test found, in comment lines.
        QStringList heading;
        while (!rows.isEmpty() && rows.first().startsWith(QStringLiteral("# ")))
            heading << rows.takeFirst().mid(2);
        QCOMPARE(heading.mid(0, 4),
                 QStringList({"Fairness Check", "Lottery: My pools (6 from 1-49)", "Draws: 1,000",
                              "Date: " + QDate::currentDate().toString(Qt::ISODate)}));
        QCOMPARE(heading.value(4), Headline(dialog));
        QCOMPARE(heading.size(), 5 + 3);
        for (const QString& test : heading.mid(5))
            QVERIFY2(test.contains(QStringLiteral(": chi-square ")) &&
                         (test.endsWith(QStringLiteral(": consistent with a fair draw")) ||
                          test.contains(QStringLiteral(": suspicious: p = "))),
                     qPrintable(test));
        QCOMPARE(rows.first(), QStringLiteral("pool,number,count,expected,lowest"));
        QCOMPARE(rows.size(), 1 + 49);
        qint64 counted = 0;
        for (const QString& row : rows.mid(1))
            counted += row.section(QLatin1Char(','), 2, 2).toLongLong();
        QCOMPARE(counted, 6000);

        const QString missing = folder->filePath(QStringLiteral("gone/counts.csv"));
        dialog.SetSavePathAsker([&missing](QWidget*) { return missing; });
        TestSupport::MessageBoxWatcher watcher;
        QTest::mouseClick(Button(dialog, "cmdSave"), Qt::LeftButton);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].title, QStringLiteral("Fairness Check"));
        QVERIFY(!QFile::exists(missing));
    }

    void cancelStopsARun() {
        HeldRuns held;
        frmFairness dialog(entries, SettingsPath());
        dialog.SetRunDraws(held.Draws());
        QTest::mouseClick(Button(dialog, "cmdRun"), Qt::LeftButton);
        QVERIFY(dialog.Running());
        QVERIFY(!Button(dialog, "cmdRun")->isEnabled());
        QTest::mouseClick(Button(dialog, "cmdCancel"), Qt::LeftButton);
        QVERIFY(!dialog.Running());
        QCOMPARE(held.stopped.load(), held.started.load());
        QVERIFY2(ResultLines(dialog).first().startsWith(QStringLiteral("Stopped after ")),
                 qPrintable(ResultLines(dialog).first()));
        QVERIFY(Charts(dialog).isEmpty());
        QVERIFY(!Button(dialog, "cmdSave")->isEnabled());
        QVERIFY(Button(dialog, "cmdRun")->isEnabled());
        QVERIFY(dialog.isVisibleTo(nullptr) || !dialog.isVisible());
    }

    // Cancel and Run in one turn of the event loop: the stopped run's late end must not end
    // the run started after it.
    void cancelThenRunKeepsTheNewRunGoing() {
        HeldRuns held;
        frmFairness dialog(entries, SettingsPath());
        dialog.SetRunDraws(held.Draws());
        QSignalSpy ended(&dialog, &frmFairness::runEnded);
        dialog.cmdRun_Click();
        dialog.cmdCancel_Click();
        dialog.cmdRun_Click();
        QCOMPARE(ended.size(), 1);
        QVERIFY(dialog.Running());
        // Whatever the first run left queued is delivered now.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(dialog.Running());
        QCOMPARE(ended.size(), 1);
        QVERIFY(!Button(dialog, "cmdRun")->isEnabled());
        dialog.cmdCancel_Click();
        QVERIFY(!dialog.Running());
        QCOMPARE(ended.size(), 2);
        QCOMPARE(held.started.load(), 2);
        QCOMPARE(held.stopped.load(), 2);
    }

    // Esc stops the run and leaves the window open, as Cancel does; the close box stops
    // it and closes; a window destroyed during a run stops it first.
    void closingWaysDuringARun_data() {
        QTest::addColumn<int>("how");
        QTest::addRow("Esc") << 0;
        QTest::addRow("close box") << 1;
        QTest::addRow("destroyed") << 2;
    }
    void closingWaysDuringARun() {
        QFETCH(int, how);
        HeldRuns held;
        auto dialog = std::make_unique<frmFairness>(entries, SettingsPath());
        dialog->SetRunDraws(held.Draws());
        if (how == 2) {
            dialog->show();
            dialog->cmdRun_Click();
            QVERIFY(dialog->Running());
            dialog.reset();
            QCOMPARE(held.stopped.load(), 1);
            QCoreApplication::sendPostedEvents();
            return;
        }
        bool running = false;
        bool openAfterStop = false;
        QVERIFY(RunModal(*dialog, [&](QDialog& shown) {
            QTest::mouseClick(Button(shown, "cmdRun"), Qt::LeftButton);
            running = dialog->Running();
            if (how == 1) {
                shown.close();
                return;
            }
            QTest::keyClick(&shown, Qt::Key_Escape);
            openAfterStop = shown.isVisible() && !dialog->Running();
            QTest::keyClick(&shown, Qt::Key_Escape);
        }));
        QVERIFY(running);
        QVERIFY(!dialog->Running());
        QVERIFY(dialog->isHidden());
        QCOMPARE(held.stopped.load(), 1);
        QCOMPARE(openAfterStop, how == 0);
    }

    // Whichever way the window is closed, the lottery and the number of draws come back at
    // the next opening, and a stale setting falls back to the defaults.
    void choicesComeBackAtTheNextOpening() {
        const QByteArray others = "[mainpool]\r\nmdrawn=6\r\n";
        TestSupport::WriteBytes(IniPath(), others);
        {
            frmFairness first(entries, SettingsPath());
            QVERIFY(RunModal(first, [](QDialog& dialog) {
                Choose(static_cast<frmFairness&>(dialog), QStringLiteral("uk-thunderball-2010"),
                       250000);
                dialog.close();
            }));
        }
        QCOMPARE(TestSupport::ReadBytes(IniPath()),
                 others + "[fairness]\r\nlottery=uk-thunderball-2010\r\ndraws=250000\r\n");
        {
            frmFairness second(entries, SettingsPath());
            QCOMPARE(List(second)->currentData().toString(), QStringLiteral("uk-thunderball-2010"));
            QCOMPARE(DrawsBox(second)->value(), 250000);
        }
        // A key kept before its lottery's family took the name still finds the 2002 record.
        TestSupport::WriteBytes(IniPath(), "[Fairness]\r\nlottery=thunderball\r\ndraws=5000\r\n");
        {
            frmFairness older(entries, SettingsPath());
            QCOMPARE(List(older)->currentData().toString(),
                     QStringLiteral("thunderball-2002-rules"));
        }
        TestSupport::WriteBytes(IniPath(), "[Fairness]\r\nlottery=nosuch\r\ndraws=5\r\n");
        frmFairness third(entries, SettingsPath());
        QCOMPARE(List(third)->currentData().toString(), QStringLiteral("mypools"));
        QCOMPARE(DrawsBox(third)->value(), 100000);
    }

    // Tab follows the eye: the lottery, the draws, then the buttons.
    void tabFollowsTheEye() {
        frmFairness dialog(entries, SettingsPath());
        QVERIFY(RunModal(dialog, [](QDialog& shown) {
            shown.activateWindow(); // no window manager under a bare X server
            QVERIFY(QTest::qWaitForWindowActive(&shown));
            QCOMPARE(QApplication::focusWidget(), List(shown));
            const QList<QWidget*> order = {DrawsBox(shown), Button(shown, "cmdRun"),
                                           Button(shown, "cmdCancel"), Button(shown, "cmdHelp"),
                                           List(shown)};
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
            [this] { return std::make_unique<frmFairness>(entries, SettingsPath()); },
            QStringLiteral("fairness.html"), byF1, pagePresent);
    }
};

QTEST_MAIN(TestFairnessWindow)
#include "test_fairness.moc"
