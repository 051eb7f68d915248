#include "dialogs/frmFairness.h"

#include "ui_frmFairness.h"

#include "fairness/FairnessCheck.h"
#include "promo/modCommon_Internet.h"
#include "quickpicks/LotteryList.h"
#include "runtime/Fonts.h"
#include "runtime/MsgBox.h"
#include "runtime/WindowLook.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QLocale>
#include <QThread>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// Often enough for a bar that moves smoothly, rarely enough to cost the run nothing.
constexpr int kProgressMilliseconds = 50;

QString Thousands(qint64 value) {
    return QLocale(QLocale::English).toString(value);
}

// Every number is labelled in a small pool; in larger ones the first and every fifth or
// tenth, so the labels never crowd into each other.
int LabelStep(qint32 size) {
    if (size <= 20)
        return 1;
    return size <= 50 ? 5 : 10;
}

QChartView* CountsChart(const Fairness::PoolCounts& pool, qint64 draws) {
    const qint32 size = pool.pool.Size();
    const double expected = Fairness::ExpectedCount(pool, draws);

    auto* counts = new QBarSet(frmFairness::tr("Count"));
    double highest = expected;
    for (const qint64 count : pool.counts) {
        *counts << double(count);
        highest = qMax(highest, double(count));
    }
    auto* bars = new QBarSeries;
    bars->append(counts);
    bars->setBarWidth(0.8);

    auto* line = new QLineSeries;
    line->setName(frmFairness::tr("Expected"));
    line->append(-0.5, expected);
    line->append(size - 0.5, expected);
    QPen pen(QColor(200, 40, 20));
    pen.setWidthF(2.0);
    line->setPen(pen);

    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setTitle(frmFairness::tr("%1: %2 from %3-%4")
                        .arg(pool.pool.title)
                        .arg(pool.pool.count)
                        .arg(pool.pool.lower)
                        .arg(pool.pool.upper));
    QFont titleFont = DesignFont(8.25);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->addSeries(bars);
    chart->addSeries(line);
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->legend()->setFont(DesignFont(8.25));
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);

    // Bars stand at 0, 1, 2...; the axis labels them with the numbers they count.
    auto* numbers = new QCategoryAxis;
    numbers->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    numbers->setRange(-0.5, size - 0.5);
    numbers->setStartValue(-0.5);
    numbers->setLabelsFont(DesignFont(8.25));
    numbers->setGridLineVisible(false);
    const int step = LabelStep(size);
    for (qint32 i = 0; i < size; ++i) {
        const qint32 number = pool.pool.lower + i;
        if (i == 0 || number % step == 0)
            numbers->append(QString::number(number), i);
    }
    auto* times = new QValueAxis;
    times->setRange(0.0, highest * 1.08);
    times->applyNiceNumbers();
    times->setLabelFormat(QStringLiteral("%.0f"));
    times->setLabelsFont(DesignFont(8.25));
    chart->addAxis(numbers, Qt::AlignBottom);
    chart->addAxis(times, Qt::AlignLeft);
    for (QAbstractSeries* series :
         {static_cast<QAbstractSeries*>(bars), static_cast<QAbstractSeries*>(line)}) {
        series->attachAxis(numbers);
        series->attachAxis(times);
    }

    auto* view = new QChartView(chart);
    view->setRenderHint(QPainter::Antialiasing);
    view->setAccessibleName(frmFairness::tr("Counts of the %1").arg(pool.pool.title.toLower()));
    return view;
}

} // namespace

frmFairness::frmFairness(PoolForm& myPools_, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::frmFairness>()), myPools(myPools_) {
    ui->setupUi(this);
    ApplyDesignLook();
    savePathAsker = [](QWidget* owner) {
        return QFileDialog::getSaveFileName(owner, tr("Save Counts"),
                                            QDir::home().filePath(QStringLiteral("fairness.csv")),
                                            tr("CSV files (*.csv)"));
    };

    connect(ui->cmdRun, &QPushButton::clicked, this, &frmFairness::cmdRun_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmFairness::cmdCancel_Click);
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmFairness::cmdSave_Click);
    connect(ui->cmdHelp, &QPushButton::clicked, this, &frmFairness::cmdHelp_Click);
    progressTimer.setInterval(kProgressMilliseconds);
    connect(&progressTimer, &QTimer::timeout, this, &frmFairness::ShowProgress);

    FillLotteryList();
    SetRunning(false);
    ui->lblResults->setText(tr("Choose a lottery and the number of draws, then press Run."));
    ui->cmdRun->setFocus();
}

frmFairness::~frmFairness() {
    StopRun();
}

void frmFairness::ApplyDesignLook() {
    setFixedSize(size());
    setFont(DesignFont(8.25));
    UseClassicFrames(this);
    ui->txtDraws->setGroupSeparatorShown(true);
    auto* charts = new QVBoxLayout(ui->fraCharts);
    charts->setContentsMargins(0, 0, 0, 0);
    charts->setSpacing(6);
}

void frmFairness::FillLotteryList() {
    QComboBox* list = ui->cboLottery;
    list->addItem(tr("My pools"), QuickPool::MyPoolsKey());
    for (const modORV::LottoRef& record : LotteryList::ByTitle())
        list->addItem(record->Title(), record->Key().toLower());
}

