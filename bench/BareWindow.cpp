// The yardstick for the program's start-up and for opening a dialog: a plain Qt Widgets
// main window with one menu action that opens an empty modal dialog, started and measured
// exactly as the program is.
#include "runtime/FirstPaintProbe.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(553, 396);
    QAction* open =
        window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Dialog..."));
    open->setObjectName(QStringLiteral("mnuOdds"));
    QObject::connect(open, &QAction::triggered, [] {
        QDialog dialog;
        dialog.resize(400, 300);
        dialog.exec();
    });
    window.show();
    ExitAfterFirstPaintIfAsked(&window);
    return QApplication::exec();
}
