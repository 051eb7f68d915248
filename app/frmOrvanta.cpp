#include "app/frmOrvanta.h"

#include "ui_frmOrvanta.h"

#include "catalogue/modORV.h"
#include "dialogs/frmFairness.h"
#include "dialogs/frmLeagueTable.h"
#include "dialogs/frmMyTickets.h"
#include "dialogs/frmOdds.h"
#include "dialogs/frmQuickPicks.h"
#include "dialogs/frmSaveTickets.h"
#include "dialogs/frmWheels.h"
#include "promo/LinkHosts.h"
#include "promo/LinkLabel.h"
#include "promo/frmAbout.h"
#include "promo/modCommon_Internet.h"
#include "runtime/AppInfo.h"
#include "runtime/Captions.h"
#include "runtime/Fonts.h"
#include "runtime/MsgBox.h"
#include "runtime/SystemColors.h"
#include "runtime/WindowLook.h"
#include "runtime/modCommon_Text.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QValidator>
#include <QWindow>

#include <algorithm>

namespace {

// Pasted or dropped text may hold line breaks, which a one-line entry cannot show and the
// settings file refuses to store: each break becomes a blank as it comes in, so what the user
// sees is what is kept.
class LineBreaksToBlanks : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override {
        QString joined;
        joined.reserve(input.size());
        int caret = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            // CR LF is one break and gives one blank: the LF that follows makes it.
            if (c == u'\r' && i + 1 < input.size() && input.at(i + 1) == u'\n') {
                if (i < pos)
                    --caret;
                continue;
            }
            joined += IsLineBreak(c) ? QChar(u' ') : c;
        }
        input = joined;
        pos = caret;
        return Acceptable;
    }

private:
    static bool IsLineBreak(QChar c) {
        return c == u'\r' || c == u'\n' || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator;
    }
};

} // namespace

frmOrvanta::frmOrvanta(std::function<QString()> settingsPath_, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::frmOrvanta>()), settingsPath(std::move(settingsPath_)),
      resultsNotice(new ScreenReaderNotice(this)) {
    ui->setupUi(this);
    ApplyDesignLook();

    connect(ui->cmdGenerate, &QPushButton::clicked, this, &frmOrvanta::cmdGenerate_Click);
    connect(ui->chkPowerball, &QCheckBox::stateChanged, this, &frmOrvanta::chkPowerball_Click);
    connect(ui->mnuExit, &QAction::triggered, this, &frmOrvanta::mnuExit_Click);
    connect(ui->mnuOdds, &QAction::triggered, this, &frmOrvanta::mnuOdds_Click);
    connect(ui->mnuLeagueTable, &QAction::triggered, this, &frmOrvanta::mnuLeagueTable_Click);
    connect(ui->mnuQuickPicks, &QAction::triggered, this, &frmOrvanta::mnuQuickPicks_Click);
    connect(ui->mnuFairness, &QAction::triggered, this, &frmOrvanta::mnuFairness_Click);
    connect(ui->mnuMyTickets, &QAction::triggered, this, &frmOrvanta::mnuMyTickets_Click);
    connect(ui->mnuSaveTickets, &QAction::triggered, this, &frmOrvanta::mnuSaveTickets_Click);
    connect(ui->mnuWheels, &QAction::triggered, this, &frmOrvanta::mnuWheels_Click);
    connect(ui->mnuCopyResults, &QAction::triggered, this, &frmOrvanta::mnuCopyResults_Click);
    connect(ui->mnuContents, &QAction::triggered, this, &frmOrvanta::mnuContents_Click);
    connect(ui->mnuAbout, &QAction::triggered, this, &frmOrvanta::mnuAbout_Click);

    // A default button only reacts to Enter inside a dialog; the main window passes Enter
    // from any of its controls to "Orvanta" itself.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, ui->cmdGenerate, &QPushButton::click);
    }
    // The result lines are labels, which cannot be selected: their own menu and Ctrl+C copy
    // them. An entry field keeps Ctrl+C for its selected text (see eventFilter).
    for (QLabel* line : {ui->lblResults, ui->lblPowerball}) {
        line->setContextMenuPolicy(Qt::ActionsContextMenu);
        line->addAction(ui->mnuCopyResults);
    }
    auto* copy = new QShortcut(QKeySequence::Copy, this);
    connect(copy, &QShortcut::activated, this, &frmOrvanta::mnuCopyResults_Click);
    // Tab reaches the links top to bottom, after the entry controls.
    OnLabelClicked(ui->lblMoreInfo, [this] { lblMoreInfo_Click(); });
    OnLabelClicked(ui->lblDYK, [this] { lblDYK_Click(); });
    OnLabelClicked(ui->lblVisit, [this] { lblVisit_Click(); });
    for (QLineEdit* field : {ui->txtK, ui->txtN, ui->txtK_extra, ui->txtN_extra}) {
        field->installEventFilter(this);
        field->setValidator(new LineBreaksToBlanks(field));
    }

    ui->cmdGenerate->setFocus(); // first in the tab order
    Form_Load();
    KeepDesignFonts(this);
}

