/*
 * Follows the main window from its making to its first showing: the factory in Tools makes it,
 * createMainWindow() announces it, and a start screen, if there is one, holds it back until its
 * minimum time is over. The tests build on each other in the declared order: nullFactoryTriesAgain
 * needs a registry without a window, and later ones use the window and the settings flag left by
 * madeOnceAndHandedToTheStartScreen. Counters run on through the whole program, so some tests
 * compare with a value taken beforehand.
 */
#include <QtTest>

#include <QScreen>

#include "uilib/application/capplicaiton.h"
#include "uilib/services/csystemtools.h"
#include "uilib/settings/csettingsstorage.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/windows/cdialog.h"
#include "uilib/windows/cstartscreen.h"
#include "uilib/windows/cwindow.h"

namespace {

// The program's side: a main window made on request, null while told so.
class Tools : public CSystemTools
{
public:
    using CSystemTools::CSystemTools;
    CWindow *createMainWindowWidget() override
    {
        // Counted before the null answer, so that a refused request shows up too.
        ++factoryCalls;
        if (!makeWindow)
            return nullptr;
        auto *window = new CWindow(-1, 0x03, nullptr, CWindow::Not_Set, false, QString());
        window->resize(400, 300);
        return window;
    }
    int factoryCalls = 0;
    bool makeWindow = true;
};

class Application : public CApplicaiton
{
public:
    using CApplicaiton::CApplicaiton;
    CSystemTools *createSystemTools() override { return new Tools(this); }
    void onStartScreenDestroyed() override { ++startScreenGone; }
    int startScreenGone = 0;
};

Application *app()
{
    return static_cast<Application *>(QCoreApplication::instance());
}

Tools *tools()
{
    return static_cast<Tools *>(CSystemTools::instance());
}

QWidget *showStartScreen(int minimumShowTime, bool autoFinish)
{
    return app()->showStartScreen(QStringLiteral(":/uilib/close-10.svg"), minimumShowTime, 10, 0, 3,
                                  QStringLiteral("Tahoma"), 28, autoFinish, QPoint(), QPoint(50, 104),
                                  Qt::transparent, Qt::black, true);
}

} // namespace

class TestMainWindowRegistry : public QObject
{
    Q_OBJECT

private slots:
    void startScreenOnRememberedScreen_data();
    void startScreenOnRememberedScreen();
    void nullFactoryTriesAgain();
    void madeOnceAndHandedToTheStartScreen();
    void secondInstanceRaisesIt();
    void firstShowSignals();
    void deferredNoticeWaitsForIdle();
};

void TestMainWindowRegistry::startScreenOnRememberedScreen_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("-1") << -1;
    QTest::newRow("0") << 0;
    // One past the last valid index. Like -1 it names no screen, and the start screen must still
    // appear in the middle of the primary one.
    QTest::newRow("beyond") << int(QGuiApplication::screens().size());
}

void TestMainWindowRegistry::startScreenOnRememberedScreen()
{
    QFETCH(int, index);
    app()->settings()->setLastScreen(index);
    const int gone = app()->startScreenGone;
    // Neither the time nor autoFinish ends this screen during the test; close() has to.
    QPointer<QWidget> screen = showStartScreen(100000, false);
    QVERIFY(screen);
    QCOMPARE(app()->startScreen(), screen.data());
    QVERIFY(app()->isStartScreenVisible());
    QCOMPARE(screen->font().pixelSize(), 28);
    QCOMPARE(screen->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(screen->geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    QCOMPARE(static_cast<CStartScreen *>(screen.data())->versionText(),
             QStringLiteral("v%1").arg(QCoreApplication::applicationVersion()));
    screen->close();
    // Polled, as the widget may be deleted later than close() returns.
    QTRY_VERIFY(!screen);
    QCOMPARE(app()->startScreen(), nullptr);
    QCOMPARE(app()->startScreenGone, gone + 1);
}

// Runs before any main window exists.
void TestMainWindowRegistry::nullFactoryTriesAgain()
{
    tools()->makeWindow = false;
    QSignalSpy created(tools(), &CSystemTools::mainWindowCreated);
    tools()->createMainWindow();
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.at(0).at(0).value<CWindow *>(), nullptr);
    QCOMPARE(tools()->mainWindow(), nullptr);
    // A null window is not remembered, so the factory is asked again. The count of 2 holds because
    // no earlier test has asked.
    tools()->createMainWindow();
    QCOMPARE(tools()->factoryCalls, 2);
    tools()->makeWindow = true;
}

void TestMainWindowRegistry::madeOnceAndHandedToTheStartScreen()
{
    // Makes the coming show count as the first ever; the flag must be cleared afterwards.
    app()->settings()->setShowFirstStartWizard(true);
    // Shown before createMainWindow(), so that there is a start screen to hand the window to.
    QPointer<QWidget> screen = showStartScreen(200, true);
    QSignalSpy created(tools(), &CSystemTools::mainWindowCreated);
    QSignalSpy ever(tools(), &CSystemTools::mainWindowShowedFirstTimeEver);
    QSignalSpy session(tools(), &CSystemTools::mainWindowShowedFirstTimeInCurrentSession);
    const int calls = tools()->factoryCalls;

    tools()->createMainWindow();
    CWindow *window = tools()->mainWindow();
    QVERIFY(window);
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.at(0).at(0).value<CWindow *>(), window);
    // Before the minimum time the start screen keeps the window back.
    QVERIFY(screen);
    QVERIFY(!window->isVisible());

    // Asking again while the window is still held back makes no second one and sends no signal.
    tools()->createMainWindow();
    QCOMPARE(tools()->factoryCalls, calls + 1);
    QCOMPARE(created.count(), 1);

    // The first tick after the minimum time shows it and ends the screen.
    QTRY_VERIFY(window->isVisible());
    QTRY_VERIFY(!screen);
    QTRY_COMPARE(session.count(), 1);
    QCOMPARE(ever.count(), 1);
    QVERIFY(!app()->settings()->showFirstStartWizard());

    // Later shows emit nothing.
    window->hide();
    window->show();
    QCoreApplication::processEvents();
    QCOMPARE(session.count(), 1);
    QCOMPARE(ever.count(), 1);
}

