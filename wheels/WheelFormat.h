#pragma once

#include "wheels/WheelBudget.h"
#include "wheels/WheelSearch.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// A built wheel as text, CSV or JSON, over the player's numbers (MapWheelOnto) or 1..v.
//   text: "3, 11, 19, 27, 38, 41", one ticket a line
//   CSV:  a header row "ticket,n1,...,nk", then one row per ticket
//   JSON: {"v":12,"k":6,"t":3,"m":3,"tickets":[[...],...],"lower_bound":14,"unmet":0,
//          "seconds":1.5} on one line
namespace WheelFormat {

enum class Format { Text, Csv, Json };

// "text", "csv" or "json", in any case; nullopt for anything else.
std::optional<Format> FormatNamed(QStringView name);

QByteArray FormatWheel(const WheelResult& result, const QList<QList<int>>& tickets, Format format);

// The size beside its bound: "15 tickets; no wheel can have fewer than 15" when the bound is
// reached, else "163 tickets; at least 87 are needed".
QString SizeText(qsizetype tickets, qint64 lowerBound);

// The share of m-sets met as a percentage, never rounded up to 100 while one is unmet:
// "100", "99.9999".
QString CoveragePercent(const WheelVerdict& verdict);

// What a budget wheel meets: "10 tickets meet 1,218 of 1,365 draws of 4 numbers (89.2307%)
// with 4 or more in one ticket".
QString BudgetText(const BudgetWheelResult& result);

// The budget wheel as the wheel it is, its unmet m-sets in the verdict, for FormatWheel.
WheelResult AsWheelResult(const BudgetWheelResult& result);

} // namespace WheelFormat
