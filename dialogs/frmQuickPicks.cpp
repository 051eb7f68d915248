#include "dialogs/frmQuickPicks.h"

#include "ui_frmQuickPicks.h"

#include "promo/modCommon_Internet.h"
#include "quickpicks/LotteryList.h"
#include "quickpicks/QuickFormat.h"
#include "quickpicks/QuickOdds.h"
#include "quickpicks/QuickPicker.h"
#include "runtime/Fonts.h"
#include "runtime/MsgBox.h"
#include "runtime/SystemColors.h"
#include "runtime/WindowLook.h"
#include "settings/modCommon_INI.h"

#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

namespace {

constexpr int kRowHeight = 16;
constexpr int kDefaultLines = 5;
constexpr int kMinColumnWidth = 44;
const QString kSection = QStringLiteral("quickpicks");

// The main window's entries read as they stand, with nothing told and no focus moved: the
// opening draw must not greet the user with a message about another window.
class QuietForm : public PoolForm {
public:
    explicit QuietForm(const PoolForm& form) : entries(form) {}
    QString EntryText(PoolField field) const override { return entries.EntryText(field); }
    int PowerballValue() const override { return entries.PowerballValue(); }
    void SetResultsCaption(const QString&) override {}
    void SetPowerballCaption(const QString&) override {}
    void SetFocusTo(PoolField) override {}
    void SelectAllText(PoolField) override {}
    void ShowMessage(const QString&, int, const QString&) override {}

private:
    const PoolForm& entries;
};

QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setBackground(SystemColorValue(vbWindowBackground));
    return item;
}

} // namespace

frmQuickPicks::frmQuickPicks(PoolForm& myPools_, std::function<QString()> settingsPath_,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::frmQuickPicks>()), myPools(myPools_),
      settingsPath(std::move(settingsPath_)) {
    ui->setupUi(this);
    ApplyDesignLook();
    savePathAsker = [](QWidget* owner, QString* selectedFilter) {
        return QFileDialog::getSaveFileName(
            owner, tr("Save Quick Picks"), QDir::home().filePath(QStringLiteral("quickpicks.txt")),
            TextFilter() + QStringLiteral(";;") + CsvFilter(), selectedFilter);
    };

    connect(ui->cboLottery, &QComboBox::activated, this, &frmQuickPicks::cboLottery_Click);
    connect(ui->cmdDraw, &QPushButton::clicked, this, &frmQuickPicks::cmdDraw_Click);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmQuickPicks::cmdOK_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmQuickPicks::cmdCancel_Click);
    connect(ui->cmdCopy, &QPushButton::clicked, this, &frmQuickPicks::cmdCopy_Click);
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmQuickPicks::cmdSave_Click);
    connect(ui->cmdPrint, &QPushButton::clicked, this, &frmQuickPicks::cmdPrint_Click);
    connect(ui->cmdHelp, &QPushButton::clicked, this, &frmQuickPicks::cmdHelp_Click);
    ui->grdLines->installEventFilter(this);

    Form_Load();
}

frmQuickPicks::~frmQuickPicks() = default;

QString frmQuickPicks::TextFilter() {
    return tr("Text files (*.txt)");
}

QString frmQuickPicks::CsvFilter() {
    return tr("CSV files (*.csv)");
}

void frmQuickPicks::ApplyDesignLook() {
    setFixedSize(size());
    setFont(DesignFont(8.25));
    UseClassicFrames(this);

    // The grid's lines are drawn light, as in the league table.
    QTableWidget* grid = ui->grdLines;
    grid->setStyleSheet(QStringLiteral("QTableView { gridline-color: rgb(192, 192, 192); }"));
    QHeaderView* header = grid->horizontalHeader();
    header->setSectionsClickable(false);
    header->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->setFixedHeight(kRowHeight + 2);
    QHeaderView* rows = grid->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(kRowHeight);
    rows->setDefaultSectionSize(kRowHeight);
}

void frmQuickPicks::Form_Load() {
    FillLotteryList();
    const QString path = settingsPath();
    const QString key = modCommon_INI::ReadINI(kSection, QStringLiteral("lottery"), path);
    const int at = ui->cboLottery->findData(key.toLower());
    ui->cboLottery->setCurrentIndex(at >= 0 ? at : 0);
    bool numeric = false;
    const int count =
        modCommon_INI::ReadINI(kSection, QStringLiteral("lines"), path).toInt(&numeric);
    ui->txtLines->setValue(numeric && count >= ui->txtLines->minimum() &&
                                   count <= ui->txtLines->maximum()
                               ? count
                               : kDefaultLines);
    DrawChosen(false);
    ui->cmdDraw->setFocus();
}

void frmQuickPicks::Form_Unload() {
    const QString path = settingsPath();
    QString error;
    if (!modCommon_INI::WriteINI(kSection, QStringLiteral("lottery"),
                                 ui->cboLottery->currentData().toString(), path, &error) ||
        !modCommon_INI::WriteINI(kSection, QStringLiteral("lines"),
                                 QString::number(ui->txtLines->value()), path, &error))
        MsgBox(tr("The choices of this window could not be kept for the next time.\r\n\r\n%1")
                   .arg(error),
               vbInformation, tr("Quick Picks"));
}

void frmQuickPicks::done(int result) {
    if (isVisible())
        Form_Unload();
    QDialog::done(result);
}

