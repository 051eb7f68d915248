#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The types lines and tickets are written as.
QString TextFileFilter();
QString CsvFileFilter();

// Asks where to save in the file dialog: it opens in `folder` with `fileName` proposed and
// offers `filters`, the first chosen. The empty text cancels; otherwise `selectedFilter`
// receives the filter chosen.
QString ChooseSaveFile(QWidget* owner, const QString& title, const QString& folder,
                       const QString& fileName, const QStringList& filters,
                       QString* selectedFilter);

// Where a save goes and in which type: CSV when its filter or its name's extension says so;
// a name with no extension gets the one of its type.
struct SaveTarget {
    QString path;
    bool csv = false;
};
SaveTarget SaveTargetFor(const QString& path, const QString& selectedFilter);

// Saves `bytes` as the whole of the chosen file (a failure leaves an old file whole) and
// tells a failure in the windows' one wording: "The <what> could not be saved to <file>."
// and the reason, under `title`. True when saved.
bool SaveChosenFile(const QString& path, const QByteArray& bytes, const QString& what,
                    const QString& title);
