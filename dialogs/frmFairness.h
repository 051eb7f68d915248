#pragma once

#include "dialogs/BackgroundRun.h"
#include "dialogs/GameChoice.h"
#include "dialogs/WindowChoices.h"
#include "fairness/DrawCounts.h"
#include "games/Game.h"
#include "picker/NumberPicker.h"
#include "settings/PoolSettings.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class frmFairness;
}

// Fairness Check: draws many lines of "My pools" (the main window's entries) or of any
// catalogue lottery through the program's own draw, on a worker thread, and shows how often
// each number came up against what chance expects, with the tests' findings in plain words.
// Built afresh at each opening and shown modally; the chosen lottery and number of draws are
// kept in the settings file's [fairness] section.
class frmFairness : public QDialog {
    Q_OBJECT

public:
    // myPools: the form whose entries "My pools" stands for; a refused entry is told and
    // focused there, as a press of "Orvanta" would. settingsFiles: the main window's
    // settings place, asked for afresh at every read and write.
    frmFairness(PoolForm& myPools, std::function<SettingsFiles()> settingsFiles,
                QWidget* parent = nullptr);
    ~frmFairness() override;

    // Asks where to save the run; the empty text cancels. The file dialog by default;
    // tests answer in its place.
    using SavePathAsker = std::function<QString(QWidget* parent)>;
    void SetSavePathAsker(SavePathAsker asker) { savePathAsker = std::move(asker); }

    // Draws and counts one run on the worker thread: Fairness::CheckGame by default. Tests
    // put a run in its place that holds where they need it, so that what happens during a
    // run is reached without depending on the machine's speed.
    using RunDraws = std::function<Fairness::DrawCounts(const Game& game, qint64 draws,
                                                        const Fairness::RunControl& control)>;
    void SetRunDraws(RunDraws draws) { runDraws = std::move(draws); }

    bool Running() const { return run.Running(); }

    void cmdRun_Click();
    void cmdCancel_Click();
    void cmdSave_Click();
    void cmdHelp_Click();

    // Esc and Cancel stop a run that is going and leave the window open; with no run they
    // close it.
    void reject() override;
    // Every way of closing ends here, so the choices are kept whichever way it was.
    void done(int result) override;

signals:
    // A run has ended, finished or stopped, and the window shows its outcome.
    void runEnded();

protected:
    // The close box stops a run that is going before the window goes.
    void closeEvent(QCloseEvent* event) override;

private:
    void ApplyDesignLook();
    void Form_Load();
    void Form_Unload();
    void StartRun(const Game& game, qint64 draws);
    void StopRun();
    void RunFinished(Fairness::DrawCounts&& runCounts);
    void SetRunning(bool running);
    void ShowCharts();
    void ShowResults();

    std::unique_ptr<Ui::frmFairness> ui;
    std::unique_ptr<GameChoice> games;
    WindowChoices choices;
    SavePathAsker savePathAsker;
    RunDraws runDraws;

    BackgroundRun run;
    QElapsedTimer runClock;
    QString runTitle;
    QString runPools;
    std::optional<Fairness::DrawCounts> shown;
    QString shownTitle;
    QString shownPools;
    qint64 shownMilliseconds = 0;
};
