#include "runtime/Screen.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
int currentShape = vbDefault;
}

void SetMousePointer(int shape) {
    if (shape == currentShape)
        return;
    if (currentShape == vbHourglass)
        QGuiApplication::restoreOverrideCursor();
    if (shape == vbHourglass)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    currentShape = shape;
}

int MousePointer() {
    return currentShape;
}
