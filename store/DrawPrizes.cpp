#include "store/DrawPrizes.h"

#include "store/StoreRows.h"
#include "store/TicketStore.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("DrawPrizes", text);
}

bool IsSeparator(QChar c) {
    return c == u',' || c == u'.';
}

// The digits, commas, points and spaces of an amount as hundredths: the last comma or point
// followed by one or two digits is the decimal one, every other mark groups thousands. nullopt
// where the text is no such number.
std::optional<qint64> Hundredths(const QString& number) {
    if (number.isEmpty() || IsSeparator(number.front()) || IsSeparator(number.back()))
        return std::nullopt;
    qsizetype point = -1;
    const qsizetype last = std::max(number.lastIndexOf(u','), number.lastIndexOf(u'.'));
    if (last >= 0 && number.size() - last - 1 <= 2)
        point = last;
    const QString whole = point < 0 ? number : number.left(point);
    const QString fraction = point < 0 ? QString() : number.mid(point + 1);
    // Grouping: one kind of mark, other than the decimal one, with three digits after each.
    QChar group;
    qsizetype run = 0;
    bool grouped = false;
    QString digits;
    for (QChar c : whole) {
        if (c.isDigit()) {
            digits += c;
            ++run;
            continue;
        }
        if ((!group.isNull() && c != group) || (point >= 0 && c == number[point]) ||
            (grouped && run != 3) || run == 0 || run > 3)
            return std::nullopt;
        group = c;
        grouped = true;
        run = 0;
    }
    if (grouped && run != 3)
        return std::nullopt;
    // Fifteen digits are more than any prize, and stay well inside the hundredths' range.
    if (digits.isEmpty() || digits.size() > 15)
        return std::nullopt;
    qint64 value = digits.toLongLong() * 100;
    if (fraction.size() == 1)
        value += fraction.toLongLong() * 10;
    else if (fraction.size() == 2)
        value += fraction.toLongLong();
    return value;
}

} // namespace

const TierPrize* PrizeOfTier(const QList<TierPrize>& prizes, int tier) {
    const auto found = std::find_if(prizes.cbegin(), prizes.cend(),
                                    [tier](const TierPrize& prize) { return prize.tier == tier; });
    return found == prizes.cend() ? nullptr : &*found;
}

QString CurrencyOfText(const QString& text) {
    const QString token = text.trimmed();
    if (token.isEmpty())
        return {};
    static const std::array<std::pair<const char16_t*, const char*>, 6> Named{{
        {u"€", "EUR"},
        {u"Ft", "HUF"},
        {u"£", "GBP"},
        {u"zł", "PLN"},
        {u"Kč", "CZK"},
        {u"kr", ""}, // Danish, Norwegian and Swedish alike: which one is not told
    }};
    for (const auto& [name, code] : Named)
        if (token.compare(QString::fromUtf16(name), Qt::CaseInsensitive) == 0)
            return QLatin1String(code);
    if (token.size() == 3 && std::all_of(token.begin(), token.end(),
                                         [](QChar c) { return c.isLetter() && c.unicode() < 128; }))
        return token.toUpper();
    return {};
}

TierPrize PrizeFromText(int tier, const QString& text, const QString& currency) {
    TierPrize prize;
    prize.tier = tier;
    const QString given = text.trimmed();
    if (given.isEmpty()) {
        prize.reason = Tr("the file gives no amount");
        return prize;
    }
    // Spaces of any width group thousands ("40 004 420 Ft"); what stands before or after the
    // number is its currency.
    // A space between digits is kept as one, to be checked as the grouping it should be.
    QString compact;
    for (qsizetype at = 0; at < given.size(); ++at) {
        if (!given[at].isSpace()) {
            compact += given[at];
            continue;
        }
        qsizetype next = at;
        while (next < given.size() && given[next].isSpace())
            ++next;
        if (!compact.isEmpty() && compact.back().isDigit() && next < given.size() &&
            given[next].isDigit())
            compact += u' ';
        at = next - 1;
    }
    qsizetype first = 0;
    while (first < compact.size() && !compact[first].isDigit())
        ++first;
    qsizetype end = compact.size();
    while (end > first && !compact[end - 1].isDigit())
        --end;
    const QString before = compact.left(first);
    const QString after = compact.mid(end);
    const std::optional<qint64> hundredths = Hundredths(compact.mid(first, end - first));
    if (!hundredths || (!before.isEmpty() && !after.isEmpty())) {
        prize.reason = Tr("\"%1\" is not an amount").arg(given.left(40));
        return prize;
    }
    const QString token = before.isEmpty() ? after : before;
    const QString named = CurrencyOfText(token);
    if (!token.isEmpty() && named.isEmpty()) {
        prize.reason = Tr("the currency \"%1\" of \"%2\" is not known").arg(token, given.left(40));
        return prize;
    }
    if (*hundredths == 0) {
        prize.reason = Tr("the file gives 0: nobody won the tier in this draw");
        return prize;
    }
    const QString code = named.isEmpty() ? currency.trimmed().toUpper() : named;
    if (code.isEmpty()) {
        prize.reason =
            Tr("\"%1\" names no currency, and none was given for the file").arg(given.left(40));
        return prize;
    }
    prize.amount = Money{*hundredths, code};
    return prize;
}

