#include "runtime/Captions.h"

QString CaptionText(QStringView caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            ++i; // the marker itself is not shown; "&&" leaves the second "&"
        }
        shown.append(caption[i]);
    }
    return shown;
}
