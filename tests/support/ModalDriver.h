#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QTimer>

#include <functional>

namespace TestSupport {

// Shows the dialog modally and runs `action` once it is up. Returns whether exec() came back
// by itself; a dialog the action did not close is closed after a few seconds, so that a
// fault fails the test instead of hanging it. `result`, when given, receives what exec()
// returned.
inline bool RunModal(QDialog& dialog, const std::function<void(QDialog&)>& action,
                     int* result = nullptr) {
    bool closedByAction = true;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&dialog, &closedByAction] {
        if (dialog.isVisible()) {
            closedByAction = false;
            dialog.done(QDialog::Rejected);
        }
    });
    guard.start(5000);
    QTimer::singleShot(0, &dialog, [&dialog, &action] { action(dialog); });
    const int returned = dialog.exec();
    if (result != nullptr)
        *result = returned;
    return closedByAction;
}

// For code that opens its own modal window: on the next turn of the event loop, hands the
// modal window then up (if any) to `inspect` and closes it.
inline void CloseNextModal(const std::function<void(QWidget*)>& inspect = {}) {
    QTimer::singleShot(0, [inspect] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (inspect)
                inspect(modal);
            modal->close();
        }
    });
}

// Answers every message box that comes up while it lives, as the user would with OK, and
// notes what each one said.
class MessageBoxWatcher {
public:
    struct Seen {
        QString text;
        QString title;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };
    QList<Seen> seen;

    MessageBoxWatcher() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            seen << Seen{box->text(), box->windowTitle(), box->icon(), box->standardButtons()};
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->accept();
        });
        timer.start(10);
    }
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

private:
    QTimer timer;
};

} // namespace TestSupport
