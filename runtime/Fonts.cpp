#include "runtime/Fonts.h"

#include <QImage>
#include <QPainter>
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

void PreloadDesignFonts() {
    struct Face {
        qreal pointSize;
        bool bold;
    };
    static constexpr Face kUsed[] = {{8.25, false}, {8.25, true}, {9.75, false}, {9.75, true},
                                     {10, true},    {12, false},  {12, true},    {24, true}};
    // Drawing, not only measuring, also fills the glyph caches the first paint needs.
    QImage scratch(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    for (const Face& face : kUsed) {
        painter.setFont(DesignFont(face.pointSize, face.bold));
        painter.drawText(0, 8, QStringLiteral("Lottery Orvanta... 0123456789"));
    }
}
