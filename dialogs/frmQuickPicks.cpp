#include "dialogs/frmQuickPicks.h"

#include "ui_frmQuickPicks.h"

#include "catalogue/CatalogueRules.h"
#include "dialogs/ChooseSaveFile.h"
#include "dialogs/ClassicGrid.h"
#include "dialogs/DialogFlags.h"
#include "dialogs/LinesPrintout.h"
#include "dialogs/SetChancesLabel.h"
#include "dialogs/frmSaveTickets.h"
#include "games/ExpectedValue.h"
#include "promo/modCommon_Internet.h"
#include "quickpicks/QuickFormat.h"
#include "quickpicks/QuickOdds.h"
#include "quickpicks/QuickPicker.h"
#include "runtime/Fonts.h"
#include "runtime/MsgBox.h"
#include "runtime/SystemColors.h"
#include "runtime/WindowLook.h"

#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QPrinter>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>

#include <cmath>

namespace {

constexpr int kRowHeight = 16;
constexpr int kDefaultLines = 5;
constexpr int kMinColumnWidth = 44;
const QString kSection = QStringLiteral("quickpicks");

QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setBackground(SystemColorValue(vbWindowBackground));
    return item;
}

} // namespace

frmQuickPicks::frmQuickPicks(PoolForm& myPools, std::function<SettingsFiles()> settingsFiles,
                             QWidget* parent)
    : QDialog(parent, DialogFlags(DialogSize::Resizable)),
      ui(std::make_unique<Ui::frmQuickPicks>()), choices(kSection, std::move(settingsFiles)),
      databasePath(TicketStore::DefaultPath()) {
    ui->setupUi(this);
    games = std::make_unique<GameChoice>(ui->cboLottery, myPools);
    chances = new SetChancesLabel(ui->lblChances, SetChancesLabel::Noun::Lines, this);
    chances->SetShowsReturn(true);
    ApplyDesignLook();
    savePathAsker = [this](QWidget* owner, QString* selectedFilter) {
        return ChooseSaveFile(owner, tr("Save Quick Picks"), SaveFolder(),
                              QStringLiteral("quickpicks.txt"), {TextFilter(), CsvFilter()},
                              selectedFilter);
    };

    connect(ui->cboLottery, &QComboBox::activated, this, &frmQuickPicks::cboLottery_Click);
    connect(ui->cmdDraw, &QPushButton::clicked, this, &frmQuickPicks::cmdDraw_Click);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmQuickPicks::cmdOK_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmQuickPicks::cmdCancel_Click);
    connect(ui->cmdCopy, &QPushButton::clicked, this, &frmQuickPicks::cmdCopy_Click);
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmQuickPicks::cmdSave_Click);
    connect(ui->cmdSaveTickets, &QPushButton::clicked, this, &frmQuickPicks::cmdSaveTickets_Click);
    connect(ui->cmdPrint, &QPushButton::clicked, this, &frmQuickPicks::cmdPrint_Click);
    connect(ui->cmdHelp, &QPushButton::clicked, this, &frmQuickPicks::cmdHelp_Click);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &frmQuickPicks::cmdHelp_Click);
    ui->grdLines->installEventFilter(this);
    connect(ui->txtJackpot, &QLineEdit::textChanged, this, &frmQuickPicks::ShowValue);
    connect(ui->cboPaidAs, &QComboBox::currentIndexChanged, this, &frmQuickPicks::ShowValue);
    connect(ui->txtCashShare, &QDoubleSpinBox::valueChanged, this, &frmQuickPicks::ShowValue);
    connect(ui->txtTax, &QDoubleSpinBox::valueChanged, this, &frmQuickPicks::ShowValue);
    connect(ui->txtSold, &QLineEdit::textChanged, this, &frmQuickPicks::ShowValue);
    ui->lblSoldNote->setText(ExpectedValue::SoldNote());

    Form_Load();
}

frmQuickPicks::~frmQuickPicks() = default;

QString frmQuickPicks::TextFilter() {
    return TextFileFilter();
}

QString frmQuickPicks::CsvFilter() {
    return CsvFileFilter();
}

void frmQuickPicks::ApplyDesignLook() {
    setFont(DesignFont(8.25));
    UseClassicFrames(this);

    QTableWidget* grid = ui->grdLines;
    UseClassicGrid(grid, kRowHeight);
    QHeaderView* header = grid->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->setFixedHeight(qRound((kRowHeight + 2) * DesktopTextScale()));
}

