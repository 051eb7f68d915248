#pragma once

#include "catalogue/modORV.h"

#include <QList>
#include <QStringView>

// The catalogue's lotteries as the quick-pick front ends offer them. Both read the module's
// records, so LoadLotteries must have run.
namespace LotteryList {

// The record whose Key matches without regard to case; nullptr for none.
modORV::LottoRef FindByKey(QStringView key);

} // namespace LotteryList