std::optional<QuickPool> frmFairness::ChosenPool() {
    const QString key = ui->cboLottery->currentData().toString();
    if (key == QuickPool::MyPoolsKey())
        return QuickPool::FromForm(myPools);
    const modORV::LottoRef record = LotteryList::FindByKey(key);
    return record ? QuickPool::FromRecord(*record) : std::nullopt;
}

void frmFairness::cmdRun_Click() {
    if (Running())
        return;
    const std::optional<QuickPool> pool = ChosenPool();
    if (!pool)
        return; // "My pools" refused its entries and said why
    StartRun(*pool, ui->txtDraws->value());
}

void frmFairness::StartRun(const QuickPool& pool, qint64 draws) {
    cancel = false;
    drawsDone = 0;
    runPools = pool.PoolsText();
    // What was shown belongs to another run; nothing of it may pass for this one's.
    shown.reset();
    ShowCharts();
    ui->lblResults->setText(tr("Drawing %1 lines of %2...").arg(Thousands(draws), runPools));
    ui->prgRun->setRange(0, int(draws));
    ui->prgRun->setValue(0);
    SetRunning(true);
    runClock.start();
    worker.reset(QThread::create([this, pool, draws] {
        Fairness::RunControl control;
        control.cancel = &cancel;
        control.progress = [this](qint64 done) {
            drawsDone.store(done, std::memory_order_relaxed);
        };
        runCounts = Fairness::CheckPool(pool, draws, control);
    }));
    connect(worker.get(), &QThread::finished, this, &frmFairness::RunFinished);
    worker->start();
    progressTimer.start();
}

void frmFairness::StopRun() {
    if (!worker)
        return;
    cancel = true;
    worker->wait();
    RunFinished();
}

void frmFairness::RunFinished() {
    if (!worker)
        return; // the queued signal of a run already wound up by StopRun
    worker->wait();
    worker.reset();
    progressTimer.stop();
    SetRunning(false);
    if (runCounts.cancelled) {
        ui->prgRun->setValue(0);
        ui->lblResults->setText(
            tr("Stopped after %1 of %2 draws; nothing was judged.")
                .arg(Thousands(runCounts.draws), Thousands(ui->prgRun->maximum())));
    } else {
        ui->prgRun->setValue(ui->prgRun->maximum());
        shown = std::move(runCounts);
        shownPools = runPools;
        shownMilliseconds = runClock.elapsed();
        ShowCharts();
        ShowResults();
    }
    ui->cmdSave->setEnabled(shown.has_value());
    emit runEnded();
}

void frmFairness::ShowProgress() {
    ui->prgRun->setValue(int(drawsDone.load(std::memory_order_relaxed)));
}

void frmFairness::SetRunning(bool running) {
    ui->cboLottery->setEnabled(!running);
    ui->txtDraws->setEnabled(!running);
    ui->cmdRun->setEnabled(!running);
    ui->cmdSave->setEnabled(!running && shown.has_value());
    if (running)
        ui->cmdCancel->setFocus();
    else if (!ui->cmdRun->hasFocus() && !ui->cboLottery->hasFocus())
        ui->cmdRun->setFocus();
}

void frmFairness::ShowCharts() {
    QLayout* layout = ui->fraCharts->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!shown)
        return;
    auto* column = static_cast<QVBoxLayout*>(layout);
    // The main pool has the most numbers to show, so it takes the larger share.
    int stretch = 3;
    for (const Fairness::PoolCounts& pool : shown->pools) {
        column->addWidget(CountsChart(pool, shown->draws), stretch);
        stretch = 2;
    }
}

void frmFairness::ShowResults() {
    QStringList lines{
        tr("%1 draws of %2 in %3 seconds.")
            .arg(Thousands(shown->draws), shownPools,
                 QLocale(QLocale::English).toString(double(shownMilliseconds) / 1000.0, 'f', 1))};
    for (const Fairness::JudgedTest& test : Fairness::JudgeCounts(*shown))
        lines << Fairness::ResultLine(test);
    ui->lblResults->setText(lines.join(QLatin1Char('\n')));
}

void frmFairness::cmdCancel_Click() {
    reject();
}

void frmFairness::reject() {
    if (Running()) {
        StopRun();
        return;
    }
    QDialog::reject();
}

void frmFairness::closeEvent(QCloseEvent* event) {
    StopRun();
    QDialog::closeEvent(event);
}

void frmFairness::cmdSave_Click() {
    if (!shown)
        return;
    const QString path = savePathAsker(this);
    if (path.isEmpty())
        return;
    QString error;
    if (!Fairness::SaveCountsCsv(path, *shown, &error))
        MsgBox(tr("The counts could not be saved to %1.\r\n\r\n%2")
                   .arg(QDir::toNativeSeparators(path), error),
               vbInformation, tr("Fairness Check"));
}

void frmFairness::cmdHelp_Click() {
    modCommon_Internet::OpenLink(QStringLiteral("fairness.html"),
                                 modCommon_Internet::SW_SHOWNORMAL);
}
