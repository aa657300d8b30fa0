/*
 * Runs the GUI application and looks after the objects that live as long as it does. Services and
 * icons are made on first request, while the settings storage is handed in and saved at the end.
 * They are held through guarded pointers, so one that has been deleted elsewhere reads as null.
 * Set the product name before the version, and the version before the start screen, because each
 * step reads the one before. Mouse moves sent to native windows take a detour through notify(),
 * which rounds their position.
 */
#include "uilib/application/capplicaiton.h"

#include "uilib/icons/cicon.h"
#include "uilib/icons/ciconrepo.h"
#include "uilib/patches/qtpatches.h"
#include "uilib/platform/cnativesettings.h"
#include "uilib/services/csystemtools.h"
#include "uilib/services/hoverleaveworkaround.h"
#include "uilib/settings/csettingsstorage.h"
#include "uilib/windows/cstartscreen.h"

#include <QDir>
#include <QFont>
#include <QScreen>
#include <QFuture>
#include <QFutureWatcher>
#include <QMouseEvent>
#include <QPointer>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

#include <cmath>

struct CApplicaiton::Private
{
    // Taken in the constructor, so the application object must be constructed on the GUI thread
    // for isMainThread() to be right.
    Qt::HANDLE mainThreadId = nullptr;
    // Not owned: the destructor saves the storage but leaves deleting it to its owner.
    QPointer<CSettingsStorage> settings;
    bool firstRun = true;
    QPointer<CSystemTools> systemTools;
    QPointer<CIconRepo> iconRepo;
    QPointer<CStartScreen> startScreen;
    QString productName;
    QString version;
    QString upgradeUrl;
};

CApplicaiton::CApplicaiton(int &argc, char **argv)
    : QtSingleApplication(argc, argv, true)
    , d(new Private)
{
    setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, true);
    setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    d->mainThreadId = QThread::currentThreadId();
    connect(this, &QCoreApplication::aboutToQuit, this, &CApplicaiton::onAboutToQuit);
    Glob::installQtPatches();
}

// Settings are saved first, while the other helpers still exist.
CApplicaiton::~CApplicaiton()
{
    if (d->settings)
        d->settings->save();
    if (d->startScreen) {
        // Deleting the start screen emits destroyed; without this disconnect the lambda would call
        // onStartScreenDestroyed() on an application that is already being torn down.
        disconnect(d->startScreen, nullptr, this, nullptr);
        delete d->startScreen.data();
    }
    if (d->systemTools)
        delete d->systemTools.data();
    // Before the GUI application goes: the repository holds pixmaps.
    if (d->iconRepo)
        delete d->iconRepo.data();
    delete d;
    // notify() tests this pointer before it looks for the services.
    d = nullptr;
}

// Reads the application name, so that must be set first. Only the application's own folder is
// created; a subfolder given as name is left for the caller to make.
QString CApplicaiton::userFolderPath(const QString &name)
{
    QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                   + QLatin1Char('/') + QCoreApplication::applicationName();
    QDir folder(path);
    if (!folder.exists())
        folder.mkpath(QStringLiteral("."));
    if (!name.isEmpty())
        path += QLatin1Char('/') + name;
    return QDir::toNativeSeparators(path);
}

QString CApplicaiton::userDataPath(const QString &name)
{
    return userFolderPath(name);
}

void CApplicaiton::setProductName(const QString &name)
{
    d->productName = name;
}

// Organization and product name form the settings path, so both must be set before this call.
// Afterwards version() still gives the built-in text, while applicationVersion() may give a
// different one from the native settings.
void CApplicaiton::setVersion(const QString &version)
{
    d->version = version;
    const QString application = d->productName.isEmpty() ? applicationName() : d->productName;
    const QVariant current = CNativeSettings::value(organizationName(), application,
                                                    QStringLiteral("CurrentVersion"), version);
    setApplicationVersion(current.toString());
}

QString CApplicaiton::version() const
{
    return d->version;
}

void CApplicaiton::setUpgradeUrl(const QString &url)
{
    d->upgradeUrl = url;
}

QString CApplicaiton::upgradeUrl() const
{
    return d->upgradeUrl;
}

void CApplicaiton::setSettings(CSettingsStorage *settings)
{
    d->settings = settings;
}

CSettingsStorage *CApplicaiton::settings() const
{
    return d->settings;
}

void CApplicaiton::setFirstRun(bool firstRun)
{
    d->firstRun = firstRun;
}

bool CApplicaiton::firstRun() const
{
    return d->firstRun;
}

// The factory is virtual, so a first call from a base class constructor would miss a derived
// override. When the factory returns null nothing is stored, and the next call tries again.
CSystemTools *CApplicaiton::systemTools()
{
    if (!d->systemTools) {
        CSystemTools *tools = createSystemTools();
        if (!tools)
            return nullptr;
        // Kept before initStyle: the theme set-up reaches the services object again.
        d->systemTools = tools;
        tools->setParent(this);
        tools->initStyle();
    }
    return d->systemTools;
}

