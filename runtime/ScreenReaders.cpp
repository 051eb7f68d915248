#include "runtime/ScreenReaders.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

#include <memory>

namespace {

constexpr char DecorationProperty[] = "orvDecoration";
constexpr char CurrentPageOnlyProperty[] = "orvCurrentPageOnly";

// What a reader learns of a decoration: a nameless object that is never on show, which is
// what makes readers pass over it.
class DecorationInterface : public QAccessibleWidget {
public:
    explicit DecorationInterface(QWidget* decoration)
        : QAccessibleWidget(decoration, QAccessible::Graphic) {}

    QAccessible::State state() const override {
        QAccessible::State hidden = QAccessibleWidget::state();
        hidden.invisible = true;
        hidden.focusable = false;
        return hidden;
    }
    QString text(QAccessible::Text) const override { return {}; }
};

// A stack whose one child is the page on show.
class CurrentPageInterface : public QAccessibleWidget {
public:
    explicit CurrentPageInterface(QStackedWidget* stack)
        : QAccessibleWidget(stack, QAccessible::LayeredPane) {}

    int childCount() const override { return Page() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && Page() ? QAccessible::queryAccessibleInterface(Page()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && Page() && child->object() == Page() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAccessibleInterface* page = child(0);
        return page && page->rect().contains(x, y) ? page : nullptr;
    }

private:
    QWidget* Page() const { return static_cast<QStackedWidget*>(widget())->currentWidget(); }
};

// A notice has no widget of its own: it lives in its window and only ever says its message.
// The role matters: readers speak a notification as soon as it shows, wherever the focus is.
class NoticeInterface : public QAccessibleObject {
public:
    explicit NoticeInterface(ScreenReaderNotice* notice) : QAccessibleObject(notice) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(Notice()->Window());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? Notice()->Message() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State shown;
        shown.readOnly = true;
        return shown;
    }

private:
    ScreenReaderNotice* Notice() const { return static_cast<ScreenReaderNotice*>(object()); }
};

QAccessibleInterface* ScreenReaderFactory(const QString&, QObject* object) {
    if (!object)
        return nullptr;
    if (auto* notice = qobject_cast<ScreenReaderNotice*>(object))
        return new NoticeInterface(notice);
    if (object->isWidgetType() && object->property(DecorationProperty).toBool())
        return new DecorationInterface(static_cast<QWidget*>(object));
    if (auto* stack = qobject_cast<QStackedWidget*>(object);
        stack && stack->property(CurrentPageOnlyProperty).toBool())
        return new CurrentPageInterface(stack);
    return nullptr;
}

// A widget asked about before it was marked keeps the interface it was given then; dropping
// that one lets the next question be answered by the factory above.
void ForgetInterface(QWidget* widget) {
    if (QAccessibleInterface* earlier = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(earlier));
}

void InstallScreenReaderFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(ScreenReaderFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

void HideFromScreenReaders(QWidget* decoration) {
    InstallScreenReaderFactory();
    decoration->setProperty(DecorationProperty, true);
    ForgetInterface(decoration);
}

void ShowScreenReadersCurrentPageOnly(QStackedWidget* stack) {
    InstallScreenReaderFactory();
    stack->setProperty(CurrentPageOnlyProperty, true);
    ForgetInterface(stack);
    auto shown = std::make_shared<QPointer<QWidget>>(stack->currentWidget());
    QObject::connect(stack, &QStackedWidget::currentChanged, stack, [stack, shown] {
        // Readers learn of the change as a page leaving the stack and another joining it.
        if (QWidget* left = *shown) {
            QAccessibleEvent gone(left, QAccessible::ObjectDestroyed);
            QAccessible::updateAccessibility(&gone);
        }
        *shown = stack->currentWidget();
        if (QWidget* joined = *shown) {
            // A reader may have met the page's controls while they were hidden (a text set
            // before the page came into view is told to it), and would go on taking them for
            // hidden: the page joins with all its controls new to the reader.
            ForgetInterface(joined);
            for (QWidget* inside : joined->findChildren<QWidget*>())
                ForgetInterface(inside);
            QAccessibleEvent come(joined, QAccessible::ObjectCreated);
            QAccessible::updateAccessibility(&come);
        }
    });
}

ScreenReaderNotice::ScreenReaderNotice(QWidget* window) : QObject(window) {
    InstallScreenReaderFactory();
}

QWidget* ScreenReaderNotice::Window() const {
    return static_cast<QWidget*>(parent());
}

void ScreenReaderNotice::Announce(const QString& message_) {
    message = message_;
    // A notification is spoken when it shows; telling it shows again repeats it, even with
    // the same message as the last time.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
