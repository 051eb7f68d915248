#include "runtime/Fonts.h"

#include <QStringList>

namespace {
const QString kDesignFamily = QStringLiteral("MS Sans Serif");
}

void InstallFontSubstitutes() {
    const QStringList substitutes = {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                     QStringLiteral("DejaVu Sans")};
    QFont::insertSubstitutions(kDesignFamily, substitutes);
}

QFont DesignFont(qreal pointSize, bool bold, bool underline) {
    QFont font(kDesignFamily);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}
