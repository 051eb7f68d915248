#include "runtime/Captions.h"
#include "runtime/Conversions.h"

#include <QTest>

#include <limits>

class TestConversions : public QObject {
    Q_OBJECT
private slots:
    void val_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addRow("empty") << "" << 0.0;
        QTest::addRow("digits") << "49" << 49.0;
        QTest::addRow("leading blanks") << "  \t7" << 7.0;
        QTest::addRow("plus sign") << "+6" << 6.0;
        QTest::addRow("minus sign") << "-12" << -12.0;
        QTest::addRow("fraction") << "6.5" << 6.5;
        QTest::addRow("trailing point") << "6." << 6.0;
        QTest::addRow("words after") << "6abc" << 6.0;
        QTest::addRow("exponent") << "1e3" << 1000.0;
        QTest::addRow("bare e") << "2e" << 2.0;
        QTest::addRow("word") << "abc" << 0.0;
        QTest::addRow("sign only") << "-" << 0.0;
    }
    void val() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(Val(text), value);
    }

    void isNumeric_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::addRow("empty") << "" << false;
        QTest::addRow("blanks") << "   " << false;
        QTest::addRow("digits") << "10" << true;
        QTest::addRow("blanks around") << " 6 " << true;
        QTest::addRow("signed") << "-1" << true;
        QTest::addRow("fraction") << "6.0" << true;
        QTest::addRow("exponent") << "1e300" << true;
        QTest::addRow("digits then word") << "6abc" << false;
        QTest::addRow("two numbers") << "6 7" << false;
        QTest::addRow("word") << "abc" << false;
    }
    void isNumeric() {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QCOMPARE(IsNumeric(text), numeric);
    }

    void toInt16_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("held");
        QTest::addColumn<int>("result");
        QTest::addRow("half to even down") << 2.5 << true << 2;
        QTest::addRow("half to even up") << 3.5 << true << 4;
        QTest::addRow("negative half") << -0.5 << true << 0;
        QTest::addRow("top") << 32767.0 << true << 32767;
        QTest::addRow("bottom") << -32768.0 << true << -32768;
        QTest::addRow("rounds above top") << 32767.5 << false << 0;
        QTest::addRow("40000") << 40000.0 << false << 0;
        QTest::addRow("huge") << 1e300 << false << 0;
        QTest::addRow("nan") << std::numeric_limits<double>::quiet_NaN() << false << 0;
    }
    void toInt16() {
        QFETCH(double, value);
        QFETCH(bool, held);
        QFETCH(int, result);
        const auto converted = ToInt16(value);
        QCOMPARE(converted.has_value(), held);
        if (held)
            QCOMPARE(int(*converted), result);
    }

    void captionText_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::addRow("plain") << "More info..."
                               << "More info...";
        QTest::addRow("double ampersand") << "Lotto && EuroMillions"
                                          << "Lotto & EuroMillions";
        QTest::addRow("access key") << "E&xit"
                                    << "Exit";
        QTest::addRow("trailing ampersand") << "A&"
                                            << "A&";
    }
    void captionText() {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QCOMPARE(CaptionText(caption), shown);
    }
};

QTEST_GUILESS_MAIN(TestConversions)
#include "test_conversions.moc"
