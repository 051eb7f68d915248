#include "app/frmOrvanta.h"
#include "app/frmSplash.h"
#include "reminders/ClaimReminder.h"
#include "runtime/FirstPaintProbe.h"
#include "runtime/FocusFrameStyle.h"
#include "runtime/Fonts.h"
#include "runtime/ScreenFit.h"
#include "runtime/VersionInfo.h"
#include "runtime/WindowLook.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFontDatabase>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <thread>

namespace {

// The options the toolkit itself takes (-platform xcb, -style fusion, ...): they are left
// for QApplication, and hidden from the help, which is about the program.
void AcceptToolkitOptions(QCommandLineParser& parser) {
    for (const char* name :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
          "qwindowicon", "qwindowtitle", "session", "display", "geometry", "style", "stylesheet"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// Reads the command line before any window exists, so that --help, --version and a
// mistyped option are answered on a terminal without a display. Returns the exit status
// when the program is to end here; otherwise databasePath holds --database's file, if given.
std::optional<int> HandleCommandLine(int argc, char* argv[], QString* databasePath) {
    // A core application is enough to read the arguments; the windowed one, which needs a
    // display, comes afterwards.
    const QCoreApplication core(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "main", "Picks random lottery numbers and compares the odds of winning."));
    // "-platform xcb" is one option, as the toolkit reads it, not eight letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
    AcceptToolkitOptions(parser);
    const QCommandLineOption database(
        QStringLiteral("database"),
        QCoreApplication::translate("main", "Keeps the tickets and draws in <file> instead of the "
                                            "program's own database."),
        QCoreApplication::translate("main", "file"));
    parser.addOption(database);

    QString error;
    if (!parser.parse(QCoreApplication::arguments()))
        error = parser.errorText();
    else if (!parser.positionalArguments().isEmpty())
        error = QCoreApplication::translate("main", "Unexpected argument '%1'.")
                    .arg(parser.positionalArguments().constFirst());
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n\n%s", qPrintable(QCoreApplication::applicationName()),
                     qPrintable(error), qPrintable(parser.helpText()));
        return 2;
    }
    // Answers --help, --help-all and --version and ends the program; otherwise returns.
    parser.process(QCoreApplication::arguments());
    *databasePath = parser.value(database);
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    // The name, not the executable's, so that --version reads the same however the
    // program was started.
    QCoreApplication::setApplicationName(QStringLiteral("orvanta"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                                .arg(ORV_VERSION_MAJOR)
                                                .arg(ORV_VERSION_MINOR)
                                                .arg(ORV_VERSION_REVISION));
    QString databasePath;
    // Started from the desktop there is nothing to read, and reading would cost the splash
    // a core application of its own.
    if (argc > 1) {
        if (const std::optional<int> status = HandleCommandLine(argc, argv, &databasePath))
            return *status;
    }
    const std::jthread fontConfigurationReader = ReadFontConfigurationAhead();

    QApplication app(argc, argv);
    InstallFocusFrameStyle();
    InstallFontSubstitutes();
    SetDesktopTextScale(MeasureDesktopTextScale());
    KeepWindowsOnScreen();
    QApplication::setFont(DesignFont(8.25));
    // Reading the system's font configuration is the longest step before the splash can
    // draw its first words: a second core does it while the splash is being built. The
    // font database locks itself, so the first text drawn waits for it if need be.
    const std::jthread fontLoader([] { QFontDatabase::families(); });

    QPointer<frmOrvanta> window;
    auto* splash = new frmSplash([&window, databasePath] {
        window = new frmOrvanta;
        if (!databasePath.isEmpty())
            window->SetDatabasePath(databasePath);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        ExitAfterFirstPaintIfAsked(window);
        RemindOfClaimsAtStart(databasePath.isEmpty() ? TicketStore::DefaultPath() : databasePath);
    });
    // The main window's fonts and pictures load while the splash is up anyway, so that
    // the window opens without a wait of its own once the splash hands over. The icon
    // too: every window drawn with it renders the picture at four sizes for the desktop,
    // which the borderless splash would otherwise wait for before it shows.
    splash->AfterFirstPaint([] {
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/orvanta-icon.svg")));
        PreloadDesignFonts();
        PreloadPicture(QStringLiteral(":/assets/flame.svg"));
    });
    ExitAfterSplashPaintIfAsked(splash);
    splash->show();
    const int result = QApplication::exec();
    delete window; // still open when the program was ended without closing it; writes nothing
    return result;
}
