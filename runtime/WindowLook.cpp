#include "runtime/WindowLook.h"

#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <QWidget>

void UseClassicFrames(QWidget* window) {
    window->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"));
}

void SetPaletteColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

QPixmap RenderPicture(const QString& resource, QSize size, qreal pixelRatio) {
    const qreal ratio = pixelRatio > 0 ? pixelRatio : 1.0;
    // Pictures built into the program never change, so each is drawn once per size: the
    // windows that are built afresh at every opening find theirs ready the next time.
    const bool builtIn = resource.startsWith(QLatin1Char(':'));
    const QString key = QStringLiteral("orv-picture %1 %2x%3 %4")
                            .arg(resource)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ratio);
    QPixmap pixmap;
    if (builtIn && QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = QPixmap(QSize(qRound(size.width() * ratio), qRound(size.height() * ratio)));
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
    }
    pixmap.setDevicePixelRatio(ratio);
    if (builtIn)
        QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void PreloadPicture(const QString& resource) {
    const QPixmap picture(resource); // the load itself fills the cache
}
