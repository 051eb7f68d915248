#include "dialogs/ChooseSaveFile.h"

#include "runtime/MsgBox.h"
#include "runtime/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// "CSV files (*.csv)" gives "csv".
QString FilterSuffix(const QString& filter) {
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.(\\w+)"));
    return pattern.match(filter).captured(1);
}

} // namespace

QString TextFileFilter() {
    return QCoreApplication::translate("ChooseSaveFile", "Text files (*.txt)");
}

QString CsvFileFilter() {
    return QCoreApplication::translate("ChooseSaveFile", "CSV files (*.csv)");
}

QString ChooseSaveFile(QWidget* owner, const QString& title, const QString& folder,
                       const QString& fileName, const QStringList& filters,
                       QString* selectedFilter) {
    QFileDialog dialog(owner, title, folder, filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(fileName);
    // The dialog adds the chosen type's extension itself, so it also asks before replacing a
    // file of the name it then gives.
    dialog.setDefaultSuffix(FilterSuffix(filters.value(0)));
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString& filter) { dialog.setDefaultSuffix(FilterSuffix(filter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

SaveTarget SaveTargetFor(const QString& path, const QString& selectedFilter) {
    SaveTarget target{path, selectedFilter == CsvFileFilter() ||
                                path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)};
    if (QFileInfo(path).suffix().isEmpty())
        target.path += target.csv ? QStringLiteral(".csv") : QStringLiteral(".txt");
    return target;
}

bool SaveChosenFile(const QString& path, const QByteArray& bytes, const QString& what,
                    const QString& title) {
    QString error;
    if (WriteWholeFile(path, bytes, &error))
        return true;
    MsgBox(
        QCoreApplication::translate("ChooseSaveFile", "The %1 could not be saved to %2.\r\n\r\n%3")
            .arg(what, QDir::toNativeSeparators(path), error),
        vbInformation, title);
    return false;
}
