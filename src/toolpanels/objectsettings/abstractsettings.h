#pragma once

#include "app/properties.h"
#include "uilib/widgets/cwidgetbase.h"

class GraphicsObject;

// The base of the panels that edit one document object. Without an object a
// panel edits its kept values, which the document gives to the next object
// of its kind.
class AbstractSettings : public CWidgetBase
{
    Q_OBJECT
public:
    explicit AbstractSettings(QWidget *parent = nullptr);

    // A copy of the kept values.
    Properties values() const;
    // Every control's way in: keeps the value (never "ZIndex") and reports it.
    void setValue(QLatin1String key, const QVariant &value);

    // Null means no object.
    virtual void setObject(GraphicsObject *object) = 0;
    virtual void retranslate() = 0;

signals:
    void changedValue(QLatin1String key, QVariant value);

private:
    Properties m_storedValues;
};
