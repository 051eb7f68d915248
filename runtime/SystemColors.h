#pragma once

#include <QColor>

// The desktop colours the windows refer to by their runtime codes.
enum SystemColor : quint32 {
    vbWindowBackground = 0x80000005,
    vbButtonFace = 0x8000000F,
    vbButtonShadow = 0x80000010,
    vbButtonText = 0x80000012,
};

// The colour the current desktop palette gives for the code.
QColor SystemColorValue(SystemColor color);
