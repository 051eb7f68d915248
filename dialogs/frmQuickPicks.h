#pragma once

#include "dialogs/GameChoice.h"
#include "dialogs/WindowChoices.h"
#include "games/Game.h"
#include "picker/NumberPicker.h"
#include "quickpicks/QuickLines.h"
#include "settings/PoolSettings.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPageLayout;
class QPainter;
class QPrinter;
class QRect;
class SetChancesLabel;

namespace Ui {
class frmQuickPicks;
}

// Quick Picks: many lines at once for "My pools" (the main window's entries) or any
// catalogue lottery, with the exact odds of the top prize, to copy, save or print. Built
// afresh at each opening and shown modally; the chosen lottery, the line count, the tax rate
// of the expected value and the folder last saved to are kept in the settings file's
// [quickpicks] section.
class frmQuickPicks : public QDialog {
    Q_OBJECT

public:
    // myPools: the form whose entries "My pools" stands for; a refused entry is told and
    // focused there, as a press of "Orvanta" would. settingsFiles: the main window's
    // settings place, asked for afresh at every read and write.
    frmQuickPicks(PoolForm& myPools, std::function<SettingsFiles()> settingsFiles,
                  QWidget* parent = nullptr);
    ~frmQuickPicks() override;

    // Asks where to save and in which format (the chosen filter); the empty text cancels.
    // The file dialog by default; tests answer in its place.
    using SavePathAsker = std::function<QString(QWidget* parent, QString* selectedFilter)>;
    void SetSavePathAsker(SavePathAsker asker) { savePathAsker = std::move(asker); }
    // The ticket store "Save as tickets" keeps the lines in; the program's own by default.
    void SetDatabasePath(const QString& path) { databasePath = path; }

    // The filters the save offers; a path ending in ".csv" is written as CSV too, and a name
    // with no extension gets the one of the chosen filter.
    static QString TextFilter();
    static QString CsvFilter();

    void cboLottery_Click();
    void cmdDraw_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdCopy_Click();
    void cmdSave_Click();
    void cmdSaveTickets_Click();
    void cmdPrint_Click();
    void cmdHelp_Click();

    // The drawn lines on one page: the lottery's title, its pools, the date and the odds.
    void PrintLines(QPrinter& printer) const;
    // The same sheet painted on any device whose origin is the sheet's corner.
    void PaintSheet(QPainter& painter, const QPageLayout& layout, int resolution) const;

    // Every way of closing ends here, so the choices are kept whichever way it was.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyDesignLook();
    void Form_Load();
    void Form_Unload();
    void DrawChosen(GameChoice::Refusals refusals);
    void ShowLines();
    void ShowChances();
    // The expected value of a play of the game shown, from the jackpot, tax and sales entered.
    void ShowValue();
    // A new game's own jackpot is not the last one's: the entries start afresh, the tax stays.
    void ResetValueEntries();
    void FitColumns();
    QString OddsText() const;
    // The printout's heading, line by line: the title, the date, the pools and the odds.
    QStringList HeadingLines() const;
    QStringList PrintedRows() const;
    QString SaveFolder() const;

    std::unique_ptr<Ui::frmQuickPicks> ui;
    std::unique_ptr<GameChoice> games;
    WindowChoices choices;
    SavePathAsker savePathAsker;
    QString savedFolder; // where the last save of this opening went
    QString databasePath;
    std::optional<Game> game; // the game the lines on show were drawn for
    QuickLines lines;
    qsizetype asked = 0;
    SetChancesLabel* chances = nullptr; // the exact chances of the lines on show
    QString valuedGame;                 // the id of the game whose jackpot the entries hold
};
