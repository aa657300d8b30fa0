#pragma once

#include "uilib/singleapp/qtsingleapplication.h"

#include <QColor>
#include <QPoint>
#include <QString>

class CIconRepo;
class CSettingsStorage;
class CSystemTools;
class QWidget;

// The library's application class; the program's application object derives
// from it. Other parts of the library reach it by casting
// QCoreApplication::instance().
class CApplicaiton : public QtSingleApplication
{
public:
    CApplicaiton(int &argc, char **argv);
    ~CApplicaiton() override;

    // The application's folder in the user's configuration folder, created when
    // missing, with name appended when not empty; in native separators.
    static QString userFolderPath(const QString &name);
    static QString userDataPath(const QString &name);

    // Application part of the native settings path read by setVersion.
    void setProductName(const QString &name);
    // Stores the built-in version; the application version becomes the native
    // setting "CurrentVersion" when present, else this text.
    void setVersion(const QString &version);
    QString version() const;
    void setUpgradeUrl(const QString &url);
    QString upgradeUrl() const;

    void setSettings(CSettingsStorage *settings);
    CSettingsStorage *settings() const;

    void setFirstRun(bool firstRun);
    bool firstRun() const;

    // The one services object, made on first call.
    CSystemTools *systemTools();

    // The icon repository, made on first call.
    CIconRepo *iconRepo();

    bool isMainThread() const;

    // Puts the start screen on the remembered screen; null without a screen.
    // Needs the settings storage.
    QWidget *showStartScreen(const QString &picturePath, int minimumShowTime, int tickInterval,
                             int firstDotCount, int maxDotCount, const QString &fontFamily, int fontPixelSize,
                             bool autoFinish, const QPoint &loadingOffset, const QPoint &versionOffset,
                             const QColor &loadingColor, const QColor &versionColor, bool versionAtLeft);
    QWidget *startScreen() const;
    bool isStartScreenVisible() const;

    // Initialises Qt's TLS support on a pool thread while the GUI keeps painting.
    static void preloadSslConfiguration();

    bool notify(QObject *receiver, QEvent *event) override;

    virtual bool init();
    virtual CSystemTools *createSystemTools();
    virtual void onAboutToQuit();
    virtual void onStartScreenDestroyed();

private:
    struct Private;
    Private *d;
};
