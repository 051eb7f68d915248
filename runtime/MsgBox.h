#pragma once

#include <QString>

// Message box flags the program uses.
enum MsgBoxFlags : int {
    vbOKOnly = 0,
    vbInformation = 64,
};

// Shows a modal message box with an OK button and waits for the user. The title
// defaults to the application title.
void MsgBox(const QString& prompt, int flags = vbOKOnly, const QString& title = QString());
