#pragma once

#include "catalogue/modORV.h"

#include <QDialog>
#include <QList>
#include <QPixmap>

#include <array>
#include <memory>

class QGroupBox;
class QLabel;

namespace Ui {
class frmOdds;
}

// The odds window: one catalogue lottery at a time, with its logo, description and rules,
// its prize tiers and their odds, or the fixed Syndora panel. Built afresh at each opening
// and shown modally; it only reads the records.
class frmOdds : public QDialog {
    Q_OBJECT

public:
    // Over the catalogue's records (modORV::colLotteries()).
    explicit frmOdds(QWidget* parent = nullptr);
    // Over the given records, walked first to last as the catalogue's would be.
    explicit frmOdds(QList<modORV::LottoRef> lotteries, QWidget* parent = nullptr);
    ~frmOdds() override;

    static constexpr int kTierRows = 12;

private:
    void ApplyDesignLook();
    void Form_Load();

    void cboSelect_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
    void lblCompany_Click();

    void FillLotteryList();
    void AddLotteryEntry(const modORV::LottoRef& lotto);
    void ShowLottery(const Lotto& lotto);

    // The drop-down list keeps its entries in alphabetical order regardless of case.
    void AddListEntry(const QString& text);
    // Selecting an entry by its text runs the selection handling, as a choice by the user
    // does. A text that names no entry changes nothing.
    void SetSelectText(const QString& text);
    void BringToFront(QGroupBox* frame);
    static QString SyndoraEntry();

    std::unique_ptr<Ui::frmOdds> ui;
    QList<modORV::LottoRef> lotteries;
    QList<QPixmap> imgLottery;
    std::array<QLabel*, kTierRows> lblMatch{};
    std::array<QLabel*, kTierRows> lblOdds{};
    std::array<QLabel*, kTierRows> lblLine{};
};
