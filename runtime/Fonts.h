#pragma once

#include <QFont>

// The windows are designed in "MS Sans Serif"; on desktops without it the nearest
// sans-serif with similar widths stands in.
void InstallFontSubstitutes();

// The dialog font at a point size the designs use (8.25, 9.75, ...).
QFont DesignFont(qreal pointSize, bool bold = false, bool underline = false);

// Finds and opens the design font at every size and weight the windows use, and shapes a
// line of text in each, so the first window that shows them does not wait for it. Meant
// for idle time, such as while the splash is up.
void PreloadDesignFonts();
