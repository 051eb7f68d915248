#include "games/GameFile.h"

#include "games/GameCheck.h"
#include "games/GameFileFields.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace GameFile {

using namespace detail;

namespace {

// 1-based line and column of a byte offset into the text.
void LineAndColumn(const QByteArray& json, int offset, int* line, int* column) {
    *line = 1;
    *column = 1;
    offset = qBound(0, offset, int(json.size()));
    for (int i = 0; i < offset; ++i) {
        if (json[i] == '\n') {
            ++*line;
            *column = 1;
        } else if ((json[i] & 0xC0) != 0x80) { // count characters, not UTF-8 bytes
            ++*column;
        }
    }
}

} // namespace

QString Problem::Text() const {
    const QString name = QDir::toNativeSeparators(file);
    if (line > 0)
        return QStringLiteral("%1:%2:%3: %4").arg(name).arg(line).arg(column).arg(message);
    if (!field.isEmpty())
        return QStringLiteral("%1: %2: %3").arg(name, field, message);
    return QStringLiteral("%1: %2").arg(name, message);
}

Result Parse(const QByteArray& json, const QString& file) {
    Result result;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        Problem problem{file, 0, 0, {}, Tr("not valid JSON: %1").arg(error.errorString())};
        LineAndColumn(json, error.offset, &problem.line, &problem.column);
        result.problems.append(problem);
        return result;
    }
    if (!document.isObject()) {
        result.problems.append({file, 0, 0, {}, Tr("a game file holds one object in braces")});
        return result;
    }

    Fields top(document.object(), {}, result.problems, file);
    const int version = top.Whole(QStringLiteral("format_version"), true, 0);
    if (version != 0 && (version < 1 || version > kFormatVersion)) {
        top.Fail(QStringLiteral("format_version"),
                 Tr("version %1 is not one this program reads (it reads versions 1 to %2)")
                     .arg(version)
                     .arg(kFormatVersion));
        return result; // a later version may mean anything by its fields
    }

    Game game = ReadGame(top, version);
    top.RefuseUnknown();

    // The rules are judged only once every field could be read as what it should be.
    if (result.problems.isEmpty()) {
        for (const GameCheck::Problem& problem : GameCheck::Check(game))
            result.problems.append({file, 0, 0, problem.field, problem.message});
    }
    if (result.problems.isEmpty()) {
        game.file = file;
        result.game = game;
    }
    return result;
}

Result Read(const QString& path) {
    // A game file is a few kilobytes; a huge one is not a game and must not slow the start.
    constexpr qint64 kLargest = 1024 * 1024;
    Result result;
    // A device or a pipe named like a game file would never end, or never begin.
    if (const QFileInfo info(path); info.exists() && !info.isFile()) {
        result.problems.append({path, 0, 0, {}, Tr("is not a regular file")});
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.problems.append({path, 0, 0, {}, Tr("cannot be read: %1").arg(file.errorString())});
        return result;
    }
    // Read at most one byte beyond the limit: the size a file gives is not always the truth.
    const QByteArray json = file.read(kLargest + 1);
    if (json.size() > kLargest) {
        result.problems.append(
            {path, 0, 0, {}, Tr("is larger than 1 MB, far more than a game file holds")});
        return result;
    }
    return Parse(json, path);
}

} // namespace GameFile
