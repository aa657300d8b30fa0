#pragma once

#include "toolpanels/objectsettings/abstractsettings.h"

#include <QSet>

// The settings panel of the drawn shapes: arrows, rectangles, ellipses,
// polygons and stars. Without an object it shows and edits the look of the
// next shape drawn, kept from one run to the next.
class DrawObjectSettings : public AbstractSettings
{
    Q_OBJECT
public:
    static DrawObjectSettings *instance();
    static void destroyInstance();

    // What a first run starts with.
    static Properties defaultValues();
    // The property keys a drawing type shows.
    static QSet<QLatin1String> visibleKeys(int drawingType);

    ~DrawObjectSettings() override;

    void setObject(GraphicsObject *object) override;
    void retranslate() override;
    // The kind of shape the next drag draws: kept, shown, and reported.
    void setDrawingType(int drawingType);

    // As wide as the widest shape needs, whichever is shown: the side bar
    // keeps its width when another shape is picked, and the shape buttons
    // stay under the pointer.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    friend class SharedPanel<DrawObjectSettings>;
    explicit DrawObjectSettings(QWidget *parent);

    void showControlsFor(int drawingType);
    void applyStoredValue(QLatin1String key, const QVariant &value);
    // The widest control with the margins of its row, shown or not.
    int widestRowWidth() const;

    class Private;
    QScopedPointer<Private> d;
};
