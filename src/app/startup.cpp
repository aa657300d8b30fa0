#include "app/startup.h"

#include "app/application.h"
#include "app/crash/crashreporter.h"
#include "app/crash/crashreportergate.h"
#include "app/filedialogsizes.h"
#include "app/russiansystemlocale.h"
#include "app/settingsprovider.h"
#include "app/splash/splashprogressbar.h"
#include "app/streamoperators.h"
#include "app/testprobe.h"
#include "app/ui.h"
#include "app/update/machineidentifier.h"
#include "app/update/updateservice.h"
#include "uilib/windows/cwindow.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

const QString applicationName = QStringLiteral("Vorlin Photo Editor");
const QString organizationName = QStringLiteral("VorlinSoft");
const QString organizationDomain = QStringLiteral("vorlinsoft.example");
const QString builtInVersion = QStringLiteral("1.1.3");
const QString productId = QStringLiteral("96");
// The name crash reports carry.
const QString shortProductName = QStringLiteral("V Photo Editor");
constexpr int handOverTimeoutMs = 5000;
constexpr int splashMinimumMs = 2000;

// Read when the application goes, so a reporter installed later is removed too.
CrashReporterConfig *crashReporterConfig = nullptr;

void removeCrashReporter()
{
    if (!crashReporterConfig)
        return;
    uninstallCrashReporter();
    delete crashReporterConfig;
    crashReporterConfig = nullptr;
}

// The program speaks Russian, so Qt's own dialogs and buttons do too,
// whatever the system's language, and write numbers, sizes and dates the
// Russian way.
void installQtTranslations(QCoreApplication &app)
{
    static RussianSystemLocale systemLocale;
    QLocale::setDefault(RussianSystemLocale::russian());
    app.installEventFilter(new FileDialogSizes(&app));

    auto *translator = new QTranslator(&app);
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    if (translator->load(QStringLiteral("qtbase_ru"), folder)) {
        QCoreApplication::installTranslator(translator);
    } else {
        qWarning("Qt's Russian translations (qtbase_ru.qm) are missing from %s", qPrintable(folder));
        delete translator;
    }
}

} // namespace

QString firstImageArgument(const QStringList &arguments)
{
    for (int i = 1; i < arguments.size(); ++i) {
        if (QImageReader(arguments.at(i)).canRead())
            return arguments.at(i);
    }
    return QString();
}

void prepareStartUp()
{
#if defined(__GLIBC__)
    // A picture of many megapixels would otherwise get freshly mapped memory
    // on every copy (an edit, an undo, a layer's working picture), and the
    // system's first touch of each page costs many times the copy itself;
    // kept in the heap, a freed picture's memory serves the next one.
    constexpr int largePictures = 512 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, largePictures);
    mallopt(M_TRIM_THRESHOLD, largePictures);
#endif
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

int runEditor(int argc, char **argv)
{
    prepareStartUp();
    Application app(argc, argv);
    return startUp(app);
}

int startUp(Application &app)
{
    QCoreApplication::setApplicationName(applicationName);
    app.setProductName(applicationName);
    QCoreApplication::setOrganizationName(organizationName);
    QCoreApplication::setOrganizationDomain(organizationDomain);
    app.setVersion(builtInVersion);
    app.setMachineId(MachineIdentifier::current());

    // A second start only hands its picture over; it must not touch the
    // settings file the running instance owns.
    // The path goes whole: the running instance resolves it in its own folder.
    if (app.isRunning()) {
        QString handed = firstImageArgument(QCoreApplication::arguments());
        if (!handed.isEmpty())
            handed = QFileInfo(handed).absoluteFilePath();
        return app.sendMessage(handed, handOverTimeoutMs) ? 0 : 1;
    }

    installQtTranslations(app);

    // Building the window pumps events, so pictures can arrive before it
    // exists; they wait for it rather than go to nobody.
    auto waiting = std::make_shared<QStringList>();
    auto windowReady = std::make_shared<bool>(false);
    QObject::connect(&app, &QtSingleApplication::messageReceived, &app, [&app, waiting, windowReady](const QString &message) {
        if (message.isEmpty())
            return;
        if (*windowReady)
            emit app.openGallery(message);
        else
            waiting->append(message);
    });

    registerStreamOperators();
    auto *settings = new SettingsProvider(CApplicaiton::userFolderPath(QStringLiteral("settings.ini")),
                                          QSettings::IniFormat, &app);
    app.setSettings(settings);

    QObject::connect(&app, &QObject::destroyed, &removeCrashReporter);
    if (CrashReporterGate::isOpen())
        installCrashReporter(crashReporterConfig, shortProductName, app.version(), true);

    const QString file = firstImageArgument(QCoreApplication::arguments());
    const bool openFile = !file.isEmpty() && QFile::exists(file);
    if (!openFile)
        showSplash(splashMinimumMs, true);

    if (!app.init())
        return 1;
    app.createUpdateChecker(productId, UpdateService::downloadPage(), UpdateService::downloadPage());
    TestProbe::installFromEnvironment(app);

    if (openFile) {
        emit app.openGallery(file);
        if (CWindow *window = Ui::instance() ? Ui::instance()->mainWindow() : nullptr)
            window->setVisible(true);
    }
    *windowReady = true;
    for (const QString &message : qAsConst(*waiting))
        emit app.openGallery(message);
    waiting->clear();
    return app.exec();
}
