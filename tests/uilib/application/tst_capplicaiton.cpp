/*
 * Tests the application object: version lookup, data paths, creation of the system tools, rounding
 * of mouse positions and the order of work at shutdown. The program has two roles. Normally main()
 * runs the tests on one shared TestApplication; started with "scenario", a name and a settings
 * file, it becomes the child process of the shutdown test. That child prints a line for each save
 * and deletion, and the parent compares these lines and the settings file with the expected
 * result.
 */
#include "uilib/application/capplicaiton.h"
#include "uilib/services/csystemtools.h"
#include "uilib/settings/csettingsstorage.h"

#include <QDir>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>
#include <QtTest>

#include <cstdio>
#include <cstdlib>

namespace {

const QString appName = QStringLiteral("Vorlin Photo Editor");
const QString orgName = QStringLiteral("VorlinSoft");

// Flushes after every line because output to a pipe is otherwise buffered. std::_Exit() need not
// write out such a buffer, and a line lost that way would hide an unexpected save from the
// "killed" row.
void printLine(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Counts style initialisation and can announce its own deletion. The announcement is switched on
// only in the child process, whose output is compared.
class CountingTools : public CSystemTools
{
public:
    using CSystemTools::CSystemTools;
    ~CountingTools() override
    {
        if (loud)
            printLine("tools deleted");
    }
    void initStyle() override
    {
        ++initStyleCalls;
        CSystemTools::initStyle();
    }

    // Static, so the count can be read while no instance exists, as when the factory has returned
    // null.
    static inline int initStyleCalls = 0;
    static inline bool loud = false;
};

class TestApplication : public CApplicaiton
{
public:
    using CApplicaiton::CApplicaiton;

    // Counts every request, also those answered with null, so a test can tell a repeated attempt
    // from a stored result. The application becomes the parent of the tools.
    CSystemTools *createSystemTools() override
    {
        ++factoryCalls;
        return factoryGivesNull ? nullptr : new CountingTools(this);
    }

    int factoryCalls = 0;
    bool factoryGivesNull = false;
};

// Storage that prints when it is saved and when it is deleted, which lets the shutdown test
// compare the order of both with the deletion of the tools.
class LoudStorage : public CSettingsStorage
{
public:
    using CSettingsStorage::CSettingsStorage;
    ~LoudStorage() override { printLine("storage deleted"); }
    void save() override
    {
        printLine("save");
        CSettingsStorage::save();
    }
};

// Records what a receiver's event filter sees and answers with `accept`.
class MouseRecorder : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Other events pass through uncounted, so the number of calls covers just the type under
        // test.
        if (event->type() != seenType)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        ++calls;
        localPos = mouse->localPos();
        windowPos = mouse->windowPos();
        screenPos = mouse->screenPos();
        button = mouse->button();
        buttons = mouse->buttons();
        modifiers = mouse->modifiers();
        event->setAccepted(accept);
        // Stops the event here, so the receiver itself cannot change the accepted flag that was
        // just set.
        return true;
    }

    QEvent::Type seenType = QEvent::None;
    bool accept = true;
    int calls = 0;
    QPointF localPos, windowPos, screenPos;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
};

// Ends the process in one of three ways, for the shutdown test.
int runScenario(int argc, char **argv)
{
    // Lives on the stack, so returning from this function runs its destructor and with it the
    // shutdown under test.
    TestApplication app(argc, argv);
    const QString scenario = QString::fromLocal8Bit(argv[2]);
    CountingTools::loud = true;
    auto *storage = new LoudStorage(QString::fromLocal8Bit(argv[3]), QSettings::IniFormat, &app);
    app.setSettings(storage);
    // Creates the tools, so that their deletion appears in the output.
    app.systemTools();
    // Changes a value away from what the file holds. The file shows false afterwards only if the
    // settings were saved.
    storage->setUpdateCheckerEnabled(false);
    // The storage goes before the application that was given it, so shutdown must cope with its
    // absence and print no "save".
    if (scenario == QLatin1String("storage-gone"))
        delete storage;
    else if (scenario == QLatin1String("killed"))
        std::_Exit(0);
    // Ends the process without running destructors, yet with exit code 0, so the parent still sees
    // a normal exit.
    return 0;
}

} // namespace

