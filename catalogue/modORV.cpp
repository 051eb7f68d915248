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

void Fill(const LottoRef& record, const CatalogueTables::LotteryRow& row) {
    record->SetCountry(Text(row.country));
    record->SetName(Text(row.name));
    // Read back rather than taken from the row, so the title shows what the record holds.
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
    for (const CatalogueTables::TierRow& tier : CatalogueTables::Tiers()) {
        if (qstrcmp(tier.key, row.key) == 0) {
            record->SetMatch(tier.tier, Text(tier.match));
            record->SetOdds(tier.tier, Text(tier.odds));
        }
    }
}

} // namespace

const QList<LottoRef>& colLotteries() {
    return Collection();
}

LottoRef Lottery(QStringView key) {
    return References().value(key.toString());
}

void LoadLotteries() {
    for (const CatalogueTables::LotteryRow& row : CatalogueTables::Lotteries()) {
        // Replacing the reference lets go of any earlier load's record; the collection
        // lets go of it when it is filled afresh below.
        auto record = std::make_shared<Lotto>();
        References().insert(Text(row.key), record);
        Fill(record, row);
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
