#pragma once

#include "dialogs/BackgroundRun.h"

#include <QObject>
#include <QPoint>
#include <QStringList>

#include <memory>

class QLabel;

// One paragraph under the guarantees of a wheel before it is built: what each guarantee on
// offer costs, "3 if 4: at least 7, about 9 tickets". The bounds are shown at once; the size a
// short search finds follows for each in turn, the searches on a thread of their own, as they
// take a few tenths of a second apiece. New numbers, Clear or the end of this object stop them.
class GuaranteeEstimates : public QObject {
    Q_OBJECT

public:
    explicit GuaranteeEstimates(QLabel* label, QObject* parent = nullptr);
    ~GuaranteeEstimates() override;

    // The costs for v chosen numbers in tickets of k; what is on show stays when it is for the
    // same counts. Empty when no guarantee is on offer.
    void Show(int v, int k);
    // Stops any search going and empties the label.
    void Clear();
    bool Estimating() const { return run.Running(); }

private:
    void Stop();
    void Refresh();

    QLabel* shownIn;
    // Counts the runs started, so that a late answer for counts since changed is dropped.
    int currentRun = 0;
    QPoint shownFor; // v and k of the costs on show
    QStringList texts;
    // Last, so that it goes first: the searches post to this object until they have ended.
    BackgroundRun run;
};
