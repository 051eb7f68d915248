#pragma once

#include <QString>
#include <QStringView>

// Captions are written with "&" marking an access key and "&&" standing for one "&".
// A QLabel without a buddy shows "&" literally, so such labels show CaptionText().
QString CaptionText(QStringView caption);
