#pragma once

// main() for the gallery's tests: the editor's application object with its
// settings file and its services object, which installs the editor's theme.

#include "app/application.h"
#include "app/settingsprovider.h"
#include "app/streamoperators.h"

#include <QtTest>

#define EDITOR_APPLICATION_TEST_MAIN(TestObject)                                                             \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        Application app(argc, argv);                                                                         \
        QCoreApplication::setApplicationName(QStringLiteral(#TestObject));                                  \
        registerStreamOperators();                                                                           \
        app.setSettings(new SettingsProvider(CApplicaiton::userFolderPath(QStringLiteral("settings.ini")),   \
                                             QSettings::IniFormat, &app));                                   \
        if (!app.systemTools())                                                                              \
            return 1;                                                                                        \
        TestObject test;                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
