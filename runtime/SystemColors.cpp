#include "runtime/SystemColors.h"

#include <QApplication>
#include <QPalette>

QColor SystemColorValue(SystemColor color) {
    const QPalette palette = QApplication::palette();
    switch (color) {
    case vbWindowBackground:
        return palette.color(QPalette::Active, QPalette::Base);
    case vbButtonFace:
        return palette.color(QPalette::Active, QPalette::Button);
    case vbButtonShadow:
        // The classic shadow grey is darker than the palette's Mid, which greyed text on
        // the window background could hardly be read in.
        return palette.color(QPalette::Active, QPalette::Dark);
    case vbButtonText:
        return palette.color(QPalette::Active, QPalette::ButtonText);
    }
    return {};
}
