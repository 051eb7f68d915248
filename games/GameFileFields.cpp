#include "games/GameFileFields.h"

#include "games/GameOdds.h"

#include <QJsonArray>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace GameFile::detail {

namespace {

// A pool's object, or an unused pool when it is absent and may be.
GamePool ReadPool(Fields& pools, const QString& name, bool required) {
    GamePool pool;
    const std::optional<QJsonObject> object = pools.Object(name, required);
    if (!object)
        return pool;
    Fields fields(*object, pools.Field(name), pools.Problems(), pools.File());
    pool.name = fields.Text(QStringLiteral("name"), false);
    pool.drawn = fields.Whole(QStringLiteral("pick"), true, 0);
    pool.size = fields.Whole(QStringLiteral("of"), true, 0);
    pool.lowest = fields.Whole(QStringLiteral("lowest"), false, 1);
    pool.repeats = fields.Flag(QStringLiteral("repeats"));
    fields.RefuseUnknown();
    return pool;
}

std::optional<Money> ReadMoney(Fields& parent, const QString& name);

GameTier ReadTier(Fields& tiers, const QJsonValue& value, qsizetype index, int version) {
    GameTier tier;
    const QString path = tiers.Field(QStringLiteral("tiers[%1]").arg(index));
    if (!value.isObject()) {
        tiers.Problems().append({tiers.File(), 0, 0, path, Tr("must be an object in braces")});
        return tier;
    }
    Fields fields(value.toObject(), path, tiers.Problems(), tiers.File());
    tier.text = fields.Text(QStringLiteral("text"), true);
    tier.rule.asPublished = fields.Flag(QStringLiteral("as_published"));
    if (tier.rule.asPublished) {
        // A play type has no counts; a count beside it would say it has.
        for (const char* count : {"main", "second", "bonus"}) {
            if (fields.Has(QString::fromLatin1(count)))
                fields.Fail(QString::fromLatin1(count),
                            Tr("does not go with \"as_published\": a play type is not a count "
                               "of matches"));
        }
    } else {
        tier.rule.main = fields.Whole(QStringLiteral("main"), true, 0);
        tier.rule.second = fields.Whole(QStringLiteral("second"), false, 0);
        const QString bonus = fields.Has(QStringLiteral("bonus"))
                                  ? fields.Value(QStringLiteral("bonus")).toString()
                                  : QStringLiteral("any");
        if (bonus == QLatin1String("matched"))
            tier.rule.bonus = BonusRule::Matched;
        else if (bonus == QLatin1String("not matched"))
            tier.rule.bonus = BonusRule::NotMatched;
        else if (bonus != QLatin1String("any"))
            fields.Fail(QStringLiteral("bonus"),
                        Tr("must be \"matched\", \"not matched\" or \"any\""));
    }
    const QString odds = fields.Text(QStringLiteral("odds"), false);
    if (!odds.isEmpty()) {
        tier.odds = GameOdds::ParsePublished(odds);
        if (!tier.odds)
            fields.Fail(
                QStringLiteral("odds"),
                Tr("must read like \"1 in 2,330,636\" or \"1 in 38.32\", not \"%1\"").arg(odds));
    }
    tier.prize = fields.Text(QStringLiteral("prize"), false);
    if (version < 2) {
        fields.RefuseUnknown();
        return tier;
    }
    tier.amount = ReadMoney(fields, QStringLiteral("amount"));
    tier.shared = fields.Flag(QStringLiteral("shared"));
    tier.freeTicket = fields.Flag(QStringLiteral("free_ticket"));
    // A tier pays one way: two kinds named would leave the amount of a win a guess.
    QStringList kinds;
    if (fields.Has(QStringLiteral("amount")))
        kinds << QStringLiteral("amount");
    if (tier.shared)
        kinds << QStringLiteral("shared");
    if (tier.freeTicket)
        kinds << QStringLiteral("free_ticket");
    if (kinds.size() > 1)
        fields.Fail(kinds.last(), Tr("goes with only one of \"amount\", \"shared\" and "
                                     "\"free_ticket\"; this tier names %1")
                                      .arg(kinds.join(QStringLiteral(", "))));
    fields.RefuseUnknown();
    return tier;
}

const QRegularExpression& IdForm() {
    static const QRegularExpression form(QStringLiteral("^[a-z0-9][a-z0-9._-]*$"));
    return form;
}

// "2.50" as 250 hundredths; nullopt for a negative amount or one with finer parts.
std::optional<qint64> Hundredths(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double amount = value.toDouble();
    if (!(amount >= 0) || amount > 1e12)
        return std::nullopt;
    const double scaled = amount * 100;
    const double whole = std::round(scaled);
    if (std::abs(scaled - whole) > 1e-6)
        return std::nullopt;
    return qint64(whole);
}

// An object { "amount": 2.50, "currency": "GBP" } under `name`; nullopt where it is absent
// or cannot be read (the problem noted).
std::optional<Money> ReadMoney(Fields& parent, const QString& name) {
    const std::optional<QJsonObject> object = parent.Object(name, false);
    if (!object)
        return std::nullopt;
    const qsizetype problemsBefore = parent.Problems().size();
    Fields fields(*object, parent.Field(name), parent.Problems(), parent.File());
    Money money;
    if (fields.Has(QStringLiteral("amount"))) {
        if (const std::optional<qint64> hundredths =
                Hundredths(fields.Value(QStringLiteral("amount"))))
            money.hundredths = *hundredths;
        else
            fields.Fail(QStringLiteral("amount"),
                        Tr("must be a number of at least 0 with at most two decimals"));
    } else {
        fields.Fail(QStringLiteral("amount"), Tr("missing"));
    }
    money.currency = fields.Text(QStringLiteral("currency"), true);
    static const QRegularExpression code(QStringLiteral("^[A-Z]{3}$"));
    if (!money.currency.isEmpty() && !code.match(money.currency).hasMatch())
        fields.Fail(QStringLiteral("currency"),
                    Tr("must be a three-letter currency code such as \"GBP\", not \"%1\"")
                        .arg(money.currency));
    fields.RefuseUnknown();
    if (parent.Problems().size() != problemsBefore)
        return std::nullopt;
    return money;
}

void ReadPrice(Fields& top, Game& game) {
    game.price = ReadMoney(top, QStringLiteral("price"));
}

// What a file may say of the jackpot: the cash share, above 0 and at most 1, and the largest
// jackpot paid.
void ReadJackpotFields(Fields& top, Game& game) {
    if (top.Has(QStringLiteral("cash_share"))) {
        const QJsonValue value = top.Value(QStringLiteral("cash_share"));
        const double share = value.toDouble();
        if (!value.isDouble() || !(share > 0) || share > 1)
            top.Fail(QStringLiteral("cash_share"),
                     Tr("must be a number above 0 and at most 1, the cash as a share of the "
                        "advertised jackpot"));
        else
            game.cashShare = share;
    }
    game.largestJackpot = ReadMoney(top, QStringLiteral("largest_jackpot"));
}

void ReadDrawDays(Fields& top, Game& game) {
    if (!top.Has(QStringLiteral("draw_days")))
        return;
    const QJsonValue value = top.Value(QStringLiteral("draw_days"));
    if (!value.isArray()) {
        top.Fail(QStringLiteral("draw_days"), Tr("must be a list in square brackets"));
        return;
    }
    const QJsonArray days = value.toArray();
    for (qsizetype i = 0; i < days.size(); ++i) {
        const QString name = days.at(i).toString();
        int day = 0;
        for (int d = Qt::Monday; d <= Qt::Sunday; ++d)
            if (name == QLocale::c().dayName(d, QLocale::LongFormat))
                day = d;
        const QString field = QStringLiteral("draw_days[%1]").arg(i);
        if (day == 0)
            top.Fail(field,
                     Tr("must be a weekday written in full (\"Wednesday\"), not \"%1\"")
                         .arg(days.at(i).isString() ? name : days.at(i).toVariant().toString()));
        else if (game.drawDays.contains(Qt::DayOfWeek(day)))
            top.Fail(field, Tr("%1 is named twice").arg(name));
        else
            game.drawDays << Qt::DayOfWeek(day);
    }
    std::sort(game.drawDays.begin(), game.drawDays.end());
}

void ReadResultSources(Fields& top, Game& game) {
    if (!top.Has(QStringLiteral("results")))
        return;
    const QJsonValue value = top.Value(QStringLiteral("results"));
    if (!value.isArray()) {
        top.Fail(QStringLiteral("results"), Tr("must be a list in square brackets"));
        return;
    }
    const QJsonArray list = value.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString path = QStringLiteral("results[%1]").arg(i);
        if (!list.at(i).isObject()) {
            top.Fail(path, Tr("must be an object in braces"));
            continue;
        }
        Fields fields(list.at(i).toObject(), path, top.Problems(), top.File());
        ResultSource source;
        source.url = fields.Text(QStringLiteral("url"), true);
        // Results are fetched over a checked connection only: an address a file could send
        // in the clear would let anyone on the way change the draws.
        const QUrl url(source.url, QUrl::StrictMode);
        if (!source.url.isEmpty() &&
            (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()))
            fields.Fail(QStringLiteral("url"),
                        Tr("must be a whole https:// address, not \"%1\"").arg(source.url));
        source.layout = fields.Text(QStringLiteral("layout"), true);
        if (!source.layout.isEmpty() && !ResultSourceLayouts().contains(source.layout))
            fields.Fail(QStringLiteral("layout"),
                        Tr("must be one of %1, not \"%2\"")
                            .arg(ResultSourceLayouts().join(QStringLiteral(", ")), source.layout));
        const QString compressed = fields.Text(QStringLiteral("compressed"), false);
        source.zip = compressed == QLatin1String("zip");
        if (!compressed.isEmpty() && !source.zip)
            fields.Fail(QStringLiteral("compressed"),
                        Tr("must be \"zip\", not \"%1\"").arg(compressed));
        source.source = fields.Text(QStringLiteral("source"), true);
        fields.RefuseUnknown();
        if (game.results.contains(source))
            top.Fail(path, Tr("names the same address as an earlier entry"));
        else
            game.results << source;
    }
}

