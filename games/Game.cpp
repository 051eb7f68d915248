#include "games/Game.h"

#include <QCoreApplication>

const QStringList& ResultSourceLayouts() {
    static const QStringList layouts{
        QStringLiteral("uk-lotto"),         QStringLiteral("uk-euromillions"),
        QStringLiteral("uk-thunderball"),   QStringLiteral("ny-powerball"),
        QStringLiteral("ny-mega-millions"), QStringLiteral("ny-lotto"),
        QStringLiteral("bclc-649"),
    };
    return layouts;
}

QString AmountText(const Money& money) {
    const qint64 whole = money.hundredths / 100;
    const qint64 cents = money.hundredths % 100;
    return QStringLiteral("%1%2.%3")
        .arg(money.hundredths < 0 ? QStringLiteral("-") : QString())
        .arg(whole < 0 ? -whole : whole)
        .arg(cents < 0 ? -cents : cents, 2, 10, QLatin1Char('0'));
}

QString GamePool::NumberName() const {
    if (drawn > 1 && name.endsWith(QLatin1Char('s')))
        return name.chopped(1);
    return name;
}

QString MoneyText(const Money& money) {
    QString text = AmountText(money);
    // Thousands grouped as English writes them, whatever the machine's language.
    const qsizetype point = text.indexOf(u'.');
    const qsizetype first = text.startsWith(u'-') ? 1 : 0; // the first digit
    for (qsizetype at = point - 3; at > first; at -= 3)
        text.insert(at, u',');
    return text + u' ' + money.currency;
}

QString Game::Title() const {
    QString title = country.isEmpty() ? name : country + QStringLiteral(": ") + name;
    if (!era.isEmpty())
        title += QStringLiteral(" (") + era + QLatin1Char(')');
    return title;
}

QDate Game::NextDrawOnOrAfter(const QDate& date) const {
    QDate day = date;
    for (int i = 0; i < 7 && !IsDrawDay(day); ++i)
        day = day.addDays(1);
    return day;
}

QString Game::DatesText() const {
    if (validFrom.isNull())
        return {};
    const QString from = validFrom.toString(Qt::ISODate);
    if (validTo.isNull())
        return QCoreApplication::translate("Game", "from %1").arg(from);
    return QCoreApplication::translate("Game", "from %1 to %2")
        .arg(from, validTo.toString(Qt::ISODate));
}

std::optional<NumberMask> MaskOf(const GamePool& pool, std::span<const int> numbers) {
    NumberMask mask;
    for (const int number : numbers) {
        const int bit = number - pool.lowest;
        if (bit < 0 || bit >= pool.size || bit >= kMaxPoolSize)
            return std::nullopt;
        mask.Add(bit);
    }
    return mask;
}

bool RuleHolds(const TierRule& rule, int main, int second, bool bonusMatched) {
    if (rule.asPublished || rule.main != main || rule.second != second)
        return false;
    switch (rule.bonus) {
    case BonusRule::Matched:
        return bonusMatched;
    case BonusRule::NotMatched:
        return !bonusMatched;
    case BonusRule::Any:
        break;
    }
    return true;
}

int FirstTierHolding(const Game& game, int main, int second, bool bonusMatched) {
    for (qsizetype i = 0; i < game.tiers.size(); ++i) {
        const TierRule& rule = game.tiers[i].rule;
        if (rule.asPublished)
            return TierEvaluator::kCannotTell;
        if (RuleHolds(rule, main, second, bonusMatched))
            return int(i);
    }
    return TierEvaluator::kNoPrize;
}

TierEvaluator::TierEvaluator(const Game& game)
    : m_mainCounts(qMax(game.main.drawn, 0) + 1), m_secondCounts(qMax(game.second.drawn, 0) + 1) {
    m_table.resize(qsizetype(m_mainCounts) * m_secondCounts * 2);
    for (int main = 0; main < m_mainCounts; ++main) {
        for (int second = 0; second < m_secondCounts; ++second) {
            for (int bonus = 0; bonus < 2; ++bonus)
                m_table[(main * m_secondCounts + second) * 2 + bonus] =
                    FirstTierHolding(game, main, second, bonus != 0);
        }
    }
}
