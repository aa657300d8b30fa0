#pragma once

#include <QObject>
#include <QScopedPointer>
#include <QString>

class CSettingsStorage;
class ProductUpdateChecker;

// Runs the update checker as the setting "updateCheckerEnabled" allows: once
// 5 s after start-up and again each time the setting is switched on. A newer
// version is announced at once (updateAvailable) and, unless the user was
// told about that version before, with the library's update message 10 s
// later.
class UpdateCheckController : public QObject
{
    Q_OBJECT
public:
    UpdateCheckController(ProductUpdateChecker *checker, CSettingsStorage *settings, QObject *parent);
    ~UpdateCheckController() override;

    static constexpr int firstCheckDelayMs = 5000;
    static constexpr int checkTimeoutMs = 5000;
    static constexpr int messageDelayMs = 10000;

signals:
    void updateAvailable();

private:
    void runFirstCheck();
    void onEnabledChanged(bool enabled);
    void onNewVersion(const QString &version, const QString &releaseNotesUrl, const QString &downloadUrl);

    class Private;
    QScopedPointer<Private> d;
};