class TestCApplicaiton : public QObject
{
    Q_OBJECT

private slots:
    void setVersionReadsNativeStore_data();
    void setVersionReadsNativeStore();
    void userFolderPath();
    void systemToolsIsMadeOnce();
    void notifyRoundsWindowMouseMoves_data();
    void notifyRoundsWindowMouseMoves();
    void isMainThread();
    void preloadSslConfigurationReturns();
    void shutdown_data();
    void shutdown();

private:
    // The unchecked cast is valid because main() creates a TestApplication before it runs the
    // tests.
    TestApplication *app() { return static_cast<TestApplication *>(QCoreApplication::instance()); }
};

void TestCApplicaiton::setVersionReadsNativeStore_data()
{
    QTest::addColumn<QString>("productName");
    QTest::addColumn<QString>("storedUnder");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");

    // Each row says where a version is stored and which product is asked for. The expected value
    // is the stored version if that product has one, otherwise the 1.1.3 passed to setVersion().
    QTest::newRow("absent") << appName << QString() << QString() << "1.1.3";
    QTest::newRow("present") << appName << appName << "2.0.5" << "2.0.5";
    // Without a product name the application name selects the store, so the version saved under it
    // is found.
    QTest::newRow("no product name: application name") << QString() << appName << "2.1" << "2.1";
    QTest::newRow("other product") << "Other Product" << appName << "2.0.5" << "1.1.3";
}

void TestCApplicaiton::setVersionReadsNativeStore()
{
    QFETCH(QString, productName);
    QFETCH(QString, storedUnder);
    QFETCH(QString, stored);
    QFETCH(QString, expected);

    const QString storeFolder = QStandardPaths::writableLocation(QStandardPaths::ConfigLocation)
                                + QLatin1Char('/') + orgName;
    // The stores are files that outlive a row, so both are cleared each time before the version is
    // written to at most one of them.
    for (const QString &part : {appName, QStringLiteral("Other Product")}) {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, orgName, part);
        store.clear();
        if (part == storedUnder)
            store.setValue(QStringLiteral("CurrentVersion"), stored);
        store.sync();
    }
    // Listed after the stores are prepared, so any further file must come from setVersion().
    const QStringList filesBefore = QDir(storeFolder).entryList(QDir::Files);

    // The product name has to be set first, since setVersion() uses it to choose the store.
    app()->setProductName(productName);
    app()->setVersion(QStringLiteral("1.1.3"));
    // The two versions differ on purpose: a stored 2.0.5 becomes Qt's application version, while
    // version() still returns the 1.1.3 passed in.
    QCOMPARE(QCoreApplication::applicationVersion(), expected);
    QCOMPARE(app()->version(), QStringLiteral("1.1.3"));
    // Only read: no file appears for a product that has none.
    QCOMPARE(QDir(storeFolder).entryList(QDir::Files), filesBefore);
}

void TestCApplicaiton::userFolderPath()
{
    // XDG_CONFIG_HOME must be set for this test, because the folder built from it is deleted with
    // all its contents and then compared with the returned path.
    const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + QLatin1Char('/') + appName;
    QVERIFY(QDir(folder).removeRecursively());

    QCOMPARE(CApplicaiton::userFolderPath(QString()), QDir::toNativeSeparators(folder));
    QVERIFY(QFileInfo(folder).isDir());
    // Removed again so that the call with a file name has to create the folder by itself.
    QVERIFY(QDir(folder).removeRecursively());
    QCOMPARE(CApplicaiton::userFolderPath(QStringLiteral("settings.ini")),
             QDir::toNativeSeparators(folder + QStringLiteral("/settings.ini")));
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(CApplicaiton::userDataPath(QStringLiteral("recentlist.dat")),
             QDir::toNativeSeparators(folder + QStringLiteral("/recentlist.dat")));
}

