/*
 * Exercises the update check end to end: real HTTP requests go to a server on the loopback
 * interface, and its answers must come out as signals, a message and a remembered version. The
 * first tests drive a ProductUpdateChecker of their own; the later ones let the application build
 * the checker and its controller, then fire the named delay timers by hand instead of sitting out
 * five or ten seconds. The server lives in the test's own thread, so it answers only while a test
 * waits with the event loop running. init() gives each test a new server and settings file, and
 * cleanup() removes what was hung on the application object, which outlives them all.
 */
#include "app/application.h"
#include "app/update/productupdatechecker.h"
#include "app/update/updatecheckcontroller.h"
#include "app/update/updateservice.h"
#include "uilib/services/csystemtools.h"
#include "uilib/settings/csettingsstorage.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The tests only compare these as text, to see that both addresses pass through the checker
// unchanged and are not swapped.
const QString notesUrl = QStringLiteral("https://example.org/notes");
const QString downloadUrl = QStringLiteral("https://example.org/download");

// A tiny HTTP service on the loopback interface. Every request gets the
// current answer, or none at all while the service is silent.
class LoopbackService : public QObject
{
public:
    LoopbackService()
    {
        // No port is given, so the system picks a free one, and address() is right only after this
        // call. If listening fails, QVERIFY records the failure and leaves the constructor before
        // any connection is made.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    // Only read() sets "answered", and only for a complete plain answer. A socket
                    // kept silent or fed by startStream() therefore counts as dropped once it
                    // closes, which is what the timeout and cut-off tests wait for.
                    if (!socket->property("answered").toBool())
                        ++dropped;
                    socket->deleteLater();
                });
            }
        });
    }

    QString address() const
    {
        return QStringLiteral("http://127.0.0.1:%1/check.php").arg(server.serverPort());
    }

    // Ends the silence for requests that arrive from now on. A request already held open gets
    // nothing later, because read() has returned for it.
    void answer(const QByteArray &body, int status = 200)
    {
        silent = false;
        answerBody = body;
        answerStatus = status;
    }

    // A body that starts with `start` and goes on with blank lines, `total`
    // bytes in all, or without end when total is negative. An endless one goes
    // out at a steady pace, so a client that keeps it all fills its memory slowly.
    void stream(const QByteArray &start, qint64 total)
    {
        // Needed for more than the body: it also clears `silent`, without which read() would
        // return before it reaches the stream.
        answer(start);
        streamTotal = total;
        streaming = true;
    }

    QTcpServer server;
    bool silent = true;
    QByteArray answerBody;
    int answerStatus = 200;
    // Request targets ("/check.php?...") in arrival order.
    QList<QByteArray> targets;
    // Connections the client closed before it got an answer.
    int dropped = 0;

private:
    void read(QTcpSocket *socket)
    {
        // A request may arrive in several pieces, so the bytes so far are kept on the socket
        // itself, apart from those of other connections. Nothing is recorded until the blank line
        // that ends the headers is there.
        QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", request);
        if (!request.contains("\r\n\r\n"))
            return;
        // The second word of the request line: "GET /check.php?vkt=1 HTTP/1.1" gives
        // "/check.php?vkt=1". It is recorded before the silence is looked at, so a test can prove
        // that an unanswered request did arrive.
        targets.append(request.left(request.indexOf("\r\n")).split(' ').value(1));
        if (silent)
            return;
        if (streaming) {
            startStream(socket);
            return;
        }
        const QByteArray reason = answerStatus == 200 ? "OK" : "Error";
        socket->write("HTTP/1.1 " + QByteArray::number(answerStatus) + ' ' + reason + "\r\n"
                      "Content-Type: text/plain\r\nConnection: close\r\nContent-Length: "
                      + QByteArray::number(answerBody.size()) + "\r\n\r\n" + answerBody);
        // Must come before the disconnect, since the disconnected handler reads it and would
        // otherwise count this answered client as dropped. disconnectFromHost() still sends the
        // bytes waiting in the buffer before it closes.
        socket->setProperty("answered", true);
        socket->disconnectFromHost();
    }

    void startStream(QTcpSocket *socket)
    {
        // An endless body has no length to announce. Without the header, HTTP/1.1 takes the body
        // to last until the connection closes, so the client can't tell from the headers how much
        // will come.
        const QByteArray length = streamTotal < 0 ? QByteArray()
                                                  : "Content-Length: " + QByteArray::number(streamTotal) + "\r\n";
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n" + length + "\r\n"
                      + answerBody);
        if (streamTotal >= 0) {
            // The filler makes up the rest of the announced length: for 32 MB after "9.9.9\n" that
            // is 33554432 - 6 = 33554426 line breaks, queued in one go. The total must be no
            // smaller than the start and must fit an int.
            socket->write(QByteArray(int(streamTotal - answerBody.size()), '\n'));
            return;
        }
        // The timer is a child of the socket, so it ends with it when the disconnected handler
        // calls deleteLater().
        auto *pace = new QTimer(socket);
        connect(pace, &QTimer::timeout, socket, [socket] {
            // The next 16 KB go out only when the last block has left the buffer, so a client that
            // stops reading doesn't make this side pile up data. At one block per 5 ms the rate
            // stays near 3 MB a second at most.
            if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() == 0)
                socket->write(QByteArray(16 * 1024, '\n'));
        });
        pace->start(5);
    }

    bool streaming = false;
    qint64 streamTotal = 0;
};

