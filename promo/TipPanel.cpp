#include "promo/TipPanel.h"

#include "picker/RandomNumber.h"
#include "promo/LinkHosts.h"

#include <QCoreApplication>

#include <iterator>

namespace {

struct Tip {
    const char* text;
    const char* host;
    const char* pathAndQuery;
};

using namespace LinkHosts;

// clang-format off
constexpr Tip kTips[] = {
    {QT_TRANSLATE_NOOP("TipPanel", "There is a way you can play the UK Lotto with an amazing 702% increased chance of scooping the JACKPOT!..."),
     PartnerRedirectSite, "/redir.asp?m=Kavrenhold&target=/default.asp?goto=/qmrguest/uk_lotto.asp"},
    {QT_TRANSLATE_NOOP("TipPanel", "You can play the UK Lotto and EuroMillions - for FREE..."),
     PartnerRedirectSite, "/redir.asp?m=Kavrenhold&target=/default.asp?goto=/qmrguest/rewards.asp"},
    {QT_TRANSLATE_NOOP("TipPanel", "You could win luxury prizes worth thousands of dollars - for FREE..."),
     PartnerRedirectSite, "/redir.asp?m=Kavrenhold&target=/default.asp?goto=/qmrguest/match5.asp"},
    {QT_TRANSLATE_NOOP("TipPanel", "You could bid for luxury items worth thousands of dollars - FREE..."),
     AuctionSite, "/g.asp?m=Kavrenhold&auct_ID=1000"},
    {QT_TRANSLATE_NOOP("TipPanel", "There is a way you can play the EuroMillions with a whopping 3600% increased chance of scooping the JACKPOT!..."),
     PartnerRedirectSite, "/redir.asp?m=Kavrenhold&target=/default.asp?goto=/qmrguest/eu_lotto.asp"},
    {QT_TRANSLATE_NOOP("TipPanel", "In an Auctavo auction, you can win luxury items worth thousands of dollars - Absolutley FREE..."),
     AuctionSite, "/g.asp?m=Kavrenhold&auct_ID=1000"},
    {QT_TRANSLATE_NOOP("TipPanel", "There is a way to make the Lottery work for YOU..."),
     PartnerRedirectSite, "/redir.asp?m=Kavrenhold&target=/default.asp?goto=/qmrguest/rewards.asp"},
    {QT_TRANSLATE_NOOP("TipPanel", "You can download a FREE eBook that tells you how to play the lottery - without buying any tickets!..."),
     MakerSite, "/wineveryweek"},
    {QT_TRANSLATE_NOOP("TipPanel", "You can win a cash prize every single week - for FREE..."),
     MakerSite, "/wineveryweek"},
    {QT_TRANSLATE_NOOP("TipPanel", "You really can win a cash prize every single week - for FREE - when you play 'a smarter way'..."),
     PartnerRedirectSite, "/redir.asp?m=Kavrenhold&target=/default.asp?goto=/qmrguest/rewards.asp?mov=true"},
    {QT_TRANSLATE_NOOP("TipPanel", "Most lottery winners are in syndicates..."),
     PartnerRedirectSite, "/redir.asp?m=Kavrenhold&target=/default.asp?goto=/qmrguest/guests_results.asp"},
    {QT_TRANSLATE_NOOP("TipPanel", "You can receive your UK Lotto and EuroMillions results via email..."),
     PartnerRedirectSite, "/redir.asp?m=Kavrenhold&target=/default.asp?goto=/qmrguest/email_results.asp"},
    {QT_TRANSLATE_NOOP("TipPanel", "There is a 'smarter way' to play two of the richest tax-free lotteries in the world - for FREE..."),
     PartnerSite, "/g.asp?m=Kavrenhold"},
    {QT_TRANSLATE_NOOP("TipPanel", "There is a way to radically improve your odds of winning two of the richest tax-free lotteries in the world..."),
     PartnerSite, "/g.asp?m=Kavrenhold"},
    {QT_TRANSLATE_NOOP("TipPanel", "You can turn the lottery into your own business that pays you a high residual income..."),
     PartnerSite, "/g.asp?m=Kavrenhold"},
    {QT_TRANSLATE_NOOP("TipPanel", "Selecting less common groups of numbers gives you a greater chance of being the only person to win the jackpot..."),
     PartnerSite, "/g.asp?m=Kavrenhold"},
    {QT_TRANSLATE_NOOP("TipPanel", "The odds of winning the jackpot may be huge, but you only need to win it once..."),
     PartnerSite, "/g.asp?m=Kavrenhold"},
    {QT_TRANSLATE_NOOP("TipPanel", "Win a lottery cash prize every week - FREE..."),
     MakerSite, "/wineveryweek"},
    {QT_TRANSLATE_NOOP("TipPanel", "Don't pick numbers that have already won, especially not from recent draws..."),
     PartnerSite, "/g.asp?m=Kavrenhold"},
    {QT_TRANSLATE_NOOP("TipPanel", "Many players believe that some numbers are lucky and therefore more likely to come up. Of course that isn't true, but a lot of people play this way..."),
     PartnerSite, "/g.asp?m=Kavrenhold"},
    {QT_TRANSLATE_NOOP("TipPanel", "Don't pick numbers based on an arithmetic sequence, such as 3, 6, 9, 12, or 01, 11, 21, 31, 41. People like number patterns - you would be stunned at how many people pick this way every week..."),
     PartnerSite, "/qmrguest/?rq=0.378689&m=Kavrenhold&goto=/qmrguest"},
    {QT_TRANSLATE_NOOP("TipPanel", "Don't pick numbers according to a 'tip' service. Just imagine how many other people will use the same numbers..."),
     PartnerSite, "/qmrguest/?rq=0.378689&m=Kavrenhold&goto=/qmrguest"},
    {QT_TRANSLATE_NOOP("TipPanel", "Don't pick numbers purely according to family birthdays. There can be 31 days at most in a month - which means an awful lot of people pick all their numbers in that range..."),
     PartnerSite, "/g.asp?m=Kavrenhold"},
    {QT_TRANSLATE_NOOP("TipPanel", "Don't make a pattern on your playslip. Diagonal or straight lines, star shapes, boxes, zig-zags etc. THOUSANDS of people pick their numbers in this way..."),
     PartnerSite, "/g.asp?m=Kavrenhold"},
    {QT_TRANSLATE_NOOP("TipPanel", "When you play in an Syndora syndicate, your chances of winning a EuroMillions cash prize jumps from 1 in 24 to an amazing 1 in 4..."),
     PartnerSite, "/g.asp?m=Kavrenhold"},
    {QT_TRANSLATE_NOOP("TipPanel", "When you play in an Syndora syndicate, your chances of winning a UK Lotto cash prize jumps from 1 in 54 to an incredible 1 in 13..."),
     PartnerSite, "/g.asp?m=Kavrenhold"},
    {QT_TRANSLATE_NOOP("TipPanel", "You can play the UK National Lotto && EuroMillions with massively increased odds of winning - for FREE..."),
     PartnerSite, "/g.asp?m=Kavrenhold"},
};
// clang-format on

constexpr qint16 kTipCount = static_cast<qint16>(std::size(kTips));
static_assert(kTipCount == 27);

} // namespace

void TipPanel::LoadTips() {
    dykFirst = 1;
    dykLast = kTipCount;
    dykText = QList<QString>(dykLast + 1);
    dykLink = QList<QString>(dykLast + 1);
    for (qint16 i = dykFirst; i <= dykLast; ++i) {
        const Tip& tip = kTips[i - 1];
        dykText[i] = QCoreApplication::translate("TipPanel", tip.text);
        dykLink[i] = LinkHosts::Link(tip.host, tip.pathAndQuery);
    }
}

void TipPanel::ShowTip() {
    dykIndex = RandomNumber(dykFirst, dykLast);
}

QString TipPanel::DYKText(int index) const {
    return index > 0 && index < dykText.size() ? dykText[index] : QString();
}

QString TipPanel::DYKLink(int index) const {
    return index > 0 && index < dykLink.size() ? dykLink[index] : QString();
}
