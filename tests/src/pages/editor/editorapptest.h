#pragma once

// main() for the editor page's tests: the editor's application object (its
// services object, theme and recent files) over the editor's settings file.

#include "app/application.h"
#include "app/settingsprovider.h"
#include "app/streamoperators.h"

#include <QtTest>

#define EDITOR_APP_TEST_MAIN(TestObject)                                                                   \
    int main(int argc, char **argv)                                                                        \
    {                                                                                                      \
        Application app(argc, argv);                                                                       \
        QCoreApplication::setApplicationName(QStringLiteral(#TestObject));                                \
        registerStreamOperators();                                                                         \
        app.setSettings(new SettingsProvider(CApplicaiton::userFolderPath(QStringLiteral("settings.ini")), \
                                             QSettings::IniFormat, &app));                                 \
        TestObject test;                                                                                   \
        return QTest::qExec(&test, argc, argv);                                                            \
    }
