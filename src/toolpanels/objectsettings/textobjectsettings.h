#pragma once

#include "toolpanels/objectsettings/abstractsettings.h"

// The settings panel of texts: font, size, styles, spacings, alignment,
// colours, outline, opacity, shadow and stacking order. Without a text it
// shows and edits the style of the next text, kept from one run to the next
// (but for the outline size and the shadow).
class TextObjectSettings : public AbstractSettings
{
    Q_OBJECT
public:
    enum TextType {
        Default = 0,
        Circle = 1,
        Path = 2,
    };
    Q_ENUM(TextType)

    static TextObjectSettings *instance();
    static void destroyInstance();

    // What a first run starts with.
    static Properties defaultValues();

    ~TextObjectSettings() override;

    // Shows an object's values, and every later change of them, or the kept
    // ones for null; reports nothing.
    void setObject(GraphicsObject *object) override;
    void retranslate() override;
    // Keeps the values, completed from what the controls show for the keys
    // they lack, and shows them.
    void setValues(const Properties &values) override;

private:
    friend class SharedPanel<TextObjectSettings>;
    explicit TextObjectSettings(QWidget *parent);

    void showObjectValue(QLatin1String key, const QVariant &value) override;
    void applyValues(const Properties &values);
    void applyValue(QLatin1String key, const QVariant &value);
    void followFamily();

    class Private;
    QScopedPointer<Private> d;
};
