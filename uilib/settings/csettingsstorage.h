#pragma once

#include <QSettings>
#include <QString>

// The library's settings file. Every key sits in the root group; a setter
// writes only when the value changes and then emits the key's signal.
// "updateCheckerEnabled" and "registerAsDefaultApp" are cached here and reach
// the file through load() and save().
class CSettingsStorage : public QSettings
{
    Q_OBJECT

public:
    CSettingsStorage(const QString &fileName, QSettings::Format format, QObject *parent = nullptr);
    ~CSettingsStorage() override;

    // Reads the two cached flags; emits for each one that differs from the cache.
    virtual void load();
    // Writes the two cached flags.
    virtual void save();

    bool updateCheckerEnabled() const;
    void setUpdateCheckerEnabled(bool val);
    bool registerAsDefaultApp() const;

    int lastScreen();
    void setLastScreen(int val);
    QString lastOpenFilePath();
    void setLastOpenFilePath(const QString &val);
    bool showFirstStartWizard();
    void setShowFirstStartWizard(bool val);
    QString updateCheckerShowedVersion();
    void setUpdateCheckerShowedVersion(const QString &val);
    void setLastStyleId(const QString &val);

signals:
    void lastScreenChanged(int val);
    void updateCheckerEnabledChanged(bool val);
    void updateCheckerShowedVersionChanged(QString val);
    void registerAsDefaultAppChanged(bool val);
    void lastOpenFilePathChanged(QString val);
    void lastStyleIdChanged(QString val);
    void showFirstStartWizardChanged(bool val);

protected:
    // A root-group value converted to the default's type; the default when the
    // stored type cannot become it.
    QVariant rootValue(const QString &key, const QVariant &defaultValue);
    // Writes value to the root group unless the stored value already equals it.
    bool writeChanged(const QString &key, const QVariant &value);

private:
    struct Private;
    Private *d;
};
