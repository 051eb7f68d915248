#include "runtime/ScreenReaders.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

constexpr char DecorationProperty[] = "orvDecoration";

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

QAccessibleInterface* DecorationFactory(const QString&, QObject* object) {
    if (object && object->isWidgetType() && object->property(DecorationProperty).toBool())
        return new DecorationInterface(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

void HideFromScreenReaders(QWidget* decoration) {
    static const bool installed = [] {
        QAccessible::installFactory(DecorationFactory);
        return true;
    }();
    Q_UNUSED(installed);
    decoration->setProperty(DecorationProperty, true);
    // With a reader running, the widget may already have the interface of an ordinary
    // label; dropping it lets the next question be answered by the factory above.
    if (QAccessibleInterface* earlier = QAccessible::queryAccessibleInterface(decoration);
        earlier && !dynamic_cast<DecorationInterface*>(earlier))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(earlier));
}

bool IsHiddenFromScreenReaders(const QWidget* widget) {
    return widget && widget->property(DecorationProperty).toBool();
}
