#include "app/frmOrvanta.h"
#include "app/frmSplash.h"
#include "runtime/FirstPaintProbe.h"
#include "runtime/Fonts.h"

#include <QApplication>
#include <QPointer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    InstallFontSubstitutes();
    QApplication::setFont(DesignFont(8.25));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/orvanta-icon.svg")));

    QPointer<frmOrvanta> window;
    auto* splash = new frmSplash([&window, &app] {
        window = new frmOrvanta;
        window->setAttribute(Qt::WA_DeleteOnClose);
        // File > Exit ends the program at once: the settings are not written.
        QObject::connect(window, &frmOrvanta::endRequested, &app,
                         [] { QCoreApplication::exit(0); });
        window->show();
        ExitAfterFirstPaintIfAsked(window);
    });
    splash->show();
    const int result = QApplication::exec();
    delete window; // still open after File > Exit; deleting it writes nothing
    return result;
}