// The query as the service reads it: form decoding, '+' is a blank.
QList<QPair<QString, QString>> formItems(const QByteArray &target)
{
    QList<QPair<QString, QString>> items;
    const QByteArray query = target.mid(target.indexOf('?') + 1);
    for (QByteArray item : query.split('&')) {
        // This has to happen before the percent decoding, or an escaped plus would turn into a
        // blank too: "a+b%2Bc" must give "a b+c".
        item.replace('+', ' ');
        // Only the first '=' separates name and value; a later one belongs to the value.
        const int equals = item.indexOf('=');
        items.append({QString::fromUtf8(QByteArray::fromPercentEncoding(item.left(equals))),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(item.mid(equals + 1)))});
    }
    return items;
}

// Hashes the UTF-8 bytes and returns 32 lower-case hex digits. The letter case matters, because
// one digest is hashed again as text to make the next.
QString md5Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

struct UpdateMessage
{
    QString version;
    QString notesUrl;
    QString downloadUrl;
};

// Stores each message in place of showing it, so that a test can count the calls and look at their
// arguments.
class RecordingTools : public CSystemTools
{
public:
    using CSystemTools::CSystemTools;
    void showUpdateMessage(const QString &version, const QString &notes, const QString &download) override
    {
        messages.append({version, notes, download});
    }
    QList<UpdateMessage> messages;
};

class TestApplication : public Application
{
public:
    using Application::Application;
    // The cast in tools() rests on this override: the shared tools object has to be a
    // RecordingTools.
    CSystemTools *createSystemTools() override { return new RecordingTools(this); }
};

TestApplication *app()
{
    // Valid only because main() creates a TestApplication as the one application object.
    return static_cast<TestApplication *>(QCoreApplication::instance());
}

RecordingTools *tools()
{
    return static_cast<RecordingTools *>(CSystemTools::instance());
}

// Fires a pending delayed call now, after checking its delay.
bool fireTimer(QObject *parent, const QString &name, int expectedInterval)
{
    // The search goes by object name through all levels below the parent, so renaming a timer in
    // the program makes this return false.
    auto *timer = parent->findChild<QTimer *>(name);
    if (!timer || !timer->isActive() || timer->interval() != expectedInterval)
        return false;
    // The timer fires on the next pass of the event loop, not inside this call, so the caller
    // still has to wait for the effect. The interval is now 0, and a second call with the same
    // expected delay fails unless the program has started the timer anew.
    timer->start(0);
    return true;
}

} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void answers_data();
    void answers();
    void requestCarriesDigestsAndVersion_data();
    void requestCarriesDigestsAndVersion();
    void silentServiceTimesOut();
    void oversizedAnswerIsCutOff_data();
    void oversizedAnswerIsCutOff();

    void newVersionAnnouncedOnce();
    void versionToldBeforeShowsOnlyTheButton();
    void disabledAtStartUpChecksWhenSwitchedOn();
    void switchingOnAgainAbortsTheRunningRequest();