void TestMainWindowRegistry::secondInstanceRaisesIt()
{
    CWindow *window = tools()->mainWindow();
    QVERIFY(window);
    window->hide();
    // Emitted by hand in place of a second program start. The window must be visible at once, with
    // no turn of the event loop between.
    emit app()->messageReceived(QStringLiteral("/some/picture.png"));
    QVERIFY(window->isVisible());
}

void TestMainWindowRegistry::firstShowSignals()
{
    // The next start of the program: a new services object, the flag stored false.
    QVERIFY(!app()->settings()->showFirstStartWizard());
    // Not the shared object, so it has no main window yet and has sent no signal; the stored flag
    // is what carries over.
    Tools next(nullptr);
    QSignalSpy ever(&next, &CSystemTools::mainWindowShowedFirstTimeEver);
    QSignalSpy session(&next, &CSystemTools::mainWindowShowedFirstTimeInCurrentSession);
    next.createMainWindow();
    CWindow::showWindow(next.mainWindow(), CWindow::NoChange);
    QTRY_COMPARE(session.count(), 1);
    QCOMPARE(ever.count(), 0);
}

void TestMainWindowRegistry::deferredNoticeWaitsForIdle()
{
    CWindow *window = tools()->mainWindow();
    CWindow::showWindow(window, CWindow::NoChange);
    QVERIFY(QTest::qWaitForWindowActive(window));

    int runs = 0;
    // True to begin with, like ranWhileOpen below, so that a value never written fails the checks.
    bool modalWhenRun = true;
    QPointer<CDialog> dialog = new CDialog(window);
    // Due after 30 ms, while the dialog is open from about 10 to 210 ms, so the notice has to wait
    // until it is closed.
    tools()->startNotAnnoyingMessageTimer(QStringLiteral("Update message"), 30, [&] {
        ++runs;
        modalWhenRun = QApplication::activeModalWidget() != nullptr;
    });
    bool ranWhileOpen = true;
    QTimer::singleShot(10, dialog, [&] {
        // Started before exec(), which returns only when the dialog is done.
        QTimer::singleShot(200, dialog, [&] {
            ranWhileOpen = runs > 0;
            dialog->done(0);
            // The user is back in the main window.
            window->activateWindow();
        });
        dialog->exec(CWindow::CenteredOnParent);
    });
    QTRY_COMPARE(runs, 1);
    QVERIFY(!ranWhileOpen);
    QVERIFY(!modalWhenRun);
    // Time for a wrong second run to show up.
    QTest::qWait(100);
    QCOMPARE(runs, 1);
    delete dialog.data();
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    // QSignalSpy can record the window pointer of mainWindowCreated only if its type is
    // registered.
    qRegisterMetaType<CWindow *>();
    QCoreApplication::setApplicationName(QStringLiteral("TestMainWindowRegistry"));
    app.setVersion(QStringLiteral("1.1.3"));
    auto *settings = new CSettingsStorage(CApplicaiton::userFolderPath(QStringLiteral("settings.ini")),
                                          QSettings::IniFormat, &app);
    app.setSettings(settings);
    TestMainWindowRegistry test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindowregistry.moc"