// The family a version 1 file's id puts it in; empty for none.
QString FamilyOfVersion1Id(const QString& id) {
    // The prefixes the shipped version 1 files used, and their families.
    static const std::pair<const char*, const char*> prefixes[] = {
        {"uk-lotto-", "uk-lotto"},          {"euromillions-", "euromillions"},
        {"uk-thunderball-", "thunderball"}, {"powerball-", "powerball"},
        {"megamillions-", "mega-millions"}, {"ny-lotto-", "ny-lotto"},
        {"canada-lotto649-", "lotto-649"},  {"eurojackpot-", "eurojackpot"},
    };
    for (const auto& [prefix, family] : prefixes)
        if (id.startsWith(QLatin1String(prefix)))
            return QString::fromLatin1(family);
    return {};
}

void ReadVersion2Fields(Fields& top, Game& game) {
    game.family = top.Text(QStringLiteral("family"), true);
    if (!game.family.isEmpty() && !IdForm().match(game.family).hasMatch())
        top.Fail(QStringLiteral("family"), Tr("must be lower-case letters, digits, '.', '-' or "
                                              "'_', starting with a letter or digit, not \"%1\"")
                                               .arg(game.family));
    game.gapAfter = top.Flag(QStringLiteral("gap_after"));
    if (game.gapAfter && !game.validTo.isValid())
        top.Fail(QStringLiteral("gap_after"), Tr("needs valid_to, the last draw before the gap"));
    ReadDrawDays(top, game);
    ReadPrice(top, game);
    ReadJackpotFields(top, game);
    if (top.Has(QStringLiteral("claim_days"))) {
        game.claimDays = top.Whole(QStringLiteral("claim_days"), false, 0);
        if (game.claimDays < 1)
            top.Fail(QStringLiteral("claim_days"), Tr("must be at least 1 day"));
    }
    game.claimRule = top.Text(QStringLiteral("claim_rule"), false);
    game.notes = top.Text(QStringLiteral("notes"), false);
    ReadResultSources(top, game);
}

} // namespace

