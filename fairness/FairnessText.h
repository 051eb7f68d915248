#pragma once

#include <QCoreApplication>

namespace Fairness {

// The one translation context of the fairness check's texts.
class Text {
    Q_DECLARE_TR_FUNCTIONS(Fairness)
};

} // namespace Fairness
