#include "app/frmSplash.h"

#include "ui_frmSplash.h"

#include "runtime/AppInfo.h"
#include "runtime/Screen.h"
#include "runtime/WindowLook.h"

#include <QScreen>
#include <QTimer>

namespace {

constexpr int HandOverDelay = 2000;
const char PicturePath[] = ":/assets/splash.svg";

} // namespace

frmSplash::frmSplash(std::function<void()> showMainWindowCallback, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      ui(std::make_unique<Ui::frmSplash>()), timer(new QTimer(this)),
      showMainWindow(std::move(showMainWindowCallback)) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // The form format holds whole points only.
    QFont addressFont = ui->Label1->font();
    addressFont.setPointSizeF(9.75);
    ui->Label1->setFont(addressFont);
    QFont versionFont = ui->lblVersion->font();
    versionFont.setPointSizeF(8.25);
    ui->lblVersion->setFont(versionFont);

    timer->setObjectName(QStringLiteral("timer"));
    timer->setSingleShot(true);
    timer->setInterval(HandOverDelay);
    connect(timer, &QTimer::timeout, this, &frmSplash::timer_Timer);

    Form_Load();
    timer->start();
}

frmSplash::~frmSplash() = default;

int frmSplash::TimerInterval() const {
    return timer->interval();
}

void frmSplash::SetTimerInterval(int milliseconds) {
    timer->setInterval(milliseconds);
}

void frmSplash::Form_Load() {
    SetMousePointer(vbHourglass);
    ui->lblVersion->setText(App::VersionCaption());
    ui->Label1->setText(App::CompanyName());

    ui->picIcon->setPixmap(
        RenderPicture(QString::fromLatin1(PicturePath), size(), devicePixelRatioF()));

    if (const QScreen* shownOn = screen())
        move(shownOn->geometry().center() - rect().center());
}

// The timer is single-shot and goes with the window, so this runs once.
void frmSplash::timer_Timer() {
    showMainWindow();
    close();
    SetMousePointer(vbDefault);
}
