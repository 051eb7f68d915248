#include "FirstWindows.h"

#include "runtime/Fonts.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Every label whose single line of text is wider than the room the label gives it.
QStringList ClippedLabels(const QWidget& window) {
    QStringList clipped;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        // A row of dots is a leader, cut to whatever gap it fills.
        const QString text = label->text();
        if (label->wordWrap() || text.isEmpty() || text.count(u'.') == text.size() ||
            !label->isVisibleTo(&window))
            continue;
        const int width = label->fontMetrics().horizontalAdvance(label->text());
        if (width > label->contentsRect().width())
            clipped << QStringLiteral("%1 \"%2\" needs %3, has %4")
                           .arg(label->objectName(), label->text())
                           .arg(width)
                           .arg(label->contentsRect().width());
    }
    return clipped;
}

struct FontSeen {
    QString family;
    int pixelSize;
    bool operator==(const FontSeen&) const = default;
};

QMap<QString, FontSeen> FontsOf(const QWidget& window) {
    QMap<QString, FontSeen> fonts;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        const QFontInfo info(widget->font());
        fonts.insert(widget->objectName() + '@' + widget->metaObject()->className() + '#' +
                         QString::number(reinterpret_cast<quintptr>(widget)),
                     {info.family(), info.pixelSize()});
    }
    return fonts;
}

} // namespace

// A desktop that imposes its own font (a font setting of the desktop, a theme tool) does so
// after the windows exist; the windows are laid out for their design fonts and must keep them.
class TestImposedFont : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    void initTestCase() { InstallFontSubstitutes(); }
    // Also drops the fonts set for classes of widgets.
    void init() { QApplication::setFont(DesignFont(8.25)); }

    void windowsKeepTheirDesignFonts_data() {
        QTest::addColumn<QString>("window");
        for (const char* name : {"main", "odds", "league", "about"})
            QTest::addRow("%s", name) << QString::fromLatin1(name);
    }
    void windowsKeepTheirDesignFonts() {
        QFETCH(QString, window);
        const std::unique_ptr<QWidget> shown =
            AppTest::FirstWindow(window, folder.filePath("orv.ini"));
        QVERIFY(shown);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        QCOMPARE(ClippedLabels(*shown), QStringList());
        const auto before = FontsOf(*shown);

        // A desktop theme sets the application's font and fonts for classes of widgets.
        const QFont large(QStringLiteral("DejaVu Sans"), 14);
        QApplication::setFont(large);
        for (const char* widgetClass :
             {"QLabel", "QPushButton", "QCheckBox", "QGroupBox", "QLineEdit", "QComboBox",
              "QHeaderView", "QMenuBar", "QMenu", "QAbstractItemView", "QPlainTextEdit"})
            QApplication::setFont(large, widgetClass);
        QApplication::processEvents();
        QCOMPARE(ClippedLabels(*shown), QStringList());
        const auto after = FontsOf(*shown);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));

        if (auto* grid = shown->findChild<QTableWidget*>()) {
            const QHeaderView* header = grid->horizontalHeader();
            for (int column = 0; column < grid->columnCount(); ++column) {
                const QString text = grid->horizontalHeaderItem(column)->text();
                QVERIFY2(header->fontMetrics().horizontalAdvance(text) + 8 <=
                             header->sectionSize(column),
                         qPrintable(text));
            }
        }
        if (window == "main")
            shown->close();
    }
};

QTEST_MAIN(TestImposedFont)
#include "test_imposedfont.moc"
