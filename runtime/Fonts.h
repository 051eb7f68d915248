#pragma once

#include <QFont>

#include <thread>

// The windows are designed in "MS Sans Serif"; on desktops without it the nearest
// sans-serif with similar widths stands in.
void InstallFontSubstitutes();

// How much larger than normal the desktop wants its text, read from the font the toolkit
// gives a plain label before the program sets its own: the desktop's font, or a style sheet's.
// Never below 1, so a small desktop font leaves the designs as they are. Call it once the
// application exists, before anything sets the application's font.
qreal MeasureDesktopTextScale();
// The scale the design fonts and the fixed window layouts are drawn at; 1 until set.
void SetDesktopTextScale(qreal scale);
qreal DesktopTextScale();

// The dialog font at a point size the designs use (8.25, 9.75, ...), times the desktop's
// text scale.
QFont DesignFont(qreal pointSize, bool bold = false, bool underline = false);

class QWidget;

// Makes the font each widget of the window has now its own, down to the menus. The windows
// are laid out for their design fonts; a font the desktop imposes on the whole application
// later (a desktop font setting, a theme tool) would otherwise reach every widget that only
// inherits one, and clip their texts. Call it once the window has set up all its fonts.
// At a desktop text scale above 1 it also scales the window's fixed layout (positions and
// fixed sizes of the widgets no layout places) by the same factor, so the larger texts fit.
void KeepDesignFonts(QWidget* window);

// Finds and opens the design font at every size and weight the windows use, and shapes a
// line of text in each, so the first window that shows them does not wait for it. Meant
// for idle time, such as while the splash is up.
void PreloadDesignFonts();

// Starts reading the system's font configuration on a thread of its own and returns it.
// The reading needs no display, so it can run while the toolkit connects to one; the first
// text any window draws would otherwise wait for it. Does nothing where the toolkit does not
// use the system's font configuration.
std::jthread ReadFontConfigurationAhead();
