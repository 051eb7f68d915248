#include "dialogs/frmMyTickets.h"

#include "ui_frmMyTickets.h"

#include "dialogs/BackgroundRun.h"
#include "dialogs/ResultUpdatePanel.h"
#include "runtime/MsgBox.h"
#include "store/ResultFamilies.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

// Result files brought into the store: a file of a known layout is read and stored on a
// worker thread with a store of its own, the tickets checked there too; a file of no known
// layout goes through the choice of its columns here.

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("frmMyTickets", text);
}

// Enough of a file to tell its layout by: the header and a few rows.
constexpr qint64 kLayoutPeek = 64 * 1024;

struct ImportOutcome {
    ImportReport report;
    std::shared_ptr<const CheckedTickets> check; // null where nothing was stored
    QList<TicketWin> newWins;                    // in the draws it stored
};

} // namespace

void frmMyTickets::cmdImport_Click() {
    if (importRun->Running())
        return;
    const QString path = openPathAsker(this);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MsgBox(
            Tr("%1 could not be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()),
            vbOKOnly, windowTitle());
        return;
    }
    const QByteArray head = file.read(kLayoutPeek);
    const ResultLayout layout = ReadResultFile(head).layout;
    // A layout of no known header is read through the columns the user chooses for it.
    if (layout == ResultLayout::Unknown && !head.isEmpty()) {
        // The chooser previews and tries its choice on whole lines only.
        const bool whole = file.atEnd();
        const qsizetype lastBreak = std::max(head.lastIndexOf('\n'), head.lastIndexOf('\r'));
        ImportWithColumns(whole || lastBreak < 0 ? head : head.left(lastBreak + 1), path);
        return;
    }
    file.close();
    // The filter names the game of a file that does not name its own.
    const bool named = layout != ResultLayout::Plain && layout != ResultLayout::Chosen;
    ImportInBackground(path, named ? QString() : PlainFileTarget(games, ChosenKey()));
}

void frmMyTickets::ImportInBackground(const QString& path, const QString& plainGame,
                                      const std::optional<ColumnChoice>& columns) {
    const QString name = QFileInfo(path).fileName();
    // The worker gets copies and a connection of its own: nothing it touches is the window's.
    std::function<ImportOutcome(BackgroundRun::Step&)> job =
        [databasePath = store.Path(), path, plainGame, columns, eras = DrawErasOf(games),
         gameList = games, own = OwnClaimPeriods(),
         seen = check ? check->NewestStored() : QDateTime()](BackgroundRun::Step& step) {
            ImportOutcome outcome;
            TicketStore ownStore;
            if (!ownStore.Open(databasePath)) {
                outcome.report.error = ownStore.Message();
                return outcome;
            }
            const ImportProgress progress = [&step](qint64 done, qint64 total) {
                return step.Progress(done, total);
            };
            outcome.report =
                columns ? ImportFileWithColumns(ownStore, path, *columns, eras, plainGame, progress)
                        : ImportResultFile(ownStore, path, eras, plainGame, progress);
            if (!outcome.report.Failed() && !outcome.report.cancelled && !step.Cancelled()) {
                auto checked = std::make_shared<const CheckedTickets>(
                    CheckTickets(ownStore, gameList, QDate::currentDate(), own));
                outcome.newWins = checked->WinsStoredAfter(seen);
                outcome.check = std::move(checked);
            }
            return outcome;
        };
    ShowImportRunning(true, name);
    importRun->Start(std::move(job),
                     std::function<void(ImportOutcome &&)>([this, name](ImportOutcome&& outcome) {
                         ShowImportRunning(false);
                         if (outcome.report.cancelled) {
                             MsgBox(Tr("The import of %1 was cancelled; "
                                       "nothing was imported.")
                                        .arg(name),
                                    vbInformation, windowTitle());
                             return;
                         }
                         ReportImport(outcome.report, name);
                         const QDateTime seen = check ? check->NewestStored() : QDateTime();
                         const bool replaced =
                             !outcome.report.Failed() && OfferFileResults(outcome.report, name);
                         if (outcome.check && !replaced) {
                             ApplyCheck(outcome.check);
                             ShowNewWins(outcome.newWins);
                         } else {
                             ShowChecks();
                             if (check)
                                 ShowNewWins(check->WinsStoredAfter(seen));
                         }
                         ShowHistory();
                     }));
}

