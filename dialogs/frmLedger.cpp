/*
 * Values the plays of a ticket store and shows them three ways: yearly rows in a grid, monthly
 * rows in a chart, and a sentence that sums up the grid. Form_Load values the whole store once,
 * without bounds, to fill the lottery list and suggest dates, then hands over to Refresh. Refresh
 * values the store again for the ticked dates and narrows the result to the chosen lottery through
 * Chosen. No rows are kept between refreshes. When the store cannot be read or first valued,
 * ShowUnreadable disables the choices and puts the reason in the summary.
 */
#include "dialogs/frmLedger.h"

#include "ui_frmLedger.h"

#include "dialogs/DialogFlags.h"
#include "dialogs/LedgerChart.h"
#include "runtime/Chances.h"
#include "runtime/Fonts.h"

#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace {

// QTimer::start restarts a running timer, so date steps at 0, 100 and 200 ms give one refresh, at
// about 500 ms.
constexpr int kDateSettleMilliseconds = 300;

// The English locale is fixed, so 12345 reads "12,345" whatever the system's own format is.
QString Count(qint64 count) {
    return QLocale(QLocale::English).toString(count);
}

// Leaving out the editable flag keeps the grid read-only. The caller owns the item until setItem
// hands it to the table.
QTableWidgetItem* Cell(const QString& text, Qt::Alignment alignment = Qt::AlignRight) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

} // namespace

// The order matters here: ApplyDesignLook makes the chart layout that ShowChart takes from
// fraChart, and the store must be open before Form_Load reads it. Form_Load runs before the
// refresh signals are connected, so filling the list and setting the dates value nothing extra.
frmLedger::frmLedger(const QString& databasePath, std::optional<GameList> games_, QWidget* parent)
    : QDialog(parent, DialogFlags(DialogSize::Resizable)), ui(std::make_unique<Ui::frmLedger>()),
      games(games_ ? std::move(*games_) : GameList::ForProgram()) {
    ui->setupUi(this);
    ApplyDesignLook();
    store.Open(databasePath);

    connect(ui->cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    Form_Load();
    connect(ui->cboLottery, &QComboBox::currentIndexChanged, this, &frmLedger::Refresh);
    for (QCheckBox* bound : {ui->chkFrom, ui->chkTo})
        connect(bound, &QCheckBox::toggled, this, &frmLedger::Refresh);
    // A date is stepped through one day at a time, and a long record takes a moment to
    // value: the ledger follows once the date has stood still for a moment.
    refreshSoon.setSingleShot(true);
    refreshSoon.setInterval(kDateSettleMilliseconds);
    connect(&refreshSoon, &QTimer::timeout, this, &frmLedger::Refresh);
    // Moving the date of an unticked bound changes nothing in the ledger, so it starts no timer.
    // The init-capture copies the check box pointer out of the structured binding.
    for (const auto& [date, bound] :
         {std::pair{ui->dtpFrom, ui->chkFrom}, std::pair{ui->dtpTo, ui->chkTo}})
        connect(date, &QDateEdit::dateChanged, this, [this, bound = bound] {
            if (bound->isChecked())
                refreshSoon.start();
        });
    KeepDesignFonts(this);
}

// Defined here because unique_ptr needs the complete Ui::frmLedger to delete it, and the header
// only declares that class.
frmLedger::~frmLedger() = default;

void frmLedger::ApplyDesignLook() {
    setFont(DesignFont(8.25));
    QFont summary = DesignFont(8.25);
    summary.setBold(true);
    ui->lblSummary->setFont(summary);
    auto* chart = new QVBoxLayout(ui->fraChart);
    chart->setContentsMargins(0, 0, 0, 0);

    QTableWidget* grid = ui->grdLedger;
    // The labels below must follow the order of the Column enum, whose last value gives the count.
    // Header items exist only once the labels are set, so the tooltips come after them.
    grid->setColumnCount(kColumns);
    grid->setHorizontalHeaderLabels({tr("Lottery"), tr("Year"), tr("Tickets"), tr("Plays"),
                                     tr("Spent"), tr("Won"), tr("Unknown prizes"), tr("Net"),
                                     tr("Plays won"), tr("Chance predicts")});
    grid->horizontalHeaderItem(colUnknown)
        ->setToolTip(tr("Prizes whose amount is not known: a share of a prize pool, or a prize "
                        "in another currency than the price"));
    grid->horizontalHeaderItem(colExpected)
        ->setToolTip(tr("The plays that chance predicts would win something, of these"));
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (QDateEdit* date : {ui->dtpFrom, ui->dtpTo})
        date->setEnabled(false);
    connect(ui->chkFrom, &QCheckBox::toggled, ui->dtpFrom, &QWidget::setEnabled);
    connect(ui->chkTo, &QCheckBox::toggled, ui->dtpTo, &QWidget::setEnabled);
}

void frmLedger::Form_Load() {
    ui->cboLottery->addItem(tr("All lotteries"), QString());
    // These dates stand when the store is unreadable or holds no plays; otherwise the span of the
    // plays replaces them.
    const QDate today = QDate::currentDate();
    ui->dtpFrom->setDate(QDate(today.year(), 1, 1));
    ui->dtpTo->setDate(today);
    if (!store.CanRead()) {
        ShowUnreadable(store.Message());
        return;
    }
    const std::optional<QList<LedgerRow>> rows = BuildLedger(store, games);
    if (!rows) {
        ShowUnreadable(tr("The tickets could not be valued: %1").arg(store.LastError()));
        return;
    }
    FillLotteryList(*rows);
    // The dates offered first span the plays, so ticking a bound narrows from there.
    if (!rows->isEmpty()) {
        int first = rows->first().year;
        int last = first;
        for (const LedgerRow& row : *rows) {
            first = std::min(first, row.year);
            last = std::max(last, row.year);
        }
        // With plays from 2019 to 2021 the range offered runs from 1 January 2019 to today. With a
        // play in the current year it runs to 31 December, so plays for draws still to come fall
        // inside it.
        ui->dtpFrom->setDate(QDate(first, 1, 1));
        ui->dtpTo->setDate(std::max(today, QDate(last, 12, 31)));
    }
    Refresh();
    ui->cboLottery->setFocus();
}

void frmLedger::ShowUnreadable(const QString& why) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{ui->cboLottery, ui->chkFrom, ui->chkTo, ui->grdLedger})
        control->setEnabled(false);
    // Empty rows clear the grid and leave the chart's "no plays" label, so the summary is the
    // place that gives the reason.
    ShowRows({});
    ShowChart({});
    ui->lblSummary->setText(why);
}

