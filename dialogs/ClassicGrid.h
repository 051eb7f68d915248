#pragma once

class QTableView;

// The look every table of the program shares: light grey grid lines, rows of one fixed
// height (grown with the desktop's text scale, so larger text is not cut), headers that do
// not sort on a click unless the window turns that on, and the focused cell framed in the
// text colour, so the keyboard's place in the table is plain to see in light and dark
// palettes alike.
void UseClassicGrid(QTableView* grid, int rowHeight);
