#pragma once

class QChart;

// The look every chart of the program shares: no animation, the legend on top in the dialog
// font, thin margins, square corners, and numbers grouped in thousands as the grids and the
// sentences under the charts write them.
void UseChartLook(QChart* chart);
