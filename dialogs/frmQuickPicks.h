#pragma once

#include "picker/NumberPicker.h"
#include "quickpicks/QuickLines.h"
#include "quickpicks/QuickPool.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QPrinter;
class QRect;

namespace Ui {
class frmQuickPicks;
}

// Quick Picks: many lines at once for "My pools" (the main window's entries) or any
// catalogue lottery, with the exact odds of the top prize, to copy, save or print. Built
// afresh at each opening and shown modally; the chosen lottery and line count are kept in
// the settings file's [quickpicks] section.
class frmQuickPicks : public QDialog {
    Q_OBJECT

public:
    // myPools: the form whose entries "My pools" stands for; a refused entry is told and
    // focused there, as a press of "Orvanta" would. settingsPath: the main window's.
    frmQuickPicks(PoolForm& myPools, std::function<QString()> settingsPath,
                  QWidget* parent = nullptr);
    ~frmQuickPicks() override;

    // Asks where to save and in which format (the chosen filter); the empty text cancels.
    // The file dialog by default; tests answer in its place.
    using SavePathAsker = std::function<QString(QWidget* parent, QString* selectedFilter)>;
    void SetSavePathAsker(SavePathAsker asker) { savePathAsker = std::move(asker); }

    // The filters the save offers; a path ending in ".csv" is written as CSV too.
    static QString TextFilter();
    static QString CsvFilter();

    void cboLottery_Click();
    void cmdDraw_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdCopy_Click();
    void cmdSave_Click();
    void cmdPrint_Click();
    void cmdHelp_Click();

    // The drawn lines on one page: the lottery's title, its pools, the date and the odds.
    void PrintLines(QPrinter& printer) const;
    // The same page painted into an area of any device.
    void PaintPage(QPainter& painter, const QRect& area) const;

    // Every way of closing ends here, so the choices are kept whichever way it was.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyDesignLook();
    void Form_Load();
    void Form_Unload();
    void FillLotteryList();
    // The pool of the chosen entry; for "My pools", told refusals only when tell is true.
    std::optional<QuickPool> ChosenPool(bool tell);
    void DrawChosen(bool tell);
    void ShowLines();
    QString OddsText() const;

    std::unique_ptr<Ui::frmQuickPicks> ui;
    PoolForm& myPools;
    std::function<QString()> settingsPath;
    SavePathAsker savePathAsker;
    std::optional<QuickPool> pool;
    QuickLines lines;
    qsizetype asked = 0;
};
