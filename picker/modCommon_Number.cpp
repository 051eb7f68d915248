#include "picker/modCommon_Number.h"

#include "runtime/Conversions.h"

namespace modCommon_Number {

bool IsWholeNumber(QStringView text) {
    if (text.isEmpty() || text.contains(u'.'))
        return false;
    return IsNumeric(text);
}

} // namespace modCommon_Number
