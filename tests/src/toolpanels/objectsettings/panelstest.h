#pragma once

// main() for the object settings tests: the editor's theme, the editor's
// settings file and a registered main window, as the panels find them in the
// program.

#include "app/settingsprovider.h"
#include "app/streamoperators.h"
#include "app/theme/editortheme.h"
#include "uilib/application/capplicaiton.h"
#include "uilib/services/csystemtools.h"
#include "uilib/windows/cwindow.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QtTest>

namespace PanelsTest {

class Tools : public CSystemTools
{
public:
    using CSystemTools::CSystemTools;
    CWindow *createMainWindowWidget() override
    {
        return new CWindow(-1, 0x03, nullptr, CWindow::Not_Set, false, QString());
    }
};

class Application : public CApplicaiton
{
public:
    using CApplicaiton::CApplicaiton;
    CSystemTools *createSystemTools() override { return new Tools(this); }
};

inline QString settingsFile()
{
    return CApplicaiton::userFolderPath(QStringLiteral("settings.ini"));
}

// A settings key as the file holds it: written out, then read from a copy,
// since QSettings serves a file it has already seen from memory.
inline QVariant storedInFile(const QString &key)
{
    settingsProvider()->sync();
    const QString copy = settingsFile() + QStringLiteral(".copy");
    QFile::remove(copy);
    if (!QFile::copy(settingsFile(), copy))
        return QVariant();
    QVariant value = QSettings(copy, QSettings::IniFormat).value(key);
    QFile::remove(copy);
    return value;
}

// A picture of the widget once its animations are over: two grabs in a row
// that are alike.
inline bool saveSettledGrab(QWidget *widget, const QString &fileName)
{
    QImage last = widget->grab().toImage();
    for (int attempt = 0; attempt < 100; ++attempt) {
        QTest::qWait(50);
        const QImage now = widget->grab().toImage();
        if (now == last)
            break;
        last = now;
    }
    return last.save(QDir(QCoreApplication::applicationDirPath()).filePath(fileName));
}

} // namespace PanelsTest

#define OBJECT_SETTINGS_TEST_MAIN(TestObject)                                                              \
    int main(int argc, char **argv)                                                                        \
    {                                                                                                      \
        PanelsTest::Application app(argc, argv);                                                           \
        QCoreApplication::setApplicationName(QStringLiteral(#TestObject));                                \
        registerStreamOperators();                                                                         \
        app.setSettings(new SettingsProvider(PanelsTest::settingsFile(), QSettings::IniFormat, &app));     \
        if (!installEditorTheme(CSystemTools::instance()))                                                 \
            return 1;                                                                                      \
        CSystemTools::instance()->createMainWindow();                                                      \
        TestObject test;                                                                                   \
        return QTest::qExec(&test, argc, argv);                                                            \
    }
