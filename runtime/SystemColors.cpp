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
        return palette.color(QPalette::Active, QPalette::Mid);
    case vbButtonText:
        return palette.color(QPalette::Active, QPalette::ButtonText);
    }
    return {};
}
