#include "dialogs/frmWheels.h"

#include "ui_frmWheels.h"

#include "dialogs/ChooseSaveFile.h"
#include "dialogs/ClassicGrid.h"
#include "dialogs/DialogFlags.h"
#include "dialogs/GuaranteeEstimates.h"
#include "dialogs/LinesPrintout.h"
#include "dialogs/NumberGridKeys.h"
#include "dialogs/SetChancesLabel.h"
#include "dialogs/frmSaveTickets.h"
#include "promo/modCommon_Internet.h"
#include "runtime/Fonts.h"
#include "runtime/MsgBox.h"
#include "runtime/WindowLook.h"
#include "wheels/WheelBudget.h"
#include "wheels/WheelFormat.h"
#include "wheels/WheelGuarantees.h"
#include "wheels/WheelSearch.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QThread>

#include <algorithm>

namespace {

constexpr int kGridColumns = 10;
constexpr int kRowHeight = 16;
const QString kSection = QStringLiteral("wheels");

QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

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

frmWheels::~frmWheels() {
    // The search holds pointers into this window (the cancel flag), so it must end first.
    StopBuild();
}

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
    cancel = false;
    timeLimit = ui->txtSeconds->value();
    WheelOptions options;
    options.seconds = timeLimit;
    options.cancel = &cancel;
    // Called on a search thread: the figures are carried to this window's thread.
    options.progress = [this](const WheelProgress& progress) {
        QMetaObject::invokeMethod(
            this, [this, progress] { ShowProgress(progress); }, Qt::QueuedConnection);
    };
    auto result = std::make_shared<WheelResult>();
    pending = result;
    const int budget = ui->txtTickets->value();
    buildingBudget = budget > 0;
    if (buildingBudget) {
        auto budgetResult = std::make_shared<BudgetWheelResult>();
        pendingBudget = budgetResult;
        worker = QThread::create([params, budget, options, result, budgetResult] {
            *budgetResult = BuildBudgetWheel(params, budget, options);
            *result = WheelFormat::AsWheelResult(*budgetResult);
        });
    } else {
        pendingBudget.reset();
        worker =
            QThread::create([params, options, result] { *result = BuildWheel(params, options); });
    }
    connect(worker, &QThread::finished, this, &frmWheels::BuildEnded);
    // The last wheel goes, so nothing on show belongs to other numbers than the ones searched.
    built.reset();
    builtBudget.reset();
    ShowTickets();
    ui->lblProgress->setText(tr("Searching..."));
    for (QWidget* widget : std::initializer_list<QWidget*>{
             ui->cmdBuild, ui->cboLottery, ui->fraNumbers, ui->txtNumbers, ui->cboGuarantee,
             ui->txtTickets, ui->txtSeconds})
        widget->setEnabled(false);
    ui->cmdStop->setEnabled(true);
    ui->cmdStop->setFocus();
    worker->start();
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
    cancel = true;
}

void frmWheels::StopBuild() {
    if (!worker)
        return;
    cancel = true;
    worker->wait();
    delete worker;
    worker = nullptr;
}

