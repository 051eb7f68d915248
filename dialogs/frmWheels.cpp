#include "dialogs/frmWheels.h"

#include "ui_frmWheels.h"

#include "dialogs/ChooseSaveFile.h"
#include "dialogs/ClassicGrid.h"
#include "dialogs/DialogFlags.h"
#include "dialogs/GuaranteeEstimates.h"
#include "dialogs/NumberGridKeys.h"
#include "dialogs/SetChancesLabel.h"
#include "promo/modCommon_Internet.h"
#include "runtime/Fonts.h"
#include "runtime/MsgBox.h"
#include "runtime/WindowLook.h"
#include "store/TicketStore.h"
#include "wheels/WheelBudget.h"
#include "wheels/WheelFormat.h"
#include "wheels/WheelGuarantees.h"
#include "wheels/WheelProof.h"
#include "wheels/WheelSearch.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>

#include <algorithm>

namespace {

constexpr int kGridColumns = 10;
constexpr int kRowHeight = 16;
const QString kSection = QStringLiteral("wheels");

} // namespace

frmWheels::frmWheels(PoolForm& myPools, std::function<SettingsFiles()> settingsFiles,
                     QWidget* parent)
    : QDialog(parent, DialogFlags(DialogSize::Resizable)), ui(std::make_unique<Ui::frmWheels>()),
      choices(kSection, std::move(settingsFiles)), gridKeys(new NumberGridKeys(this)),
      databasePath(TicketStore::DefaultPath()) {
    ui->setupUi(this);
    games = std::make_unique<GameChoice>(ui->cboLottery, myPools);
    chances = new SetChancesLabel(ui->lblChances, SetChancesLabel::Noun::Tickets, this);
    estimates = new GuaranteeEstimates(ui->lblEstimates, this);
    ApplyDesignLook();
    savePathAsker = [](QWidget* owner, QString* selectedFilter) {
        return ChooseSaveFile(owner, tr("Save Wheel"), QString(), QStringLiteral("wheel.txt"),
                              {TextFilter(), CsvFilter()}, selectedFilter);
    };

    connect(ui->cboLottery, &QComboBox::activated, this, &frmWheels::cboLottery_Click);
    connect(ui->cboGuarantee, &QComboBox::activated, this, [this] {
        wantedGuarantee = ui->cboGuarantee->currentData();
        ClearResult();
    });
    connect(ui->txtTickets, &QSpinBox::valueChanged, this, [this] { ClearResult(); });
    connect(ui->txtNumbers, &QLineEdit::textEdited, this, &frmWheels::txtNumbers_Change);
    connect(ui->cmdBuild, &QPushButton::clicked, this, &frmWheels::cmdBuild_Click);
    connect(ui->cmdStop, &QPushButton::clicked, this, &frmWheels::cmdStop_Click);
    connect(ui->cmdCopy, &QPushButton::clicked, this, &frmWheels::cmdCopy_Click);
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmWheels::cmdSave_Click);
    connect(ui->cmdSaveTickets, &QPushButton::clicked, this, &frmWheels::cmdSaveTickets_Click);
    connect(ui->cmdPrint, &QPushButton::clicked, this, &frmWheels::cmdPrint_Click);
    connect(ui->cmdHelp, &QPushButton::clicked, this, &frmWheels::cmdHelp_Click);
    connect(ui->cmdClose, &QPushButton::clicked, this, &frmWheels::reject);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &frmWheels::cmdHelp_Click);

    Form_Load();
}

// The search ends with the background run, before the rest of the window goes.
frmWheels::~frmWheels() = default;

void frmWheels::Form_Load() {
    const QString key = choices.Text(QStringLiteral("lottery"));
    games->Choose(key);
    ui->txtSeconds->setValue(choices.Number(QStringLiteral("seconds"), ui->txtSeconds->minimum(),
                                            ui->txtSeconds->maximum(), ui->txtSeconds->value()));
    // Off at every opening: a budget kept from last time would quietly build fewer tickets
    // than a whole wheel.
    ui->txtTickets->setMaximum(kMostBudgetTickets);
    ChoosePool(GameChoice::Refusals::Quiet);
    ShowPool();
    // Numbers kept for a game that is gone would mean nothing in the game chosen instead.
    if (pool && games->ChosenKey() == key.toLower()) {
        ui->txtNumbers->setText(choices.Text(QStringLiteral("numbers")));
        txtNumbers_Change();
        NumberToggled();
        static const QRegularExpression kept(QStringLiteral("^(\\d+) if (\\d+)$"));
        const QRegularExpressionMatch guarantee =
            kept.match(choices.Text(QStringLiteral("guarantee")));
        const int index = guarantee.hasMatch()
                              ? ui->cboGuarantee->findData(QPoint(guarantee.captured(1).toInt(),
                                                                  guarantee.captured(2).toInt()))
                              : -1;
        if (index >= 0)
            ui->cboGuarantee->setCurrentIndex(index);
    }
    ui->cboLottery->setFocus();
}

