#include "runtime/Fonts.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QStringList>
#include <QWidget>

#include <algorithm>

#ifdef ORV_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace {
const QString kDesignFamily = QStringLiteral("MS Sans Serif");

// What the toolkit's desktops give by default (9 points here, 10 on some desktops): text
// at this size needs no scaling.
constexpr qreal kNormalPointSize = 9;
// The designs' own dialog font. A style sheet's font overrides every font the windows set,
// design sizes included, so with one the layouts must grow from this size to hold it.
constexpr qreal kDesignPointSize = 8.25;
// Beyond this the fixed windows would not fit any screen; the desktop's scale factor is the
// way to go further.
constexpr qreal kLargestScale = 2.5;

qreal g_textScale = 1;

QRect Scaled(const QRect& rect, qreal scale) {
    const QPoint topLeft(qRound(rect.x() * scale), qRound(rect.y() * scale));
    const QPoint bottomRight(qRound((rect.x() + rect.width()) * scale),
                             qRound((rect.y() + rect.height()) * scale));
    return {topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())};
}

QSize Scaled(const QSize& size, qreal scale) {
    return {qRound(size.width() * scale), qRound(size.height() * scale)};
}

// A widget that no layout places keeps the position and size of its design.
bool PlacedByDesign(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    return parent != nullptr && !widget->isWindow() &&
           (parent->layout() == nullptr || parent->layout()->indexOf(widget) < 0);
}

void ScaleFixedLayout(QWidget* window, const QList<QWidget*>& widgets, qreal scale) {
    for (QWidget* widget : widgets) {
        const QSize minimum = widget->minimumSize();
        const QSize maximum = widget->maximumSize();
        if (minimum == maximum && !minimum.isEmpty())
            widget->setFixedSize(Scaled(minimum, scale));
        if (widget != window && PlacedByDesign(widget))
            widget->setGeometry(Scaled(widget->geometry(), scale));
    }
}
} // namespace

qreal MeasureDesktopTextScale() {
    QLabel probe;
    const qreal desktop = QApplication::font().pointSizeF();
    probe.ensurePolished();
    const qreal shown = probe.font().pointSizeF();
    if (shown <= 0)
        return 1; // a font in pixels: nothing to compare with
    const bool styleSheetFont = !qFuzzyCompare(shown, desktop);
    const qreal scale = shown / (styleSheetFont ? kDesignPointSize : kNormalPointSize);
    return std::clamp(scale, qreal(1), kLargestScale);
}

void SetDesktopTextScale(qreal scale) {
    g_textScale = std::clamp(scale, qreal(1), kLargestScale);
}

qreal DesktopTextScale() {
    return g_textScale;
}

void InstallFontSubstitutes() {
    const QStringList substitutes = {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                     QStringLiteral("DejaVu Sans")};
    QFont::insertSubstitutions(kDesignFamily, substitutes);
}

QFont DesignFont(qreal pointSize, bool bold, bool underline) {
    QFont font(kDesignFamily);
    font.setPointSizeF(pointSize * g_textScale);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

void KeepDesignFonts(QWidget* window) {
    // Polishing applies a style sheet's fonts, which would drop what is set here before it.
    window->ensurePolished();
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : std::as_const(widgets)) {
        // A font set on the widget itself wins over the application's; one merely inherited
        // does not, and a style sheet on a parent even cuts the inheritance from the window.
        QFont own = widget->font();
        own.setResolveMask(QFont::AllPropertiesResolved);
        widget->setFont(own);
    }
    if (g_textScale > 1)
        ScaleFixedLayout(window, widgets, g_textScale);
}

void PreloadDesignFonts() {
    struct Face {
        qreal pointSize;
        bool bold;
    };
    static constexpr Face kUsed[] = {{8.25, false}, {8.25, true}, {9.75, false}, {9.75, true},
                                     {10, true},    {12, false},  {12, true},    {24, true}};
    // Drawing, not only measuring, also fills the glyph caches the first paint needs.
    QImage scratch(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    for (const Face& face : kUsed) {
        painter.setFont(DesignFont(face.pointSize, face.bold));
        painter.drawText(0, 8, QStringLiteral("Lottery Orvanta... 0123456789"));
    }
}

std::jthread ReadFontConfigurationAhead() {
#ifdef ORV_HAVE_FONTCONFIG
    // The configuration is loaded once per process and kept, so the toolkit's own call
    // finds it ready. It is parsed from XML files: a few milliseconds.
    return std::jthread([] { FcInit(); });
#else
    return {};
#endif
}
