#include "dialogs/frmMyTickets.h"

#include "ui_frmMyTickets.h"

#include "dialogs/TicketWinsModel.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

// The tickets as shown, printed: the table of tickets, then the wins of those that won, on
// as many pages as they need.

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("frmMyTickets", text);
}

QString Cell(const QString& text, bool header = false) {
    const QString tag = header ? QStringLiteral("th") : QStringLiteral("td");
    return QStringLiteral("<%1>%2</%1>").arg(tag, text.toHtmlEscaped());
}

QString TableOf(const QAbstractItemModel& model) {
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>");
    for (int column = 0; column < model.columnCount(); ++column)
        html += Cell(model.headerData(column, Qt::Horizontal).toString(), true);
    html += QStringLiteral("</tr>");
    for (int row = 0; row < model.rowCount(); ++row) {
        html += QStringLiteral("<tr>");
        for (int column = 0; column < model.columnCount(); ++column)
            html += Cell(model.index(row, column).data().toString());
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

} // namespace

void frmMyTickets::Print(QPrinter& printer) {
    QString html = QStringLiteral("<h2>%1</h2><p>%2</p>")
                       .arg(Tr("My Tickets: %1").arg(ui->cboLottery->currentText()).toHtmlEscaped(),
                            ui->lblSummary->text().toHtmlEscaped());
    html += TableOf(*shownTickets);
    bool anyWin = false;
    for (int row = 0; row < shownTickets->rowCount(); ++row) {
        const int source = shownTickets->mapToSource(shownTickets->index(row, 0)).row();
        const TicketRow& ticket = ticketModel->Row(source);
        if (ticket.wins.empty())
            continue;
        if (!anyWin)
            html += QStringLiteral("<h3>%1</h3>").arg(Tr("Wins, draw by draw").toHtmlEscaped());
        anyWin = true;
        TicketDetailsModel wins;
        wins.Show(check, source);
        html += QStringLiteral("<p>%1</p>")
                    .arg(Tr("Ticket %1: %2, %3")
                             .arg(ticket.ticket.id)
                             .arg(ticket.title, ticket.numbers)
                             .toHtmlEscaped());
        html += TableOf(wins);
    }
    QTextDocument document;
    document.setDefaultFont(font());
    document.setHtml(html);
    document.print(&printer);
}

void frmMyTickets::cmdPrint_Click() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(Tr("Print My Tickets"));
    if (dialog.exec() == QDialog::Accepted)
        Print(printer);
}

bool frmMyTickets::PrintToPdf(const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    Print(printer);
    return printer.printerState() != QPrinter::Error;
}