void frmWheels::Form_Unload() {
    QStringList numbers;
    for (const int number : ChosenNumbers())
        numbers << QString::number(number);
    const QPoint tm = ui->cboGuarantee->currentData().toPoint();
    choices.Keep(
        {{QStringLiteral("lottery"), games->ChosenKey()},
         {QStringLiteral("numbers"), numbers.join(QLatin1Char(','))},
         {QStringLiteral("guarantee"), ui->cboGuarantee->count() > 0
                                           ? QStringLiteral("%1 if %2").arg(tm.x()).arg(tm.y())
                                           : QString()},
         {QStringLiteral("seconds"), QString::number(ui->txtSeconds->value())}},
        windowTitle());
}

void frmWheels::SetTimeLimit(int seconds) {
    ui->txtSeconds->setValue(seconds);
}

QString frmWheels::TextFilter() {
    return TextFileFilter();
}

QString frmWheels::CsvFilter() {
    return CsvFileFilter();
}

void frmWheels::ApplyDesignLook() {
    setFont(DesignFont(8.25));
    UseClassicFrames(this);
    QTableWidget* grid = ui->grdTickets;
    UseClassicGrid(grid, kRowHeight);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->verticalHeader()->setVisible(false);
}

void frmWheels::cboLottery_Click() {
    ChoosePool(GameChoice::Refusals::Tell);
    ShowPool();
}

void frmWheels::ChoosePool(GameChoice::Refusals refusals) {
    chosenGame = games->ChosenGame(refusals);
    pool = chosenGame ? QuickPicker::LineRules::Of(*chosenGame) : std::nullopt;
}

void frmWheels::ShowPool() {
    qDeleteAll(numberButtons);
    numberButtons.clear();
    ui->txtNumbers->clear();
    const bool usable =
        pool && !pool->main.repeats && pool->sorted && pool->main.size <= kWheelMaxNumbers;
    if (!pool)
        ui->lblPool->setText(tr("Choose a game to wheel its numbers."));
    else if (!usable)
        ui->lblPool->setText(
            tr("%1 draws numbers that can repeat or come in order; it cannot be wheeled.")
                .arg(pool->title));
    else
        ui->lblPool->setText(tr("Tickets of %1 numbers from %2 to %3.")
                                 .arg(pool->main.drawn)
                                 .arg(pool->main.lowest)
                                 .arg(pool->main.Highest()));
    if (!usable)
        pool.reset();
    QWidget* previous = ui->cboLottery;
    if (pool) {
        for (int number = pool->main.lowest; number <= pool->main.Highest(); ++number) {
            auto* button = new QPushButton(QString::number(number), ui->fraNumbers);
            button->setCheckable(true);
            button->setAutoDefault(false);
            // A chosen number is drawn in the palette's selection colours, plain in a light
            // palette and a dark one alike; screen readers hear it as checked.
            button->setStyleSheet(
                QStringLiteral("QPushButton:checked { background: palette(highlight); "
                               "color: palette(highlighted-text); font-weight: bold; }"));
            button->setFixedSize(30, 22);
            button->setAccessibleName(tr("Number %1").arg(number));
            const int index = number - pool->main.lowest;
            ui->layNumbers->addWidget(button, index / kGridColumns, index % kGridColumns);
            connect(button, &QPushButton::toggled, this, &frmWheels::NumberToggled);
            setTabOrder(previous, button);
            previous = button;
            numberButtons.append(button);
        }
    }
    gridKeys->SetButtons(numberButtons, kGridColumns);
    // The tab order follows the eye: the game, the grid (one stop, the arrow keys move within
    // it), then on down the window.
    for (QWidget* next : std::initializer_list<QWidget*>{
             ui->txtNumbers, ui->cboGuarantee, ui->txtTickets, ui->txtSeconds, ui->cmdBuild,
             ui->cmdStop, ui->grdTickets, ui->cmdCopy, ui->cmdSave, ui->cmdSaveTickets,
             ui->cmdPrint, ui->cmdHelp, ui->cmdClose}) {
        setTabOrder(previous, next);
        previous = next;
    }
    ui->txtNumbers->setEnabled(pool.has_value());
    ShowChoice();
}

