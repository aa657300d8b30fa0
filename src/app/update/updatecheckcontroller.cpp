/*
 * Turns the setting and the checker's answer into at most one request per enabling and at most one
 * message per version. The delayed start and the setting's signal both end in runFirstCheck, where
 * checkHasRun stops a second request. A found version returns through the checker's signal to
 * onNewVersion, which compares it with the version text kept in the settings.
 */
#include "app/update/updatecheckcontroller.h"

#include "app/update/productupdatechecker.h"
#include "uilib/services/csystemtools.h"
#include "uilib/services/rundelayed.h"
#include "uilib/settings/csettingsstorage.h"

#include <QPointer>

class UpdateCheckController::Private
{
public:
    // Both pointers turn null when their object is destroyed, so a delayed call can test them
    // first.
    QPointer<ProductUpdateChecker> checker;
    QPointer<CSettingsStorage> settings;
    // At most one check per enabling of the setting.
    bool checkHasRun = false;
};

UpdateCheckController::UpdateCheckController(ProductUpdateChecker *checker, CSettingsStorage *settings,
                                             QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    d->checker = checker;
    d->settings = settings;
    connect(checker, &ProductUpdateChecker::newVersionAvalible, this, &UpdateCheckController::onNewVersion);
    if (settings)
        connect(settings, &CSettingsStorage::updateCheckerEnabledChanged, this,
                &UpdateCheckController::onEnabledChanged);
    runDelayed(this, QStringLiteral("First update check"), firstCheckDelayMs, [this] { runFirstCheck(); });
}

UpdateCheckController::~UpdateCheckController() = default;

void UpdateCheckController::runFirstCheck()
{
    // If the setting is switched on 2 s after start, the check runs then and the 5 s call stops
    // here.
    if (!d->checker || !d->settings || !d->settings->updateCheckerEnabled() || d->checkHasRun)
        return;
    d->checkHasRun = true;
    d->checker->check(checkTimeoutMs);
}

void UpdateCheckController::onEnabledChanged(bool enabled)
{
    if (!enabled)
        return;
    d->checkHasRun = false;
    // Forgetting the shown version lets the same version bring up its message again.
    if (d->settings)
        d->settings->setUpdateCheckerShowedVersion(QString());
    runFirstCheck();
}

void UpdateCheckController::onNewVersion(const QString &version, const QString &releaseNotesUrl,
                                         const QString &downloadUrl)
{
    const QString shown = d->settings ? d->settings->updateCheckerShowedVersion() : QString();
    emit updateAvailable();
    if (version == shown)
        return;
    CSystemTools *tools = CSystemTools::instance();
    if (!tools)
        return;
    // The delayed call works on copies and captures no pointer to this controller.
    QPointer<CSettingsStorage> settings = d->settings;
    runDelayed(tools, QStringLiteral("Update message"), messageDelayMs,
               [settings, version, releaseNotesUrl, downloadUrl] {
                   if (settings)
                       settings->setUpdateCheckerShowedVersion(version);
                   if (CSystemTools *tools = CSystemTools::instance())
                       tools->showUpdateMessage(version, releaseNotesUrl, downloadUrl);
               });
}