// Must be the first test to ask for the tools, because it compares total counts of the shared
// application object.
void TestCApplicaiton::systemToolsIsMadeOnce()
{
    app()->factoryGivesNull = true;
    QCOMPARE(app()->systemTools(), nullptr);
    QCOMPARE(CSystemTools::instance(), nullptr);
    // One call came from systemTools() and one from instance(), which also goes to the factory. A
    // null result is not kept, so each request tries again.
    QCOMPARE(app()->factoryCalls, 2);
    QCOMPARE(CountingTools::initStyleCalls, 0);

    app()->factoryGivesNull = false;
    CSystemTools *tools = app()->systemTools();
    QVERIFY(tools);
    QCOMPARE(app()->systemTools(), tools);
    QCOMPARE(CSystemTools::instance(), tools);
    // Only one more factory call for four requests: once tools exist, they are returned as they
    // are, and the style was initialised just once.
    QCOMPARE(app()->factoryCalls, 3);
    QCOMPARE(CountingTools::initStyleCalls, 1);
    QCOMPARE(tools->parent(), app());
}

void TestCApplicaiton::notifyRoundsWindowMouseMoves_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("toWindow");
    QTest::addColumn<QPointF>("local");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QPointF>("expected");

    const QPointF p(10.7, 3.2);
    QTest::newRow("move, accepted") << int(QEvent::MouseMove) << true << p << true << QPointF(10, 3);
    QTest::newRow("move, ignored") << int(QEvent::MouseMove) << true << p << false << QPointF(10, 3);
    QTest::newRow("non-client move") << int(QEvent::NonClientAreaMouseMove) << true << p << false
                                     << QPointF(10, 3);
    // Rounding goes down, not towards zero: -0.5 becomes -1 and -2.7 becomes -3, where cutting off
    // the fraction would give 0 and -2.
    QTest::newRow("negative rounds down") << int(QEvent::MouseMove) << true << QPointF(-0.5, -2.7)
                                          << true << QPointF(-1, -3);
    // A button press keeps its fractions, and so does a move sent to an object that is not a
    // window.
    QTest::newRow("press passes unchanged") << int(QEvent::MouseButtonPress) << true << p << false << p;
    QTest::newRow("not a window") << int(QEvent::MouseMove) << false << p << false << p;
}

void TestCApplicaiton::notifyRoundsWindowMouseMoves()
{
    QFETCH(int, type);
    QFETCH(bool, toWindow);
    QFETCH(QPointF, local);
    QFETCH(bool, accept);
    QFETCH(QPointF, expected);

    QWindow window;
    QObject object;
    QObject *receiver = toWindow ? static_cast<QObject *>(&window) : &object;
    MouseRecorder recorder;
    recorder.seenType = QEvent::Type(type);
    recorder.accept = accept;
    // The filter sees the event as it is delivered, after the application's notify() has had its
    // chance to change it.
    receiver->installEventFilter(&recorder);

    // Window and screen positions have fractions too, which must survive: only the local position
    // is rounded. Button, buttons and modifiers are distinct so that a swap would be noticed.
    QMouseEvent event(QEvent::Type(type), local, QPointF(20.5, 7.25), QPointF(320.5, 407.25),
                      Qt::RightButton, Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier);
    // Starts with the opposite of the receiver's answer, so the last check passes only if that
    // answer reaches the sender's own event.
    event.setAccepted(!accept);
    QCoreApplication::sendEvent(receiver, &event);

    QCOMPARE(recorder.calls, 1);
    QCOMPARE(recorder.localPos, expected);
    QCOMPARE(recorder.windowPos, QPointF(20.5, 7.25));
    QCOMPARE(recorder.screenPos, QPointF(320.5, 407.25));
    QCOMPARE(recorder.button, Qt::RightButton);
    QCOMPARE(recorder.buttons, Qt::LeftButton | Qt::RightButton);
    QCOMPARE(recorder.modifiers, Qt::ShiftModifier);
    QCOMPARE(event.isAccepted(), accept);
}

