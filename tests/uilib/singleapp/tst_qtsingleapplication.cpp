#include "uilib/singleapp/singleinstancechannel.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <signal.h>
#include <vector>

namespace {

// One run of the helper program; reads its output line by line.
class Helper
{
public:
    enum Session { SameSession, OwnSession };

    explicit Helper(const QStringList &args, Session session = SameSession)
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (session == OwnSession)
            process.start(QStringLiteral("setsid"), QStringList(QStringLiteral(SINGLEAPP_HELPER)) + args);
        else
            process.start(QStringLiteral(SINGLEAPP_HELPER), args);
    }
    ~Helper()
    {
        if (process.state() != QProcess::NotRunning) {
            ::kill(pid_t(process.processId()), SIGCONT);
            process.kill();
            process.waitForFinished();
        }
    }

    // The next line printed, or an empty array after timeout ms.
    QByteArray nextLine(int timeout = 20000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!process.canReadLine()) {
            const int left = timeout - int(clock.elapsed());
            if (left <= 0 || !process.waitForReadyRead(left))
                break;
        }
        return process.canReadLine() ? process.readLine().trimmed() : QByteArray();
    }

    // The next message the serving instance reported.
    QString nextMessage(int timeout = 20000)
    {
        const QByteArray line = nextLine(timeout);
        if (!line.startsWith("message"))
            return QStringLiteral("<no message: %1>").arg(QString::fromLatin1(line));
        return QString::fromUtf8(QByteArray::fromHex(line.mid(8)));
    }

    int exitCode(int timeout = 20000)
    {
        if (!process.waitForFinished(timeout))
            return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    }

    QProcess process;
};

// In a session of its own, as the test stops some instances: the kernel hangs
// up a stopped process once another exit leaves its process group orphaned
// (the launcher of the test run ending, say). setsid runs the helper in its
// own process, so the process id stays the helper's.
std::unique_ptr<Helper> serve()
{
    return std::make_unique<Helper>(QStringList{QStringLiteral("serve")}, Helper::OwnSession);
}

int send(const QString &text, int timeout = 5000)
{
    Helper sender({QStringLiteral("send"), QString::number(timeout), text});
    return sender.exitCode(timeout + 20000);
}

} // namespace

class TestQtSingleApplication : public QObject
{
    Q_OBJECT

private slots:
    void forwardsTextToRunningInstance_data();
    void forwardsTextToRunningInstance();
    void stoppedInstanceTimesOut();
    void busyInstanceAnswersAtOnce();
    void instanceGoneDuringAttempt_data();
    void instanceGoneDuringAttempt();
    void killedInstanceIsReplaced();
    void simultaneousStartsElectOne();
    void messageTakenBeforeAnyoneConnectsArrives();
};

void TestQtSingleApplication::forwardsTextToRunningInstance_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("viaFile");

    QTest::newRow("latin") << QStringLiteral("/tmp/photo.jpg") << false;
    QTest::newRow("cyrillic") << QStringLiteral("/home/пользователь/Фото отпуска.jpg") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("astral") << QStringLiteral("снимок \U0001F642.png") << false;
    // Larger than a socket buffer: arrives in many pieces.
    QTest::newRow("long") << QStringLiteral("ёжик/").repeated(200000) << true;
}

void TestQtSingleApplication::forwardsTextToRunningInstance()
{
    QFETCH(QString, text);
    QFETCH(bool, viaFile);

    auto primary = serve();
    QCOMPARE(primary->nextLine(), QByteArray("primary"));

    int code = -1;
    if (viaFile) {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("message.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();
        Helper sender({QStringLiteral("sendfile"), QStringLiteral("5000"), file.fileName()});
        QCOMPARE(sender.nextLine(), QByteArray("secondary"));
        code = sender.exitCode();
    } else {
        code = send(text);
    }
    QCOMPARE(code, 0);
    const QString received = primary->nextMessage();
    QCOMPARE(received.size(), text.size());
    QVERIFY(received == text);
}

void TestQtSingleApplication::stoppedInstanceTimesOut()
{
    auto primary = serve();
    QCOMPARE(primary->nextLine(), QByteArray("primary"));
    const pid_t pid = pid_t(primary->process.processId());
    QCOMPARE(::kill(pid, SIGSTOP), 0);

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(send(QStringLiteral("lost"), 1500), 1);
    QVERIFY2(clock.elapsed() >= 1400, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));

    // Resumed, the instance serves again; the late message may arrive first.
    QCOMPARE(::kill(pid, SIGCONT), 0);
    QCOMPARE(send(QStringLiteral("после")), 0);
    QString received = primary->nextMessage();
    if (received == QLatin1String("lost"))
        received = primary->nextMessage();
    QCOMPARE(received, QStringLiteral("после"));
}

