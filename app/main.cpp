#include "app/frmOrvanta.h"
#include "runtime/Fonts.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    InstallFontSubstitutes();
    QApplication::setFont(DesignFont(8.25));

    auto* window = new frmOrvanta;
    window->setAttribute(Qt::WA_DeleteOnClose);
    // File > Exit ends the program at once: no unload handler runs.
    QObject::connect(window, &frmOrvanta::endRequested, &app, [] { QCoreApplication::exit(0); });
    window->show();
    return QApplication::exec();
}
