#include "dialogs/frmMyTickets.h"

#include "ui_frmMyTickets.h"

#include "dialogs/BackgroundRun.h"
#include "dialogs/TicketWinsModel.h"
#include "runtime/MsgBox.h"
#include "settings/ClaimPeriodSettings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include <cmath>

// Claims: a win marked claimed (or not) in the store, the player's own claim period of a
// lottery, and the wins whose claim-by date is near, told at the top of the window.

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("frmMyTickets", text);
}

// How many wins the line at the top names before it counts the rest.
constexpr int kToClaimNamed = 4;

// "8 Jul", or "8 Jul 2028" outside today's year: short enough for a line at the top.
QString DayText(const QDate& date, const QDate& today) {
    const QLocale english(QLocale::English);
    return english.toString(date, date.year() == today.year() ? QStringLiteral("d MMM")
                                                              : QStringLiteral("d MMM yyyy"));
}

// The relative luminance of a colour, as the contrast of text on a background is measured.
double Luminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

} // namespace

ClaimPeriods frmMyTickets::OwnClaimPeriods() const {
    return ClaimPeriodSettings::Own(ClaimFamilies(games), settingsFiles().read);
}

void frmMyTickets::ShowClaimButton() {
    const QModelIndex ticketAt = ui->grdChecks->currentIndex();
    const QModelIndex winAt = ui->tblWins->currentIndex();
    bool claimed = false;
    if (check && ticketAt.isValid() && winAt.isValid()) {
        const TicketRow& row = ticketModel->Row(shownTickets->mapToSource(ticketAt).row());
        claimed = row.wins[std::size_t(winAt.row())].claimed;
    }
    ui->cmdMarkClaimed->setText(claimed ? Tr("Mar&k Not Claimed") : Tr("Mar&k Claimed"));
    // The mark is a change to the store, which waits for an import to end as the others do.
    ui->cmdMarkClaimed->setEnabled(store.CanWrite() && !importRun->Running() && winAt.isValid());
}

void frmMyTickets::cmdMarkClaimed_Click() {
    const QModelIndex ticketAt = ui->grdChecks->currentIndex();
    const QModelIndex winAt = ui->tblWins->currentIndex();
    if (!check || !ticketAt.isValid() || !winAt.isValid()) {
        MsgBox(Tr("Choose the win to mark in the list of the ticket's wins first."), vbOKOnly,
               windowTitle());
        return;
    }
    const int row = shownTickets->mapToSource(ticketAt).row();
    const auto at = std::size_t(winAt.row());
    const TicketRow& ticket = check->rows[row];
    const TicketWin win = check->Win(ticket, ticket.wins[at]);
    if (!store.SetClaimed(win.ticket, win.date, win.sequence, !win.claimed)) {
        MsgBox(Tr("The win could not be marked: %1").arg(store.LastError()), vbOKOnly,
               windowTitle());
        return;
    }
    // The mark changes one win and its row's claim-by date; checking every ticket again
    // for that would cost a long-kept record seconds.
    auto marked = std::make_shared<CheckedTickets>(*check);
    marked->SetClaimed(row, at, !win.claimed);
    ApplyCheck(std::move(marked));
    const QModelIndex shown = shownTickets->mapFromSource(ticketModel->index(row, 0));
    if (shown.isValid()) {
        ui->grdChecks->setCurrentIndex(shown);
        ui->tblWins->setCurrentIndex(ui->tblWins->model()->index(int(at), 0));
    }
    ShowClaimButton();
}

void frmMyTickets::cmdClaimDays_Click() {
    // The lottery of the chosen ticket, or else of the chosen game.
    QString gameKey = ChosenKey();
    if (const QModelIndex current = ui->grdChecks->currentIndex(); current.isValid())
        gameKey = ticketModel->Row(shownTickets->mapToSource(current).row()).ticket.game;
    const Game* game = FindGame(gameKey);
    if (game == nullptr) {
        MsgBox(Tr("Choose a ticket, or a game in the Game list, to set its claim period."),
               vbOKOnly, windowTitle());
        return;
    }
    ClaimDaysQuestion question;
    question.family = ClaimFamily(games, gameKey);
    question.title = games.IsFamily(question.family) ? game->Title() : GameTitle(gameKey);
    question.fileDays = game->claimDays;
    question.fileRule = game->claimRule;
    question.own = ClaimPeriodSettings::OwnDays(question.family, settingsFiles().read);
    std::optional<int> days = question.own;
    if (!claimDaysAsker(this, question, days) || days == question.own)
        return;
    QString message;
    if (!ClaimPeriodSettings::SetOwnDays(question.family, days, settingsFiles().write, &message)) {
        MsgBox(message, vbOKOnly, windowTitle());
        return;
    }
    ShowChecks();
}

