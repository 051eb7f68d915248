#include "promo/WholeLineTextBox.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QProxyStyle>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// A box only a few lines high leaves its scroll bar a groove about as long as the desktop
// style's shortest slider; the slider then fills the groove and cannot move. A shorter least
// length keeps a slider that shows how far the text goes and can be dragged.
class ShortSliderStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int size = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_ScrollBarSliderMin ? std::min(size, ShortestSlider) : size;
    }

private:
    static constexpr int ShortestSlider = 6;
};

} // namespace

WholeLineTextBox::WholeLineTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    auto* style = new ShortSliderStyle;
    style->setParent(this);
    verticalScrollBar()->setStyle(style);

    // The padding lies outside the scrolled area, where the text cannot show through, so it
    // is painted in the text's background colour.
    document()->setDocumentMargin(0);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    FitWholeLines();
}

void WholeLineTextBox::resizeEvent(QResizeEvent* event) {
    FitWholeLines();
    QPlainTextEdit::resizeEvent(event);
}

void WholeLineTextBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        FitWholeLines();
    QPlainTextEdit::changeEvent(event);
}

// The box scrolls a line at a time, so a text area as high as a whole number of lines never
// shows a line cut in half; what the lines do not fill is left below them.
void WholeLineTextBox::FitWholeLines() {
    const qreal lineHeight = QFontMetricsF(font()).lineSpacing();
    const int inside = height() - 2 * frameWidth();
    const int lines = std::max(1, static_cast<int>((inside - Padding) / lineHeight));
    const int textHeight = static_cast<int>(std::ceil(lines * lineHeight));
    const int below = std::max(0, inside - Padding - textHeight);
    setViewportMargins(Padding, Padding, Padding, below);
}