frmOrvanta::~frmOrvanta() = default;

void frmOrvanta::ApplyDesignLook() {
    centralWidget()->setFixedSize(553, 376);
    // A menu caption of "-" stands for a separator line, which shows no text.
    ui->mnuHelpSep1->setSeparator(true);
    ui->mnuHelpSep1->setText(QString());
    // The desktop's usual keys, beside the menus' own access keys.
    ui->mnuExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    ui->mnuContents->setShortcut(QKeySequence(Qt::Key_F1));

    // Fractional point sizes cannot be written in the form file.
    ui->lblMoreInfo->setFont(DesignFont(8.25, true, true));
    ui->lblDYK->setFont(DesignFont(9.75, true));
    ui->lblDYKshadow->setFont(DesignFont(9.75, true));

    for (QLabel* label : {ui->lblResults, ui->lblPowerball, ui->lblMoreInfo, ui->lblDYK})
        SetPaletteColor(label, QPalette::WindowText, Qt::white);
    SetPaletteColor(ui->lblDYKshadow, QPalette::WindowText, Qt::black);
    ui->lblVisit->setText(LinkHosts::MakerSite);
    MakeLinkLabel(ui->lblVisit, true);
    for (QLabel* tipLabel : {ui->lblMoreInfo, ui->lblDYK, ui->lblDYKshadow})
        MakeClickableLabel(tipLabel, true);

    // The strip's two sentences lie in two labels side by side: the second begins a word's
    // gap after the first ends (it is aligned on its right), whatever the font's width, and
    // stops where the link begins.
    const int wordGap = ui->Label4->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    const QRect first = ui->Label3->geometry();
    const int secondLeft = first.x() + first.width() + wordGap;
    ui->Label4->setGeometry(secondLeft, ui->Label4->y(),
                            std::min(ui->Label4->width(), ui->lblVisit->x() - secondLeft),
                            ui->Label4->height());

    UseClassicFrames(this);
    ui->Picture1->setStyleSheet(
        QStringLiteral("#Picture1 { border-image: url(:/assets/flame.svg) 0 0 0 0 stretch; }"));

    UpdateExtraPool();
    NameForScreenReaders();
}

void frmOrvanta::NameForScreenReaders() {
    // The shadow repeats the tip; a reader should meet the tip once, by its own text.
    HideFromScreenReaders(ui->lblDYKshadow);
    ui->cmdGenerate->setAccessibleDescription(GenerateDescription());
}

QString frmOrvanta::GenerateDescription() {
    return tr("Draws random numbers from the pools below");
}

void frmOrvanta::Form_Load() {
    modORV::LoadLotteries();
    LoadTips();
    // Shows the first tip, then reads the pool entries.
    if (settingsPath)
        LoadSettings(*this, settingsPath);
    else
        LoadSettings(*this);
}

void frmOrvanta::LoadTips() {
    tips.LoadTips();
}

void frmOrvanta::ShowTip() {
    tips.ShowTip();
    const QString shown = CaptionText(tips.CurrentText());
    ui->lblDYK->setText(shown);
    ui->lblDYKshadow->setText(shown);
}

void frmOrvanta::lblDYK_Click() {
    modCommon_Internet::OpenWebLink(tips.CurrentLink());
}

void frmOrvanta::lblMoreInfo_Click() {
    modCommon_Internet::OpenWebLink(tips.CurrentLink());
}

void frmOrvanta::lblVisit_Click() {
    modCommon_Internet::OpenWebLink(LinkHosts::PartnerEntryLink());
}

void frmOrvanta::Form_Unload() {
    QString message;
    const bool saved =
        settingsPath ? SaveSettings(*this, settingsPath, &message) : SaveSettings(*this, &message);
    // The window closes all the same: the user has asked to leave, and now knows the
    // entries are not kept.
    if (!saved)
        QMessageBox::warning(nullptr, App::Title(), message);
}

void frmOrvanta::cmdGenerate_Click() {
    ShowTip(); // a new tip on every press, also when the entries are then refused
    lastPress = GenerateNumbers(*this);
    ui->mnuSaveTickets->setEnabled(lastPress.has_value());
    AnnounceResults();
}