bool frmMyTickets::AskClaimDays(QWidget* parent, const ClaimDaysQuestion& question,
                                std::optional<int>& days) {
    QDialog dialog(parent);
    dialog.setWindowTitle(Tr("Claim Period"));
    auto* form = new QFormLayout(&dialog);
    QString file = question.fileDays > 0
                       ? Tr("The game file gives %1 days from the draw.").arg(question.fileDays)
                       : Tr("The game file gives no claim period.");
    if (question.fileDays > 0 && !question.fileRule.isEmpty())
        file += QLatin1Char(' ') + Tr("That is the rule of %1; where you buy your tickets it "
                                      "may differ.")
                                       .arg(question.fileRule);
    auto* about = new QLabel(Tr("%1. %2").arg(question.title, file), &dialog);
    about->setWordWrap(true);
    form->addRow(about);
    auto* spin = new QSpinBox(&dialog);
    spin->setObjectName(QStringLiteral("spnClaimDays"));
    spin->setAccessibleName(Tr("Your claim period in days"));
    // The lowest value stands for none of the player's own.
    spin->setRange(0, ClaimPeriodSettings::kLongestDays);
    spin->setSpecialValueText(Tr("as the game file says"));
    spin->setSuffix(Tr(" days"));
    spin->setValue(days.value_or(0));
    auto* label = new QLabel(Tr("&Your claim period:"), &dialog);
    label->setBuddy(spin);
    form->addRow(label, spin);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    days = spin->value() > 0 ? std::optional<int>(spin->value()) : std::nullopt;
    return true;
}

void frmMyTickets::ShowToClaim() {
    const QList<TicketWin> soon =
        check && check->error.isEmpty() ? check->ToClaimSoon() : QList<TicketWin>{};
    ticketsToClaim.clear();
    for (const TicketWin& win : soon)
        ticketsToClaim.insert(win.ticket);
    ui->lblToClaim->setVisible(!soon.isEmpty());
    // The choice stays while ticked, so that unticking it is never taken away.
    ui->chkToClaim->setVisible(!soon.isEmpty() || ui->chkToClaim->isChecked());
    if (soon.isEmpty()) {
        ui->lblToClaim->clear();
        return;
    }
    const QDate today = check->today;
    QStringList named;
    for (const TicketWin& win : soon.mid(0, kToClaimNamed)) {
        QString part =
            Tr("ticket %1, %2 (%3)").arg(win.ticket).arg(win.tier.text, WinPaysText(win));
        if (soon.size() > 1)
            part += Tr(" by %1").arg(DayText(win.claimBy, today));
        named << part;
    }
    if (soon.size() > kToClaimNamed)
        named << Tr("and %1 more").arg(soon.size() - kToClaimNamed);
    const QString first = DayText(soon.first().claimBy, today);
    const QString head = soon.size() == 1
                             ? Tr("1 win to claim by %1").arg(first)
                             : Tr("%1 wins to claim, the first by %2").arg(soon.size()).arg(first);
    ui->lblToClaim->setText(Tr("%1: %2.").arg(head, named.join(QStringLiteral("; "))));
}

void frmMyTickets::chkToClaim_Click() {
    ShowFiltered();
    ShowToClaim();
}

void frmMyTickets::ShowNewWins(const QList<TicketWin>& wins) {
    const QString summary = NewWinsSummary(wins, games, QDate::currentDate());
    ui->lblNewWins->setText(summary);
    ui->lblNewWins->setVisible(!summary.isEmpty());
}

void frmMyTickets::UseNoticeColours() {
    // A deep amber on a light window, a pale one on a dark window: either way the line
    // stands out and keeps a contrast of well over 4.5 to 1 with the window behind it.
    const QColor window = palette().color(QPalette::Window);
    const QColor amber = Luminance(window) < 0.2 ? QColor(255, 204, 102) : QColor(140, 62, 0);
    for (QLabel* notice : {ui->lblToClaim, ui->lblNewWins}) {
        QPalette colours = notice->palette();
        colours.setColor(QPalette::WindowText, amber);
        notice->setPalette(colours);
        QFont bold = notice->font();
        bold.setBold(true);
        notice->setFont(bold);
    }
}

void frmMyTickets::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        UseNoticeColours();
}
