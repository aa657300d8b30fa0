/*
 * Keeps a property bag, a set of names and an ownership tree apart from the one of QObject. An
 * object joins its parent's list when constructed; its destructor deletes its children and then
 * leaves that list.
 */
#include "document/docobject.h"

#include <QPointer>

class DocObject::Private
{
public:
    QSet<QLatin1String> names;
    Properties properties;
    QVector<DocObject *> children;
    QPointer<DocObject> parent;
};

DocObject::DocObject(DocObject *parent)
    : d(new Private)
{
    d->parent = parent;
    if (parent)
        parent->d->children.append(this);
    d->properties.insert(QLatin1String("NewObjectFlag"), true);
}

DocObject::~DocObject()
{
    // The list is moved out first: each child's destructor removes itself from the parent's list,
    // which would otherwise change while qDeleteAll walks it.
    const QVector<DocObject *> children = std::move(d->children);
    d->children.clear();
    qDeleteAll(children);
    if (d->parent)
        d->parent->d->children.removeOne(this);
}

DocObject *DocObject::parentObject() const
{
    return d->parent;
}

const QVector<DocObject *> &DocObject::childObjects() const
{
    return d->children;
}

const QSet<QLatin1String> &DocObject::names() const
{
    return d->names;
}

Properties &DocObject::bag()
{
    return d->properties;
}

const Properties &DocObject::bag() const
{
    return d->properties;
}

void DocObject::takeOver(const DocObject &source)
{
    d->properties = source.d->properties;
    d->names = source.d->names;
    d->parent = source.d->parent;
}
