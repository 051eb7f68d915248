#include "dialogs/frmImportColumns.h"

#include "ui_frmImportColumns.h"

#include "runtime/MsgBox.h"

#include <QCryptographicHash>
#include <QHeaderView>
#include <QPushButton>

namespace {

constexpr const char* kSection = "Import Columns";

QString Tr(const char* text) {
    return QCoreApplication::translate("frmImportColumns", text);
}

// The columns a list names, "5-9" or "boule_1, boule_2", as the choice holds them.
QStringList ListOf(const QString& text) {
    QStringList list;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            list << part.trimmed();
    return list;
}

void Choose(QComboBox* box, const QString& column) {
    const int index = box->findData(column);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

} // namespace

frmImportColumns::frmImportColumns(const QByteArray& bytes_,
                                   std::function<SettingsFiles()> settingsFiles, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmImportColumns>()), bytes(bytes_),
      choices(QLatin1String(kSection), std::move(settingsFiles)) {
    ui->setupUi(this);
    ui->cboDelimiter->addItem(Tr("guessed from the file"), QString());
    ui->cboDelimiter->addItem(Tr("commas"), QStringLiteral(","));
    ui->cboDelimiter->addItem(Tr("semicolons"), QStringLiteral(";"));
    ui->cboDelimiter->addItem(Tr("tabs"), QStringLiteral("tab"));
    for (const DateFormatPreset& preset : DateFormatPresets())
        ui->cboDateFormat->addItem(preset.format);
    // A file that opens with a draw has no header to name its columns.
    const FilePreview first = PreviewFile(bytes, QChar(), 1);
    ui->chkHeader->setChecked(first.rows.isEmpty() || LooksLikeHeader(first.rows.front()));

    connect(ui->cboDelimiter, &QComboBox::activated, this, &frmImportColumns::cboDelimiter_Click);
    connect(ui->chkHeader, &QCheckBox::clicked, this, &frmImportColumns::chkHeader_Click);
    connect(ui->btnBox, &QDialogButtonBox::accepted, this, &frmImportColumns::btnBox_Accepted);
    connect(ui->btnBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    ShowPreview();
    // A file of a shape met before gets the choice made for it then.
    const QString key = ShapeKey();
    QString ignored;
    if (const std::optional<ColumnChoice> kept = ParseColumnChoice(
            choices.Text(key), choices.Text(key + QStringLiteral("-format")),
            choices.Text(key + QStringLiteral("-delimiter")),
            choices.Text(key + QStringLiteral("-header")) != QLatin1String("0"), &ignored))
        ShowChoice(*kept);
    else
        ui->cboDateFormat->setCurrentIndex(0);
}

frmImportColumns::~frmImportColumns() = default;

QString frmImportColumns::ShapeKey() const {
    const QByteArray line = FirstLine(bytes).toUtf8();
    return QString::fromLatin1(
        QCryptographicHash::hash(line, QCryptographicHash::Sha1).toHex().left(16));
}

void frmImportColumns::ShowPreview() {
    const QString delimiter = ui->cboDelimiter->currentData().toString();
    preview = PreviewFile(bytes,
                          delimiter == QLatin1String("tab") ? QChar(u'\t')
                          : delimiter.isEmpty()             ? QChar()
                                                            : delimiter.front(),
                          kPreviewRows + 1);
    const bool header = ui->chkHeader->isChecked();
    QTableWidget* grid = ui->grdPreview;
    grid->clear();
    int columns = 0;
    for (const QStringList& row : preview.rows)
        columns = std::max(columns, int(row.size()));
    grid->setColumnCount(columns);
    const QStringList names =
        header && !preview.rows.isEmpty() ? preview.rows.front() : QStringList();
    const qsizetype first = header ? 1 : 0;
    grid->setRowCount(int(std::max<qsizetype>(0, preview.rows.size() - first)));
    QStringList titles;
    for (int column = 0; column < columns; ++column)
        titles << (column < names.size() && !names[column].isEmpty()
                       ? QStringLiteral("%1: %2").arg(column + 1).arg(names[column])
                       : QString::number(column + 1));
    grid->setHorizontalHeaderLabels(titles);
    for (qsizetype r = first; r < preview.rows.size(); ++r)
        for (int column = 0; column < preview.rows[r].size(); ++column)
            grid->setItem(int(r - first), column, new QTableWidgetItem(preview.rows[r][column]));
    grid->resizeColumnsToContents();

    // The column lists keep what was chosen where the column is still there.
    for (QComboBox* box : {ui->cboDate, ui->cboBonus, ui->cboLottery}) {
        const QString chosen = box->currentData().toString();
        box->clear();
        if (box != ui->cboDate)
            box->addItem(Tr("(none)"), QString());
        for (int column = 0; column < columns; ++column)
            box->addItem(titles[column], QString::number(column + 1));
        Choose(box, chosen);
    }
    if (!preview.error.isEmpty())
        ui->lblIntro->setText(Tr("This file cannot be read: %1").arg(preview.error));
}

ColumnChoice frmImportColumns::Choice() const {
    ColumnChoice choice;
    const QString delimiter = ui->cboDelimiter->currentData().toString();
    choice.delimiter = delimiter == QLatin1String("tab") ? QChar(u'\t')
                       : delimiter.isEmpty()             ? QChar()
                                                         : delimiter.front();
    choice.header = ui->chkHeader->isChecked();
    choice.date = ui->cboDate->currentData().toString();
    choice.dateFormat = DateFormatNamed(ui->cboDateFormat->currentText().trimmed());
    choice.main = ListOf(ui->txtMain->text());
    choice.second = ListOf(ui->txtSecond->text());
    choice.bonus = ui->cboBonus->currentData().toString();
    choice.game = ui->cboLottery->currentData().toString();
    return choice;
}

void frmImportColumns::ShowChoice(const ColumnChoice& choice) {
    Choose(ui->cboDelimiter, DelimiterText(choice.delimiter));
    ui->chkHeader->setChecked(choice.header);
    ShowPreview();
    Choose(ui->cboDate, choice.date);
    ui->cboDateFormat->setCurrentText(choice.dateFormat);
    ui->txtMain->setText(choice.main.join(QStringLiteral(",")));
    ui->txtSecond->setText(choice.second.join(QStringLiteral(",")));
    Choose(ui->cboBonus, choice.bonus);
    Choose(ui->cboLottery, choice.game);
}

void frmImportColumns::cboDelimiter_Click() {
    ShowPreview();
}

void frmImportColumns::chkHeader_Click() {
    ShowPreview();
}

void frmImportColumns::btnBox_Accepted() {
    const ColumnChoice choice = Choice();
    // The choice is tried on the file before it is taken: a column it lacks, or no row
    // read at all (a wrong date format), is told here, where it can still be changed.
    const ResultFileContents contents = ReadWithColumns(bytes, choice);
    QString problem = contents.error;
    if (problem.isEmpty() && contents.rows.isEmpty() && !contents.problems.isEmpty())
        problem = Tr("no row can be read: line %1: %2")
                      .arg(contents.problems.front().line)
                      .arg(contents.problems.front().reason);
    if (!problem.isEmpty()) {
        MsgBox(Tr("These columns do not fit the file: %1").arg(problem), vbOKOnly, windowTitle());
        return;
    }
    const QString key = ShapeKey();
    choices.Keep({{key, ColumnsText(choice)},
                  {key + QStringLiteral("-format"), choice.dateFormat},
                  {key + QStringLiteral("-delimiter"), DelimiterText(choice.delimiter)},
                  {key + QStringLiteral("-header"),
                   choice.header ? QStringLiteral("1") : QStringLiteral("0")}},
                 windowTitle());
    accept();
}

std::optional<ColumnChoice> frmImportColumns::Ask(const QByteArray& bytes) {
    frmImportColumns window(bytes, CurrentSettingsFiles);
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.Choice();
}
