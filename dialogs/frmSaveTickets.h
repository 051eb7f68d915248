#pragma once

#include "games/GameList.h"
#include "picker/PoolEntries.h"
#include "store/TicketStore.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace Ui {
class frmSaveTickets;
}

// Lines of numbers to keep as tickets, and the window they come from.
struct LinesToSave {
    QList<QList<int>> main;
    QList<QList<int>> extra; // one list per line; all empty where the lines have no second pool
    TicketOrigin origin = TicketOrigin::Typed;

    qsizetype Count() const { return main.size(); }
};

// Save as Tickets: asks which game and which draws a window's lines are for, and keeps them
// in the ticket store, all of them or, when the store refuses, none with its reason told.
// Shown modally, built afresh each time.
class frmSaveTickets : public QDialog {
    Q_OBJECT

public:
    // gameKeys: the games offered, in that order, the first chosen; "mypools" stands for the
    // player's own pools. databasePath: the store the tickets go to. games: the list the keys
    // are looked up in; the running program's list when none is given.
    frmSaveTickets(LinesToSave lines, const QStringList& gameKeys, const QString& databasePath,
                   std::optional<GameList> games = std::nullopt, QWidget* parent = nullptr);
    ~frmSaveTickets() override;

    void cboLottery_Click();
    void optDraws_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void ApplyDesignLook();
    const Game* ChosenGame() const;
    bool NeedsExtra() const;
    // The tickets to store, or the reason the choices cannot be saved.
    std::optional<QList<StoredTicket>> ChosenTickets(QString& error) const;

    std::unique_ptr<Ui::frmSaveTickets> ui;
    LinesToSave lines;
    QString databasePath;
    GameList games;
};
