#include "promo/LinkLabel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>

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

// Enter and Space open a focused link, as they press a focused button.
bool IsActivationKey(const QKeyEvent* event) {
    const int key = event->key();
    return (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// A dotted line in the text's own colour around the text, the way the focused control of a
// classic dialog is marked; round the whole label it would frame a wide empty strip.
void DrawFocusFrame(QLabel* label) {
    int flags = static_cast<int>(label->alignment());
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    const QRect text = label->style()->itemTextRect(label->fontMetrics(), label->contentsRect(),
                                                    flags, true, label->text());
    const QRect frame =
        text.adjusted(-1, 0, 1, 0).intersected(label->rect().adjusted(0, 0, -1, -1));
    QPainter painter(label);
    painter.setPen(QPen(label->palette().color(label->foregroundRole()), 1, Qt::DotLine));
    painter.drawRect(frame);
}

class LabelClickFilter : public QObject {
public:
    LabelClickFilter(QLabel* label, std::function<void()> handler)
        : QObject(label), onClick(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* label = static_cast<QLabel*>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (tracker.Handle(label, static_cast<QMouseEvent*>(event)))
                Activate();
            // Keep the mouse events: otherwise the press goes on to the window beneath.
            return true;
        case QEvent::ShortcutOverride:
            // Claims the key before the window's own Enter shortcut or default button does.
            if (IsActivationKey(static_cast<QKeyEvent*>(event))) {
                event->accept();
                return true;
            }
            break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!IsActivationKey(key))
                break;
            // Holding the key down must not open one browser window after another.
            if (!key->isAutoRepeat())
                Activate();
            return true;
        }
        case QEvent::Paint:
            if (!label->hasFocus())
                break;
            // The label paints itself first; the frame goes on top.
            static_cast<QObject*>(label)->event(event);
            DrawFocusFrame(label);
            return true;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Activate() {
        if (onClick)
            onClick();
    }

    std::function<void()> onClick;
    ClickTracker tracker;
};

// Places a window's links in its tab order after the window's own controls, in the order
// they were made links. It waits for the window to be shown: only then are the form's own
// order and the control that takes the focus first settled.
class LinkTabOrder : public QObject {
public:
    static void Add(QLabel* link) {
        QWidget* window = link->window();
        if (window == link)
            return;
        const QString name = QStringLiteral("orv_linkTabOrder");
        auto* order = static_cast<LinkTabOrder*>(
            window->findChild<QObject*>(name, Qt::FindDirectChildrenOnly));
        if (order == nullptr) {
            order = new LinkTabOrder(window);
            order->setObjectName(name);
            window->installEventFilter(order);
        }
        order->links.append(link);
        if (window->isVisible())
            order->Place(window);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent())
            Place(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    explicit LinkTabOrder(QWidget* window) : QObject(window) {}

    // The tab order is a ring; the links go just before the control that is focused first,
    // which is where the window's own order ends.
    void Place(QWidget* window) {
        links.removeAll(nullptr);
        const auto isControl = [this, window](QWidget* widget) {
            return widget != window && (widget->focusPolicy() & Qt::TabFocus) &&
                   !links.contains(widget) && window->isAncestorOf(widget);
        };
        QWidget* first = window->focusWidget();
        if (first == nullptr || !isControl(first)) {
            first = window->nextInFocusChain();
            while (first != window && !isControl(first))
                first = first->nextInFocusChain();
        }
        if (first == window)
            return; // no controls of its own: the links are the whole order
        QWidget* previous = first->previousInFocusChain();
        while (previous != first && !isControl(previous))
            previous = previous->previousInFocusChain();
        for (QLabel* link : std::as_const(links)) {
            QWidget::setTabOrder(previous, link);
            previous = link;
        }
    }

    QList<QPointer<QLabel>> links;
};

bool IsDark(const QColor& color) {
    return qGray(color.rgb()) < 128;
}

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
    // Pure blue on a dark background cannot be read; there the desktop's own link colour,
    // chosen for that background, takes its place.
    const bool dark = IsDark(palette.color(QPalette::Active, QPalette::Window));
    const QColor blue(0, 0, 255);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText,
                         dark ? palette.color(group, QPalette::Link) : blue);
    label->setPalette(palette);
    label->setForegroundRole(QPalette::WindowText);
}

void OnLabelClicked(QLabel* label, std::function<void()> handler) {
    label->installEventFilter(new LabelClickFilter(label, std::move(handler)));
    // Tab only: a click opens the link at once and has no use for the focus.
    label->setFocusPolicy(Qt::TabFocus);
    LinkTabOrder::Add(label);
}

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent) {
    OnLabelClicked(this, [this] { emit clicked(); });
}
