/*
 * Declares an object whose attributes are entries in a property bag, read and written by key, with
 * named accessors on top for the common ones. Writing goes through setValue(), which notifies
 * listeners.
 */
#pragma once

#include "document/docobject.h"
#include "document/propertyvalue.h"

#include <QColor>
#include <QString>

// A document object of the picture: the root, a layer, a scene item or a filter preset.
class GraphicsObject : public DocObject
{
    Q_OBJECT
public:
    // The constructor stores these numbers in the bag as int.
    enum ObjectType : int { Root = 0, Layer = 1, Item = 2, Filter = 3 };
    Q_ENUM(ObjectType)

    explicit GraphicsObject(ObjectType type, const QString &name = QString(), DocObject *parent = nullptr);
    // The copy has no parent and gets a new name derived from the source's.
    GraphicsObject(const GraphicsObject &source);
    ~GraphicsObject() override;
    GraphicsObject &operator=(const GraphicsObject &) = delete;

    QVariant value(QLatin1String key) const;
    void setValue(QLatin1String key, const QVariant &value);
    bool contains(QLatin1String key) const;
    Properties properties() const;

    // Looks the key up on each call, so the result follows later changes.
    template<typename T>
    T valueAs(QLatin1String key) const
    {
        return propertyValue<T>(value(key));
    }

    bool hasOpacity() const;
    bool hasOutlineSize() const;
    QString name() const;
    ObjectType objectType() const;
    bool isNew() const;
    double opacity() const;
    QColor fillColor() const;
    QColor outlineColor() const;
    int outlineSize() const;
    int zIndex() const;

private:
    QString copyName() const;

    class Private;
    QScopedPointer<Private> d;
};