void TestQtSingleApplication::busyInstanceAnswersAtOnce()
{
    // Its GUI thread busy for longer than the sender waits, as while the
    // program builds its window.
    Helper primary({QStringLiteral("servebusy"), QStringLiteral("4000")});
    QCOMPARE(primary.nextLine(), QByteArray("primary"));
    QCOMPARE(send(QStringLiteral("early"), 1500), 0);
    QCOMPARE(primary.nextMessage(), QStringLiteral("early"));
}

void TestQtSingleApplication::instanceGoneDuringAttempt_data()
{
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<int>("timeout");

    // Nobody answers any more: the attempt still lasts its whole time-out.
    QTest::newRow("killed") << false << 3000;
    // A new instance comes up within the time-out and gets the message.
    QTest::newRow("replaced") << true << 60000;
}

void TestQtSingleApplication::instanceGoneDuringAttempt()
{
    QFETCH(bool, replaced);
    QFETCH(int, timeout);

    auto first = serve();
    QCOMPARE(first->nextLine(), QByteArray("primary"));
    QCOMPARE(::kill(pid_t(first->process.processId()), SIGSTOP), 0);

    QElapsedTimer clock;
    clock.start();
    Helper sender({QStringLiteral("send"), QString::number(timeout), QStringLiteral("снова")});
    // The sender connects right after this line, to the stopped instance.
    QCOMPARE(sender.nextLine(), QByteArray("secondary"));
    first->process.kill();
    QVERIFY(first->process.waitForFinished());

    if (!replaced) {
        QCOMPARE(sender.exitCode(timeout + 20000), 1);
        QVERIFY2(clock.elapsed() >= timeout - 100, qPrintable(QString::number(clock.elapsed())));
        return;
    }
    auto second = serve();
    QCOMPARE(second->nextLine(), QByteArray("primary"));
    // The sender's answer first: a failure then tells a message that never
    // reached the new instance from one it took and did not report.
    QCOMPARE(sender.exitCode(timeout + 20000), 0);
    QCOMPARE(second->nextMessage(), QStringLiteral("снова"));
}

void TestQtSingleApplication::killedInstanceIsReplaced()
{
    auto first = serve();
    QCOMPARE(first->nextLine(), QByteArray("primary"));
    first->process.kill();
    QVERIFY(first->process.waitForFinished());

    // Its lock file and socket are left behind, but nobody answers.
    {
        Helper sender({QStringLiteral("send"), QStringLiteral("1000"), QStringLiteral("x")});
        QCOMPARE(sender.nextLine(), QByteArray("primary"));
        QCOMPARE(sender.exitCode(), 2);
    }

    auto second = serve();
    QCOMPARE(second->nextLine(), QByteArray("primary"));
    QCOMPARE(send(QStringLiteral("снова")), 0);
    QCOMPARE(second->nextMessage(), QStringLiteral("снова"));
}

void TestQtSingleApplication::simultaneousStartsElectOne()
{
    std::vector<std::unique_ptr<Helper>> starts;
    for (int i = 0; i < 4; ++i)
        starts.push_back(serve());

    Helper *primary = nullptr;
    for (auto &start : starts) {
        const QByteArray line = start->nextLine();
        if (line == "primary") {
            QVERIFY2(!primary, "two instances took the lock");
            primary = start.get();
        } else {
            QCOMPARE(line, QByteArray("secondary"));
            QCOMPARE(start->exitCode(), 3);
        }
    }
    QVERIFY(primary);
    QCOMPARE(send(QStringLiteral("один")), 0);
    QCOMPARE(primary->nextMessage(), QStringLiteral("один"));
}

// The server listens before its owner connects to messageReceived (the
// application connects after its channel is made); a message taken in
// between still reaches the receiver.
void TestQtSingleApplication::messageTakenBeforeAnyoneConnectsArrives()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    SingleInstanceChannel primary(QStringLiteral("early"), folder.path());
    QVERIFY(primary.isPrimary());
    SingleInstanceChannel secondary(QStringLiteral("early"), folder.path());
    QVERIFY(!secondary.isPrimary());
    QVERIFY(secondary.send(QStringLiteral("ранний"), 5000));

    QSignalSpy received(&primary, &SingleInstanceChannel::messageReceived);
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("ранний"));
}

QTEST_GUILESS_MAIN(TestQtSingleApplication)
#include "tst_qtsingleapplication.moc"
