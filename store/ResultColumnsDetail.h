#pragma once

#include <QChar>
#include <QString>

// Inside the store library: what the choice of columns and the reading of rows through it
// share.
namespace ResultColumns::detail {

// Every text of a choice of columns, in the one translation context "ResultColumns".
QString Tr(const char* text);

// The byte the CSV reader splits fields at for a chosen or guessed delimiter.
char DelimiterByte(QChar delimiter);

} // namespace ResultColumns::detail
