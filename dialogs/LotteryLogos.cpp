#include "dialogs/LotteryLogos.h"

#include "runtime/WindowLook.h"

namespace LotteryLogos {

namespace {

QString ResourcePath(int position) {
    return QStringLiteral(":/assets/logo%1.svg").arg(position, 2, 10, QLatin1Char('0'));
}

} // namespace

QList<QPixmap> Build(qreal devicePixelRatio) {
    QList<QPixmap> pictures;
    pictures.reserve(Count);
    // Drawn from the vector artwork at the screen's own resolution rather than scaled from
    // a bitmap, which would blur the lettering.
    for (int position = 1; position <= Count; ++position)
        pictures.append(
            RenderPicture(ResourcePath(position), QSize(Width, Height), devicePixelRatio));
    return pictures;
}

} // namespace LotteryLogos