void frmQuickPicks::Form_Load() {
    games->Choose(choices.Text(QStringLiteral("lottery")));
    ui->txtLines->setValue(choices.Number(QStringLiteral("lines"), ui->txtLines->minimum(),
                                          ui->txtLines->maximum(), kDefaultLines));
    bool taxRead = false;
    const double tax = choices.Text(QStringLiteral("tax")).toDouble(&taxRead);
    if (taxRead && tax >= ui->txtTax->minimum() && tax <= ui->txtTax->maximum())
        ui->txtTax->setValue(tax);
    DrawChosen(GameChoice::Refusals::Quiet);
    ui->cboLottery->setFocus();
}

void frmQuickPicks::Form_Unload() {
    QList<std::pair<QString, QString>> values{
        {QStringLiteral("lottery"), games->ChosenKey()},
        {QStringLiteral("lines"), QString::number(ui->txtLines->value())},
        {QStringLiteral("tax"), QString::number(ui->txtTax->value())}};
    if (!savedFolder.isEmpty())
        values.append({QStringLiteral("folder"), savedFolder});
    choices.Keep(values, windowTitle());
}

void frmQuickPicks::done(int result) {
    // A closed window has no use for a count still going.
    chances->Clear();
    if (isVisible())
        Form_Unload();
    QDialog::done(result);
}

void frmQuickPicks::DrawChosen(GameChoice::Refusals refusals) {
    game = games->ChosenGame(refusals);
    asked = ui->txtLines->value();
    lines = game ? QuickPicker::DrawLines(*game, asked) : QuickLines();
    ShowLines();
}

void frmQuickPicks::cboLottery_Click() {
    DrawChosen(GameChoice::Refusals::Tell);
}

void frmQuickPicks::cmdDraw_Click() {
    DrawChosen(GameChoice::Refusals::Tell);
}

void frmQuickPicks::cmdOK_Click() {
    accept();
}

void frmQuickPicks::cmdCancel_Click() {
    reject();
}

void frmQuickPicks::ShowLines() {
    QTableWidget* grid = ui->grdLines;
    grid->clear();
    const int mainCount = lines.MainCount();
    const int extraCount = lines.ExtraCount();
    grid->setColumnCount(lines.Count() > 0 ? 1 + mainCount + extraCount : 0);
    grid->setRowCount(static_cast<int>(lines.Count()));
    if (lines.Count() > 0) {
        QStringList headings{tr("Line")};
        for (int i = 1; i <= mainCount; ++i)
            headings << tr("Ball %1").arg(i);
        const QString extraName = game->second.NumberName();
        for (int i = 1; i <= extraCount; ++i) {
            if (extraName.isEmpty())
                headings << tr("Extra %1").arg(i);
            else
                headings << (extraCount == 1 ? extraName : tr("%1 %2").arg(extraName).arg(i));
        }
        grid->setHorizontalHeaderLabels(headings);
    }
    for (qsizetype line = 0; line < lines.Count(); ++line) {
        const int row = static_cast<int>(line);
        grid->setItem(row, 0, Cell(QString::number(line + 1)));
        int column = 1;
        for (const qint16 number : lines.Main(line))
            grid->setItem(row, column++, Cell(QString::number(number)));
        for (const qint16 number : lines.Extra(line))
            grid->setItem(row, column++, Cell(QString::number(number)));
    }
    FitColumns();
    ui->lblOdds->setText(OddsText());
    ShowChances();
    if (!game || game->id != valuedGame)
        ResetValueEntries();
    ShowValue();
    for (QPushButton* button : {ui->cmdCopy, ui->cmdSave, ui->cmdSaveTickets, ui->cmdPrint})
        button->setEnabled(lines.Count() > 0);
}

void frmQuickPicks::ShowChances() {
    std::vector<Ticket> tickets;
    for (qsizetype line = 0; game && line < lines.Count(); ++line) {
        const QList<int> main(lines.Main(line).begin(), lines.Main(line).end());
        const QList<int> extra(lines.Extra(line).begin(), lines.Extra(line).end());
        const std::optional<NumberMask> mainMask = MaskOf(game->main, main);
        const std::optional<NumberMask> extraMask =
            extra.isEmpty() ? std::optional<NumberMask>(NumberMask{}) : MaskOf(game->second, extra);
        if (!mainMask || !extraMask)
            break;
        tickets.push_back({*mainMask, *extraMask});
    }
    if (game && !tickets.empty() && qsizetype(tickets.size()) == lines.Count())
        chances->Start(*game, std::move(tickets));
    else
        chances->Clear();
}

