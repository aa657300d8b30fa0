#pragma once

#include <QObject>
#include <QScopedPointer>
#include <QString>

class QNetworkReply;

// Asks the update service whether a version newer than the running one
// exists. One request at a time; a request without an answer within its
// time-out is aborted.
class ProductUpdateChecker : public QObject
{
    Q_OBJECT
public:
    ProductUpdateChecker(const QString &machineId, const QString &productId, const QString &releaseNotesUrl,
                         const QString &downloadUrl, QObject *parent = nullptr);
    ~ProductUpdateChecker() override;

    // Sends one request; a request still running is aborted first.
    void check(int timeoutMs);

signals:
    // newVerion is the version's own text as QVersionNumber writes it: digits
    // and dots, nothing else the service sent.
    void newVersionAvalible(const QString &newVerion, const QString &newFeaturesUrl, const QString &downloadUrl);
    // After every request, answered or not.
    void finished();

private:
    void onReplyFinished(QNetworkReply *reply);
    void onTimeout();

    class Private;
    QScopedPointer<Private> d;
};
