#include "runtime/ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace {

class ScreenFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only a window's first showing: a size the user chose later stays.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && !widget->property(kFitted).toBool() &&
                (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog)) {
                widget->setProperty(kFitted, true);
                GrowMinimumsToTheirTexts(widget);
                FitOnScreen(widget);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr const char* kFitted = "orvFittedOnScreen";
};

} // namespace

void KeepWindowsOnScreen() {
    qApp->installEventFilter(new ScreenFitter(qApp));
}

namespace {
constexpr const char* kScrolled = "orvScrolledToFit";
} // namespace

void FitOnScreen(QWidget* window) {
    const QScreen* screen = window->screen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    // The title bar and borders are the window manager's; before the first showing their
    // size is not known, so a margin stands for them.
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    const QSize decoration = frame.isEmpty() ? QSize(8, 32) : frame.expandedTo(QSize(0, 0));
    const QSize room = area.size() - decoration;
    QSize size = window->size();
    if (size.width() > room.width() || size.height() > room.height()) {
        size = size.boundedTo(room);
        QLayout* layout = window->layout();
        const QSize needed = layout != nullptr ? layout->minimumSize() : window->minimumSize();
        // A window whose layout needs more than the screen has scrolls instead: its parts keep
        // the room their texts need, and every one of them can be reached.
        if (layout != nullptr && qobject_cast<QDialog*>(window) != nullptr &&
            !window->property(kScrolled).toBool() &&
            (needed.width() > size.width() || needed.height() > size.height())) {
            window->setProperty(kScrolled, true);
            auto* content = new QWidget;
            content->setLayout(layout); // takes the layout, and the widgets it places
            auto* scroll = new QScrollArea;
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidgetResizable(true);
            scroll->setWidget(content);
            auto* outer = new QVBoxLayout(window);
            outer->setContentsMargins(0, 0, 0, 0);
            outer->addWidget(scroll);
        }
        window->setMinimumSize(window->minimumSize().boundedTo(size));
        window->resize(size);
    }
    QRect placed(window->pos(), window->frameGeometry().size().expandedTo(size + decoration));
    if (placed.right() > area.right())
        placed.moveRight(area.right());
    if (placed.bottom() > area.bottom())
        placed.moveBottom(area.bottom());
    placed.moveLeft(std::max(placed.left(), area.left()));
    placed.moveTop(std::max(placed.top(), area.top()));
    if (placed.topLeft() != window->pos())
        window->move(placed.topLeft());
}

void GrowMinimumsToTheirTexts(QWidget* window) {
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        const QSize minimum = widget->minimumSize();
        // Only minimums a design set, in a layout: a fixed size or a free widget keeps its
        // place (the fixed windows grow their layouts by the text scale instead).
        if (minimum.isNull() || minimum == widget->maximumSize() || widget->isWindow() ||
            widget->parentWidget() == nullptr || widget->parentWidget()->layout() == nullptr)
            continue;
        const QSize needed = minimum.expandedTo(widget->minimumSizeHint());
        if (needed != minimum)
            widget->setMinimumSize(needed);
    }
}