Game ReadGame(Fields& top, int version) {
    Game game;
    game.id = top.Text(QStringLiteral("id"), true);
    if (!game.id.isEmpty() && !IdForm().match(game.id).hasMatch())
        top.Fail(QStringLiteral("id"), Tr("must be lower-case letters, digits, '.', '-' or '_', "
                                          "starting with a letter or digit, not \"%1\"")
                                           .arg(game.id));
    game.name = top.Text(QStringLiteral("name"), true);
    game.country = top.Text(QStringLiteral("country"), false);
    game.validFrom = top.Date(QStringLiteral("valid_from"), true);
    game.validTo = top.Date(QStringLiteral("valid_to"), false);
    if (game.validFrom.isValid() && game.validTo.isValid() && game.validTo < game.validFrom)
        top.Fail(QStringLiteral("valid_to"), Tr("is before valid_from"));
    game.source = top.Text(QStringLiteral("source"), false);
    if (version >= 2)
        ReadVersion2Fields(top, game);
    else
        game.family = FamilyOfVersion1Id(game.id);
    game.playsPerTicket = top.Whole(QStringLiteral("plays_per_ticket"), false, 1);

    if (const std::optional<QJsonObject> pools = top.Object(QStringLiteral("pools"), true)) {
        Fields fields(*pools, QStringLiteral("pools"), top.Problems(), top.File());
        game.main = ReadPool(fields, QStringLiteral("main"), true);
        game.second = ReadPool(fields, QStringLiteral("second"), false);
        if (const std::optional<QJsonObject> bonus =
                fields.Object(QStringLiteral("bonus"), false)) {
            Fields bonusFields(*bonus, QStringLiteral("pools.bonus"), top.Problems(), top.File());
            game.bonusBall = true;
            game.bonusName = bonusFields.Text(QStringLiteral("name"), false);
            bonusFields.RefuseUnknown();
        }
        fields.RefuseUnknown();
    }

    if (top.Has(QStringLiteral("tiers"))) {
        const QJsonValue tiers = top.Value(QStringLiteral("tiers"));
        if (!tiers.isArray()) {
            top.Fail(QStringLiteral("tiers"), Tr("must be a list in square brackets"));
        } else {
            const QJsonArray list = tiers.toArray();
            for (qsizetype i = 0; i < list.size(); ++i)
                game.tiers.append(ReadTier(top, list.at(i), i, version));
        }
    } else {
        top.Fail(QStringLiteral("tiers"), Tr("missing"));
    }
    return game;
}

} // namespace GameFile::detail
