#pragma once

#include "app/properties.h"
#include "toolpanels/abstracttool.h"

#include <QScopedPointer>

class QSize;
class SettingsProvider;

// The side-bar panel of blurring areas of the picture with a brush. The
// scene's blur layer paints; the panel gives it the brush size and strength,
// turns it on only while the panel is active, and keeps both values between
// runs. Objects on the picture are not blurred: before the brush starts the
// user chooses to merge them into the picture or to blur the background only.
class BlurTool : public AbstractTool
{
    Q_OBJECT
public:
    explicit BlurTool(QWidget *parent = nullptr);
    ~BlurTool() override;

    void retranslate() override;
    QString title() const override;
    void setDocument(QObject *document) override;
    void activate() override;
    void deactivate() override;

    // The largest brush for a screen of that size in device-independent pixels.
    static int brushMaximum(const QSize &screen);
    static Properties loadSettings(SettingsProvider *settings);
    static void saveSettings(SettingsProvider *settings, const Properties &values);

private:
    void onSizeChanged(int size);
    void onStrengthChanged(int strength);
    void onProjectCreated();

    class Private;
    QScopedPointer<Private> d;
};
