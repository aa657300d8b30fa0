/*
 * Supplies a complete main() as one macro: it builds the application, names it after the test
 * class, hands it an ini-file settings storage and passes the test object to QTest::qExec(), whose
 * result becomes the exit code.
 */
#pragma once

// main() for tests that need the library's application object, its services
// (style registry, shared pixmap cache) and a settings storage.

#include <QSettings>
#include <QtTest>

#include "uilib/application/capplicaiton.h"
#include "uilib/services/csystemtools.h"
#include "uilib/settings/csettingsstorage.h"
#include "uilib/style/cstyle.h"

// #TestObject turns the argument into text, so a class Foo names the application "Foo". The test
// object is declared after the application, so it is destroyed while the application still exists.
#define UILIB_THEMED_TEST_MAIN(TestObject)                                                                 \
    int main(int argc, char **argv)                                                                        \
    {                                                                                                      \
        CApplicaiton app(argc, argv);                                                                      \
        QCoreApplication::setApplicationName(QStringLiteral(#TestObject));                                \
        auto *settings = new CSettingsStorage(CApplicaiton::userFolderPath(QStringLiteral("settings.ini")), \
                                              QSettings::IniFormat, &app);                                 \
        app.setSettings(settings);                                                                         \
        TestObject test;                                                                                   \
        return QTest::qExec(&test, argc, argv);                                                            \
    }
