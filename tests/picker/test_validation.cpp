#include "FakePoolForm.h"

#include <QTest>

Q_DECLARE_METATYPE(PoolField)

namespace {
QString RangeMessage(int low, int high) {
    return QStringLiteral("There is an invalid entry in your lottery details.\r\n\r\nTo continue, "
                          "please ensure the number range you enter is from %1 to %2.")
        .arg(low)
        .arg(high);
}
} // namespace

class TestValidation : public QObject {
    Q_OBJECT
private slots:
    void validateEntry_data() {
        QTest::addColumn<PoolField>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<bool>("accepted");
        QTest::addRow("empty") << PoolField::K << "" << 1 << 9 << false;
        QTest::addRow("6.0") << PoolField::K << "6.0" << 1 << 9 << false;
        QTest::addRow("6.") << PoolField::K << "6." << 1 << 9 << false;
        QTest::addRow("blanks around") << PoolField::K << " 6 " << 1 << 9 << true;
        QTest::addRow("plus sign") << PoolField::K << "+6" << 1 << 9 << true;
        QTest::addRow("negative") << PoolField::N << "-1" << 1 << 99 << false;
        QTest::addRow("zero") << PoolField::NExtra << "0" << 1 << 99 << false;
        QTest::addRow("10 in txtK") << PoolField::K << "10" << 1 << 9 << false;
        QTest::addRow("3 in txtK_extra") << PoolField::KExtra << "3" << 1 << 2 << false;
        QTest::addRow("100 in txtN") << PoolField::N << "100" << 1 << 99 << false;
        QTest::addRow("99 in txtN") << PoolField::N << "99" << 1 << 99 << true;
        QTest::addRow("word") << PoolField::N << "abc" << 1 << 99 << false;
        QTest::addRow("digits then word") << PoolField::N << "6abc" << 1 << 99 << false;
        QTest::addRow("40000") << PoolField::N << "40000" << 1 << 99 << false;
        QTest::addRow("eleven digits") << PoolField::N << "99999999999" << 1 << 99 << false;
        QTest::addRow("1e300") << PoolField::N << "1e300" << 1 << 99 << false;
    }
    void validateEntry() {
        QFETCH(PoolField, field);
        QFETCH(QString, text);
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(bool, accepted);
        FakePoolForm form;
        form.texts[field] = text;
        QCOMPARE(ValidateEntry(form, field, qint16(low), qint16(high)), accepted);
        if (accepted) {
            QVERIFY(form.events.isEmpty());
            return;
        }
        const QString name = FakePoolForm::Name(field);
        QCOMPARE(form.events, QStringList({"focus " + name, "select " + name, "message"}));
        QCOMPARE(form.messages, QStringList{RangeMessage(low, high)});
        QCOMPARE(form.titles, QStringList{"Invalid Entry"});
        QCOMPARE(form.flags, QList<int>{64});
        QCOMPARE(form.texts[field], text); // the entry itself is left alone
    }

    // Every press clears both lines first and stops at the first refused field.
    void press_data() {
        QTest::addColumn<QStringList>("entries"); // txtK, txtN, txtK_extra, txtN_extra
        QTest::addColumn<int>("powerball");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("refusedField");
        QTest::addColumn<bool>("mainDrawn");
        QTest::addColumn<bool>("powerballDrawn");
        QTest::addRow("both main fields bad: only txtK told")
            << QStringList{"x", "y", "1", "9"} << 0 << QStringList{RangeMessage(1, 9)} << "txtK"
            << false << false;
        QTest::addRow("txtN bad") << QStringList{"6", "100", "1", "9"} << 0
                                  << QStringList{RangeMessage(1, 99)} << "txtN" << false << false;
        QTest::addRow("bad Powerball count empties both lines")
            << QStringList{"6", "49", "3", "9"} << 1 << QStringList{RangeMessage(1, 2)}
            << "txtK_extra" << false << false;
        QTest::addRow("bad Powerball pool")
            << QStringList{"6", "49", "1", "0"} << 1 << QStringList{RangeMessage(1, 99)}
            << "txtN_extra" << false << false;
        QTest::addRow("unticked: Powerball letters not looked at")
            << QStringList{"6", "49", "abc", "def"} << 0 << QStringList{} << "" << true << false;
        QTest::addRow("greyed: Powerball not drawn")
            << QStringList{"6", "49", "abc", "def"} << 2 << QStringList{} << "" << true << false;
        QTest::addRow("ticked and valid")
            << QStringList{"6", "49", "2", "9"} << 1 << QStringList{} << "" << true << true;
        QTest::addRow("main count above its pool")
            << QStringList{"9", "5", "1", "9"} << 0 << QStringList{RangeMessage(1, 5)} << "txtK"
            << false << false;
        QTest::addRow("Powerball count above its pool")
            << QStringList{"6", "49", "2", "1"} << 1 << QStringList{RangeMessage(1, 1)}
            << "txtK_extra" << false << false;
    }
    void press() {
        QFETCH(QStringList, entries);
        QFETCH(int, powerball);
        QFETCH(QStringList, messages);
        QFETCH(QString, refusedField);
        QFETCH(bool, mainDrawn);
        QFETCH(bool, powerballDrawn);
        FakePoolForm form;
        form.SetEntries(entries);
        form.powerball = powerball;
        GenerateNumbers(form);
        QCOMPARE(form.messages, messages);
        if (!refusedField.isEmpty())
            QCOMPARE(form.events.first(), "focus " + refusedField);
        QCOMPARE(!form.results.isEmpty(), mainDrawn);
        QCOMPARE(!form.powerballLine.isEmpty(), powerballDrawn);
        if (powerballDrawn)
            QVERIFY(form.powerballLine.startsWith("Powerball(s): "));
    }
};

QTEST_GUILESS_MAIN(TestValidation)
#include "test_validation.moc"
