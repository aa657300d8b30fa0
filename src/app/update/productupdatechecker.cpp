#include "app/update/productupdatechecker.h"

#include "app/update/updateservice.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QVersionNumber>

namespace {

// An answer is a version text of a few characters. Qt keeps a reply's whole
// body in memory until it finishes, so a longer one is cut off early.
const qint64 MaxAnswerBytes = 4096;

QString md5Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Every value goes percent-encoded, whatever the version setting holds.
QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

class ProductUpdateChecker::Private
{
public:
    QPointer<QNetworkAccessManager> manager;
    QPointer<QNetworkReply> reply;
    QTimer timeout;
    QString machineId;
    QString productId;
    QString releaseNotesUrl;
    QString downloadUrl;

    QUrl requestUrl() const;
};

QUrl ProductUpdateChecker::Private::requestUrl() const
{
    const QString word = UpdateService::digestWord();
    const QString mid = md5Hex(machineId + word);
    const QString h = md5Hex(productId + mid + word);

    QUrlQuery query;
    query.addQueryItem(QStringLiteral("vkt"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("pid"), encoded(productId));
    query.addQueryItem(QStringLiteral("mid"), mid);
    query.addQueryItem(QStringLiteral("h"), h);
    query.addQueryItem(QStringLiteral("ver"), encoded(QCoreApplication::applicationVersion()));
    QUrl url(UpdateService::address(), QUrl::TolerantMode);
    url.setQuery(query);
    return url;
}

ProductUpdateChecker::ProductUpdateChecker(const QString &machineId, const QString &productId,
                                           const QString &releaseNotesUrl, const QString &downloadUrl,
                                           QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    d->machineId = machineId;
    d->productId = productId;
    d->releaseNotesUrl = releaseNotesUrl;
    d->downloadUrl = downloadUrl;
    d->timeout.setSingleShot(true);
    // A coarse timer may fire up to 5 % early and cut off an answer in time.
    d->timeout.setTimerType(Qt::PreciseTimer);
    connect(&d->timeout, &QTimer::timeout, this, &ProductUpdateChecker::onTimeout);
}

ProductUpdateChecker::~ProductUpdateChecker() = default;

void ProductUpdateChecker::check(int timeoutMs)
{
    if (!d->manager)
        d->manager = new QNetworkAccessManager(this);
    if (d->reply)
        onTimeout();

    QNetworkReply *reply = d->manager->get(QNetworkRequest(d->requestUrl()));
    d->reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onReplyFinished(reply); });
    // Aborted, the reply finishes with an error: no version is reported.
    connect(reply, &QNetworkReply::readyRead, this, [reply] {
        if (reply->bytesAvailable() > MaxAnswerBytes)
            reply->abort();
    });
    d->timeout.start(timeoutMs);
}

void ProductUpdateChecker::onReplyFinished(QNetworkReply *reply)
{
    // An aborted earlier request must not stop the time-out of the next one.
    if (reply == d->reply) {
        d->timeout.stop();
        d->reply = nullptr;
    }

    if (reply->error() == QNetworkReply::NoError) {
        const QString text = QString::fromUtf8(reply->readAll());
        if (!text.isEmpty()) {
            const QVersionNumber offered = QVersionNumber::fromString(text);
            if (offered > QVersionNumber::fromString(QCoreApplication::applicationVersion()))
                emit newVersionAvalible(offered.toString(), d->releaseNotesUrl, d->downloadUrl);
        }
    }
    reply->deleteLater();
    emit finished();
}

void ProductUpdateChecker::onTimeout()
{
    if (!d->reply)
        return;
    d->timeout.stop();
    // Finishes the reply with an error: onReplyFinished reports no version.
    d->reply->abort();
}