void frmQuickPicks::FillLotteryList() {
    QComboBox* list = ui->cboLottery;
    list->clear();
    list->addItem(tr("My pools"), QuickPool::MyPoolsKey());
    for (const modORV::LottoRef& record : LotteryList::ByTitle())
        list->addItem(record->Title(), record->Key().toLower());
}

std::optional<QuickPool> frmQuickPicks::ChosenPool(bool tell) {
    const QString key = ui->cboLottery->currentData().toString();
    if (key == QuickPool::MyPoolsKey()) {
        if (tell)
            return QuickPool::FromForm(myPools);
        QuietForm quiet(myPools);
        return QuickPool::FromForm(quiet);
    }
    const modORV::LottoRef record = LotteryList::FindByKey(key);
    return record ? QuickPool::FromRecord(*record) : std::nullopt;
}

void frmQuickPicks::DrawChosen(bool tell) {
    pool = ChosenPool(tell);
    asked = ui->txtLines->value();
    lines = pool ? QuickPicker::DrawLines(*pool, asked) : QuickLines();
    ShowLines();
}

void frmQuickPicks::cboLottery_Click() {
    DrawChosen(true);
}

void frmQuickPicks::cmdDraw_Click() {
    DrawChosen(true);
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
        for (int i = 1; i <= extraCount; ++i)
            headings << tr("Extra %1").arg(i);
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
    grid->resizeColumnsToContents();
    // Two-digit numbers under one-word headings would leave the columns cramped.
    for (int column = 0; column < grid->columnCount(); ++column)
        grid->setColumnWidth(column, qMax(grid->columnWidth(column), kMinColumnWidth));
    ui->lblOdds->setText(OddsText());
    for (QPushButton* button : {ui->cmdCopy, ui->cmdSave, ui->cmdPrint})
        button->setEnabled(lines.Count() > 0);
}

QString frmQuickPicks::OddsText() const {
    if (!pool || lines.Count() == 0)
        return {};
    QString text = tr("Odds of the top prize: %1").arg(QuickOdds::Summary(*pool, lines.Count()));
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

void frmQuickPicks::cmdSave_Click() {
    if (lines.Count() == 0)
        return;
    QString filter = TextFilter();
    const QString path = savePathAsker(this, &filter);
    if (path.isEmpty())
        return;
    const bool csv =
        filter == CsvFilter() || path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
    const QByteArray bytes =
        QuickFormat::FormatLines(lines, csv ? QuickFormat::Format::Csv : QuickFormat::Format::Text);
    // Written beside the old file and renamed over it, so a failure leaves the old one whole.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return;
    MsgBox(tr("The lines could not be saved to %1.\r\n\r\n%2")
               .arg(QDir::toNativeSeparators(path), file.errorString()),
           vbInformation, tr("Save Quick Picks"));
}

void frmQuickPicks::cmdPrint_Click() {
    if (lines.Count() == 0)
        return;
    QPrinter printer;
    printer.setDocName(tr("Quick Picks"));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(tr("Print Quick Picks"));
    if (dialog.exec() == QDialog::Accepted)
        PrintLines(printer);
}

void frmQuickPicks::PrintLines(QPrinter& printer) const {
    if (!pool || lines.Count() == 0)
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    PaintPage(painter, QRect(0, 0, page.width(), page.height()));
    painter.end();
}

void frmQuickPicks::PaintPage(QPainter& painter, const QRect& area) const {
    if (!pool || lines.Count() == 0)
        return;
    QFont titleFont = DesignFont(14, true);
    QFont textFont = DesignFont(10);
    const QString heading = QLocale().toString(QDate::currentDate(), QLocale::LongFormat) +
                            QLatin1Char('\n') + pool->PoolsText() + QLatin1Char('\n') + OddsText();
    painter.setFont(titleFont);
    QRect used =
        painter.boundingRect(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, pool->Title());
    painter.drawText(used, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, pool->Title());
    int top = used.bottom() + used.height() / 2;
    painter.setFont(textFont);
    used = painter.boundingRect(QRect(0, top, area.width(), area.height() - top),
                                Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, heading);
    painter.drawText(used, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, heading);
    top = used.bottom() + painter.fontMetrics().height();

    QStringList rows;
    for (qsizetype line = 0; line < lines.Count(); ++line)
        rows << QStringLiteral("%1.  %2").arg(line + 1).arg(
            QuickFormat::TextLine(lines.Main(line), lines.Extra(line)));

    // The lines go in columns, and the type gets smaller until every line fits the page.
    for (qreal size = 10;; size -= 0.5) {
        textFont.setPointSizeF(size);
        painter.setFont(textFont);
        const QFontMetrics metrics = painter.fontMetrics();
        int widest = 0;
        for (const QString& row : std::as_const(rows))
            widest = qMax(widest, metrics.horizontalAdvance(row));
        const int gap = metrics.horizontalAdvance(QStringLiteral("MMMM"));
        const int perColumn = qMax(1, (area.height() - top) / metrics.lineSpacing());
        const int columns = static_cast<int>((rows.size() + perColumn - 1) / perColumn);
        if (columns * (widest + gap) - gap > area.width() && size > 5)
            continue;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const int column = static_cast<int>(i / perColumn);
            const int row = static_cast<int>(i % perColumn);
            painter.drawText(column * (widest + gap),
                             top + row * metrics.lineSpacing() + metrics.ascent(), rows[i]);
        }
        break;
    }
}

void frmQuickPicks::cmdHelp_Click() {
    modCommon_Internet::OpenLink(QStringLiteral("quickpicks.html"),
                                 modCommon_Internet::SW_SHOWNORMAL);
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
