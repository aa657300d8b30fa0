/*
 * Keeps a themed object's style type id and its membership in the style registry, which lasts from
 * constructor to destructor; a new id re-applies the theme at once.
 */
#include "uilib/style/cdrawable.h"

#include "uilib/services/csystemtools.h"
#include "uilib/style/cstyle.h"

#include <QCoreApplication>
#include <QPointer>

class CDrawable::Private
{
public:
    int styleType = -1;
    // The registry this object joined; it may go before the object does.
    QPointer<CStyle> registry;
};

CDrawable::CDrawable(int styleType)
    : d(new Private)
{
    d->styleType = styleType;
    // Without a tools instance or a style at this moment the object is never registered, as
    // nothing later retries.
    if (CSystemTools *tools = CSystemTools::instance()) {
        d->registry = tools->style();
        if (d->registry)
            d->registry->registerDrawable(this);
    }
}

CDrawable::~CDrawable()
{
    if (!QCoreApplication::closingDown() && d->registry)
        d->registry->unregisterDrawable(this);
    delete d;
}

int CDrawable::styleType() const
{
    return d->styleType;
}

bool CDrawable::isStyled() const
{
    return d->styleType >= 0;
}

void CDrawable::setStyleType(int type)
{
    if (type == d->styleType)
        return;
    d->styleType = type;
    applyStyle();
}
