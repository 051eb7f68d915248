#include "dialogs/frmFairness.h"

#include "dialogs/ChooseSaveFile.h"

#include "ui_frmFairness.h"

#include "dialogs/DialogFlags.h"
#include "dialogs/FairnessChart.h"
#include "fairness/FairnessCheck.h"
#include "fairness/FairnessReport.h"
#include "promo/modCommon_Internet.h"
#include "quickpicks/QuickPicker.h"
#include "runtime/Fonts.h"
#include "runtime/MsgBox.h"
#include "runtime/WindowLook.h"

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QLocale>
#include <QShortcut>
#include <QThread>
#include <QVBoxLayout>

namespace {

// Often enough for a bar that moves smoothly, rarely enough to cost the run nothing.
constexpr int kProgressMilliseconds = 50;
const QString kSection = QStringLiteral("fairness");

QString Thousands(qint64 value) {
    return QLocale(QLocale::English).toString(value);
}

} // namespace

frmFairness::frmFairness(PoolForm& myPools, std::function<SettingsFiles()> settingsFiles,
                         QWidget* parent)
    : QDialog(parent, DialogFlags(DialogSize::Resizable)), ui(std::make_unique<Ui::frmFairness>()),
      choices(kSection, std::move(settingsFiles)) {
    ui->setupUi(this);
    games = std::make_unique<GameChoice>(ui->cboLottery, myPools);
    ApplyDesignLook();
    savePathAsker = [](QWidget* owner) {
        return QFileDialog::getSaveFileName(owner, tr("Save Fairness Check"),
                                            QDir::home().filePath(QStringLiteral("fairness.csv")),
                                            tr("CSV files (*.csv)"));
    };
    runDraws = [](const Game& game, qint64 draws, const Fairness::RunControl& control) {
        return Fairness::CheckGame(game, draws, control);
    };

    connect(ui->cmdRun, &QPushButton::clicked, this, &frmFairness::cmdRun_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmFairness::cmdCancel_Click);
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmFairness::cmdSave_Click);
    connect(ui->cmdHelp, &QPushButton::clicked, this, &frmFairness::cmdHelp_Click);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &frmFairness::cmdHelp_Click);
    progressTimer.setInterval(kProgressMilliseconds);
    connect(&progressTimer, &QTimer::timeout, this, &frmFairness::ShowProgress);

    Form_Load();
}

frmFairness::~frmFairness() {
    StopRun();
}

void frmFairness::ApplyDesignLook() {
    setFont(DesignFont(8.25));
    UseClassicFrames(this);
    ui->txtDraws->setGroupSeparatorShown(true);
    QFont headline = DesignFont(8.25);
    headline.setBold(true);
    ui->lblHeadline->setFont(headline);
    auto* charts = new QVBoxLayout(ui->fraCharts);
    charts->setContentsMargins(0, 0, 0, 0);
    charts->setSpacing(6);
}

void frmFairness::Form_Load() {
    games->Choose(choices.Text(QStringLiteral("lottery")));
    ui->txtDraws->setValue(choices.Number(QStringLiteral("draws"), ui->txtDraws->minimum(),
                                          ui->txtDraws->maximum(), ui->txtDraws->value()));
    SetRunning(false);
    ui->lblResults->setText(tr("Choose a lottery and the number of draws, then press Run."));
    ui->cboLottery->setFocus();
}

void frmFairness::Form_Unload() {
    choices.Keep({{QStringLiteral("lottery"), games->ChosenKey()},
                  {QStringLiteral("draws"), QString::number(ui->txtDraws->value())}},
                 windowTitle());
}

void frmFairness::done(int result) {
    if (isVisible())
        Form_Unload();
    QDialog::done(result);
}

void frmFairness::cmdRun_Click() {
    if (Running())
        return;
    const std::optional<Game> game = games->ChosenGame();
    if (!game)
        return; // "My pools" refused its entries and said why
    runTitle = ui->cboLottery->currentText();
    StartRun(*game, ui->txtDraws->value());
}

void frmFairness::StartRun(const Game& game, qint64 draws) {
    cancel = false;
    drawsDone = 0;
    runPools = QuickPicker::PoolsText(game);
    // What was shown belongs to another run; nothing of it may pass for this one's.
    shown.reset();
    ShowCharts();
    ui->lblHeadline->clear();
    ui->lblResults->setText(tr("Drawing %1 lines of %2...").arg(Thousands(draws), runPools));
    ui->prgRun->setRange(0, int(draws));
    ui->prgRun->setValue(0);
    SetRunning(true);
    runClock.start();
    const quint64 run = ++currentRun;
    worker.reset(QThread::create([this, game, draws, draw = runDraws] {
        Fairness::RunControl control;
        control.cancel = &cancel;
        control.progress = [this](qint64 done) {
            drawsDone.store(done, std::memory_order_relaxed);
        };
        runCounts = draw(game, draws, control);
    }));
    connect(worker.get(), &QThread::finished, this, [this, run] { RunFinished(run); });
    worker->start();
    progressTimer.start();
}

void frmFairness::StopRun() {
    if (!worker)
        return;
    cancel = true;
    worker->wait();
    RunFinished(currentRun);
}

void frmFairness::RunFinished(quint64 run) {
    // The queued signal of a run already wound up by StopRun, perhaps with another run
    // started since, has nothing left to hand over.
    if (run != currentRun || !worker)
        return;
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
        shownTitle = runTitle;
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
    else if (ui->cmdCancel->hasFocus())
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
    for (const Fairness::PoolCounts& pool : shown->pools)
        column->addWidget(FairnessChart::Build(pool, shown->draws), 1);
}

void frmFairness::ShowResults() {
    const QList<Fairness::JudgedTest> tests = Fairness::JudgeCounts(*shown);
    ui->lblHeadline->setText(Fairness::Headline(tests));
    QStringList lines{
        tr("%1 draws of %2 %3.")
            .arg(Thousands(shown->draws), shownPools, Fairness::DurationText(shownMilliseconds))};
    lines << Fairness::PlainLines(tests);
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
    SaveChosenFile(
        path, Fairness::Report({shownTitle, shownPools, QDate::currentDate()}, *shown).toUtf8(),
        tr("check"), tr("Fairness Check"));
}

void frmFairness::cmdHelp_Click() {
    modCommon_Internet::OpenHelpPage(QStringLiteral("fairness.html"));
}
