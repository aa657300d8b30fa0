#pragma once

// main() for the editor's GUI tests: the library's application object and
// settings storage as in the library's tests, with the editor's theme
// installed before the test runs, so widgets are sized and painted as in the
// editor (fonts included).

#include <QSettings>
#include <QtTest>

#include "app/theme/editortheme.h"
#include "uilib/application/capplicaiton.h"
#include "uilib/services/csystemtools.h"
#include "uilib/settings/csettingsstorage.h"

#define EDITOR_THEMED_TEST_MAIN(TestObject)                                                                \
    int main(int argc, char **argv)                                                                        \
    {                                                                                                      \
        CApplicaiton app(argc, argv);                                                                      \
        QCoreApplication::setApplicationName(QStringLiteral(#TestObject));                                \
        auto *settings = new CSettingsStorage(CApplicaiton::userFolderPath(QStringLiteral("settings.ini")), \
                                              QSettings::IniFormat, &app);                                 \
        app.setSettings(settings);                                                                         \
        if (!installEditorTheme(CSystemTools::instance()))                                                 \
            return 1;                                                                                      \
        TestObject test;                                                                                   \
        return QTest::qExec(&test, argc, argv);                                                            \
    }
