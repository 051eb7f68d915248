#include "app/frmOrvanta.h"
#include "app/frmSplash.h"
#include "runtime/FirstPaintProbe.h"
#include "runtime/Fonts.h"
#include "runtime/WindowLook.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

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
    // The main window's fonts and pictures load while the splash is up anyway, so that
    // the window opens without a wait of its own once the splash hands over.
    QTimer::singleShot(0, &app, [] {
        PreloadDesignFonts();
        PreloadPicture(QStringLiteral(":/assets/flame.svg"));
    });
    const int result = QApplication::exec();
    delete window; // still open after File > Exit; deleting it writes nothing
    return result;
}
