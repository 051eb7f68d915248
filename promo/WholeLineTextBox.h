#pragma once

#include <QPlainTextEdit>

// A low, scrolling text box that stays readable: it shows whole lines only, at every scroll
// position, and its scroll bar keeps a slider even where the box leaves it a short groove.
class WholeLineTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit WholeLineTextBox(QWidget* parent = nullptr);

    // The text's distance from the box's frame on the left, right and top.
    static constexpr int Padding = 4;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FitWholeLines();
};
