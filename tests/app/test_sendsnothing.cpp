#include "FirstWindows.h"

#include "catalogue/modORV.h"
#include "dialogs/frmMyTickets.h"
#include "runtime/Fonts.h"

#include <QApplication>
#include <QHostAddress>
#include <QNetworkProxyFactory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>

namespace {

// Every connection Qt Network makes to a named host, a socket's or a request's, asks the
// application's proxy factory first: counting the questions counts the attempts. The proxy
// it names is a closed port of this machine, so an attempt goes nowhere, not even to a
// name server.
class CountingProxyFactory : public QNetworkProxyFactory {
public:
    CountingProxyFactory(std::atomic<int>& asked_, quint16 closedPort_)
        : asked(asked_), closedPort(closedPort_) {}
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery&) override {
        ++asked;
        return {QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("127.0.0.1"), closedPort)};
    }

private:
    std::atomic<int>& asked;
    quint16 closedPort;
};

} // namespace

// The windows of the first design, and My Tickets until its update is asked for, send
// nothing anywhere.
class TestSendsNothing : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    std::atomic<int> asked{0};

private slots:
    void initTestCase() {
        modORV::LoadLotteries();
        InstallFontSubstitutes();
        quint16 closedPort = 0;
        {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            closedPort = closed.serverPort();
        }
        QNetworkProxyFactory::setApplicationProxyFactory(
            new CountingProxyFactory(asked, closedPort));
    }

    void theProbeSeesAConnection() {
        const int before = asked;
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("results.example"), 443);
        QVERIFY(!socket.waitForConnected(10000)); // refused by the closed port
        QVERIFY(asked > before);
    }

    void windowsSendNothing_data() {
        QTest::addColumn<QString>("window");
        for (const char* name : {"main", "odds", "league", "about", "mytickets"})
            QTest::addRow("%s", name) << QString::fromLatin1(name);
    }
    void windowsSendNothing() {
        QFETCH(QString, window);
        const int before = asked;
        std::unique_ptr<QWidget> shown = AppTest::FirstWindow(window, folder.filePath("orv.ini"));
        if (!shown)
            shown = std::make_unique<frmMyTickets>(folder.filePath("orvanta.db"));
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        // Whatever a window starts on its first turns of the event loop has started by now.
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(int(asked), before);
        shown->close();
    }
};

QTEST_MAIN(TestSendsNothing)
#include "test_sendsnothing.moc"