private:
    void createChecker();

    QScopedPointer<QTemporaryDir> dir;
    QScopedPointer<LoopbackService> service;
    // Owned by the application object, and deleted early by cleanup(). The folder it writes to
    // stays until the next init() replaces it, so the file's folder outlives the storage.
    QPointer<CSettingsStorage> settings;
};

void TestUpdateCheck::init()
{
    dir.reset(new QTemporaryDir);
    service.reset(new LoopbackService);
    UpdateService::setAddress(service->address());
    // The version that the answers are measured against. It is set anew each time because one test
    // changes it for the whole process.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.1.3"));
    settings = new CSettingsStorage(dir->filePath(QStringLiteral("settings.ini")), QSettings::IniFormat, app());
    app()->setSettings(settings);
}

void TestUpdateCheck::cleanup()
{
    // These objects are children of the application and would live on into the next test, where
    // findChild() could return an old one. The same goes for a message timer that was started but
    // not fired.
    qDeleteAll(app()->findChildren<UpdateCheckController *>(QString(), Qt::FindDirectChildrenOnly));
    qDeleteAll(app()->findChildren<ProductUpdateChecker *>(QString(), Qt::FindDirectChildrenOnly));
    qDeleteAll(tools()->findChildren<QTimer *>(QStringLiteral("Update message")));
    tools()->messages.clear();
    delete settings;
    service.reset();
    UpdateService::setAddress(QString());
}

// Takes the path the program takes and leaves the checker and the controller as children of the
// application. Settings that should count from the start must be written before this call.
void TestUpdateCheck::createChecker()
{
    app()->setMachineId(QStringLiteral("machine-1"));
    app()->createUpdateChecker(QStringLiteral("96"), notesUrl, downloadUrl);
}

void TestUpdateCheck::answers_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reported");

    // All rows are judged against version 1.1.3 from init(). An empty `reported` means that the
    // check must finish without announcing a version.
    QTest::newRow("newer") << QByteArray("1.2.0") << 200 << "1.2.0";
    QTest::newRow("same") << QByteArray("1.1.3") << 200 << QString();
    QTest::newRow("older") << QByteArray("1.0.9") << 200 << QString();
    // Numbers, not text: 10 comes after 1.
    QTest::newRow("numeric order") << QByteArray("1.10") << 200 << "1.10";
    // Only the version itself goes on: never the markup after it.
    QTest::newRow("markup after the version")
        << QByteArray("1.2.0<script>alert(1)</script><b>now</b>") << 200 << "1.2.0";
    QTest::newRow("line break after the version") << QByteArray("2.0\n") << 200 << "2.0";
    QTest::newRow("markup only") << QByteArray("<b>9.9</b>") << 200 << QString();
    QTest::newRow("empty") << QByteArray() << 200 << QString();
    // The body alone would be a newer version, so this row shows that the status decides first.
    QTest::newRow("server error") << QByteArray("9.9.9") << 500 << QString();
}

void TestUpdateCheck::answers()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, reported);

    service->answer(body, status);
    ProductUpdateChecker checker(QStringLiteral("machine-1"), QStringLiteral("96"), notesUrl, downloadUrl);
    // Both spies are connected before check() starts, so a signal sent from inside that call would
    // be caught as well.
    QSignalSpy found(&checker, &ProductUpdateChecker::newVersionAvalible);
    QSignalSpy finished(&checker, &ProductUpdateChecker::finished);
    checker.check(20000);
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(service->targets.size(), 1);
    if (reported.isEmpty()) {
        QCOMPARE(found.count(), 0);
        return;
    }
    // There is no further wait here: the announcement must have been sent by the time `finished`
    // ends the wait above.
    QCOMPARE(found.count(), 1);
    QCOMPARE(found.at(0), QVariantList({reported, notesUrl, downloadUrl}));
}

void TestUpdateCheck::requestCarriesDigestsAndVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("productId");

    QTest::newRow("built-in version") << "1.1.3" << "96";
    // A version text from the native settings may hold anything.
    QTest::newRow("reserved characters")
        << QStringLiteral("1.1.3 beta&x=1#top%20+ю?") << QStringLiteral("9&6=");
}

