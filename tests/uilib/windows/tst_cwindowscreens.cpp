/*
 * Checks window centring, pixel ratio changes, native point conversion and focus handling on two
 * screens with different scales. The program runs in two passes: main() first sets up the
 * environment and replaces itself with xvfb-run, which starts the same executable under its own X
 * server, and the second pass creates the application and runs the tests. initTestCase() confirms
 * that two distinct screens exist before the tests index them. The settings object installed by
 * main() is shared, and the centring test writes the remembered screen into it.
 */
#include <QtTest>

#include <QScreen>
#include <QWindow>
#include <unistd.h>

#include "uilib/application/capplicaiton.h"
#include "uilib/platform/cmousehook.h"
#include "uilib/watchers/ceventfocus2.h"
#include "uilib/widgets/clinedit.h"
#include "uilib/settings/csettingsstorage.h"
#include "uilib/windows/cwindow.h"

// Centring by the remembered screen needs a second screen: the test runs
// itself again under an X server of its own with two.
class TestWindowScreens : public QObject
{
    Q_OBJECT

private slots:
    // When this fails QtTest skips the remaining tests, so they may index screens 0 and 1 without
    // checking.
    void initTestCase();
    void centredOnRememberedScreen_data();
    void centredOnRememberedScreen();
    void pixelRatioChangeFollowsScreen();
    void nativePointsConvertByTheirScreen_data();
    void nativePointsConvertByTheirScreen();
    void clickInFocusedEditKeepsFocus_data();
    void clickInFocusedEditKeepsFocus();
};

namespace {

// The unchecked cast relies on main() having created a CApplicaiton and given it its settings.
CSettingsStorage *settings()
{
    return static_cast<CApplicaiton *>(QCoreApplication::instance())->settings();
}

} // namespace

void TestWindowScreens::initTestCase()
{
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QVERIFY(QGuiApplication::screens().at(1)->geometry() != QGuiApplication::primaryScreen()->geometry());
}

void TestWindowScreens::centredOnRememberedScreen_data()
{
    QTest::addColumn<int>("lastScreen");
    // An index into the screen list, or -1 for the primary screen, which is the fallback when the
    // remembered index does not exist.
    QTest::addColumn<int>("expected");
    QTest::newRow("second") << 1 << 1;
    QTest::newRow("first") << 0 << 0;
    QTest::newRow("gone") << 5 << -1;
}

void TestWindowScreens::centredOnRememberedScreen()
{
    QFETCH(int, lastScreen);
    QFETCH(int, expected);
    settings()->setLastScreen(lastScreen);
    QScreen *screen = expected < 0 ? QGuiApplication::primaryScreen() : QGuiApplication::screens().at(expected);
    CWindow w(0, 0x13);
    // The window starts at the origin, so reaching the second screen's centre takes the remembered
    // index.
    w.setGeometry(0, 0, 300, 200);
    CWindow::showWindow(&w, CWindow::CenteredOnParent);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The screen's full geometry, not its available area.
    QCOMPARE(w.geometry().center(), screen->geometry().center());
}

void TestWindowScreens::pixelRatioChangeFollowsScreen()
{
    QScreen *first = QGuiApplication::screens().at(0);
    QScreen *second = QGuiApplication::screens().at(1);
    // The ratios come from the scale factors that main() puts into the environment, one per screen
    // in order.
    QCOMPARE(first->devicePixelRatio(), 1.0);
    QCOMPARE(second->devicePixelRatio(), 2.0);

    CWindow w(0, 0x13);
    // The spy is attached before showing, so a signal sent for the initial ratio would be counted
    // too.
    QSignalSpy changed(&w, &CWindow::devicePixelRatioChanged);
    w.setGeometry(10, 10, 200, 150);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The first notification only records the ratio.
    QCOMPARE(changed.count(), 0);

    w.windowHandle()->setScreen(second);
    QTRY_COMPARE(changed.count(), 1);
    // The first argument is the new ratio and the second the old one, as the way back confirms
    // with the values exchanged.
    QCOMPARE(changed.at(0).at(0).toDouble(), 2.0);
    QCOMPARE(changed.at(0).at(1).toDouble(), 1.0);

    w.windowHandle()->setScreen(first);
    QTRY_COMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).toDouble(), 1.0);
    QCOMPARE(changed.at(1).at(1).toDouble(), 2.0);
}

void TestWindowScreens::nativePointsConvertByTheirScreen_data()
{
    QTest::addColumn<int>("screen");
    QTest::newRow("first") << 0;
    QTest::newRow("second, at twice the scale") << 1;
}