QList<int> frmWheels::ChosenNumbers() const {
    QList<int> numbers;
    if (!pool)
        return numbers;
    for (qsizetype i = 0; i < numberButtons.size(); ++i)
        if (numberButtons[i]->isChecked())
            numbers.append(pool->main.lowest + static_cast<int>(i));
    return numbers;
}

void frmWheels::NumberToggled() {
    QStringList texts;
    for (const int number : ChosenNumbers())
        texts << QString::number(number);
    ui->txtNumbers->setText(texts.join(QStringLiteral(", ")));
    ShowChoice();
}

void frmWheels::txtNumbers_Change() {
    if (!pool)
        return;
    // What is typed ticks the grid; an entry that is not a number of the pool ticks nothing
    // and is named below, so a half-typed list never wipes what was ticked before it.
    QList<int> typed;
    QString bad;
    const QStringList parts = ui->txtNumbers->text().split(
        QRegularExpression(QStringLiteral("[\\s,;]+")), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        bool ok = false;
        const int number = part.toInt(&ok);
        if (ok && number >= pool->main.lowest && number <= pool->main.Highest())
            typed.append(number);
        else if (bad.isEmpty())
            bad = part.left(20);
    }
    for (qsizetype i = 0; i < numberButtons.size(); ++i) {
        const QSignalBlocker blocker(numberButtons[i]);
        numberButtons[i]->setChecked(typed.contains(pool->main.lowest + static_cast<int>(i)));
    }
    ShowChoice();
    if (!bad.isEmpty())
        ui->lblProgress->setText(tr("\"%1\" is not a number from %2 to %3, so it is left out.")
                                     .arg(bad)
                                     .arg(pool->main.lowest)
                                     .arg(pool->main.Highest()));
}

void frmWheels::ShowChoice() {
    const qsizetype count = ChosenNumbers().size();
    ui->lblCount->setText(count == 1 ? tr("1 number chosen") : tr("%1 numbers chosen").arg(count));
    ClearResult();
    FillGuarantees();
    // Build is greyed until a wheel can be built: the reason is said, not left to guess.
    if (pool && count > 0 && count <= pool->main.drawn)
        ui->lblProgress->setText(tr("Choose more than %1 numbers: a wheel spreads more numbers "
                                    "than one ticket holds.")
                                     .arg(pool->main.drawn));
}

void frmWheels::ClearResult() {
    if (IsBuilding())
        return;
    ui->lblProgress->clear();
    if (!built)
        return;
    built.reset();
    builtProved.clear();
    builtBudget.reset();
    ShowTickets();
}

void frmWheels::FillGuarantees() {
    const QVariant was = ui->cboGuarantee->currentData();
    ui->cboGuarantee->clear();
    if (pool) {
        for (const WheelGuarantee& g :
             GuaranteesOnOffer(static_cast<int>(ChosenNumbers().size()), pool->main.drawn))
            ui->cboGuarantee->addItem(tr("%1 if %2").arg(g.t).arg(g.m), QPoint(g.t, g.m));
    }
    // The player's own choice comes back once it is on offer again, as numbers are retyped.
    int index = wantedGuarantee.isValid() ? ui->cboGuarantee->findData(wantedGuarantee) : -1;
    if (index < 0)
        index = ui->cboGuarantee->findData(was);
    ui->cboGuarantee->setCurrentIndex(index >= 0 ? index : 0);
    ui->cboGuarantee->setEnabled(ui->cboGuarantee->count() > 0);
    ui->cmdBuild->setEnabled(!IsBuilding() && ui->cboGuarantee->count() > 0);
    UpdateEstimates();
}

void frmWheels::UpdateEstimates() {
    if (built || IsBuilding() || !pool)
        estimates->Clear();
    else
        estimates->Show(static_cast<int>(ChosenNumbers().size()), pool->main.drawn);
}

