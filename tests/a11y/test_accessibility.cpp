#include "app/frmOrvanta.h"
#include "app/frmSplash.h"
#include "catalogue/modORV.h"
#include "dialogs/frmLeagueTable.h"
#include "dialogs/frmOdds.h"
#include "promo/frmAbout.h"
#include "ui_frmOrvanta.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// What a screen reader meets when it walks a window: every object on show, by its role and
// name, in the order of the tree.
struct Met {
    QAccessible::Role role;
    QString name;
    QString where; // the widget's object name, to say which control is at fault
    bool showsNothing;
};

// Roles of the things a user reads or works: each needs a name. Panes, layers and scroll
// bars only hold or move other things and are named by what they hold.
bool NeedsName(QAccessible::Role role) {
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Link:
    case QAccessible::Graphic:
    case QAccessible::Grouping:
    case QAccessible::StaticText:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::ColumnHeader:
    case QAccessible::MenuItem:
    case QAccessible::Dialog:
    case QAccessible::Window:
        return true;
    default:
        return false;
    }
}

// A label with neither text nor picture shows nothing, so there is nothing to name.
bool ShowsNothing(const QAccessibleInterface* item) {
    const auto* label = qobject_cast<const QLabel*>(item->object());
    return label && label->text().isEmpty() && label->pixmap().isNull();
}

void Walk(QAccessibleInterface* item, QList<Met>& met) {
    if (!item || item->state().invisible)
        return; // neither it nor anything inside it is on show
    const QObject* object = item->object();
    met.append({item->role(), item->text(QAccessible::Name),
                object ? object->objectName() : QString(), ShowsNothing(item)});
    for (int i = 0; i < item->childCount(); ++i)
        Walk(item->child(i), met);
}

QList<Met> Walk(QWidget* window) {
    QList<Met> met;
    Walk(QAccessible::queryAccessibleInterface(window), met);
    return met;
}

QStringList Names(const QList<Met>& met) {
    QStringList names;
    for (const Met& item : met)
        names << item.name;
    return names;
}

// The faults a reader would trip on: a control with no name, and rows of dots read aloud.
QStringList Faults(QWidget* window) {
    QStringList faults;
    const QList<Met> met = Walk(window);
    for (const Met& item : met) {
        const QString name = item.name.trimmed();
        if (NeedsName(item.role) && name.isEmpty() && !item.showsNothing)
            faults << QStringLiteral("%1 (role %2) has no name").arg(item.where).arg(item.role);
        if (name.startsWith(QLatin1String("...")) && name.count(QLatin1Char('.')) == name.size())
            faults << QStringLiteral("%1 reads a row of dots").arg(item.where);
    }
    return faults;
}

void ShowAndWait(QWidget* window) {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void Choose(frmOdds& odds, const QString& entry) {
    auto* list = odds.findChild<QComboBox*>(QStringLiteral("cboSelect"));
    const int at = list->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(at >= 0, qPrintable(entry));
    list->setCurrentIndex(at);
    emit list->activated(at);
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

    std::unique_ptr<frmOrvanta> MainWindow() {
        auto window = std::make_unique<frmOrvanta>(
            [this] { return folder.filePath(QStringLiteral("orv.ini")); });
        return window;
    }

private slots:
    void initTestCase() {
        QVERIFY(folder.isValid());
        modORV::LoadLotteries();
    }

    void everyWindowNamesWhatItShows_data() {
        QTest::addColumn<QString>("window");
        for (const char* name :
             {"main window", "main window after a press", "splash", "about", "league table"})
            QTest::addRow("%s", name) << QString::fromLatin1(name);
    }
    void everyWindowNamesWhatItShows() {
        QFETCH(QString, window);
        std::unique_ptr<QWidget> shown;
        if (window.startsWith(QLatin1String("main window"))) {
            auto main = MainWindow();
            main->controls()->txtK->setText(QStringLiteral("6"));
            main->controls()->txtN->setText(QStringLiteral("49"));
            main->controls()->chkPowerball->setChecked(true);
            if (window.endsWith(QLatin1String("press"))) {
                main->controls()->txtK_extra->setText(QStringLiteral("1"));
                main->controls()->txtN_extra->setText(QStringLiteral("9"));
                main->cmdGenerate_Click();
            }
            shown = std::move(main);
        } else if (window == QLatin1String("splash")) {
            auto splash = std::make_unique<frmSplash>([] {});
            splash->SetTimerInterval(24 * 60 * 60 * 1000); // no hand-over while it is walked
            shown = std::move(splash);
        } else if (window == QLatin1String("about")) {
            shown = std::make_unique<frmAbout>();
        } else {
            shown = std::make_unique<frmLeagueTable>();
        }
        ShowAndWait(shown.get());
        const QStringList faults = Faults(shown.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }

    // Whichever panel is chosen, a reader meets that panel's texts and none of the other's.
    void oddsWindowReadsTheShownPanel_data() {
        QTest::addColumn<QString>("entry");
        QTest::addRow("Syndora") << QStringLiteral("Syndora");
        for (const modORV::LottoRef& record : modORV::colLotteries())
            QTest::addRow("%s", qPrintable(record->Key())) << record->Title();
    }
    void oddsWindowReadsTheShownPanel() {
        QFETCH(QString, entry);
        frmOdds odds;
        ShowAndWait(&odds);
        Choose(odds, QStringLiteral("USA: Florida Play4")); // a panel shown before
        Choose(odds, entry);
        const QStringList faults = Faults(&odds);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));

        const QStringList names = Names(Walk(&odds));
        const bool syndora = entry == QLatin1String("Syndora");
        QCOMPARE(names.contains(QStringLiteral("Syndora Advantage")), syndora);
        QCOMPARE(names.contains(QStringLiteral("USA: Florida Play4")),
                 entry == QLatin1String("USA: Florida Play4"));
        if (syndora)
            return;
        const modORV::LottoRef record = [&entry] {
            for (const modORV::LottoRef& each : modORV::colLotteries()) {
                if (each->Title() == entry)
                    return each;
            }
            return modORV::LottoRef();
        }();
        QVERIFY(record);
        QVERIFY(names.contains(entry + QLatin1String(" logo")));
        QVERIFY(names.contains(record->Description() + QLatin1Char(' ') + record->Rules()));
        for (int tier = 1; tier <= frmOdds::kTierRows; ++tier) {
            if (!record->Match(tier).isEmpty())
                QVERIFY2(names.contains(record->Match(tier)), qPrintable(record->Match(tier)));
            if (!record->Odds(tier).isEmpty())
                QVERIFY2(names.contains(record->Odds(tier)), qPrintable(record->Odds(tier)));
        }
        QVERIFY(names.contains(record->OddsOverall()));
    }

    // The tip is read once, by its own text, and the button says what it does.
    void mainWindowReadsTheTipOnce() {
        auto window = MainWindow();
        ShowAndWait(window.get());
        const QString tip = window->controls()->lblDYK->text();
        QVERIFY(!tip.isEmpty());
        QCOMPARE(Names(Walk(window.get())).count(tip), 1);
        const QAccessibleInterface* button =
            QAccessible::queryAccessibleInterface(window->controls()->cmdGenerate);
        QVERIFY(button->text(QAccessible::Description).contains(QLatin1String("numbers")));
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
