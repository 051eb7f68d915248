#pragma once

#include <QLabel>
#include <QString>

#include <functional>

// Labels that act as links: a click opens something, the pointing-hand cursor shows that
// they can be clicked, and the tooltip warns that the target is on the web.

// The tooltip of the labels whose target is on the web: "Internet connection required...".
QString LinkToolTip();

// Gives a label the hand cursor and, when asked, the web tooltip; colour and font stay.
// For labels that are clickable but keep their own look (the tip panel).
void MakeClickableLabel(QLabel* label, bool withTooltip);

// The look of a link label: blue (0, 0, 255), underlined, normal weight, plain text, the
// hand cursor and, when asked, the web tooltip. On a dark window background the palette's
// link colour replaces the blue. The colour is fixed: it changes neither on hover nor once
// the link was visited.
void MakeLinkLabel(QLabel* label, bool withTooltip);

// Calls `handler` when the label is clicked with the left button (pressed and released over
// it), for labels that come from a form as plain QLabels. The handler lives as long as the
// label. The label also joins the keyboard: Tab reaches it after the controls of its
// window's own tab order (the links in the order this is called for them, placed when the
// window is shown), a dotted frame shows the focus, and Enter or Space opens it.
void OnLabelClicked(QLabel* label, std::function<void()> handler);

// A label with a clicked() signal, for code or forms that prefer a signal ("Promote to..."
// in a form, header "promo/LinkLabel.h").
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget* parent = nullptr);

signals:
    void clicked();
};