void TestCApplicaiton::isMainThread()
{
    QVERIFY(app()->isMainThread());
    // Starts as true, so false at the end proves that the worker ran. Waiting for the thread comes
    // before reading the variable or deleting the thread.
    bool onWorker = true;
    QThread *worker = QThread::create([&] { onWorker = app()->isMainThread(); });
    worker->start();
    QVERIFY(worker->wait(10000));
    delete worker;
    QVERIFY(!onWorker);
}

void TestCApplicaiton::preloadSslConfigurationReturns()
{
    CApplicaiton::preloadSslConfiguration();
    // Checks only that work left in the global thread pool ends within ten seconds.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
}

// Each row lists the lines the child must print and the three values its settings file must hold
// afterwards, with "<absent>" for a key that was not written.
void TestCApplicaiton::shutdown_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<QString>("updateCheckerEnabled");
    QTest::addColumn<QString>("registerAsDefaultApp");
    QTest::addColumn<QString>("firstRun");

    // The file starts with updateCheckerEnabled=true; the process sets it false.
    QTest::newRow("normal exit saves, then deletes tools, then storage")
        << "exit" << QStringList{"save", "tools deleted", "storage deleted"}
        << "false" << "true" << "false";
    // Without a save the changed value is lost and the file keeps true. FirstRun is false all the
    // same, so it reaches the file by a way other than save().
    QTest::newRow("storage deleted first: no save")
        << "storage-gone" << QStringList{"storage deleted", "tools deleted"}
        << "true" << "<absent>" << "false";
    QTest::newRow("process ends without destruction")
        << "killed" << QStringList{} << "true" << "<absent>" << "<absent>";
}

void TestCApplicaiton::shutdown()
{
    QFETCH(QString, scenario);
    QFETCH(QStringList, output);
    QFETCH(QString, updateCheckerEnabled);
    QFETCH(QString, registerAsDefaultApp);
    QFETCH(QString, firstRun);

    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("settings.ini"));
    QFile file(fileName);
    // The file is written and closed before the child starts, so the child reads known content.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[General]\nupdateCheckerEnabled=true\n");
    file.close();

    QProcess child;
    // Error output goes to the parent's own, which leaves standard output with just the lines to
    // compare.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("scenario"), scenario, fileName});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    const QString printed = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
    // Splitting an empty string gives a list with one empty entry, so no output is turned into an
    // empty list first, as the "killed" row expects.
    QCOMPARE(printed.isEmpty() ? QStringList() : printed.split(QLatin1Char('\n')), output);

    QSettings result(fileName, QSettings::IniFormat);
    const auto stored = [&](const char *key) {
        return result.value(QLatin1String(key), QStringLiteral("<absent>")).toString();
    };
    QCOMPARE(stored("updateCheckerEnabled"), updateCheckerEnabled);
    QCOMPARE(stored("registerAsDefaultApp"), registerAsDefaultApp);
    QCOMPARE(stored("FirstRun"), firstRun);
}

int main(int argc, char **argv)
{
    // Decided before any application object is made, because a process may have only one and
    // runScenario() creates its own.
    if (argc == 4 && qstrcmp(argv[1], "scenario") == 0)
        return runScenario(argc, argv);

    TestApplication app(argc, argv);
    // Both names must be set before the tests run: they select the native stores and the user
    // folder that the tests compare.
    QCoreApplication::setApplicationName(appName);
    QCoreApplication::setOrganizationName(orgName);
    TestCApplicaiton test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_capplicaiton.moc"
