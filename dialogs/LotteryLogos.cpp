#include "dialogs/LotteryLogos.h"

#include <QPainter>
#include <QSvgRenderer>

namespace LotteryLogos {

namespace {

QString ResourcePath(int position) {
    return QStringLiteral(":/assets/logo%1.svg").arg(position, 2, 10, QLatin1Char('0'));
}

} // namespace

QList<QPixmap> Build(qreal devicePixelRatio) {
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const QSize pixels(qRound(Width * ratio), qRound(Height * ratio));
    QList<QPixmap> pictures;
    pictures.reserve(Count);
    for (int position = 1; position <= Count; ++position) {
        // Drawn from the vector artwork at the screen's own resolution rather than scaled
        // from a bitmap, which would blur the lettering.
        QPixmap picture(pixels);
        picture.fill(Qt::transparent);
        QSvgRenderer renderer(ResourcePath(position));
        if (renderer.isValid()) {
            QPainter painter(&picture);
            renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
        }
        picture.setDevicePixelRatio(ratio);
        pictures.append(picture);
    }
    return pictures;
}

} // namespace LotteryLogos
