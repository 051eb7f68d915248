#include "quickpicks/LotteryList.h"

namespace LotteryList {

modORV::LottoRef FindByKey(QStringView key) {
    for (const modORV::LottoRef& record : modORV::colLotteries()) {
        if (record && record->Key().compare(key, Qt::CaseInsensitive) == 0)
            return record;
    }
    return nullptr;
}

} // namespace LotteryList