void frmOrvanta::AnnounceResults() {
    // The numbers appear away from the focus, where a screen reader would not notice them.
    QStringList lines;
    for (const QLabel* result : {ui->lblResults, ui->lblPowerball}) {
        if (const QString line = result->text().trimmed(); !line.isEmpty())
            lines << line;
    }
    // A refusal shows no numbers, and its message box has already been read.
    if (!lines.isEmpty())
        resultsNotice->Announce(lines.join(QStringLiteral(". ")));
}

void frmOrvanta::chkPowerball_Click() {
    // The greyed state is only ever set from the settings file; a click leaves it for good.
    if (ui->chkPowerball->checkState() != Qt::PartiallyChecked)
        ui->chkPowerball->setTristate(false);
    UpdateExtraPool();
}

void frmOrvanta::UpdateExtraPool() {
    const auto setLook = [](QLabel* label, QLineEdit* field, SystemColor text,
                            SystemColor background, bool enabled) {
        SetPaletteColor(label, QPalette::WindowText, SystemColorValue(text));
        SetPaletteColor(field, QPalette::Base, SystemColorValue(background));
        field->setEnabled(enabled);
    };
    switch (PowerballValue()) {
    case 0:
        setLook(ui->lblK_extra, ui->txtK_extra, vbButtonShadow, vbButtonFace, false);
        setLook(ui->lblN_extra, ui->txtN_extra, vbButtonShadow, vbButtonFace, false);
        break;
    case 1:
        setLook(ui->lblK_extra, ui->txtK_extra, vbButtonText, vbWindowBackground, true);
        setLook(ui->lblN_extra, ui->txtN_extra, vbButtonText, vbWindowBackground, true);
        break;
    default: // greyed: the look stays as it is
        break;
    }
}

void frmOrvanta::mnuExit_Click() {
    // Leaving by the menu keeps the entries as the close box does: the window closes, which
    // writes them (and tells when it cannot), and the program ends with its last window.
    close();
}

// Each of these windows is built afresh at every opening and holds nothing between them.
void frmOrvanta::mnuOdds_Click() {
    frmOdds odds;
    odds.exec();
}

void frmOrvanta::mnuLeagueTable_Click() {
    frmLeagueTable table;
    table.exec();
}

SettingsFiles frmOrvanta::SettingsPlace() const {
    if (!settingsPath)
        return CurrentSettingsFiles();
    const QString path = settingsPath();
    return {path, path};
}

QString frmOrvanta::DatabasePath() const {
    return databasePath.isEmpty() ? TicketStore::DefaultPath() : databasePath;
}

void frmOrvanta::mnuQuickPicks_Click() {
    frmQuickPicks picks(*this, [this] { return SettingsPlace(); });
    picks.SetDatabasePath(DatabasePath());
    picks.exec();
}

void frmOrvanta::mnuFairness_Click() {
    frmFairness check(*this, [this] { return SettingsPlace(); });
    check.exec();
}

void frmOrvanta::mnuMyTickets_Click() {
    frmMyTickets tickets(DatabasePath());
    tickets.SetSettingsFiles([this] { return SettingsPlace(); });
    tickets.exec();
}

void frmOrvanta::mnuSaveTickets_Click() {
    if (!lastPress)
        return;
    LinesToSave saving;
    saving.origin = TicketOrigin::MainWindow;
    saving.main << QList<int>(lastPress->main.cbegin(), lastPress->main.cend());
    saving.extra << QList<int>(lastPress->extra.cbegin(), lastPress->extra.cend());
    GameList games = GameList::ForProgram();
    const PoolSizes& sizes = lastPress->sizes;
    QStringList keys =
        games.KeysWithPools(sizes.k, sizes.n, sizes.kExtra, sizes.nExtra, QDate::currentDate());
    keys << GameList::MyPoolsKey();
    frmSaveTickets dialog(std::move(saving), keys, DatabasePath(), std::move(games));
    dialog.exec();
}

void frmOrvanta::mnuWheels_Click() {
    frmWheels wheels(*this, [this] { return SettingsPlace(); });
    wheels.SetDatabasePath(DatabasePath());
    wheels.exec();
}

void frmOrvanta::mnuCopyResults_Click() {
    // Before the first press the line holds the program's name, which is nobody's numbers;
    // whatever the clipboard holds then stays.
    if (!numbersShown)
        return;
    const QString main = ui->lblResults->text().trimmed();
    const QString powerball = ui->lblPowerball->text().trimmed();
    QGuiApplication::clipboard()->setText(
        powerball.isEmpty() ? main : main + QStringLiteral("; ") + powerball);
}

