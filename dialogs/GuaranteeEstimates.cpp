#include "dialogs/GuaranteeEstimates.h"

#include "wheels/WheelBound.h"
#include "wheels/WheelGuarantees.h"

#include <QLabel>

GuaranteeEstimates::GuaranteeEstimates(QLabel* label, QObject* parent)
    : QObject(parent), shownIn(label) {}

// The searches end with the background run, which goes first.
GuaranteeEstimates::~GuaranteeEstimates() = default;

void GuaranteeEstimates::Show(int v, int k) {
    const std::vector<WheelGuarantee> offered = GuaranteesOnOffer(v, k);
    if (offered.empty()) {
        Clear();
        return;
    }
    if (shownFor == QPoint(v, k) && !texts.isEmpty())
        return;
    Stop();
    shownFor = QPoint(v, k);
    texts.clear();
    std::vector<qint64> bounds;
    for (const WheelGuarantee& g : offered) {
        bounds.push_back(WheelLowerBound({v, k, g.t, g.m}));
        texts << GuaranteeCostText(g, bounds.back(), 0);
    }
    Refresh();
    const int thisRun = ++currentRun;
    // Each size goes to the window as soon as it is found, the next search meanwhile going on.
    run.Start<bool>(
        [this, thisRun, v, k, offered, bounds](BackgroundRun::Step& step) {
            for (std::size_t i = 0; i < offered.size() && !step.Cancelled(); ++i) {
                const WheelGuarantee g = offered[i];
                const qint64 about = QuickWheelSize({v, k, g.t, g.m}, &step.CancelFlag());
                if (step.Cancelled())
                    break;
                const QString text = GuaranteeCostText(g, bounds[i], about);
                QMetaObject::invokeMethod(
                    this,
                    [this, thisRun, i, text] {
                        if (thisRun != currentRun || qsizetype(i) >= texts.size())
                            return;
                        texts[qsizetype(i)] = text;
                        Refresh();
                    },
                    Qt::QueuedConnection);
            }
            return true;
        },
        [](bool&&) {});
}

void GuaranteeEstimates::Clear() {
    Stop();
    shownFor = {};
    texts.clear();
    Refresh();
}

void GuaranteeEstimates::Stop() {
    // The short searches notice the stop within a move, so the wait is brief.
    ++currentRun;
    run.Stop();
}

void GuaranteeEstimates::Refresh() {
    shownIn->setText(
        texts.isEmpty()
            ? QString()
            : tr("Tickets each guarantee takes: %1.").arg(texts.join(QStringLiteral("; "))));
    shownIn->setVisible(!texts.isEmpty());
}
