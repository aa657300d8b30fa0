/*
 * Keeps a process-wide map from owner objects to callbacks and, asked about a document, finds the
 * owner that holds it and lets its callback edit a copy of the option.
 */
#include "uilib/patches/textoptioncallbacks.h"
#include "uilib/patches/itextoptioncallback.h"

#include <QObject>
#include <QTextDocument>
#include <QTextOption>

#include <map>

namespace Glob {

namespace {

// GUI thread only: no lock.
std::map<QObject *, ITextOptionCallback *> &callbacks()
{
    static std::map<QObject *, ITextOptionCallback *> map;
    return map;
}

} // namespace

void registerTextOptionCallback(QObject *owner, ITextOptionCallback *callback)
{
    if (!owner)
        return;
    callbacks()[owner] = callback;
    // The lambda uses the owner's address purely as a key, so it also does no harm after an
    // explicit unregister.
    QObject::connect(owner, &QObject::destroyed, [owner] { callbacks().erase(owner); });
}

void unregisterTextOptionCallback(QObject *owner)
{
    callbacks().erase(owner);
}

bool adjustTextOptionFor(const QTextDocument *document, const QTextOption &option,
                         QTextOption *adjusted)
{
    for (const auto &entry : callbacks()) {
        if (entry.first->findChild<QTextDocument *>() != document)
            continue;
        *adjusted = option;
        // A null callback still counts as a match: the option comes back unchanged.
        if (entry.second)
            entry.second->adjustTextOption(*adjusted);
        return true;
    }
    return false;
}

} // namespace Glob
