#pragma once

#include <QStringView>

namespace modCommon_Number {

// True when the text is a number written without a decimal point.
bool IsWholeNumber(QStringView text);

} // namespace modCommon_Number