void frmQuickPicks::ResetValueEntries() {
    valuedGame = game ? game->id : QString();
    const QSignalBlocker jackpot(ui->txtJackpot);
    const QSignalBlocker paidAs(ui->cboPaidAs);
    const QSignalBlocker share(ui->txtCashShare);
    const QSignalBlocker sold(ui->txtSold);
    ui->txtJackpot->clear();
    ui->txtSold->clear();
    // Where the game file knows the cash share the jackpot is valued as cash, which is what a
    // winner is paid at once; otherwise as advertised until the player types a share.
    const bool cash = game && game->cashShare;
    ui->cboPaidAs->setCurrentIndex(cash ? 1 : 0);
    ui->txtCashShare->setValue(cash ? *game->cashShare : 1);
}

void frmQuickPicks::ShowValue() {
    const bool cash = ui->cboPaidAs->currentIndex() == 1;
    const bool priced = game && game->price && !game->tiers.isEmpty();
    const bool topFixed = priced && game->tiers.first().amount.has_value();
    const QList<QWidget*> jackpotEntries{ui->txtJackpot, ui->lblJackpot, ui->cboPaidAs,
                                         ui->lblPaidAs,  ui->txtSold,    ui->lblSold};
    for (QWidget* entry : jackpotEntries)
        entry->setEnabled(priced && !topFixed);
    ui->txtCashShare->setEnabled(priced && !topFixed && cash);
    ui->lblCashShare->setEnabled(ui->txtCashShare->isEnabled());
    ui->txtTax->setEnabled(priced);
    ui->lblTax->setEnabled(priced);
    ui->lblSoldNote->setVisible(priced && !topFixed);
    if (!game) {
        ui->lblValue->clear();
        return;
    }
    if (!priced) {
        ui->lblValue->setText(tr("No price of a play is known for %1, so a play cannot be valued.")
                                  .arg(game->Title()));
        return;
    }
    ExpectedValue::Assumptions assumptions;
    assumptions.tax = ui->txtTax->value() / 100;
    assumptions.cashShare = cash ? ui->txtCashShare->value() : 1;
    if (!topFixed) {
        const QString jackpot = ui->txtJackpot->text();
        if (jackpot.trimmed().isEmpty()) {
            ui->lblValue->setText(tr("Enter the jackpot as advertised to see what a play returns "
                                     "on average and the jackpot at which it breaks even."));
            return;
        }
        const std::optional<double> amount = ExpectedValue::ParseAmount(jackpot);
        if (!amount) {
            ui->lblValue->setText(
                tr("The jackpot must be an amount such as 100000000 or 100,000,000."));
            return;
        }
        assumptions.jackpot = *amount;
        if (!ui->txtSold->text().trimmed().isEmpty()) {
            const std::optional<double> sold = ExpectedValue::ParseAmount(ui->txtSold->text());
            if (!sold || *sold < 1 || *sold != std::floor(*sold)) {
                ui->lblValue->setText(tr("The plays sold must be a whole number of at least 1, "
                                         "such as 30,000,000."));
                return;
            }
            assumptions.sold = *sold;
        }
    }
    const ExpectedValue::Value value = ExpectedValue::Evaluate(*game, assumptions);
    ui->lblValue->setText(ExpectedValue::Summary(*game, assumptions, value));
}

void frmQuickPicks::FitColumns() {
    QTableWidget* grid = ui->grdLines;
    const QAbstractItemView* view = grid;
    const QHeaderView* header = grid->horizontalHeader();
    int needed = 2 * grid->frameWidth() +
                 grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    for (int column = 0; column < grid->columnCount(); ++column) {
        // Two-digit numbers under one-word headings would leave the columns cramped.
        const int width = qMax(kMinColumnWidth, qMax(view->sizeHintForColumn(column),
                                                     header->sectionSizeHint(column)));
        grid->setColumnWidth(column, width);
        needed += width;
    }
    // The grid is never narrower than its columns, so the window keeps room for every one of
    // them and no scroll bar hides the last numbers. Room left over stays beside the last
    // column: stretched, it would set the last number apart from the others.
    grid->setMinimumWidth(needed);
}

