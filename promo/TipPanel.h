#pragma once

#include <QList>
#include <QString>

// The tip panel's table and choice, without the window: the main window shows
// CurrentText() in its two tip labels (through CaptionText, so "&&" shows as one "&")
// and opens CurrentLink() when either tip label is clicked.
class TipPanel {
public:
    // Fills the table of 27 tips, indexed 1 to 27.
    void LoadTips();

    // Picks the tip to show, every tip equally likely, the one on display included.
    void ShowTip();

    qint16 DYKFirst() const { return dykFirst; }
    qint16 DYKLast() const { return dykLast; }
    qint16 DYKIndex() const { return dykIndex; }

    // Empty outside the table.
    QString DYKText(int index) const;
    QString DYKLink(int index) const;

    // The tip on display, as stored: a caption, so "&&" stands for one "&".
    QString CurrentText() const { return DYKText(dykIndex); }
    QString CurrentLink() const { return DYKLink(dykIndex); }

private:
    QList<QString> dykText; // [0] unused: tips are numbered from 1
    QList<QString> dykLink;
    qint16 dykFirst = 0;
    qint16 dykLast = 0;
    qint16 dykIndex = 0;
};
