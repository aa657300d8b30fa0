/*
 * Gives typed access to the stored settings, with two ways to the file. Most getters read through
 * rootValue() and most setters write through writeChanged(), so their changes go to QSettings at
 * once. The two flags in Private are memory copies: the constructor does not read them and the
 * destructor does not write them, so the owner has to call load() and save(). The first-run mark
 * is handed to the application on construction and cleared on destruction.
 */
#include "uilib/settings/csettingsstorage.h"

#include "uilib/application/capplicaiton.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace {

// These texts are the names inside users' settings files. Changing one leaves the stored value
// behind and brings back the default.
const QString keyFirstRun = QStringLiteral("FirstRun");
const QString keyUpdateCheckerEnabled = QStringLiteral("updateCheckerEnabled");
const QString keyRegisterAsDefaultApp = QStringLiteral("registerAsDefaultApp");
const QString keyLastScreen = QStringLiteral("lastScreen");
const QString keyLastOpenFilePath = QStringLiteral("lastOpenFilePath");
const QString keyShowFirstStartWizard = QStringLiteral("showFirstStartWizard");
const QString keyUpdateCheckerShowedVersion = QStringLiteral("updateCheckerShowedVersion");
const QString keyLastStyleId = QStringLiteral("lastStyleId");

} // namespace

struct CSettingsStorage::Private
{
    // Keep these equal to the defaults in load(): then loading a file without the keys into a new
    // object emits nothing.
    bool updateCheckerEnabled = true;
    bool registerAsDefaultApp = true;
};

CSettingsStorage::CSettingsStorage(const QString &fileName, QSettings::Format format, QObject *parent)
    : QSettings(fileName, format, parent)
    , d(new Private)
{
    // With no stored key this is a first run. Under another application type the result is not
    // passed on.
    if (auto *app = dynamic_cast<CApplicaiton *>(QCoreApplication::instance()))
        app->setFirstRun(rootValue(keyFirstRun, true).toBool());
}

CSettingsStorage::~CSettingsStorage()
{
    // The QSettings base still exists here and writes pending changes in its own destructor. Until
    // this line runs, the key keeps its old value, so a run that ends without it leaves a first
    // run a first run.
    setValue(keyFirstRun, false);
    delete d;
}

QVariant CSettingsStorage::rootValue(const QString &key, const QVariant &defaultValue)
{
    beginGroup(QString());
    QVariant stored = value(key, defaultValue);
    endGroup();
    const int type = defaultValue.userType();
    // In an INI file, lastScreen=1, 2 is read as a string list, which cannot become an int, so the
    // default 0 is returned. The text "abc" passes this test, fails in convert() and gives 0 as
    // well.
    if (!stored.canConvert(type))
        return defaultValue;
    // A failed conversion leaves the type's zero value, not the default.
    stored.convert(type);
    return stored;
}

// The result tells the setters whether to emit. With "3" stored, setLastScreen(3) writes nothing
// and stays silent. With no key stored, setLastScreen(0) writes and emits, although lastScreen()
// already returned 0.
bool CSettingsStorage::writeChanged(const QString &key, const QVariant &newValue)
{
    // The stored value on the left: Qt converts the new value to the stored
    // type, so the text "1" equals 1 and "true" equals true. Absent never equals.
    if (value(key) == newValue)
        return false;
    beginGroup(QString());
    setValue(key, newValue);
    endGroup();
    return true;
}

void CSettingsStorage::load()
{
    const bool updateChecker = rootValue(keyUpdateCheckerEnabled, true).toBool();
    if (updateChecker != d->updateCheckerEnabled) {
        // The cache is updated before the signal, so a slot that calls the getter sees the new
        // value. A change made by the setter but not saved is replaced here by the file's value.
        d->updateCheckerEnabled = updateChecker;
        emit updateCheckerEnabledChanged(updateChecker);
    }
    const bool defaultApp = rootValue(keyRegisterAsDefaultApp, true).toBool();
    if (defaultApp != d->registerAsDefaultApp) {
        d->registerAsDefaultApp = defaultApp;
        emit registerAsDefaultAppChanged(defaultApp);
    }
}

void CSettingsStorage::save()
{
    beginGroup(QString());
    setValue(keyUpdateCheckerEnabled, d->updateCheckerEnabled);
    setValue(keyRegisterAsDefaultApp, d->registerAsDefaultApp);
    endGroup();
}

bool CSettingsStorage::updateCheckerEnabled() const
{
    return d->updateCheckerEnabled;
}

void CSettingsStorage::setUpdateCheckerEnabled(bool val)
{
    if (val == d->updateCheckerEnabled)
        return;
    // Changes the memory copy only; the file gets it with the next save().
    d->updateCheckerEnabled = val;
    emit updateCheckerEnabledChanged(val);
}

bool CSettingsStorage::registerAsDefaultApp() const
{
    return d->registerAsDefaultApp;
}

int CSettingsStorage::lastScreen()
{
    return rootValue(keyLastScreen, 0).toInt();
}

void CSettingsStorage::setLastScreen(int val)
{
    if (writeChanged(keyLastScreen, val))
        emit lastScreenChanged(val);
}

QString CSettingsStorage::lastOpenFilePath()
{
    // value(0) gives a null string when the system reports no desktop folder, where indexing an
    // empty list would be invalid.
    const QString desktop = QStandardPaths::standardLocations(QStandardPaths::DesktopLocation).value(0);
    return rootValue(keyLastOpenFilePath, desktop).toString();
}

void CSettingsStorage::setLastOpenFilePath(const QString &val)
{
    if (writeChanged(keyLastOpenFilePath, val))
        emit lastOpenFilePathChanged(val);
}

bool CSettingsStorage::showFirstStartWizard()
{
    // True by default, so a new settings file asks for the wizard until the setter stores false.
    return rootValue(keyShowFirstStartWizard, true).toBool();
}

void CSettingsStorage::setShowFirstStartWizard(bool val)
{
    if (writeChanged(keyShowFirstStartWizard, val))
        emit showFirstStartWizardChanged(val);
}

QString CSettingsStorage::updateCheckerShowedVersion()
{
    return rootValue(keyUpdateCheckerShowedVersion, QString()).toString();
}

void CSettingsStorage::setUpdateCheckerShowedVersion(const QString &val)
{
    if (writeChanged(keyUpdateCheckerShowedVersion, val))
        emit updateCheckerShowedVersionChanged(val);
}

void CSettingsStorage::setLastStyleId(const QString &val)
{
    if (writeChanged(keyLastStyleId, val))
        emit lastStyleIdChanged(val);
}