void TestWindowScreens::nativePointsConvertByTheirScreen()
{
    QFETCH(int, screen);
    QScreen *target = QGuiApplication::screens().at(screen);
    // The window is not shown; it serves to tell the conversion which screen applies.
    QWindow window(target);
    const QRect geometry = target->geometry();
    const QPoint logical = geometry.topLeft() + QPoint(30, 40);
    const QPoint native = CMouseHook::toNativeScreenPos(logical, &window);
    const QPoint origin = CMouseHook::toNativeScreenPos(geometry.topLeft(), &window);
    // Comparing differences leaves out where the screen starts in native pixels. On the second
    // screen (30, 40) becomes (60, 80).
    QCOMPARE(native - origin, QPoint(30, 40) * target->devicePixelRatio());
    // Back by the same screen: this server lays both screens at (0, 0), where
    // only the window can tell them apart.
    QCOMPARE(CMouseHook::fromNativeScreenPos(native, &window), logical);
    QCOMPARE(CMouseHook::fromNativeScreenPos(origin, &window), geometry.topLeft());
}

void TestWindowScreens::clickInFocusedEditKeepsFocus_data()
{
    // The same two screens are used as rows.
    nativePointsConvertByTheirScreen_data();
}

// A focused edit loses its focus to a click elsewhere; a click inside keeps it,
// on whichever screen the edit is.
void TestWindowScreens::clickInFocusedEditKeepsFocus()
{
    QFETCH(int, screen);
    QScreen *target = QGuiApplication::screens().at(screen);
    QWidget window;
    // Asking for the id creates the native window; before that windowHandle() is null and could
    // not be given a screen.
    window.winId();
    window.windowHandle()->setScreen(target);
    window.setGeometry(QRect(target->geometry().topLeft() + QPoint(20, 20), QSize(240, 120)));
    auto *edit = new CLinEdit(-1, &window);
    new CEventFocus2(edit);
    edit->setGeometry(10, 10, 200, 30);
    // A plain QWidget takes no focus on a click, so Qt itself would leave the focus in the edit.
    // Its loss has to come from the watcher.
    auto *other = new QWidget(&window);
    other->setGeometry(10, 60, 200, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.screen(), target);
    window.activateWindow();
    // A widget has the focus only while its window is active, so this comes before setFocus().
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());

    // The press inside must not take the focus away, not even for a moment
    // before the edit takes it back.
    QSignalSpy lost(edit, &CLinEdit::focusLost);
    // The point (150, 25) is inside the edit, which covers rows 10 to 39. The later click at (150,
    // 80) falls on the other widget, rows 60 to 99.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 25));
    // Lets queued focus changes happen before the count is read.
    QCoreApplication::processEvents();
    QVERIFY(edit->hasFocus());
    QCOMPARE(lost.count(), 0);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 80));
    QTRY_VERIFY(!edit->hasFocus());
    QCOMPARE(lost.count(), 1);
}

int main(int argc, char **argv)
{
    // The variable marks the second pass; without it the program would keep starting itself.
    if (qEnvironmentVariableIsEmpty("WINDOW_TWO_SCREENS")) {
        // The environment must be set before execvp(), since the new process inherits it.
        setenv("WINDOW_TWO_SCREENS", "1", 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // The second screen at another pixel ratio.
        setenv("QT_SCREEN_SCALE_FACTORS", "1;2", 1);
        // Xinerama without RandR: the window system's two screens become two QScreens.
        std::vector<char *> args = {const_cast<char *>("xvfb-run"), const_cast<char *>("-a"),
                                    const_cast<char *>("-s"),
                                    const_cast<char *>("+xinerama -extension RANDR -screen 0 800x600x24 "
                                                       "-screen 1 640x480x24")};
        // The program's own name and arguments follow the server options, so a test selection
        // given on the command line still applies.
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        // execvp() finds the end of the arguments by this null pointer.
        args.push_back(nullptr);
        // A successful call does not return, so the lines after it run when xvfb-run could not be
        // started.
        execvp("xvfb-run", args.data());
        perror("xvfb-run");
        return 1;
    }
    CApplicaiton app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TestWindowScreens"));
    auto *storage = new CSettingsStorage(CApplicaiton::userFolderPath(QStringLiteral("settings.ini")),
                                         QSettings::IniFormat, &app);
    // Installed before the tests run, because settings() reads it from the application.
    app.setSettings(storage);
    TestWindowScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cwindowscreens.moc"
