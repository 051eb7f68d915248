#pragma once

class QWidget;

// Keeps every window of the program within its screen's available area when it is first
// shown: a window larger than the area (a large desktop scale factor on a small screen)
// is made to fit it, so no button ends up off screen, and one that would open past an edge
// is moved inside. Installed once, on the application.
void KeepWindowsOnScreen();

// The same for one window, now.
void FitOnScreen(QWidget* window);