QString frmQuickPicks::OddsText() const {
    if (!game || lines.Count() == 0)
        return {};
    QString text = tr("Odds of the top prize: %1").arg(QuickOdds::Summary(*game, lines.Count()));
    // These odds are per line; a lottery that sold several plays on one ticket published its
    // odds per ticket, which the odds window shows as printed.
    if (const std::optional<QuickPicker::LineRules> rules = QuickPicker::LineRules::Of(*game);
        rules && rules->record)
        if (const int plays = CatalogueRules::PlaysPerTicket(rules->record->Key()); plays > 1)
            text += QLatin1Char('\n') +
                    tr("The lottery published its odds per ticket of %1 plays, so the Odds of "
                       "Winning window shows %1 times these chances.")
                        .arg(plays);
    const QString shortfall = QuickPicker::ShortfallText(lines, asked);
    if (!shortfall.isEmpty())
        text += QLatin1Char('\n') + shortfall;
    return text;
}

void frmQuickPicks::cmdCopy_Click() {
    if (lines.Count() == 0)
        return;
    QGuiApplication::clipboard()->setText(
        QString::fromLatin1(QuickFormat::FormatLines(lines, QuickFormat::Format::Text)));
}

QStringList frmQuickPicks::HeadingLines() const {
    const std::optional<QuickPicker::LineRules> rules =
        game ? QuickPicker::LineRules::Of(*game) : std::nullopt;
    if (!rules)
        return {};
    return QStringList{rules->title, QLocale().toString(QDate::currentDate(), QLocale::LongFormat),
                       rules->PoolsText()} +
           OddsText().split(QLatin1Char('\n'));
}

QString frmQuickPicks::SaveFolder() const {
    if (!savedFolder.isEmpty() && QDir(savedFolder).exists())
        return savedFolder;
    const QString kept = choices.Text(QStringLiteral("folder"));
    return !kept.isEmpty() && QDir(kept).exists() ? kept : QDir::homePath();
}

void frmQuickPicks::cmdSave_Click() {
    if (lines.Count() == 0)
        return;
    QString filter = TextFilter();
    const QString chosen = savePathAsker(this, &filter);
    if (chosen.isEmpty())
        return;
    const auto [path, csv] = SaveTargetFor(chosen, filter);
    QByteArray bytes;
    if (!csv) {
        // The heading goes in comment lines, which a reader of the numbers skips.
        for (const QString& heading : HeadingLines())
            bytes += "# " + heading.toUtf8() + '\n';
    }
    bytes +=
        QuickFormat::FormatLines(lines, csv ? QuickFormat::Format::Csv : QuickFormat::Format::Text);
    if (SaveChosenFile(path, bytes, tr("lines"), tr("Save Quick Picks")))
        savedFolder = QFileInfo(path).absolutePath();
}

void frmQuickPicks::cmdSaveTickets_Click() {
    if (!game || lines.Count() == 0)
        return;
    LinesToSave saving;
    saving.origin = TicketOrigin::QuickPicks;
    for (qsizetype line = 0; line < lines.Count(); ++line) {
        saving.main << QList<int>(lines.Main(line).begin(), lines.Main(line).end());
        saving.extra << QList<int>(lines.Extra(line).begin(), lines.Extra(line).end());
    }
    // The lines were drawn for the chosen game and are played in it alone.
    frmSaveTickets dialog(std::move(saving), {games->ChosenKey()}, databasePath);
    dialog.exec();
}

void frmQuickPicks::cmdPrint_Click() {
    if (lines.Count() == 0)
        return;
    LinesPrintout::AskAndPrint(this, tr("Quick Picks"), HeadingLines(), PrintedRows());
}

QStringList frmQuickPicks::PrintedRows() const {
    QStringList rows;
    for (qsizetype line = 0; line < lines.Count(); ++line)
        rows << QuickFormat::TextLine(lines.Main(line), lines.Extra(line));
    return rows;
}

void frmQuickPicks::PrintLines(QPrinter& printer) const {
    LinesPrintout::Print(printer, HeadingLines(), PrintedRows());
}

void frmQuickPicks::PaintSheet(QPainter& painter, const QPageLayout& layout, int resolution) const {
    LinesPrintout::PaintSheet(painter, layout, resolution, HeadingLines(), PrintedRows());
}

void frmQuickPicks::cmdHelp_Click() {
    modCommon_Internet::OpenHelpPage(QStringLiteral("quickpicks.html"));
}

bool frmQuickPicks::eventFilter(QObject* watched, QEvent* event) {
    // The grid would copy only its current cell; Ctrl+C there means every line, as Copy does.
    if (watched == ui->grdLines && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        cmdCopy_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
