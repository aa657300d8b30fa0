#pragma once

#include "app/hotkeyentry.h"
#include "app/properties.h"
#include "uilib/settings/csettingsstorage.h"

#include <QByteArray>
#include <QString>

// The editor's settings file: one reader, one writer and one change signal
// per editor key, all in the root group. A tool's settings are one key
// holding a Properties value. Writers store and emit only on a real change.
class SettingsProvider : public CSettingsStorage
{
    Q_OBJECT

public:
    // Loading the file emits nothing.
    SettingsProvider(const QString &fileName, QSettings::Format format, QObject *parent = nullptr);
    ~SettingsProvider() override;

    void load() override;
    void save() override;

    QString homePath();
    void setHomePath(const QString &path);
    QString libraryPath();
    void setLibraryPath(const QString &path);
    QByteArray splitterSettings();
    void setSplitterSettings(const QByteArray &state);
    Properties blurSettings();
    void setBlurSettings(const Properties &settings);
    Properties penSettings();
    void setPenSettings(const Properties &settings);
    Properties graphicsObjectSettings();
    void setGraphicsObjectSettings(const Properties &settings);
    Properties imageObjectSettings();
    void setImageObjectSettings(const Properties &settings);
    Properties textObjectSettings();
    void setTextObjectSettings(const Properties &settings);
    // The built-in table with the stored key texts merged in; never written.
    Hotkeys hotkeys();

    // The folder new pictures and the gallery start in unless the user chose another.
    static QString defaultPicturesFolder();

signals:
    void PenSettingsChanged(Properties settings);
    void GraphicsObjectSettingsChanged(Properties settings);
    void TextObjectSettingsChanged(Properties settings);
    void ImageObjectSettingsChanged(Properties settings);
    void SplitterSettingsChanged(QByteArray state);
    void HomePathChanged(QString path);
    void LibraryPathChanged(QString path);
    void BlurSettingsChanged(Properties settings);
    void HotkeysChanged(Hotkeys hotkeys);

private:
    template<typename T>
    T read(const QString &key, const T &defaultValue);
    // True when the value differed from the stored one and was written.
    template<typename T>
    bool write(const QString &key, const T &value);
};

// The application's settings, or null when it keeps another kind of storage.
SettingsProvider *settingsProvider();
