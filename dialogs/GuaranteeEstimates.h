#pragma once

#include <QObject>
#include <QPoint>
#include <QStringList>

#include <atomic>
#include <memory>

class QLabel;
class QThread;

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
    bool Estimating() const { return worker != nullptr; }

private:
    void Stop();
    void Refresh();

    QLabel* shownIn;
    QThread* worker = nullptr;
    std::shared_ptr<std::atomic_bool> stop;
    // Counts the runs started, so that a late answer for counts since changed is dropped.
    int run = 0;
    QPoint shownFor; // v and k of the costs on show
    QStringList texts;
};