void frmMyTickets::ShowImportRunning(bool running, const QString& name) {
    ui->lblImport->setText(running ? Tr("Importing %1...").arg(name) : QString());
    ui->prgImport->setValue(0);
    for (QWidget* shown :
         {static_cast<QWidget*>(ui->lblImport), static_cast<QWidget*>(ui->prgImport),
          static_cast<QWidget*>(ui->cmdCancelImport)})
        shown->setVisible(running);
    // What writes to the store waits for the import to end.
    const bool writable = store.CanWrite() && !running;
    for (QPushButton* button :
         {ui->cmdImport, ui->cmdAddTicket, ui->cmdEnterDraw, ui->cmdRemoveDraw, ui->cmdImports})
        button->setEnabled(writable);
    ui->cmdDelete->setEnabled(writable && ui->tabViews->currentWidget() == ui->tabTickets);
    ShowClaimButton();
    if (running) // the run is not yet started, so the button cannot see it
        ui->cmdMarkClaimed->setEnabled(false);
    if (resultUpdates != nullptr && !resultUpdates->IsRunning())
        resultUpdates->UpdateButton()->setEnabled(!running);
    if (running)
        ui->cmdCancelImport->setFocus();
}

void frmMyTickets::ImportWithColumns(const QByteArray& head, const QString& path) {
    const std::optional<ColumnChoice> choice = columnAsker(head);
    if (!choice)
        return;
    // As a file of a known layout: read from its path on the worker, a piece at a time.
    ImportInBackground(path, PlainFileTarget(games, ChosenKey()), *choice);
}

void frmMyTickets::ReportImport(const ImportReport& report, const QString& name) {
    QStringList lines;
    if (report.Failed() &&
        (report.layout == ResultLayout::Plain || report.layout == ResultLayout::Chosen) &&
        ChosenKey().isEmpty()) {
        // The store's reason names the terminal's option; here the game is chosen above.
        lines << Tr("Nothing was imported from %1: a plain result file does not name its "
                    "game. Choose the game in the Game list first.")
                     .arg(name);
    } else if (report.Failed()) {
        lines << Tr("Nothing was imported from %1: %2").arg(name, report.error);
    } else {
        lines << Tr("%1 (%2): %3 added, %4 already stored, %5 conflicts, %6 refused.")
                     .arg(name, LayoutName(report.layout))
                     .arg(report.added)
                     .arg(report.alreadyStored)
                     .arg(report.conflicts.size())
                     .arg(report.refused.size());
        for (const RowProblem& problem : report.conflicts)
            lines << Tr("Line %1: %2").arg(problem.line).arg(problem.reason);
        for (const RowProblem& problem : report.refused)
            lines << Tr("Line %1: %2").arg(problem.line).arg(problem.reason);
    }
    MsgBox(lines.join(QLatin1Char('\n')), report.Failed() ? vbOKOnly : vbInformation,
           windowTitle());
}

bool frmMyTickets::OfferFileResults(const ImportReport& report, const QString& file) {
    if (report.conflicting.isEmpty())
        return false;
    QStringList both;
    QList<std::pair<StoredDraw, StoredDraw>> pairs;
    for (const StoredDraw& fromFile : report.conflicting) {
        const std::optional<StoredDraw> stored =
            store.Draw(fromFile.game, fromFile.date, fromFile.sequence);
        if (!stored)
            continue;
        pairs.append({*stored, fromFile});
        if (both.size() < 10)
            both << Tr("%1: stored %2 (%3); the file has %4")
                        .arg(fromFile.date.toString(Qt::ISODate), TicketText::Drawn(*stored),
                             stored->source, TicketText::Drawn(fromFile));
    }
    if (pairs.isEmpty())
        return false;
    if (pairs.size() > both.size())
        both << Tr("and %1 more").arg(pairs.size() - both.size());
    const QString question =
        Tr("%1 differs from the stored draws of %2 dates:\n%3\n\nKeep the file's results "
           "instead? No keeps the stored ones.")
            .arg(file)
            .arg(pairs.size())
            .arg(both.join(u'\n'));
    if (QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes)
        return false;
    for (const auto& [stored, fromFile] : pairs)
        if (!store.ReplaceDraw(stored, fromFile)) {
            MsgBox(Tr("The draw of %1 could not be replaced: %2")
                       .arg(stored.date.toString(Qt::ISODate), store.LastError()),
                   vbOKOnly, windowTitle());
            return true;
        }
    return true;
}
