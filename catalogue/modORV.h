#pragma once

#include "catalogue/Lotto.h"

#include <QList>
#include <QStringView>

#include <memory>

// The program-wide objects: the built-in lotteries, held for the whole run both by one
// reference per lottery (reached by its Key) and by the ordered collection colLotteries.
namespace modORV {

using LottoRef = std::shared_ptr<Lotto>;

// The built-in records in catalogue order; empty until LoadLotteries has run.
const QList<LottoRef>& colLotteries();

// The module's reference to the built-in record with that Key; nullptr for any other key
// or before LoadLotteries.
LottoRef Lottery(QStringView key);

// Creates and fills every built-in record, replacing any earlier ones, then calls
// FillLotteryCollection. Running it again still leaves one record per lottery.
void LoadLotteries();

// Makes colLotteries a new collection of the module's references, in catalogue order.
void FillLotteryCollection();

} // namespace modORV
