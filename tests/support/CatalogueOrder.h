#pragma once

#include "catalogue/modORV.h"

#include <QList>

#include <algorithm>

// The catalogue's lotteries by title without regard to case, equal titles in catalogue
// order: the order the windows list the 2002 records in. LoadLotteries must have run.
inline QList<modORV::LottoRef> CatalogueByTitle() {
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
