/*
 * Keeps the data of a picture object in the bag inherited from DocObject, its type and name
 * included, and reads it back through typed accessors. setValue() is the route that announces a
 * change: it compares, stores, then emits valueChanged. A copy takes over its source and is then
 * renamed by copyName(), which also advances a counter held in the source.
 */
#include "document/graphicsobject.h"

#include "app/propertykeypool.h"
#include "tools/util.h"

#include <QRegularExpression>

class GraphicsObject::Private
{
public:
    int copyCounter = 0;
};

GraphicsObject::GraphicsObject(ObjectType type, const QString &name, DocObject *parent)
    : DocObject(parent)
    , d(new Private)
{
    // Written straight to the bag, so no signal is sent; the keys are literals, whose text
    // outlives the bag.
    bag().insert(QLatin1String("ObjectType"), int(type));
    const QString shown = name.isEmpty()
        ? Util::enumKey(QVariant::fromValue(type), "GraphicsObject::ObjectType", &staticMetaObject)
        : name;
    bag().insert(QLatin1String("Name"), shown);
}

GraphicsObject::GraphicsObject(const GraphicsObject &source)
    : DocObject(nullptr)
    , d(new Private)
{
    takeOver(source);
    const QString name = source.copyName();
    setValue(QLatin1String("Name"), name);
}

GraphicsObject::~GraphicsObject() = default;

// Goes one above the number in the name: "Star copy 2" gives the base "Star" and 3, "Star copy"
// gives 2, plain "Star" gives 1.
QString GraphicsObject::copyName() const
{
    static const QRegularExpression pattern(QStringLiteral("^(.+)( copy)(.\\d+|)"));
    const QString source = name();
    const QRegularExpressionMatch match = pattern.match(source);

    const QString base = match.hasMatch() && !match.captured(1).isEmpty() ? match.captured(1) : source;
    int n = 1;
    if (match.hasMatch() && !match.captured(3).isEmpty())
        n = match.captured(3).trimmed().toInt() + 1;
    else if (match.hasMatch() && match.capturedStart(2) >= 0)
        n = 2;
    // The counter can rise in a const method because it lives behind d. It wins once it passes the
    // number from the name: the fourth copy taken from "Star" meets counter 3, so max(1, 3) gives
    // "Star copy 3".
    const int counter = d->copyCounter++;
    n = std::max(n, counter);
    return n < 1 ? base + QStringLiteral(" copy") : base + QStringLiteral(" copy %0").arg(n);
}

QVariant GraphicsObject::value(QLatin1String key) const
{
    return bag().value(key);
}

void GraphicsObject::setValue(QLatin1String key, const QVariant &value)
{
    Properties &properties = bag();
    auto it = properties.find(key);
    const QVariant old = it != properties.end() ? *it : QVariant();
    // An equal value is dropped silently; so is an invalid value for an absent key, which stays
    // absent.
    if (old == value)
        return;
    // Receivers may keep the key: hand out the stored one, never the caller's
    // text, which may be temporary.
    QLatin1String stored = key;
    if (it != properties.end()) {
        *it = value;
        stored = it.key();
    } else {
        stored = PropertyKeyPool::intern(key);
        properties.insert(stored, value);
    }
    emit valueChanged(stored, value, old);
}

bool GraphicsObject::contains(QLatin1String key) const
{
    return bag().contains(key);
}

Properties GraphicsObject::properties() const
{
    return bag();
}

bool GraphicsObject::hasOpacity() const
{
    return contains(QLatin1String("Opacity"));
}

bool GraphicsObject::hasOutlineSize() const
{
    return contains(QLatin1String("OutlineSize"));
}

QString GraphicsObject::name() const
{
    return value(QLatin1String("Name")).toString();
}

GraphicsObject::ObjectType GraphicsObject::objectType() const
{
    // The bag holds the type as an int. convert() changes the variant in place, hence the local
    // copy; a value that does not convert reads as Root.
    QVariant type = value(QLatin1String("ObjectType"));
    if (!type.convert(qMetaTypeId<ObjectType>()))
        return Root;
    return type.value<ObjectType>();
}

bool GraphicsObject::isNew() const
{
    return value(QLatin1String("NewObjectFlag")).toBool();
}

double GraphicsObject::opacity() const
{
    if (!hasOpacity())
        return 1.0;
    // Stored as a whole percentage, 45 giving 0.45; an object without the key is opaque.
    return valueAs<int>(QLatin1String("Opacity")) / 100.0;
}

QColor GraphicsObject::fillColor() const
{
    return valueAs<QColor>(QLatin1String("FillColor"));
}

QColor GraphicsObject::outlineColor() const
{
    return valueAs<QColor>(QLatin1String("OutlineColor"));
}

int GraphicsObject::outlineSize() const
{
    return valueAs<int>(QLatin1String("OutlineSize"));
}

int GraphicsObject::zIndex() const
{
    return valueAs<int>(QLatin1String("ZIndex"));
}
