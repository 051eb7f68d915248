#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` as the whole new content of `path`: written beside the old file and renamed
// over it, so a failure (a full disk, a folder that is gone) leaves the old file whole.
// On failure `error` holds the reason.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
