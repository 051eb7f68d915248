// The half of the Wheels window that shows a built wheel and hands it on: the tickets and
// what they guarantee, their chances, and copying, saving, printing and keeping them.
#include "dialogs/frmWheels.h"

#include "ui_frmWheels.h"

#include "dialogs/ChooseSaveFile.h"
#include "dialogs/LinesPrintout.h"
#include "dialogs/SetChancesLabel.h"
#include "dialogs/frmSaveTickets.h"
#include "wheels/WheelBudget.h"
#include "wheels/WheelFormat.h"
#include "wheels/WheelSearch.h"

#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QLocale>

#include <vector>

namespace {

QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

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
        // Where the numbers are few enough the exhaustive search has the last word.
        if (!builtProved.isEmpty() && built->stop != WheelStop::Cancelled)
            ui->lblProgress->setText(builtProved);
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
