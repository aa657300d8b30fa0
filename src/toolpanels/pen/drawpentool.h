#pragma once

#include "app/properties.h"
#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

// The side-bar panel of drawing on the picture with a pen: the pen's
// opacity, thickness and colour, kept from one run to the next. The pen
// layer takes the mouse only while this panel is active.
class DrawPenTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit DrawPenTool(QWidget *parent = nullptr);
    // Writes the values, only when they changed.
    ~DrawPenTool() override;

    void retranslate() override;
    QString title() const override;
    // The kept values reach the pen here, not before.
    void setDocument(QObject *document) override;
    void activate() override;
    void deactivate() override;

    // The stored values, or the first run's when there are none.
    static Properties loadSettings();
    static void saveSettings(const Properties &settings);

private:
    void setPenValue(QLatin1String key, const QVariant &value);

    class Private;
    QScopedPointer<Private> d;
};
