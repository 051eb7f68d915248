#include "quickpicks/LotteryList.h"

#include <algorithm>

namespace LotteryList {

QList<modORV::LottoRef> ByTitle() {
    QList<modORV::LottoRef> records;
    for (const modORV::LottoRef& record : modORV::colLotteries()) {
        if (record)
            records.append(record);
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const modORV::LottoRef& a, const modORV::LottoRef& b) {
                         return QString::compare(a->Title(), b->Title(), Qt::CaseInsensitive) < 0;
                     });
    return records;
}

modORV::LottoRef FindByKey(QStringView key) {
    for (const modORV::LottoRef& record : modORV::colLotteries()) {
        if (record && record->Key().compare(key, Qt::CaseInsensitive) == 0)
            return record;
    }
    return nullptr;
}

} // namespace LotteryList
