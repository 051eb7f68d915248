#pragma once

#include <QColor>

// The desktop colours the windows refer to by their runtime codes.
enum SystemColor : quint32 {
    vbWindowBackground = 0x80000005,
    vbButtonFace = 0x8000000F,
    vbButtonShadow = 0x80000010,
    vbButtonText = 0x80000012,
};

// The colour the current desktop palette gives for the code. The button shadow, used for
// greyed text, is the palette's Dark role moved towards the text colour just far enough
// to read at 3:1 against the window background.
QColor SystemColorValue(SystemColor color);

// The contrast ratio of two colours as the accessibility guidelines define it (1 to 21).
double ContrastRatio(const QColor& a, const QColor& b);
