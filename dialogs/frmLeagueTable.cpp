#include "dialogs/frmLeagueTable.h"

#include "ui_frmLeagueTable.h"

#include "catalogue/modORV.h"
#include "dialogs/ClassicGrid.h"
#include "dialogs/DialogFlags.h"
#include "promo/LinkHosts.h"
#include "promo/LinkLabel.h"
#include "promo/modCommon_Internet.h"
#include "runtime/Fonts.h"
#include "runtime/SystemColors.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QShortcut>

#include <algorithm>

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kRowHeight = 240 / kTwipsPerPixel;

// The ranking, best chance of a prize first. It is kept as written, not sorted by the odds
// texts: equal odds keep this order, and "colorado" stands above "massachusetts".
constexpr const char* kLeagueOrder[] = {
    "indiana",     "fantasy5",     "dailyplay",  "megamoney",    "hotlotto",      "thunderball",
    "missouri",    "megabucks",    "superlotto", "euromillions", "oregon",        "louisiana",
    "pick",        "bc49",         "illinois",   "colorado",     "massachusetts", "powerball",
    "connecticut", "megamillions", "newyork",    "michigan",     "649",           "newjersey",
    "quebec",      "washington",   "wisconsin",  "uklotto",      "floridalotto",  "texaslotto",
    "play4",
};

int TwipsToPixels(int twips) {
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

// How far from the grid's left edge its text reaches: the whole title column, then the
// heading of the odds column (aligned on the left) or its widest cell (centred), whichever
// ends further right.
int TextExtent(const QTableWidget* grid) {
    const QStyle* style = grid->style();
    const int cellMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const int headingMargin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid);
    const int oddsWidth = grid->columnWidth(1);
    int oddsEnd = 0;
    if (const QTableWidgetItem* heading = grid->horizontalHeaderItem(1)) {
        const QFontMetrics metrics(grid->horizontalHeader()->font());
        oddsEnd = headingMargin + metrics.horizontalAdvance(heading->text()) + headingMargin;
    }
    const QFontMetrics metrics(grid->font());
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (const QTableWidgetItem* odds = grid->item(row, 1)) {
            const int textWidth = metrics.horizontalAdvance(odds->text()) + 2 * cellMargin;
            oddsEnd = std::max(oddsEnd, (oddsWidth + textWidth + 1) / 2);
        }
    }
    return grid->columnWidth(0) + oddsEnd;
}

QTableWidgetItem* Cell(const QString& text, Qt::Alignment alignment) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment);
    // The cells keep the window colour; the area below the last row is the grid's own.
    item->setBackground(SystemColorValue(vbWindowBackground));
    return item;
}

} // namespace

frmLeagueTable::frmLeagueTable(QWidget* parent)
    : QDialog(parent, DialogFlags()), ui(std::make_unique<Ui::frmLeagueTable>()) {
    ui->setupUi(this);
    ApplyDesignLook();

    connect(ui->cmdOK, &QPushButton::clicked, this, &frmLeagueTable::cmdOK_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmLeagueTable::cmdCancel_Click);
    connect(ui->cmdHelp, &QPushButton::clicked, this, &frmLeagueTable::cmdHelp_Click);
    // F1 anywhere in the window opens its page, as Help does.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &frmLeagueTable::cmdHelp_Click);
    OnLabelClicked(ui->lblCompany, [this] { lblCompany_Click(); });

    Form_Load();
    KeepDesignFonts(this);
}

frmLeagueTable::~frmLeagueTable() = default;

void frmLeagueTable::ApplyDesignLook() {
    setFixedSize(size());
    setFont(DesignFont(8.25));

    QTableWidget* grid = ui->grdTable;
    UseClassicGrid(grid, kRowHeight);
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, QColor(128, 128, 128));
    grid->setPalette(palette);
    // Both columns fit beside the vertical scroll bar but for a blank strip at the right of
    // the odds column. The grid scrolls sideways no further than its text reaches, so that
    // Right or Ctrl+End, which bring the whole odds cell into view, do not shift the table
    // and cut the start of every title for the sake of that strip.
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QScrollBar* sideways = grid->horizontalScrollBar();
    connect(sideways, &QScrollBar::rangeChanged, this, [grid, sideways](int minimum, int maximum) {
        const int needed = std::max(0, TextExtent(grid) - grid->viewport()->width());
        if (maximum > needed)
            sideways->setRange(minimum, std::max(minimum, needed));
    });
    QHeaderView* header = grid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setFixedHeight(qRound(kRowHeight * DesktopTextScale()));

    ui->lblCompany->setText(QString::fromLatin1(LinkHosts::MakerSite));
    MakeLinkLabel(ui->lblCompany, false);

    ui->cmdOK->setFocus();
}

void frmLeagueTable::Form_Load() {
    FillLeagueTable();
}

void frmLeagueTable::cmdOK_Click() {
    close();
}

void frmLeagueTable::cmdCancel_Click() {
    close();
}

void frmLeagueTable::cmdHelp_Click() {
    modCommon_Internet::OpenHelpPage(QStringLiteral("league.html"));
}

void frmLeagueTable::lblCompany_Click() {
    modCommon_Internet::OpenWebLink(LinkHosts::PartnerEntryLink());
}

void frmLeagueTable::FillLeagueTable() {
    QTableWidget* grid = ui->grdTable;
    grid->setRowCount(0);
    grid->setColumnWidth(0, qRound(TwipsToPixels(kTitleWidthTwips) * DesktopTextScale()));
    grid->setColumnWidth(1, qRound(TwipsToPixels(kOddsWidthTwips) * DesktopTextScale()));
    grid->setHorizontalHeaderItem(0, new QTableWidgetItem(tr("Lottery")));
    grid->setHorizontalHeaderItem(1, new QTableWidgetItem(tr("Overall Odds")));

    // The grid follows the current cell only once it is built: the window opens on the top
    // of the table, while the current cell ends on the last row.
    grid->setAutoScroll(false);
    AppendRow(tr("Syndora"), tr("1 in 4"));
    for (const char* key : kLeagueOrder) {
        const modORV::LottoRef record = modORV::Lottery(QString::fromLatin1(key));
        // The catalogue holds every one of these from start-up to the end of the run.
        Q_ASSERT(record);
        AddLeagueRow(*record);
    }
    grid->setAutoScroll(true);
}

void frmLeagueTable::AddLeagueRow(const Lotto& lotto) {
    AppendRow(lotto.Title(), lotto.OddsOverall());
}

void frmLeagueTable::AppendRow(const QString& title, const QString& odds) {
    QTableWidget* grid = ui->grdTable;
    const int row = grid->rowCount();
    grid->setRowCount(row + 1);
    grid->setItem(row, 0, Cell(title, Qt::AlignLeft | Qt::AlignVCenter));
    grid->setItem(row, 1, Cell(odds, Qt::AlignCenter));
    grid->setCurrentCell(row, 1);
}