void frmWheels::cmdBuild_Click() {
    if (IsBuilding() || !pool || ui->cboGuarantee->count() == 0)
        return;
    const QPoint tm = ui->cboGuarantee->currentData().toPoint();
    builtOver = ChosenNumbers();
    builtFor = games->ChosenKey();
    builtForTitle = pool->title;
    builtGame = chosenGame;
    const WheelParams params{static_cast<int>(builtOver.size()), pool->main.drawn, tm.x(), tm.y()};
    timeLimit = ui->txtSeconds->value();
    const int budget = ui->txtTickets->value();
    buildingBudget = budget > 0;
    run.Start<BuiltWheel>(
        [this, params, budget, seconds = timeLimit](BackgroundRun::Step& step) {
            WheelOptions options;
            options.seconds = seconds;
            options.cancel = &step.CancelFlag();
            // Called on a search thread: the figures are carried to this window's thread,
            // and dropped there once the window is gone.
            options.progress = [this](const WheelProgress& progress) {
                QMetaObject::invokeMethod(
                    this, [this, progress] { ShowProgress(progress); }, Qt::QueuedConnection);
            };
            BuiltWheel made;
            made.result = std::make_shared<WheelResult>();
            if (budget > 0) {
                made.budget =
                    std::make_shared<BudgetWheelResult>(BuildBudgetWheel(params, budget, options));
                *made.result = WheelFormat::AsWheelResult(*made.budget);
            } else {
                const ProvedWheel proved = BuildProvedWheel(params, options);
                *made.result = proved.result;
                if (proved.proof && qint64(proved.result.tickets.size()) > proved.result.lowerBound)
                    made.proved = WheelProofText(*proved.proof);
            }
            return made;
        },
        [this](BuiltWheel&& made) { BuildEnded(std::move(made)); });
    // The last wheel goes, so nothing on show belongs to other numbers than the ones searched.
    built.reset();
    builtProved.clear();
    builtBudget.reset();
    ShowTickets();
    ui->lblProgress->setText(tr("Searching..."));
    for (QWidget* widget : std::initializer_list<QWidget*>{
             ui->cmdBuild, ui->cboLottery, ui->fraNumbers, ui->txtNumbers, ui->cboGuarantee,
             ui->txtTickets, ui->txtSeconds})
        widget->setEnabled(false);
    ui->cmdStop->setEnabled(true);
    ui->cmdStop->setFocus();
}

void frmWheels::ShowProgress(const WheelProgress& progress) {
    if (!IsBuilding())
        return;
    // A budget's size is fixed: only the time tells how it goes.
    ui->lblProgress->setText(
        progress.bestSize > 0 && !buildingBudget
            ? tr("Searching: best so far %1 tickets (at least %2 needed), %3 s")
                  .arg(progress.bestSize)
                  .arg(progress.lowerBound)
                  .arg(progress.seconds, 0, 'f', 1)
            : tr("Searching: %1 s").arg(progress.seconds, 0, 'f', 1));
}

void frmWheels::cmdStop_Click() {
    run.Cancel();
}

void frmWheels::StopBuild() {
    run.Stop();
}

void frmWheels::BuildEnded(BuiltWheel&& made) {
    built = std::move(made.result);
    builtProved = std::move(made.proved);
    builtBudget = std::move(made.budget);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{ui->cboLottery, ui->fraNumbers, ui->txtNumbers,
                                         ui->cboGuarantee, ui->txtTickets, ui->txtSeconds})
        widget->setEnabled(true);
    ui->cmdStop->setEnabled(false);
    FillGuarantees();
    ShowTickets();
    ui->cmdBuild->setFocus();
    emit buildFinished();
}

void frmWheels::cmdHelp_Click() {
    modCommon_Internet::OpenHelpPage(QStringLiteral("wheels.html"));
}

void frmWheels::reject() {
    if (IsBuilding()) {
        cmdStop_Click();
        return;
    }
    QDialog::reject();
}

void frmWheels::closeEvent(QCloseEvent* event) {
    // Closing while the search runs stops it rather than leaving it to run unseen.
    StopBuild();
    QDialog::closeEvent(event);
}

void frmWheels::done(int result) {
    // A closed window has no use for a count or an estimate still going.
    chances->Clear();
    estimates->Clear();
    if (isVisible())
        Form_Unload();
    QDialog::done(result);
}
