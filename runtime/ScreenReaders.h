#pragma once

#include <QObject>
#include <QString>

class QStackedWidget;
class QWidget;

// Marks a widget as pure decoration (a text's shadow copy, a row of dots leading the eye):
// it is still drawn, but screen readers are told it is not showing, so that a reader meets
// each piece of information once and no noise in between.
void HideFromScreenReaders(QWidget* decoration);

// Shows screen readers only the page of the stack that is on show, as if it were the only
// one, and each page that comes into view as new. Readers remember what they learnt of a
// control, and one they met while it was hidden stays "not visible" to them after it comes
// into view: they would pass over the whole page.
void ShowScreenReadersCurrentPageOnly(QStackedWidget* stack);

// Tells screen readers a short message at once, without moving the focus: for results that
// appear away from the control the user is on, which a reader would otherwise not notice.
// Readers hear it as a notification shown by the window.
class ScreenReaderNotice : public QObject {
    Q_OBJECT
public:
    explicit ScreenReaderNotice(QWidget* window);

    void Announce(const QString& message);
    QString Message() const { return message; }
    QWidget* Window() const;

private:
    QString message;
};