void TestUpdateCheck::requestCarriesDigestsAndVersion()
{
    QFETCH(QString, version);
    QFETCH(QString, productId);

    QCoreApplication::setApplicationVersion(version);
    service->answer("1.0");
    // Letters outside ASCII fix the encoding: the digests match only if the program hashes UTF-8.
    const QString machineId = QStringLiteral("машина/1000");
    ProductUpdateChecker checker(machineId, productId, notesUrl, downloadUrl);
    QSignalSpy finished(&checker, &ProductUpdateChecker::finished);
    checker.check(20000);
    QVERIFY(finished.wait(20000));

    QCOMPARE(service->targets.size(), 1);
    const QByteArray target = service->targets.first();
    QVERIFY2(target.startsWith("/check.php?vkt=1&pid="), target.constData());
    const QString word = UpdateService::digestWord();
    QCOMPARE(word.size(), 8);
    // The digests are chained: the hex text of `mid` goes into `h` between the product number and
    // the word. The machine's own text is not among the expected items, only its digest.
    const QString mid = md5Hex(machineId + word);
    const QString h = md5Hex(productId + mid + word);
    const QList<QPair<QString, QString>> expected{
        {"vkt", "1"}, {"pid", productId}, {"mid", mid}, {"h", h}, {"ver", version}};
    // Comparing whole lists fixes the order of the items too, and lets no extra item through.
    QCOMPARE(formItems(target), expected);
}

