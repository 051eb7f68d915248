#include "dialogs/GuaranteeEstimates.h"

#include "wheels/WheelBound.h"
#include "wheels/WheelGuarantees.h"

#include <QLabel>
#include <QThread>

GuaranteeEstimates::GuaranteeEstimates(QLabel* label, QObject* parent)
    : QObject(parent), shownIn(label) {}

GuaranteeEstimates::~GuaranteeEstimates() {
    // The searches post to this object, so they must end before it does.
    Stop();
}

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
    auto stopped = std::make_shared<std::atomic_bool>(false);
    stop = stopped;
    const int thisRun = ++run;
    worker = QThread::create([this, stopped, thisRun, v, k, offered, bounds] {
        for (std::size_t i = 0; i < offered.size() && !stopped->load(); ++i) {
            const WheelGuarantee g = offered[i];
            const qint64 about = QuickWheelSize({v, k, g.t, g.m}, stopped.get());
            if (stopped->load())
                return;
            const QString text = GuaranteeCostText(g, bounds[i], about);
            QMetaObject::invokeMethod(
                this,
                [this, thisRun, i, text] {
                    if (thisRun != run || qsizetype(i) >= texts.size())
                        return;
                    texts[qsizetype(i)] = text;
                    Refresh();
                },
                Qt::QueuedConnection);
        }
    });
    worker->start();
}

void GuaranteeEstimates::Clear() {
    Stop();
    shownFor = {};
    texts.clear();
    Refresh();
}

void GuaranteeEstimates::Stop() {
    if (!worker)
        return;
    // The short searches notice the stop within a move, so the wait is brief.
    *stop = true;
    worker->wait();
    delete worker;
    worker = nullptr;
}

void GuaranteeEstimates::Refresh() {
    shownIn->setText(
        texts.isEmpty()
            ? QString()
            : tr("Tickets each guarantee takes: %1.").arg(texts.join(QStringLiteral("; "))));
    shownIn->setVisible(!texts.isEmpty());
}
