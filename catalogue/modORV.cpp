#include "catalogue/modORV.h"

#include "catalogue/CatalogueTables.h"

#include <QHash>
#include <QString>

namespace modORV {

namespace {

QList<LottoRef>& Collection() {
    static QList<LottoRef> collection;
    return collection;
}

// One reference per built-in lottery, reached by its Key.
QHash<QString, LottoRef>& References() {
    static QHash<QString, LottoRef> references;
    return references;
}

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

LottoRef BuildRecord(const CatalogueTables::LotteryRow& row) {
    auto record = std::make_shared<Lotto>();
    record->SetCountry(Text(row.country));
    record->SetName(Text(row.name));
    // Formed from what the record holds, so title and name can never disagree.
    record->SetTitle(record->Country() + QStringLiteral(": ") + record->Name());
    record->SetKey(Text(row.key));
    record->SetLogo(Text(row.logo));
    record->SetPicture(Text(row.picture));
    record->SetMainBalls(row.mainBalls);
    record->SetMainLower(row.mainLower);
    record->SetMainUpper(row.mainUpper);
    record->SetExtraBalls(row.extraBalls);
    record->SetExtraLower(row.extraLower);
    record->SetExtraUpper(row.extraUpper);
    record->SetMainDuplicate(row.mainDuplicate);
    record->SetSortBalls(row.sortBalls);
    record->SetOddsOverall(Text(row.oddsOverall));
    if (row.described == CatalogueTables::Described::ByName)
        record->SetDescription(record->Name() + QLatin1Char('.'));
    else
        record->SetDescription(Text(row.description));
    record->SetRules(Text(row.rules));
    return record;
}

} // namespace

const QList<LottoRef>& colLotteries() {
    return Collection();
}

LottoRef Lottery(QStringView key) {
    return References().value(key.toString());
}

void LoadLotteries() {
    QHash<QString, LottoRef>& references = References();
    for (const CatalogueTables::LotteryRow& row : CatalogueTables::Lotteries())
        references.insert(Text(row.key), BuildRecord(row));
    for (const CatalogueTables::TierRow& tier : CatalogueTables::Tiers()) {
        if (const LottoRef& record = references.value(Text(tier.key))) {
            record->SetMatch(tier.tier, Text(tier.match));
            record->SetOdds(tier.tier, Text(tier.odds));
        }
    }
    FillLotteryCollection();
}

void FillLotteryCollection() {
    QList<LottoRef> collection;
    for (const CatalogueTables::LotteryRow& row : CatalogueTables::Lotteries()) {
        if (LottoRef record = Lottery(Text(row.key)))
            collection.append(std::move(record));
    }
    Collection() = std::move(collection);
}

} // namespace modORV
