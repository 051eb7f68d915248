#include "promo/LinkLabel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

namespace {

// A click is a left-button press and release both over the label, as buttons count it:
// pressing on the label and letting go elsewhere cancels the click. The second press of a
// double click arrives as a double-click event and counts as a press, so a double click
// gives two clicks.
class ClickTracker {
public:
    // Takes one mouse event; true when it completes a click.
    bool Handle(const QWidget* widget, const QMouseEvent* event) {
        if (event->button() != Qt::LeftButton)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            pressed = true;
            return false;
        case QEvent::MouseButtonRelease: {
            const bool wasPressed = pressed;
            pressed = false;
            return wasPressed && widget->rect().contains(event->position().toPoint());
        }
        default:
            return false;
        }
    }

private:
    bool pressed = false;
};

class LabelClickFilter : public QObject {
public:
    LabelClickFilter(QLabel* label, std::function<void()> handler)
        : QObject(label), onClick(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return QObject::eventFilter(watched, event);
        if (tracker.Handle(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event)) &&
            onClick)
            onClick();
        // Keep the mouse events: otherwise the press goes on to the window beneath.
        return true;
    }

private:
    std::function<void()> onClick;
    ClickTracker tracker;
};

} // namespace

QString LinkToolTip() {
    return QCoreApplication::translate("LinkLabel", "Internet connection required...");
}

void MakeClickableLabel(QLabel* label, bool withTooltip) {
    label->setCursor(Qt::PointingHandCursor);
    if (withTooltip)
        label->setToolTip(LinkToolTip());
}

void MakeLinkLabel(QLabel* label, bool withTooltip) {
    MakeClickableLabel(label, withTooltip);
    // Plain text: a rich-text anchor would bring the style's link and visited colours.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setUnderline(true);
    font.setBold(false);
    label->setFont(font);
    QPalette palette = label->palette();
    const QColor blue(0, 0, 255);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, blue);
    label->setPalette(palette);
    label->setForegroundRole(QPalette::WindowText);
}

void OnLabelClicked(QLabel* label, std::function<void()> handler) {
    label->installEventFilter(new LabelClickFilter(label, std::move(handler)));
}

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent) {
    OnLabelClicked(this, [this] { emit clicked(); });
}
