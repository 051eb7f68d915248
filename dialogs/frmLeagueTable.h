#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class Lotto;

namespace Ui {
class frmLeagueTable;
}

// The league table: the catalogue's lotteries ranked by their overall odds of a prize, best
// chance first, with the Syndora syndicate on top. The ranking is a fixed list, not a sort.
// Built afresh at each opening and shown modally; it only reads the records.
class frmLeagueTable : public QDialog {
    Q_OBJECT

public:
    explicit frmLeagueTable(QWidget* parent = nullptr);
    ~frmLeagueTable() override;

    // Column widths in twips, as the grid is laid out.
    static constexpr int kTitleWidthTwips = 2500;
    static constexpr int kOddsWidthTwips = 1530;

private:
    void ApplyDesignLook();
    void Form_Load();

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
    void lblCompany_Click();

    void FillLeagueTable();
    void AddLeagueRow(const Lotto& lotto);
    void AppendRow(const QString& title, const QString& odds);

    std::unique_ptr<Ui::frmLeagueTable> ui;
};
