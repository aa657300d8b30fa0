#include "app/startup.h"

#include "app/settingsprovider.h"
#include "app/streamoperators.h"
#include "uilib/application/capplicaiton.h"

#include <QGuiApplication>
#include <QWidget>

namespace {

const QString applicationName = QStringLiteral("Vorlin Photo Editor");
const QString organizationName = QStringLiteral("VorlinSoft");
const QString builtInVersion = QStringLiteral("1.1.3");

} // namespace

int runEditor(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);

    CApplicaiton app(argc, argv);
    QCoreApplication::setApplicationName(applicationName);
    app.setProductName(applicationName);
    QCoreApplication::setOrganizationName(organizationName);
    app.setVersion(builtInVersion);

    // A second start only hands its argument over; it must not touch the
    // settings file the running instance owns.
    if (app.isRunning())
        return app.sendMessage(QCoreApplication::arguments().value(1), 5000) ? 0 : 1;

    registerStreamOperators();
    auto *settings = new SettingsProvider(CApplicaiton::userFolderPath(QStringLiteral("settings.ini")),
                                          QSettings::IniFormat, &app);
    app.setSettings(settings);

    QWidget window;
    window.setWindowTitle(applicationName);
    window.resize(800, 600);
    QObject::connect(&app, &QtSingleApplication::messageReceived, &window, [&window] {
        window.show();
        window.raise();
        window.activateWindow();
    });
    window.show();
    return app.exec();
}
