#pragma once

#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Reads a tab-separated fixture whose first line names the columns. Each row comes back as
// column name -> text; a broken file gives no rows, which every test that uses it notices.
inline QList<QHash<QString, QString>> ReadFixture(const QString& fileName) {
    QList<QHash<QString, QString>> rows;
    QFile file(QStringLiteral(ORV_TEST_DATA_DIR "/") + fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const QStringList header = lines.value(0).split(QLatin1Char('\t'));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        if (cells.size() != header.size())
            return {};
        QHash<QString, QString> row;
        for (qsizetype c = 0; c < header.size(); ++c)
            row.insert(header[c], cells[c]);
        rows.append(row);
    }
    return rows;
}
