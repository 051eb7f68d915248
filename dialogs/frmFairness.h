#pragma once

#include "fairness/DrawCounts.h"
#include "picker/NumberPicker.h"
#include "quickpicks/QuickPool.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace Ui {
class frmFairness;
}

// Fairness Check: draws many lines of "My pools" (the main window's entries) or of any
// catalogue lottery through the program's own draw, on a worker thread, and shows how often
// each number came up against what chance expects, with the chi-square tests' verdicts.
// Built afresh at each opening and shown modally.
class frmFairness : public QDialog {
    Q_OBJECT

public:
    // myPools: the form whose entries "My pools" stands for; a refused entry is told and
    // focused there, as a press of "Orvanta" would.
    explicit frmFairness(PoolForm& myPools, QWidget* parent = nullptr);
    ~frmFairness() override;

    // Asks where to save the counts; the empty text cancels. The file dialog by default;
    // tests answer in its place.
    using SavePathAsker = std::function<QString(QWidget* parent)>;
    void SetSavePathAsker(SavePathAsker asker) { savePathAsker = std::move(asker); }

    bool Running() const { return worker != nullptr; }

    void cmdRun_Click();
    void cmdCancel_Click();
    void cmdSave_Click();
    void cmdHelp_Click();

    // Esc and Cancel stop a run that is going and leave the window open; with no run they
    // close it.
    void reject() override;

signals:
    // A run has ended, finished or stopped, and the window shows its outcome.
    void runEnded();

protected:
    // The close box stops a run that is going before the window goes.
    void closeEvent(QCloseEvent* event) override;

private:
    void ApplyDesignLook();
    void FillLotteryList();
    std::optional<QuickPool> ChosenPool();
    void StartRun(const QuickPool& pool, qint64 draws);
    void StopRun();
    void RunFinished();
    void ShowProgress();
    void SetRunning(bool running);
    void ShowCharts();
    void ShowResults();

    std::unique_ptr<Ui::frmFairness> ui;
    PoolForm& myPools;
    SavePathAsker savePathAsker;

    std::unique_ptr<QThread> worker;
    std::atomic<bool> cancel = false;
    std::atomic<qint64> drawsDone = 0;
    QTimer progressTimer;
    QElapsedTimer runClock;
    QString runPools;
    Fairness::DrawCounts runCounts; // written by the worker, read once it has ended
    std::optional<Fairness::DrawCounts> shown;
    QString shownPools;
    qint64 shownMilliseconds = 0;
};
