#pragma once

#include "runtime/MsgBox.h"
#include "tests/picker/FakePoolForm.h"

// The main window's entries as the "My pools" choice of a dialog sees them: a refusal is
// shown in a real message box, as the main window shows it.
class EntryForm : public FakePoolForm {
public:
    void ShowMessage(const QString& prompt, int flag, const QString& title) override {
        FakePoolForm::ShowMessage(prompt, flag, title);
        MsgBox(prompt, flag, title);
    }
};
