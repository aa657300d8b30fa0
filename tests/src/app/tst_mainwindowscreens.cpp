/*
 * Checks where a new MainWindow puts itself when no geometry is stored, once for each of three
 * remembered screen numbers. The program first replaces itself with a run under xvfb-run, and an
 * environment variable tells that second run to go on to the tests. There the settings are filled
 * before the window is built, because the placement is already checked straight after
 * construction.
 */
#include "app/application.h"
#include "app/mainwindow.h"
#include "app/settingsprovider.h"
#include "app/streamoperators.h"
#include "uilib/services/csystemtools.h"
#include "uilib/settings/csettingsstorage.h"

#include <QScreen>
#include <QtTest>

#include <unistd.h>

// The first placement depends on the remembered screen: the test runs itself
// again under an X server of its own with a narrow and a wide screen.
class TestMainWindowScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstPlacement_data();
    void firstPlacement();
};

void TestMainWindowScreens::initTestCase()
{
    // The data rows use these indexes, so the order matters: screen 0 must be narrower than the
    // window's normal width of 1400 and screen 1 at least as wide.
    const QList<QScreen *> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    QVERIFY(screens.at(0)->availableGeometry().width() < 1400);
    QVERIFY(screens.at(1)->availableGeometry().width() >= 1400);
}

void TestMainWindowScreens::firstPlacement_data()
{
    QTest::addColumn<int>("lastScreen");
    QTest::addColumn<int>("screen");
    QTest::addColumn<bool>("maximised");
    QTest::newRow("narrow") << 0 << 0 << true;
    QTest::newRow("wide, not the primary") << 1 << 1 << false;
    QTest::newRow("gone") << 5 << 0 << true;
}

void TestMainWindowScreens::firstPlacement()
{
    QFETCH(int, lastScreen);
    QFETCH(int, screen);
    QFETCH(bool, maximised);

    CSettingsStorage *settings = static_cast<CApplicaiton *>(QCoreApplication::instance())->settings();
    // A stored geometry would be left over from an earlier run and could take the place of the
    // first placement.
    settings->remove("MainWindow_Geometry");
    settings->setLastScreen(lastScreen);
    const QRect available = QGuiApplication::screens().at(screen)->availableGeometry();

    MainWindow window;
    QCOMPARE(bool(window.windowState() & Qt::WindowMaximized), maximised);
    if (maximised) {
        QCOMPARE(window.geometry(), QRect(available.topLeft() + QPoint(10, 10), available.size() - QSize(20, 20)));
    } else {
        // With all 1000 rows of the wide screen available, min(990, 865) gives 865, unless the
        // window's own minimum is larger.
        const int height = std::max(std::min(available.height() - 10, 865), window.minimumSizeHint().height());
        QCOMPARE(window.size(), QSize(1400, height));
        QCOMPARE(window.geometry().center(), available.center());
    }
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("MAIN_WINDOW_TWO_SCREENS")) {
        // The variable survives the exec, so the second run skips this branch instead of starting
        // itself again without end.
        setenv("MAIN_WINDOW_TWO_SCREENS", "1", 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // Xinerama without RandR: the window system's two screens become two QScreens.
        std::vector<char *> args = {const_cast<char *>("xvfb-run"), const_cast<char *>("-a"),
                                    const_cast<char *>("-s"),
                                    const_cast<char *>("+xinerama -extension RANDR -screen 0 1280x800x24 "
                                                       "-screen 1 1600x1000x24")};
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        // On success this never returns; the lines below run only when xvfb-run cannot be started.
        execvp("xvfb-run", args.data());
        perror("xvfb-run");
        return 1;
    }
    Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TestMainWindowScreens"));
    // Registered before the settings are opened, so that stored values of the program's own types
    // can be read.
    registerStreamOperators();
    auto *settings = new SettingsProvider(CApplicaiton::userFolderPath(QStringLiteral("settings.ini")),
                                          QSettings::IniFormat, &app);
    app.setSettings(settings);
    CSystemTools::instance();
    TestMainWindowScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindowscreens.moc"
