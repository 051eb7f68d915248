#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// One lottery game: its identity and display texts, the shape of its draw, up to twelve
// prize tiers and a draw of its own (ReleaseBalls). A new record holds empty text, 0 and
// false everywhere. Setters store what they are given without any check; Title is stored,
// so changing Country or Name later leaves it as it was.
//
// ReleaseBalls relies on these limits:
//   - MainLower <= MainUpper, both 0 or more (-1 marks an unused exclusion inside the
//     draw, so it could never come up);
//   - without MainDuplicate the main pool holds at least 7 numbers, because all seven
//     main slots are drawn different whatever MainBalls says;
//   - with ExtraBalls above 0, ExtraLower <= ExtraUpper, both 0 or more, and the extra
//     pool holds at least 2 numbers, because two different extra numbers are drawn.
// A record outside them could draw forever or give numbers outside its own pool, so
// ReleaseBalls refuses it: the nine result slots are cleared to 0 and nothing is drawn.
class Lotto {
public:
    void SetKey(const QString& value) { m_Key = value; }
    QString Key() const { return m_Key; }
    void SetOddsOverall(const QString& value) { m_OddsOverall = value; }
    QString OddsOverall() const { return m_OddsOverall; }

    void SetOdds12(const QString& value) { SetOdds(12, value); }
    QString Odds12() const { return Odds(12); }
    void SetOdds11(const QString& value) { SetOdds(11, value); }
    QString Odds11() const { return Odds(11); }
    void SetOdds10(const QString& value) { SetOdds(10, value); }
    QString Odds10() const { return Odds(10); }
    void SetOdds9(const QString& value) { SetOdds(9, value); }
    QString Odds9() const { return Odds(9); }
    void SetOdds8(const QString& value) { SetOdds(8, value); }
    QString Odds8() const { return Odds(8); }
    void SetOdds7(const QString& value) { SetOdds(7, value); }
    QString Odds7() const { return Odds(7); }
    void SetOdds6(const QString& value) { SetOdds(6, value); }
    QString Odds6() const { return Odds(6); }
    void SetOdds5(const QString& value) { SetOdds(5, value); }
    QString Odds5() const { return Odds(5); }
    void SetOdds4(const QString& value) { SetOdds(4, value); }
    QString Odds4() const { return Odds(4); }
    void SetOdds3(const QString& value) { SetOdds(3, value); }
    QString Odds3() const { return Odds(3); }
    void SetOdds2(const QString& value) { SetOdds(2, value); }
    QString Odds2() const { return Odds(2); }
    void SetOdds1(const QString& value) { SetOdds(1, value); }
    QString Odds1() const { return Odds(1); }

    void SetMatch12(const QString& value) { SetMatch(12, value); }
    QString Match12() const { return Match(12); }
    void SetMatch11(const QString& value) { SetMatch(11, value); }
    QString Match11() const { return Match(11); }
    void SetMatch10(const QString& value) { SetMatch(10, value); }
    QString Match10() const { return Match(10); }
    void SetMatch9(const QString& value) { SetMatch(9, value); }
    QString Match9() const { return Match(9); }
    void SetMatch8(const QString& value) { SetMatch(8, value); }
    QString Match8() const { return Match(8); }
    void SetMatch7(const QString& value) { SetMatch(7, value); }
    QString Match7() const { return Match(7); }
    void SetMatch6(const QString& value) { SetMatch(6, value); }
    QString Match6() const { return Match(6); }
    void SetMatch5(const QString& value) { SetMatch(5, value); }
    QString Match5() const { return Match(5); }
    void SetMatch4(const QString& value) { SetMatch(4, value); }
    QString Match4() const { return Match(4); }
    void SetMatch3(const QString& value) { SetMatch(3, value); }
    QString Match3() const { return Match(3); }
    void SetMatch2(const QString& value) { SetMatch(2, value); }
    QString Match2() const { return Match(2); }
    void SetMatch1(const QString& value) { SetMatch(1, value); }
    QString Match1() const { return Match(1); }

