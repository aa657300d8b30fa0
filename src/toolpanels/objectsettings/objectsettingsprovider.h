#pragma once

#include "app/enums.h"

#include <QScopedPointer>
#include <QWidget>

class AbstractSettings;
class GraphicsObject;

// Shows the settings panel of the selected object and relays every panel's
// edits. The panels are shared: a provider borrows one into its layout when
// it has to show it, taking it from whichever provider held it. The document
// reaches the panels only through a provider.
class ObjectSettingsProvider : public QWidget
{
    Q_OBJECT
public:
    explicit ObjectSettingsProvider(QWidget *parent = nullptr);
    // The first provider to go takes the shared panels with it.
    ~ObjectSettingsProvider() override;

    // Only remembered: the panel shows at the next show or setObject.
    void setType(Enums::SettingsType type);
    Enums::SettingsType type() const;
    // The panel of a type, or null.
    AbstractSettings *panel(Enums::SettingsType type) const;
    AbstractSettings *currentPanel() const;
    // Shows the object's panel with the object; null shows nothing.
    void setObject(GraphicsObject *object);
    // Every panel shows its kept values again.
    void resetPanels();
    void retranslate();

signals:
    void valueChanged(QLatin1String key, QVariant value);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showCurrentPanel();
    void releasePanels();

    class Private;
    QScopedPointer<Private> d;
};
