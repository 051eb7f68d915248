#pragma once

#include "quickpicks/QuickLines.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <span>

// Quick-pick lines as plain text, CSV or JSON, the same numbers in each.
//   text: "3, 11, 19, 27, 38 + 2, 9", one line each
//   CSV:  a header row "line,main1,...,main5,extra1,extra2", then one row per line
//   JSON: {"lines": [{"main": [3, 11, 19, 27, 38], "extra": [2, 9]}, ...]}
namespace QuickFormat {

enum class Format { Text, Csv, Json };

// "text", "csv" or "json", in any case; nullopt for anything else.
std::optional<Format> FormatNamed(QStringView name);

// Receives the output piece by piece; false stops the writing.
using Sink = std::function<bool(QByteArrayView)>;

// Writes in pieces of some tens of kilobytes, so that a million lines never sit in memory
// twice. False as soon as the sink refuses a piece.
bool WriteLines(const QuickLines& lines, Format format, const Sink& sink);

// The whole output at once, for the window.
QByteArray FormatLines(const QuickLines& lines, Format format);

// One line as the text format writes it.
QString TextLine(std::span<const qint16> main, std::span<const qint16> extra);

} // namespace QuickFormat