CIconRepo *CApplicaiton::iconRepo()
{
    if (!d->iconRepo)
        d->iconRepo = new CIconRepo(this);
    return d->iconRepo;
}

bool CApplicaiton::isMainThread() const
{
    return QThread::currentThreadId() == d->mainThreadId;
}

QWidget *CApplicaiton::showStartScreen(const QString &picturePath, int minimumShowTime, int tickInterval,
                                       int firstDotCount, int maxDotCount, const QString &fontFamily,
                                       int fontPixelSize, bool autoFinish, const QPoint &loadingOffset,
                                       const QPoint &versionOffset, const QColor &loadingColor,
                                       const QColor &versionColor, bool versionAtLeft)
{
    // Without settings the first screen is chosen. An index that no longer fits, such as 2 after a
    // third monitor was unplugged, falls back to the primary screen.
    const int index = d->settings ? d->settings->lastScreen() : 0;
    const QList<QScreen *> screens = QGuiApplication::screens();
    QScreen *screen = index >= 0 && index < screens.size() ? screens.at(index) : QGuiApplication::primaryScreen();
    if (!screen)
        return nullptr;

    CIcon *icon = iconRepo()->icon(picturePath);
    // Rendered for the ratio of the chosen screen, which can differ from that of the primary one.
    const QPixmap picture = icon->pixmap(screen->devicePixelRatio(), QSize(), QColor(), CIcon::Normal);
    auto *start = new CStartScreen(screen->geometry(), picture, applicationVersion(), minimumShowTime, tickInterval,
                                   firstDotCount, maxDotCount, autoFinish, loadingOffset, versionOffset,
                                   loadingColor, versionColor, versionAtLeft);
    d->startScreen = start;
    QFont font(fontFamily);
    // A pixel size keeps the text in proportion to the picture, whatever the font DPI; it must be
    // greater than zero.
    font.setPixelSize(fontPixelSize);
    start->setFont(font);
    // Qt clears guarded pointers before it emits destroyed, so startScreen() already returns null
    // inside the hook.
    connect(start, &QObject::destroyed, this, [this] { onStartScreenDestroyed(); });
    start->show();
    return start;
}

QWidget *CApplicaiton::startScreen() const
{
    return d->startScreen;
}

bool CApplicaiton::isStartScreenVisible() const
{
    return d->startScreen && d->startScreen->isVisible();
}

// Returns only when the task has ended. User input that arrives meanwhile stays queued and is
// delivered later, so no click can start other work from inside this loop.
void CApplicaiton::preloadSslConfiguration()
{
    QFuture<void> task = QtConcurrent::run(QThreadPool::globalInstance(), [] {
        (void)QSslConfiguration::defaultConfiguration();
    });
    // The watcher posts an event when the task ends, which wakes the wait below.
    QFutureWatcher<void> watcher;
    watcher.setFuture(task);
    // Any event can end a wait, so the task is asked again on each round.
    while (!task.isFinished())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

// Only moves addressed to a QWindow are replaced; the widget events that Qt derives from them then
// start from the rounded position.
bool CApplicaiton::notify(QObject *receiver, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseMove || type == QEvent::NonClientAreaMouseMove)
        && receiver && receiver->isWindowType()) {
        // Fractional positions come from scaled screens; whole ones keep Qt's
        // hit tests and the hover work-around on the same widget.
        auto *incoming = static_cast<QMouseEvent *>(event);
        // Floor rounds towards minus infinity: 10.75 becomes 10, and -0.25 becomes -1, so a point
        // just outside the window does not slip inside as truncation would let it. Window and
        // screen positions keep their fractions.
        const QPointF local(std::floor(incoming->localPos().x()), std::floor(incoming->localPos().y()));
        QMouseEvent copy(type, local, incoming->windowPos(), incoming->screenPos(),
                         incoming->button(), incoming->buttons(), incoming->modifiers());
        const bool result = QApplication::notify(receiver, &copy);
        // Runs after Qt's own delivery. The stored pointer is tested instead of calling
        // systemTools(), so a mouse move never creates the services.
        if (d && d->systemTools)
            d->systemTools->hoverLeaveWorkaround()->onWindowMouseMove(receiver, &copy);
        // The sender looks at its own event, not at the copy, so the outcome is carried back.
        event->setAccepted(copy.isAccepted());
        return result;
    }
    return QApplication::notify(receiver, event);
}

// Hook for derived classes; the base has nothing to prepare and reports success.
bool CApplicaiton::init()
{
    return true;
}

// Override to supply a derived services object. systemTools() takes over parenting and style
// set-up, so an override only has to construct it.
CSystemTools *CApplicaiton::createSystemTools()
{
    return new CSystemTools(this);
}

// Connected in the constructor through a pointer to a virtual method, so a derived override is the
// one that runs.
void CApplicaiton::onAboutToQuit()
{
}

void CApplicaiton::onStartScreenDestroyed()
{
}