void frmOrvanta::mnuContents_Click() {
    modCommon_Internet::OpenHelpPage(QStringLiteral("welcome.html"));
}

void frmOrvanta::mnuAbout_Click() {
    frmAbout about;
    about.exec();
}

void frmOrvanta::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

void frmOrvanta::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (centred)
        return;
    centred = true;
    setFixedSize(sizeHint());
    CentreOnScreen();
    awaitingFrame = true;
}

bool frmOrvanta::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    // The desktop puts its frame round the window only once it is on the screen, and only
    // then is the title bar's height known: centre once more, with the whole frame.
    if (awaitingFrame) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Paint:
        case QEvent::WindowActivate:
            if (const QWindow* handle = windowHandle();
                handle && !handle->frameMargins().isNull()) {
                awaitingFrame = false;
                CentreOnScreen();
            }
            break;
        default:
            break;
        }
    }
    return handled;
}

void frmOrvanta::CentreOnScreen() {
    const QScreen* shown = screen();
    const QWindow* handle = windowHandle();
    if (!shown || !handle)
        return;
    QRect frame = handle->frameGeometry();
    frame.moveCenter(shown->availableGeometry().center());
    move(frame.topLeft());
}

bool frmOrvanta::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Entry fields select their whole text on gaining the focus, so typing replaces it.
        if (field) {
            modCommon_Text::SelectAllText(field);
            // A click gives the focus before the field sees the press, which would then put
            // the caret where it landed and drop the selection.
            clickedInto = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason
                              ? field
                              : nullptr;
        }
        break;
    case QEvent::MouseButtonPress:
        if (field && field == clickedInto) {
            clickedInto = nullptr;
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                return true;
        }
        break;
    case QEvent::FocusOut:
        if (field && field == clickedInto)
            clickedInto = nullptr;
        break;
    case QEvent::KeyPress:
        // With nothing selected a field has nothing of its own to copy, so Ctrl+C there
        // copies the drawn numbers as it does anywhere else in the window.
        if (field && !field->hasSelectedText() &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
            mnuCopyResults_Click();
            return true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

QLineEdit* frmOrvanta::Field(PoolField field) const {
    switch (field) {
    case PoolField::K:
        return ui->txtK;
    case PoolField::N:
        return ui->txtN;
    case PoolField::KExtra:
        return ui->txtK_extra;
    case PoolField::NExtra:
        return ui->txtN_extra;
    }
    return ui->txtK;
}

QString frmOrvanta::EntryText(PoolField field) const {
    return Field(field)->text();
}

int frmOrvanta::PowerballValue() const {
    switch (ui->chkPowerball->checkState()) {
    case Qt::Unchecked:
        return 0;
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    }
    return 0;
}

void frmOrvanta::SetResultsCaption(const QString& caption) {
    ui->lblResults->setText(caption);
    numbersShown = !caption.trimmed().isEmpty();
}

void frmOrvanta::SetPowerballCaption(const QString& caption) {
    ui->lblPowerball->setText(caption);
}

void frmOrvanta::SetFocusTo(PoolField field) {
    Field(field)->setFocus(Qt::OtherFocusReason);
}

void frmOrvanta::SelectAllText(PoolField field) {
    modCommon_Text::SelectAllText(Field(field));
}

void frmOrvanta::ShowMessage(const QString& prompt, int flags, const QString& title) {
    MsgBox(prompt, flags, title);
}

void frmOrvanta::SetPowerballValue(int value) {
    // A change of state raises chkPowerball_Click, as a click would. Qt numbers the
    // states differently: its 1 is the greyed state.
    const Qt::CheckState state = value == 1   ? Qt::Checked
                                 : value == 2 ? Qt::PartiallyChecked
                                              : Qt::Unchecked;
    ui->chkPowerball->setCheckState(state);
}

QLineEdit* frmOrvanta::Field(SettingsField field) const {
    switch (field) {
    case SettingsField::KExtra:
        return ui->txtK_extra;
    case SettingsField::NExtra:
        return ui->txtN_extra;
    case SettingsField::K:
        return ui->txtK;
    case SettingsField::N:
        return ui->txtN;
    }
    return ui->txtK;
}

QString frmOrvanta::EntryText(SettingsField field) const {
    return Field(field)->text();
}

void frmOrvanta::SetEntryText(SettingsField field, const QString& text) {
    Field(field)->setText(text);
}
