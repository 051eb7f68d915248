#pragma once

#include "dialogs/BackgroundRun.h"
#include "dialogs/GameChoice.h"
#include "dialogs/WindowChoices.h"
#include "picker/NumberPicker.h"
#include "quickpicks/QuickPicker.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QPrinter;
#include <optional>

class GuaranteeEstimates;
class NumberGridKeys;
class SetChancesLabel;
class QAbstractButton;
struct BudgetWheelResult;
struct WheelProgress;
struct WheelResult;

namespace Ui {
class frmWheels;
}

// Wheels: the player's numbers from one game's pool arranged into the fewest tickets the
// search finds that keep a guarantee ("3 if 4": if 4 of the chosen numbers are drawn, some
// ticket holds at least 3 of them). The search runs on a worker thread so the window stays
// live, and Stop or closing the window ends it.
class frmWheels : public QDialog {
    Q_OBJECT

public:
    // myPools: the form whose entries "My pools" stands for; settingsFiles: where the
    // window keeps its choices for the next opening.
    frmWheels(PoolForm& myPools, std::function<SettingsFiles()> settingsFiles,
              QWidget* parent = nullptr);
    ~frmWheels() override;

    // Asks where to save and in which format; the empty text cancels. The file dialog by
    // default; tests answer in its place.
    using SavePathAsker = std::function<QString(QWidget* parent, QString* selectedFilter)>;
    void SetSavePathAsker(SavePathAsker asker) { savePathAsker = std::move(asker); }
    // The ticket store "Save as tickets" keeps the wheel in; the program's own by default.
    void SetDatabasePath(const QString& path) { databasePath = path; }
    // How long a build may search, in seconds, as if chosen in the window.
    void SetTimeLimit(int seconds);

    static QString TextFilter();
    static QString CsvFilter();

    // The chosen numbers, ascending.
    QList<int> ChosenNumbers() const;
    bool IsBuilding() const { return run.Running(); }

    void cboLottery_Click();
    void txtNumbers_Change();
    void cmdBuild_Click();
    void cmdStop_Click();
    void cmdCopy_Click();
    void cmdSave_Click();
    void cmdSaveTickets_Click();
    void cmdPrint_Click();
    // The tickets on one page under the game, the date, the size and the guarantee.
    void PrintTickets(QPrinter& printer) const;
    // The printout's heading, line by line: the title, the date, the size and the guarantee.
    QStringList PrintedHeading() const;
    QStringList PrintedRows() const;
    void cmdHelp_Click();

    // Esc (and Close) while a search runs stops it first, keeping the best wheel found, as the
    // fairness check stops its run; the window's own close box stops it and closes.
    void reject() override;
    // Every way of closing ends here, so the choices are kept whichever way it was.
    void done(int result) override;

signals:
    // A build has ended, whether done, stopped or refused.
    void buildFinished();

private:
    void Form_Load();
    void Form_Unload();
    void ApplyDesignLook();
    // Reads the chosen game's pool; ShowPool then tells whether it can be wheeled.
    void ChoosePool(GameChoice::Refusals refusals);
    void ShowPool();
    void NumberToggled();
    void ShowChoice();
    void FillGuarantees();
    // Before Build, what each guarantee on offer costs; a wheel on show, or one being built,
    // says what it costs itself.
    void UpdateEstimates();
    void ShowProgress(const WheelProgress& progress);
    // What a build hands back to the window: the wheel, and the budget's figures where the
    // build had a count of tickets.
    struct BuiltWheel {
        std::shared_ptr<WheelResult> result;
        std::shared_ptr<BudgetWheelResult> budget;
        QString proved; // what the exhaustive search told of a wheel above its bound
    };
    void BuildEnded(BuiltWheel&& made);
    void ShowTickets();
    void ShowChances();
    void StopBuild();
    // A wheel on show belongs to the game, numbers and guarantee it was built for: any change
    // takes it away, so nothing can be saved under other choices than its own.
    void ClearResult();
    void closeEvent(QCloseEvent* event) override;

    std::unique_ptr<Ui::frmWheels> ui;
    std::unique_ptr<GameChoice> games;
    WindowChoices choices;
    NumberGridKeys* gridKeys = nullptr;
    SavePathAsker savePathAsker;
    std::optional<QuickPicker::LineRules> pool; // of the chosen game, while it can be wheeled
    std::optional<Game> chosenGame;             // the same game, for the chances of a wheel
    QList<QAbstractButton*> numberButtons;
    int timeLimit = 0;        // of the build on show
    QVariant wantedGuarantee; // the guarantee the player chose, kept while it is on offer

    bool buildingBudget = false;
    QList<int> builtOver;
    QString builtFor; // the game the wheel was built for, whatever is chosen since
    QString builtForTitle;
    QString databasePath;
    std::shared_ptr<WheelResult> built;
    QString builtProved; // the exhaustive search's word on the wheel on show, where it has one
    // The budget wheel on show, when the build asked for a count of tickets.
    std::shared_ptr<BudgetWheelResult> builtBudget;
    QList<QList<int>> shownTickets;
    std::optional<Game> builtGame;
    SetChancesLabel* chances = nullptr; // the exact chances of the wheel on show
    GuaranteeEstimates* estimates = nullptr;
    // Last, so that it goes first: the search posts to the window until it has ended.
    BackgroundRun run;
};
