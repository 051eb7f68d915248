#include "cli/SetChancesText.h"

#include <QCoreApplication>

namespace SetChancesText {

namespace {

class Text {
    Q_DECLARE_TR_FUNCTIONS(OddsCommand)
};

} // namespace

QString Table(const Game& game, const SetChances::Counts& counts,
              const QList<SetChances::Row>& rows) {
    QString out = game.Title() + u'\n';
    out += Text::tr("%1 over %2 equally likely draws")
               .arg(counts.lines == 1
                        ? Text::tr("1 ticket")
                        : Text::tr("%1 tickets")
                              .arg(SetChances::CountText(SetChances::Wide(counts.lines))))
               .arg(SetChances::CountText(counts.draws)) +
           u'\n';
    QList<QStringList> table{{Text::tr("Tier"), Text::tr("Best prize in"),
                              Text::tr("This or better"), Text::tr("At random"),
                              Text::tr("Lines expected")}};
    for (const SetChances::Row& row : rows)
        table.append({row.tier, Text::tr("%1 draws").arg(SetChances::CountText(row.best)),
                      row.chance.isEmpty() ? Text::tr("never") : row.chance,
                      row.randomChance.isEmpty() ? Text::tr("never") : row.randomChance,
                      row.expected});
    QList<qsizetype> widths(table.first().size(), 0);
    for (const QStringList& cells : table) {
        for (qsizetype c = 0; c < cells.size(); ++c)
            widths[c] = qMax(widths[c], cells[c].size());
    }
    out += u'\n';
    for (const QStringList& cells : table) {
        QString line;
        for (qsizetype c = 0; c < cells.size(); ++c)
            line += c + 1 < cells.size() ? cells[c].leftJustified(widths[c] + 2) : cells[c];
        out += line.trimmed() + u'\n';
    }
    out += u'\n' +
           Text::tr("Best prize in: the draws for which the tier is the best prize of the "
                    "tickets.") +
           u'\n' +
           Text::tr("This or better: the chance that the tickets win the tier or a better "
                    "one.") +
           u'\n' + Text::tr("At random: the same for as many different lines picked at random.") +
           u'\n' +
           Text::tr("Lines expected: how many tickets win the tier at one draw, on "
                    "average, the same for any tickets however they are chosen.") +
           u'\n';
    const QString expected =
        SetChances::ReturnText(SetChances::ExpectedReturn(game, counts), counts.lines);
    if (!expected.isEmpty())
        out += u'\n' + expected + QStringLiteral(".\n");
    return out;
}

} // namespace SetChancesText
