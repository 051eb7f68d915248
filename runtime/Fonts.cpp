#include "runtime/Fonts.h"

namespace {
const QString kDesignFamily = QStringLiteral("MS Sans Serif");
}

void InstallFontSubstitutes() {
    QFont::insertSubstitutions(kDesignFamily, {QStringLiteral("Liberation Sans"),
                                               QStringLiteral("Arial"),
                                               QStringLiteral("DejaVu Sans")});
}

QFont DesignFont(qreal pointSize, bool bold, bool underline) {
    QFont font(kDesignFamily);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}
