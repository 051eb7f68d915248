#include "promo/LinkLabel.h"

#include <QTest>

class TestLinkLabel : public QObject {
    Q_OBJECT
private slots:
    void lookOfALinkLabel_data() {
        QTest::addColumn<bool>("withTooltip");
        QTest::addColumn<QString>("tooltip");
        QTest::addRow("with tooltip") << true << QStringLiteral("Internet connection required...");
        QTest::addRow("without tooltip") << false << QString();
    }
    void lookOfALinkLabel() {
        QFETCH(bool, withTooltip);
        QFETCH(QString, tooltip);
        QLabel label(QStringLiteral("www.orvanta.example"));
        QFont bold = label.font();
        bold.setBold(true);
        label.setFont(bold);
        MakeLinkLabel(&label, withTooltip);

        QCOMPARE(label.palette().color(QPalette::Active, QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(label.palette().color(QPalette::Inactive, QPalette::WindowText),
                 QColor(0, 0, 255));
        QCOMPARE(label.foregroundRole(), QPalette::WindowText);
        QVERIFY(label.font().underline());
        QVERIFY(!label.font().bold());
        QCOMPARE(label.textFormat(), Qt::PlainText);
        QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(label.toolTip(), tooltip);
    }

    void clickableLabelKeepsItsColour() {
        QLabel label;
        QPalette white = label.palette();
        white.setColor(QPalette::WindowText, Qt::white);
        label.setPalette(white);
        MakeClickableLabel(&label, true);
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::white));
        QVERIFY(!label.font().underline());
        QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(label.toolTip(), QStringLiteral("Internet connection required..."));
    }

    // Both ways of hearing a click count the same gestures.
    void clicks_data() {
        QTest::addColumn<bool>("subclass");
        QTest::addRow("plain label with handler") << false;
        QTest::addRow("clickable label signal") << true;
    }
    void clicks() {
        QFETCH(bool, subclass);
        QWidget window;
        window.resize(200, 100);
        int clicks = 0;
        QLabel* label = nullptr;
        if (subclass) {
            auto* clickable = new ClickableLabel(&window);
            connect(clickable, &ClickableLabel::clicked, this, [&clicks] { ++clicks; });
            label = clickable;
        } else {
            label = new QLabel(&window);
            OnLabelClicked(label, [&clicks] { ++clicks; });
        }
        label->setGeometry(10, 10, 100, 20);
        label->setText(QStringLiteral("More info..."));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(clicks, 1);

        QTest::mouseClick(label, Qt::RightButton);
        QCOMPARE(clicks, 1);

        // Pressed on the label, released beside it: no click.
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(150, 5));
        QCOMPARE(clicks, 1);

        // A release without a press on the label first is no click either.
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicks, 1);

        // A double click arrives as press, release, double-click, release: two clicks.
        QTest::mouseClick(label, Qt::LeftButton);
        QTest::mouseDClick(label, Qt::LeftButton);
        QTest::mouseRelease(label, Qt::LeftButton);
        QCOMPARE(clicks, 3);
    }
};

QTEST_MAIN(TestLinkLabel)
#include "test_linklabel.moc"
