#pragma once

#include "toolpanels/objectsettings/abstractsettings.h"

#include <QSet>

// The settings panel of inserted pictures: the shape a picture is clipped
// to, its outline, opacity, shadow and stacking order. Without a picture it
// shows and edits values kept from one run to the next; new pictures do not
// take them.
class ImageObjectSettings : public AbstractSettings
{
    Q_OBJECT
public:
    static ImageObjectSettings *instance();
    static void destroyInstance();

    // What a new picture starts with; fixed, no setting is read.
    static Properties defaultValues();
    // The property keys every picture shows, whatever its shape.
    static QSet<QLatin1String> visibleKeys();

    ~ImageObjectSettings() override;

    void setObject(GraphicsObject *object) override;
    void retranslate() override;

private:
    friend class SharedPanel<ImageObjectSettings>;
    explicit ImageObjectSettings(QWidget *parent);

    void showControlsForShape(int shape);
    void showControlsFor(GraphicsObject *object);
    void showObjectValue(QLatin1String key, const QVariant &value) override;
    void applyStoredValue(QLatin1String key, const QVariant &value);

    class Private;
    QScopedPointer<Private> d;
};
