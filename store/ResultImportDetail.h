#pragma once

#include <QString>

// Inside the store library: what the era rules and the import runs share.
namespace ResultImport::detail {

// Every text of an import, in the one translation context "ResultImport".
QString Tr(const char* text);

} // namespace ResultImport::detail
