#include "uilib/services/csystemtools.h"

#include "uilib/application/capplicaiton.h"
#include "uilib/services/hoverleaveworkaround.h"

#include <QCoreApplication>

struct CSystemTools::Private
{
    HoverLeaveWorkaround *hover = nullptr;
};

CSystemTools::CSystemTools(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    d->hover = new HoverLeaveWorkaround(this);
}

CSystemTools::~CSystemTools()
{
    delete d;
}

CSystemTools *CSystemTools::instance()
{
    auto *app = dynamic_cast<CApplicaiton *>(QCoreApplication::instance());
    return app ? app->systemTools() : nullptr;
}

HoverLeaveWorkaround *CSystemTools::hoverLeaveWorkaround() const
{
    return d->hover;
}

void CSystemTools::initStyle()
{
}
