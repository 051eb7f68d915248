#pragma once

class QWidget;

// Keeps every window of the program within its screen's available area when it is first
// shown: a window larger than the area (a large desktop scale factor on a small screen)
// is made to fit it, so no button ends up off screen, and one that would open past an edge
// is moved inside. Installed once, on the application.
void KeepWindowsOnScreen();

// The same for one window, now.
void FitOnScreen(QWidget* window);

// A minimum size a design gives a widget (a button 89 pixels wide) lets a layout squeeze the
// widget below its text once the desktop's text is larger than the design's: each such
// minimum grows to what the widget's own text needs. Done at a window's first showing, when
// its fonts are final.
void GrowMinimumsToTheirTexts(QWidget* window);
