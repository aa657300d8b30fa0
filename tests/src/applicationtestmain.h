#pragma once

// main() for tests that run inside the editor's application object over the
// editor's settings file. `ready` is what must hold before the tests run
// (the services object, the filter engine, or nothing).

#include "app/application.h"
#include "app/settingsprovider.h"
#include "app/streamoperators.h"

#include <QtTest>

#define EDITOR_APPLICATION_TEST_MAIN_WHEN(TestObject, ready)                                               \
    int main(int argc, char **argv)                                                                        \
    {                                                                                                      \
        Application app(argc, argv);                                                                       \
        QCoreApplication::setApplicationName(QStringLiteral(#TestObject));                                \
        registerStreamOperators();                                                                         \
        app.setSettings(new SettingsProvider(CApplicaiton::userFolderPath(QStringLiteral("settings.ini")), \
                                             QSettings::IniFormat, &app));                                 \
        if (!(ready))                                                                                      \
            return 1;                                                                                      \
        TestObject test;                                                                                   \
        return QTest::qExec(&test, argc, argv);                                                            \
    }