std::optional<TierPrize> TypedPrize(const Game& game, const QString& tier, const QString& amount,
                                    QString& error) {
    const QString title = game.Title();
    const QString name = tier.trimmed();
    bool number = false;
    int index = name.toInt(&number) - 1;
    if (!number) {
        index = -1;
        for (qsizetype at = 0; at < game.tiers.size(); ++at)
            if (game.tiers[at].text.compare(name, Qt::CaseInsensitive) == 0)
                index = int(at);
    }
    if (index < 0 || index >= game.tiers.size()) {
        error = number ? Tr("%1 has no tier %2: its tiers are 1 to %3")
                             .arg(title, name)
                             .arg(game.tiers.size())
                       : Tr("%1 has no tier \"%2\"").arg(title, name);
        return std::nullopt;
    }
    const GameTier& of = game.tiers[index];
    if (of.amount || of.freeTicket) {
        error = Tr("the tier %1 of %2 pays %3 in every draw")
                    .arg(of.text, title, of.amount ? MoneyText(*of.amount) : Tr("a free ticket"));
        return std::nullopt;
    }
    TierPrize prize = PrizeFromText(index, amount, game.price ? game.price->currency : QString());
    if (!prize.amount) {
        error = Tr("the amount for %1: %2").arg(of.text, prize.reason);
        return std::nullopt;
    }
    return prize;
}

std::optional<QList<TierPrize>> TypedPrizes(const Game& game, const QString& text, QString& error) {
    QList<TierPrize> prizes;
    for (const QString& part : text.split(u';', Qt::SkipEmptyParts)) {
        if (part.trimmed().isEmpty())
            continue;
        const qsizetype equals = part.indexOf(u'=');
        if (equals < 0) {
            error = Tr("\"%1\" gives no tier: type it as TIER=AMOUNT, such as 2=1305,60")
                        .arg(part.trimmed());
            return std::nullopt;
        }
        std::optional<TierPrize> prize =
            TypedPrize(game, part.left(equals), part.mid(equals + 1), error);
        if (!prize)
            return std::nullopt;
        if (PrizeOfTier(prizes, prize->tier) != nullptr) {
            error = Tr("the tier %1 is given twice").arg(game.tiers[prize->tier].text);
            return std::nullopt;
        }
        prizes << *prize;
    }
    return prizes;
}

PrizeWriter::PrizeWriter(SqliteDatabase& db)
    : m_Insert(db, "INSERT INTO draw_prizes(draw, tier, hundredths, currency, reason) "
                   "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT(draw, tier) DO UPDATE SET "
                   "hundredths = excluded.hundredths, currency = excluded.currency, "
                   "reason = excluded.reason"),
      m_Read(db, "SELECT tier, hundredths, currency, reason FROM draw_prizes WHERE draw = ?1"),
      m_Id(db, "SELECT id FROM draws WHERE game = ?1 AND draw_date = ?2 AND sequence = ?3") {}

bool PrizeWriter::StoreNew(qint64 draw, const QList<TierPrize>& prizes) {
    for (const TierPrize& prize : prizes) {
        m_Insert.Bind(1, draw);
        m_Insert.Bind(2, qint64{prize.tier});
        if (prize.amount) {
            m_Insert.Bind(3, prize.amount->hundredths);
            m_Insert.Bind(4, prize.amount->currency);
        } else {
            m_Insert.BindNull(3);
            m_Insert.Bind(4, QString());
        }
        m_Insert.Bind(5, prize.amount ? QString() : prize.reason);
        if (!m_Insert.Run())
            return false;
    }
    return true;
}

PrizeWriter::Merge PrizeWriter::AddToStored(const QString& game, const QDate& date, int sequence,
                                            const QList<TierPrize>& prizes) {
    // Most files carry no amounts: a re-import of them costs no look-up.
    if (prizes.isEmpty())
        return Merge::Stored;
    m_Id.Bind(1, game);
    m_Id.Bind(2, StoreRows::DateText(date));
    m_Id.Bind(3, qint64{sequence});
    const bool found = m_Id.Step();
    const qint64 draw = found ? m_Id.Int(0) : 0;
    m_Id.Reset();
    if (!found)
        return Merge::Failed;
    QList<TierPrize> stored;
    m_Read.Bind(1, draw);
    while (m_Read.Step()) {
        TierPrize prize;
        prize.tier = int(m_Read.Int(0));
        if (!m_Read.IsNull(1))
            prize.amount = Money{m_Read.Int(1), m_Read.Text(2)};
        prize.reason = m_Read.Text(3);
        stored << prize;
    }
    const bool read = m_Read.Done();
    m_Read.Reset();
    if (!read)
        return Merge::Failed;
    QList<TierPrize> adds;
    for (const TierPrize& prize : prizes) {
        const TierPrize* there = PrizeOfTier(stored, prize.tier);
        if (there && there->amount && prize.amount && *there->amount != *prize.amount)
            return Merge::Conflict;
        if (!there || (!there->amount && prize.amount))
            adds << prize;
    }
    return StoreNew(draw, adds) ? Merge::Stored : Merge::Failed;
}

QMap<DrawKey, QList<TierPrize>> TicketStore::Prizes(const QString& game, bool* ok) {
    m_LastError.clear();
    if (ok)
        *ok = true;
    QMap<DrawKey, QList<TierPrize>> prizes;
    if (!CanRead()) {
        m_LastError = m_Message;
        Failed(ok);
        return prizes;
    }
    SqliteStatement query(m_Db, "SELECT d.draw_date, d.sequence, p.tier, p.hundredths, "
                                "p.currency, p.reason FROM draw_prizes p JOIN draws d ON "
                                "d.id = p.draw WHERE d.game = ?1 ORDER BY d.id, p.tier");
    query.Bind(1, game);
    while (query.IsValid() && query.Step()) {
        TierPrize prize;
        prize.tier = int(query.Int(2));
        if (!query.IsNull(3))
            prize.amount = Money{query.Int(3), query.Text(4)};
        prize.reason = query.Text(5);
        prizes[{QDate::fromString(query.Text(0), Qt::ISODate), int(query.Int(1))}] << prize;
    }
    if (!query.IsValid() || !query.Done())
        Failed(ok);
    return prizes;
}