void frmWheels::BuildEnded() {
    if (!worker)
        return;
    worker->wait();
    worker->deleteLater();
    worker = nullptr;
    built = std::move(pending);
    builtBudget = std::move(pendingBudget);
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

void frmWheels::ShowTickets() {
    QTableWidget* grid = ui->grdTickets;
    grid->clear();
    shownTickets.clear();
    if (built && built->error.isEmpty())
        shownTickets = MapWheelOnto(built->tickets, builtOver);
    const int width = built ? built->params.TicketWidth() : 0;
    grid->setRowCount(static_cast<int>(shownTickets.size()));
    grid->setColumnCount(shownTickets.isEmpty() ? 0 : 1 + width);
    if (!shownTickets.isEmpty()) {
        QStringList headings{tr("Ticket")};
        for (int i = 1; i <= width; ++i)
            headings << tr("Ball %1").arg(i);
        grid->setHorizontalHeaderLabels(headings);
    }
    for (qsizetype row = 0; row < shownTickets.size(); ++row) {
        grid->setItem(static_cast<int>(row), 0, Cell(QString::number(row + 1)));
        for (qsizetype i = 0; i < shownTickets[row].size(); ++i)
            grid->setItem(static_cast<int>(row), static_cast<int>(i + 1),
                          Cell(QString::number(shownTickets[row][i])));
    }
    grid->resizeColumnsToContents();
    // Fitted exactly, a heading touches the cell's edge; a little room reads better.
    for (int column = 0; column < grid->columnCount(); ++column)
        grid->setColumnWidth(column, grid->columnWidth(column) + 8);

    ui->lblProgress->clear();
    ui->lblSize->clear();
    ui->lblCheck->clear();
    if (built && !built->error.isEmpty()) {
        ui->lblProgress->setText(built->error);
    } else if (built && shownTickets.isEmpty()) {
        ui->lblProgress->setText(tr("Stopped before the first wheel was complete."));
    } else if (builtBudget) {
        const BudgetWheelResult& b = *builtBudget;
        if (b.stop == WheelStop::Cancelled)
            ui->lblProgress->setText(tr("Stopped: the best tickets found so far are shown."));
        else if (!b.Full() && b.stop == WheelStop::Limit)
            ui->lblProgress->setText(
                tr("The search used its %1 seconds; other tickets may meet more.").arg(timeLimit));
        ui->lblSize->setText(WheelFormat::BudgetText(b));
        const WheelParams& p = b.params;
        ui->lblCheck->setText(
            b.Full() ? tr("A whole wheel: if %1 of your %2 numbers are drawn, at least one ticket "
                          "holds %3 of them. Checked against all %L4 ways %1 numbers can be drawn.")
                           .arg(p.m)
                           .arg(p.v)
                           .arg(p.t)
                           .arg(b.total)
                     : tr("Not a whole wheel: %L1 of the %L2 ways %3 of your numbers can be drawn "
                          "leave every ticket short of %4, and a whole wheel takes at least %5 "
                          "tickets.")
                           .arg(b.total - b.met)
                           .arg(b.total)
                           .arg(p.m)
                           .arg(p.t)
                           .arg(b.lowerBound));
    } else if (built) {
        const WheelParams& p = built->params;
        if (built->stop == WheelStop::Cancelled)
            ui->lblProgress->setText(tr("Stopped: the smallest wheel found so far is shown."));
        else if (built->stop == WheelStop::Limit)
            ui->lblProgress->setText(
                tr("The search used its %1 seconds; a smaller wheel may exist.").arg(timeLimit));
        else if (built->stop == WheelStop::Exhausted)
            ui->lblProgress->setText(
                tr("The search had nothing more to try; a smaller wheel may exist."));
        ui->lblSize->setText(WheelFormat::SizeText(shownTickets.size(), built->lowerBound));
        QString check = tr("If %1 of your %2 numbers are drawn, at least one ticket holds %3 of "
                           "them.")
                            .arg(p.m)
                            .arg(p.v)
                            .arg(p.t);
        if (built->verdict.Holds())
            check += QLatin1Char(' ') + tr("Checked against all %L1 ways %2 numbers can be drawn.")
                                            .arg(built->verdict.total)
                                            .arg(p.m);
        else if (built->verdict.cancelled)
            check = tr("Stopped before the check: that if %1 of your %2 numbers are drawn a "
                       "ticket holds %3 of them is not proved.")
                        .arg(p.m)
                        .arg(p.v)
                        .arg(p.t);
        else
            check = tr("The guarantee fails for %L1 of %L2 ways (%3% met).")
                        .arg(built->verdict.unmet)
                        .arg(built->verdict.total)
                        .arg(WheelFormat::CoveragePercent(built->verdict));
        ui->lblCheck->setText(check);
    }
    ShowChances();
    UpdateEstimates();
    ui->cmdCopy->setEnabled(!shownTickets.isEmpty());
    ui->cmdSave->setEnabled(!shownTickets.isEmpty());
    ui->cmdSaveTickets->setEnabled(!shownTickets.isEmpty());
    ui->cmdPrint->setEnabled(!shownTickets.isEmpty());
}

void frmWheels::ShowChances() {
    std::vector<Ticket> tickets;
    for (const QList<int>& numbers : shownTickets) {
        const std::optional<NumberMask> main =
            builtGame ? MaskOf(builtGame->main, numbers) : std::nullopt;
        if (!main)
            break;
        tickets.push_back({*main, NumberMask{}});
    }
    // A game with a second pool is played with its numbers too, which a wheel of the main
    // numbers leaves open: the count refuses such tickets and the label stays empty.
    if (!tickets.empty() && qsizetype(tickets.size()) == shownTickets.size())
        chances->Start(*builtGame, std::move(tickets));
    else
        chances->Clear();
}

void frmWheels::cmdCopy_Click() {
    if (!built || shownTickets.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(QString::fromUtf8(
        WheelFormat::FormatWheel(*built, shownTickets, WheelFormat::Format::Text)));
}

void frmWheels::cmdSave_Click() {
    if (!built || shownTickets.isEmpty())
        return;
    QString filter = TextFilter();
    const QString chosen = savePathAsker(this, &filter);
    if (chosen.isEmpty())
        return;
    const auto [path, csv] = SaveTargetFor(chosen, filter);
    const QByteArray bytes = WheelFormat::FormatWheel(
        *built, shownTickets, csv ? WheelFormat::Format::Csv : WheelFormat::Format::Text);
    SaveChosenFile(path, bytes, tr("wheel"), tr("Save Wheel"));
}

void frmWheels::cmdSaveTickets_Click() {
    if (!built || shownTickets.isEmpty())
        return;
    LinesToSave saving;
    saving.origin = TicketOrigin::Wheel;
    saving.main = shownTickets;
    saving.extra.resize(shownTickets.size());
    frmSaveTickets dialog(std::move(saving), {builtFor}, databasePath);
    dialog.exec();
}

void frmWheels::cmdPrint_Click() {
    if (!built || shownTickets.isEmpty())
        return;
    LinesPrintout::AskAndPrint(this, tr("Wheel"), PrintedHeading(), PrintedRows());
}

void frmWheels::PrintTickets(QPrinter& printer) const {
    LinesPrintout::Print(printer, PrintedHeading(), PrintedRows());
}

QStringList frmWheels::PrintedHeading() const {
    if (!built || shownTickets.isEmpty())
        return {};
    QStringList heading{tr("Wheel: %1").arg(builtForTitle),
                        QLocale().toString(QDate::currentDate(), QLocale::LongFormat),
                        ui->lblSize->text()};
    if (!ui->lblCheck->text().isEmpty())
        heading << ui->lblCheck->text();
    return heading;
}

QStringList frmWheels::PrintedRows() const {
    QStringList rows;
    for (const QList<int>& ticket : shownTickets) {
        QStringList numbers;
        for (const int number : ticket)
            numbers << QString::number(number);
        rows << numbers.join(QLatin1Char(' '));
    }
    return rows;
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
