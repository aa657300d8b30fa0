/*
 * Hands out the build's update constants; setAddress changes one process-wide override, which
 * address() prefers while it is not empty.
 */
#include "app/update/updateservice.h"

namespace {

QString &overriddenAddress()
{
    // Built on first use, so static initialisation order does not matter.
    static QString address;
    return address;
}

} // namespace

QString UpdateService::address()
{
    const QString &address = overriddenAddress();
    return address.isEmpty() ? QStringLiteral(EDITOR_UPDATE_SERVICE_URL) : address;
}

void UpdateService::setAddress(const QString &address)
{
    overriddenAddress() = address;
}

QString UpdateService::downloadPage()
{
    return QStringLiteral(EDITOR_DOWNLOAD_PAGE_URL);
}

QString UpdateService::digestWord()
{
    return QStringLiteral(EDITOR_UPDATE_DIGEST_WORD);
}
