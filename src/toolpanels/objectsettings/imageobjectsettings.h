#pragma once

#include "toolpanels/objectsettings/abstractsettings.h"

// The settings panel of inserted pictures. For now it only keeps the values
// it is given; its controls come with the picture tools.
class ImageObjectSettings : public AbstractSettings
{
    Q_OBJECT
public:
    static ImageObjectSettings *instance();
    static void destroyInstance();

    // What a new picture starts with; fixed, no setting is read.
    static Properties defaultValues();

    void setObject(GraphicsObject *object) override;
    void retranslate() override;

private:
    friend class SharedPanel<ImageObjectSettings>;
    explicit ImageObjectSettings(QWidget *parent);
};