// Keeps the first row of each game, so a lottery with rows in five years is listed once. It is
// filled from the unbounded valuation, so narrowing the dates never takes a lottery off the list.
void frmLedger::FillLotteryList(const QList<LedgerRow>& rows) {
    QStringList listed;
    for (const LedgerRow& row : rows) {
        if (listed.contains(row.game))
            continue;
        listed << row.game;
        ui->cboLottery->addItem(row.title, row.game);
    }
}

// The rows come in by value, so removing from them leaves the caller's list whole. The "All
// lotteries" entry carries an empty key and removes nothing.
QList<LedgerRow> frmLedger::Chosen(QList<LedgerRow> rows) const {
    const QString game = ui->cboLottery->currentData().toString();
    if (!game.isEmpty())
        rows.removeIf([&game](const LedgerRow& row) { return row.game != game; });
    return rows;
}

void frmLedger::Refresh() {
    // A tick or a new lottery may arrive while a date change is still waiting. This refresh
    // already reads that date, so the pending one is dropped.
    refreshSoon.stop();
    if (!store.CanRead())
        return;
    // A null QDate stands for a bound that is not ticked.
    const QDate from = ui->chkFrom->isChecked() ? ui->dtpFrom->date() : QDate();
    const QDate to = ui->chkTo->isChecked() ? ui->dtpTo->date() : QDate();
    const std::optional<QList<LedgerRow>> years = BuildLedger(store, games, from, to);
    // Months are valued only if the years were, so testing months below covers a failure of
    // either, and LastError still belongs to the call that failed.
    const std::optional<QList<LedgerRow>> months =
        years ? BuildLedger(store, games, from, to, LedgerPeriod::Month) : std::nullopt;
    if (!months) {
        ShowRows({});
        ShowChart({});
        ui->lblSummary->setText(tr("The tickets could not be valued: %1").arg(store.LastError()));
        return;
    }
    const QList<LedgerRow> shown = Chosen(*years);
    ShowRows(shown);
    ShowChart(Chosen(*months));
    ui->lblSummary->setText(LedgerSentence(shown));
}

void frmLedger::ShowRows(const QList<LedgerRow>& rows) {
    QTableWidget* grid = ui->grdLedger;
    // Shrinking the row count deletes the surplus items, and setItem deletes the item it replaces,
    // so a refresh leaves no old cells behind.
    grid->setRowCount(int(rows.size()));
    const QString unknown = tr("not known");
    for (int at = 0; at < int(rows.size()); ++at) {
        const LedgerRow& row = rows[at];
        // Without a known price, spent, won and net all read "not known", so a won amount is not
        // set beside a missing cost.
        const auto money = [&row, &unknown](qint64 hundredths) {
            return row.PriceKnown() ? MoneyText({hundredths, row.currency}) : unknown;
        };
        grid->setItem(at, colLottery, Cell(row.title, Qt::AlignLeft));
        grid->setItem(at, colYear, Cell(QString::number(row.year)));
        grid->setItem(at, colTickets, Cell(Count(row.tickets)));
        grid->setItem(at, colPlays, Cell(Count(row.plays)));
        grid->setItem(at, colSpent, Cell(money(row.spent)));
        grid->setItem(at, colWon, Cell(money(row.won)));
        grid->setItem(at, colUnknown, Cell(Count(row.unknownPrizes)));
        grid->setItem(at, colNet, Cell(money(row.won - row.spent)));
        grid->setItem(at, colPlaysWon, Cell(Count(row.playsWon)));
        // A row with zero outcomes has no odds to state. The two-argument arg() fills both places
        // at once, so text put in for %1 is not searched for %2.
        grid->setItem(at, colExpected,
                      Cell(row.outcomes == 0
                               ? unknown
                               : tr("%1 (%2 a play)")
                                     .arg(QString::number(row.ExpectedWins(), 'f', 1),
                                          Chances::OneInText(row.outcomes, row.winners))));
    }
}

void frmLedger::ShowChart(const QList<LedgerRow>& monthRows) {
    QLayout* layout = ui->fraChart->layout();
    // takeAt only detaches the item: the widget remains a child of the frame until deleted, and
    // the layout item has to be deleted separately.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // One chart shows one currency. None is found either when there are no rows or when no play
    // has a known price, and the label tells the two apart.
    const QString currency = LedgerChart::MainCurrency(monthRows);
    if (currency.isEmpty()) {
        auto* nothing = new QLabel(monthRows.isEmpty()
                                       ? tr("No plays to chart.")
                                       : tr("No play has a known price, so nothing is charted."));
        nothing->setAlignment(Qt::AlignCenter);
        nothing->setObjectName(QStringLiteral("lblNoChart"));
        layout->addWidget(nothing);
        return;
    }
    layout->addWidget(LedgerChart::Build(monthRows, currency));
}