void TestUpdateCheck::silentServiceTimesOut()
{
    // The service is silent from its construction, so no set-up is needed for it to accept the
    // request and say nothing.
    ProductUpdateChecker checker(QStringLiteral("machine-1"), QStringLiteral("96"), notesUrl, downloadUrl);
    QSignalSpy found(&checker, &ProductUpdateChecker::newVersionAvalible);
    QSignalSpy finished(&checker, &ProductUpdateChecker::finished);
    QElapsedTimer clock;
    clock.start();
    checker.check(400);
    QVERIFY(finished.wait(20000));
    // The lower bound shows that the check ended by its time limit and not by an immediate error.
    QVERIFY2(clock.elapsed() >= 400, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(found.count(), 0);
    // The request was really sent and then given up.
    QCOMPARE(service->targets.size(), 1);
    QTRY_COMPARE(service->dropped, 1);
}

void TestUpdateCheck::oversizedAnswerIsCutOff_data()
{
    QTest::addColumn<qint64>("total"); // negative: without end

    // This size is announced by Content-Length, the endless one is not, so a limit that looks only
    // at the header would pass the first row and fail the second.
    QTest::newRow("32 MB") << qint64(32) * 1024 * 1024;
    QTest::newRow("endless") << qint64(-1);
}

void TestUpdateCheck::oversizedAnswerIsCutOff()
{
    QFETCH(qint64, total);

    // A newer version first: read whole, the answer would announce it.
    service->stream("9.9.9\n", total);
    ProductUpdateChecker checker(QStringLiteral("machine-1"), QStringLiteral("96"), notesUrl, downloadUrl);
    QSignalSpy found(&checker, &ProductUpdateChecker::newVersionAvalible);
    QSignalSpy finished(&checker, &ProductUpdateChecker::finished);
    // Far beyond the wait below: only the cut can end the request in time.
    checker.check(600000);
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(found.count(), 0);
    QCOMPARE(service->targets.size(), 1);
    // The connection is closed, not left to run.
    QTRY_COMPARE(service->dropped, 1);
}

void TestUpdateCheck::newVersionAnnouncedOnce()
{
    service->answer("1.2.0");
    createChecker();
    QSignalSpy available(app(), &Application::updateAvailable);
    // The controller puts off its first check by five seconds. A wrong name or a changed delay
    // fails here, before any request is sent.
    QVERIFY(fireTimer(app()->findChild<UpdateCheckController *>(), QStringLiteral("First update check"), 5000));
    QVERIFY(available.wait(20000));
    QCOMPARE(service->targets.size(), 1);
    const QPair<QString, QString> mid(QStringLiteral("mid"),
                                      md5Hex(QStringLiteral("machine-1") + UpdateService::digestWord()));
    QVERIFY(formItems(service->targets.first()).contains(mid));

    // The box waits ten seconds; the version is remembered when it shows.
    QVERIFY(tools()->messages.isEmpty());
    QCOMPARE(settings->updateCheckerShowedVersion(), QString());
    QVERIFY(fireTimer(tools(), QStringLiteral("Update message"), 10000));
    QTRY_COMPARE(tools()->messages.size(), 1);
    QCOMPARE(tools()->messages.first().version, QStringLiteral("1.2.0"));
    QCOMPARE(tools()->messages.first().notesUrl, notesUrl);
    QCOMPARE(tools()->messages.first().downloadUrl, downloadUrl);
    QCOMPARE(settings->updateCheckerShowedVersion(), QStringLiteral("1.2.0"));
    // The update button opens the download page.
    QCOMPARE(app()->upgradeUrl(), downloadUrl);
}

void TestUpdateCheck::versionToldBeforeShowsOnlyTheButton()
{
    settings->setUpdateCheckerShowedVersion(QStringLiteral("1.2.0"));
    service->answer("1.2.0");
    createChecker();
    QSignalSpy available(app(), &Application::updateAvailable);
    QVERIFY(fireTimer(app()->findChild<UpdateCheckController *>(), QStringLiteral("First update check"), 5000));
    QVERIFY(available.wait(20000));
    // In newVersionAnnouncedOnce() the timer can already be fired at this same point, right after
    // the signal, so its absence here means that no message was planned.
    QVERIFY(!tools()->findChild<QTimer *>(QStringLiteral("Update message")));
}

void TestUpdateCheck::disabledAtStartUpChecksWhenSwitchedOn()
{
    settings->setUpdateCheckerEnabled(false);
    // The same version the service offers, so the message at the end can come only if switching on
    // clears this entry.
    settings->setUpdateCheckerShowedVersion(QStringLiteral("1.2.0"));
    service->answer("1.2.0");
    createChecker();
    auto *checker = app()->findChild<ProductUpdateChecker *>();
    QVERIFY(fireTimer(app()->findChild<UpdateCheckController *>(), QStringLiteral("First update check"), 5000));
    // Waits until the controller has no timer left, which shows that the delayed first check has
    // come and gone.
    QTRY_VERIFY(!app()->findChild<UpdateCheckController *>()->findChild<QTimer *>());
    // No request: the network is never even touched.
    QVERIFY(!checker->findChild<QNetworkAccessManager *>());

    // Switched on: a check at once, and the version is told again.
    QSignalSpy available(app(), &Application::updateAvailable);
    settings->setUpdateCheckerEnabled(true);
    // Read without running the event loop, so the entry must be cleared inside the setter call
    // itself. The request follows later.
    QCOMPARE(settings->updateCheckerShowedVersion(), QString());
    QVERIFY(available.wait(20000));
    QCOMPARE(service->targets.size(), 1);
    QVERIFY(fireTimer(tools(), QStringLiteral("Update message"), 10000));
    QTRY_COMPARE(tools()->messages.size(), 1);
}

void TestUpdateCheck::switchingOnAgainAbortsTheRunningRequest()
{
    createChecker();
    auto *checker = app()->findChild<ProductUpdateChecker *>();
    QSignalSpy finished(checker, &ProductUpdateChecker::finished);
    QVERIFY(fireTimer(app()->findChild<UpdateCheckController *>(), QStringLiteral("First update check"), 5000));
    QTRY_COMPARE(service->targets.size(), 1);

    // The service stays silent, so each request is still open when the next begins. In round 2 the
    // second request arrives, one connection is dropped and `finished` has come once; in round 3
    // the counts are three, two and two.
    for (int round = 2; round <= 3; ++round) {
        settings->setUpdateCheckerEnabled(false);
        settings->setUpdateCheckerEnabled(true);
        QTRY_COMPARE(service->targets.size(), round);
        QTRY_COMPARE(service->dropped, round - 1);
        QCOMPARE(finished.count(), round - 1);
    }
    // Switching off stops nothing: the last request is still waiting.
    settings->setUpdateCheckerEnabled(false);
    QCOMPARE(finished.count(), 2);
}

int main(int argc, char **argv)
{
    // Written out instead of a Qt Test main macro because app() and tools() need this application
    // class.
    TestApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vorlin Photo Editor"));
    TestUpdateCheck test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_updatecheck.moc"
