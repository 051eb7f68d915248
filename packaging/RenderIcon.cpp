// Renders the scalable icon at one fixed size for the icon theme's PNG folders, at build
// time, so the PNGs can never drift from the SVG they come from.
// Usage: RenderIcon <icon.svg> <size in pixels> <out.png>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[]) {
    // Painting gradients and paths into an image needs no display, nor a GUI application,
    // which would want a platform plugin and a runtime folder on a build machine.
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool sizeOk = false;
    const int size = args.size() == 4 ? args.at(2).toInt(&sizeOk) : 0;
    if (!sizeOk || size <= 0) {
        std::fputs("usage: RenderIcon <icon.svg> <size> <out.png>\n", stderr);
        return 2;
    }

    QSvgRenderer renderer(args.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "RenderIcon: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    if (!image.save(args.at(3), "PNG")) {
        std::fprintf(stderr, "RenderIcon: cannot write %s\n", qPrintable(args.at(3)));
        return 1;
    }
    return 0;
}