    void SetPicture(const QString& value) { m_Picture = value; }
    QString Picture() const { return m_Picture; }
    void SetName(const QString& value) { m_Name = value; }
    QString Name() const { return m_Name; }
    void SetDescription(const QString& value) { m_Description = value; }
    QString Description() const { return m_Description; }
    void SetRules(const QString& value) { m_Rules = value; }
    QString Rules() const { return m_Rules; }
    void SetLogo(const QString& value) { m_Logo = value; }
    QString Logo() const { return m_Logo; }
    void SetCountry(const QString& value) { m_Country = value; }
    QString Country() const { return m_Country; }
    void SetTitle(const QString& value) { m_Title = value; }
    QString Title() const { return m_Title; }

    void SetMainDuplicate(bool value) { m_MainDuplicate = value; }
    bool MainDuplicate() const { return m_MainDuplicate; }
    void SetSortBalls(bool value) { m_SortBalls = value; }
    bool SortBalls() const { return m_SortBalls; }

    void SetMainBalls(qint16 value) { m_MainBalls = value; }
    qint16 MainBalls() const { return m_MainBalls; }
    void SetExtraBalls(qint16 value) { m_ExtraBalls = value; }
    qint16 ExtraBalls() const { return m_ExtraBalls; }
    void SetMainLower(qint16 value) { m_MainLower = value; }
    qint16 MainLower() const { return m_MainLower; }
    void SetMainUpper(qint16 value) { m_MainUpper = value; }
    qint16 MainUpper() const { return m_MainUpper; }
    void SetExtraLower(qint16 value) { m_ExtraLower = value; }
    qint16 ExtraLower() const { return m_ExtraLower; }
    void SetExtraUpper(qint16 value) { m_ExtraUpper = value; }
    qint16 ExtraUpper() const { return m_ExtraUpper; }

    // The results of the latest ReleaseBalls.
    qint16 MainBall_1() const { return m_MainBall[0]; }
    qint16 MainBall_2() const { return m_MainBall[1]; }
    qint16 MainBall_3() const { return m_MainBall[2]; }
    qint16 MainBall_4() const { return m_MainBall[3]; }
    qint16 MainBall_5() const { return m_MainBall[4]; }
    qint16 MainBall_6() const { return m_MainBall[5]; }
    qint16 MainBall_7() const { return m_MainBall[6]; }
    qint16 ExtraBall_1() const { return m_ExtraBall_1; }
    qint16 ExtraBall_2() const { return m_ExtraBall_2; }

    // Draws one set by the record's own rules into the nine result slots.
    void ReleaseBalls();

    // Tier-indexed access for code that walks the prize table. A tier outside 1..12
    // reads as empty text and is ignored when set.
    QString Match(int tier) const;
    QString Odds(int tier) const;
    void SetMatch(int tier, const QString& value);
    void SetOdds(int tier, const QString& value);

    // Main result slot 1..7; any other slot reads as 0.
    qint16 MainBall(int slot) const;

    static constexpr int kTiers = 12;
    static constexpr int kMainSlots = 7;

private:
    // True when the record keeps within the limits above, so that every pick ends and
    // lands in its pool.
    bool WithinDrawLimits() const;

    void ClearBalls();
    void FillUnusedBalls();
    static void SwapBalls(qint16& a, qint16& b);
    void SortExtraBalls();
    void SortMainBalls();
    static qint16 PickBall(qint32 lower, qint32 upper, qint16 x1 = -1, qint16 x2 = -1,
                           qint16 x3 = -1, qint16 x4 = -1, qint16 x5 = -1, qint16 x6 = -1);

    QString m_Key;
    QString m_OddsOverall;
    std::array<QString, kTiers> m_Odds;
    std::array<QString, kTiers> m_Match;
    QString m_Picture;
    QString m_Name;
    QString m_Description;
    QString m_Rules;
    QString m_Logo;
    QString m_Country;
    QString m_Title;
    bool m_MainDuplicate = false;
    bool m_SortBalls = false;
    qint16 m_MainBalls = 0;
    qint16 m_ExtraBalls = 0;
    qint16 m_MainLower = 0;
    qint16 m_MainUpper = 0;
    qint16 m_ExtraLower = 0;
    qint16 m_ExtraUpper = 0;
    std::array<qint16, kMainSlots> m_MainBall{};
    qint16 m_ExtraBall_1 = 0;
    qint16 m_ExtraBall_2 = 0;
};
