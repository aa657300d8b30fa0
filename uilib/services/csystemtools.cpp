/*
 * Keeps the process-wide services together and opens files and addresses for the rest of the
 * program. The style registry and hover helper are made at once, the pixmap cache on first use.
 * Failures to open are signalled or reported through messageBox, and a timer that arms itself
 * again announces each new day. The private data is shared with the dialog functions of the same
 * class.
 */
#include "uilib/services/csystemtools.h"
#include "uilib/services/csystemtools_p.h"

#include "uilib/application/capplicaiton.h"
#include "uilib/cache/cresourcecache.h"
#include "uilib/icons/canimationicon.h"
#include "uilib/platform/cfilemanager.h"
#include "uilib/services/hoverleaveworkaround.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <climits>
#include <QtNumeric>
#include <QUrl>

#include <private/qguiapplication_p.h>

namespace {

// Escapes text for an HTML attribute quoted with single quotes.
QString escapeAttribute(const QString &text)
{
    // toHtmlEscaped leaves single quotes alone. They are replaced after it, or the ampersand of
    // the new entity would itself be escaped.
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
}

} // namespace


CSystemTools::CSystemTools(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    d->self = this;
    d->style = new CStyle(this);
    d->hover = new HoverLeaveWorkaround(this);
    armDayChangeTimer();
}

CSystemTools::~CSystemTools()
{
    // The main window goes before the style registry and the caches it uses.
    if (d->mainWindow)
        delete d->mainWindow.data();
    delete d;
    // Child objects die later, in QObject's destructor; style() and hoverLeaveWorkaround() test
    // for this null and return null to them.
    d = nullptr;
}

CSystemTools *CSystemTools::instance()
{
    // Null under any other application class, so callers must check the result.
    auto *app = dynamic_cast<CApplicaiton *>(QCoreApplication::instance());
    return app ? app->systemTools() : nullptr;
}

CStyle *CSystemTools::style() const
{
    return d ? d->style.data() : nullptr;
}

CResourceCache *CSystemTools::resourceCache()
{
    if (!d->resourceCache) {
        d->resourceCache = new CResourceCache(this);
        d->resourceCache->setCacheLimit(50);
    }
    return d->resourceCache;
}

HoverLeaveWorkaround *CSystemTools::hoverLeaveWorkaround() const
{
    return d ? d->hover : nullptr;
}

void CSystemTools::initStyle()
{
    // Registered here, so that the theme an override selected before this
    // call sets them up.
    CAnimationIcon::registerIndicatorIcons();
}

int CSystemTools::defaultShadowType()
{
    return 1; // the composited frame shadow
}

void CSystemTools::showUpdateMessage(const QString &, const QString &, const QString &)
{
}

CWindow *CSystemTools::createMainWindowWidget()
{
    return nullptr;
}

bool CSystemTools::openPath(const QString &path)
{
    const QFileInfo info(path);
    // An existing file or folder becomes an absolute file address; anything else is parsed
    // leniently as an address, including the path of a file that is gone.
    const QUrl url = info.exists() ? QUrl::fromLocalFile(info.absoluteFilePath())
                                   : QUrl(path, QUrl::TolerantMode);
    if (QDesktopServices::openUrl(url)) {
        emit linkOpened(path);
        return true;
    }
    reportOpenError(path);
    return false;
}

bool CSystemTools::showInFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    if (info.isDir())
        return openPath(path);

    const int result = CFileManager::showItem(info.absoluteFilePath());
    // Results up to 32 are failures, the convention of the Windows ShellExecute call.
    if (result <= 32) {
        // The signal goes out first because the report is a modal box: this call returns only
        // after the user has closed it.
        emit shellExecuteFailed(path, result);
        reportOpenError(path);
        return false;
    }
    emit linkOpened(path);
    return true;
}

QString CSystemTools::linkHtml(const QString &url, const QString &text, int flags,
                               const QColor &color) const
{
    QColor linkColor = color;
    if (!linkColor.isValid() && d->style)
        linkColor = d->style->currentPalette()->color(18);
    const QString decoration = (flags & 1) ? QStringLiteral("text-decoration: none;") : QString();
    // All four values go in with one arg call, which does not search inserted text again; chained
    // calls could take the %20 of an address for a placeholder. The flags add up: 3 is bold
    // without underline.
    QString html = QStringLiteral("<a href='%1' style='color: %2; %3'>%4</a>")
                       .arg(escapeAttribute(url), linkColor.name(), decoration, text.toHtmlEscaped());
    if (flags & 2)
        html = QStringLiteral("<b>") + html + QStringLiteral("</b>");
    if (flags & 4)
        html = QStringLiteral("<i>") + html + QStringLiteral("</i>");
    return html;
}

QWidget *CSystemTools::widgetUnderCursor() const
{
    // While the helper is active, its own last position counts instead of Qt's.
    if (d->hover && d->hover->isActive())
        return QApplication::widgetAt(d->hover->lastGlobalPos());
    // Qt keeps an infinite position until the first mouse event: no widget.
    const QPointF last = QGuiApplicationPrivate::lastCursorPosition;
    if (!qIsFinite(last.x()) || !qIsFinite(last.y()))
        return nullptr;
    return QApplication::widgetAt(last.toPoint());
}

qint64 CSystemTools::msecsUntilDayChange(const QDateTime &now)
{
    // At 15:30 this gives 8 h 31 min, or 30,660,000 ms. At 00:00:30 the target is already
    // tomorrow's 00:01, a little over 24 hours away.
    const QDateTime next(now.date().addDays(1), QTime(0, 1), now.timeSpec());
    return now.msecsTo(next);
}

void CSystemTools::armDayChangeTimer()
{
    const qint64 wait = msecsUntilDayChange(QDateTime::currentDateTime());
    // The timer takes an int, hence the bounds. With the object as context, the callback is
    // dropped if the object dies first. Each wait is computed afresh from the clock, so delays do
    // not add up.
    QTimer::singleShot(int(qBound<qint64>(0, wait, INT_MAX)), d->self.data(), [this] {
        emit currentDayChanged();
        armDayChangeTimer();
    });
}

// The user hears of a file that would not open through a message box (icon
// 6); the path is escaped for the box's rich text.
void CSystemTools::reportOpenError(const QString &path)
{
    const QString message = QStringLiteral("При открытии файла «%1» произошла ошибка").arg(path.toHtmlEscaped());
    messageBox(message, QString(), 6);
}
