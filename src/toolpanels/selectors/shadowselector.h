#pragma once

#include "toolpanels/selectors/interfaceselector.h"

#include <QLatin1String>
#include <QScopedPointer>

// The drop shadow of an object: on or off, one of three kinds, opacity and
// size. Every user change reports the whole record as the "Shadow" property.
class ShadowSelector : public InterfaceSelector
{
    Q_OBJECT

public:
    // The blur radius of each kind.
    enum ShadowType {
        None = -1,
        Retro = 0,
        Standard = 8,
        Soft = 16,
    };
    Q_ENUM(ShadowType)

    explicit ShadowSelector(QWidget *parent = nullptr);
    ~ShadowSelector() override;

    // A value that is no shadow record shows the default shadow.
    void setValue(const QVariant &value) override;
    void setTitle(const QString &title) override;
    void setSizeVisible(bool visible);
    void retranslate();

signals:
    // value is a Shadow::Data.
    void valueChanged(QLatin1String property, const QVariant &value);

private:
    void report();

    class Private;
    QScopedPointer<Private> d;
};
