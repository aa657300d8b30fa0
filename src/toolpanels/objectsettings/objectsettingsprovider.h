#pragma once

#include "app/enums.h"

#include <QHash>
#include <QWidget>

class AbstractSettings;

// Shows the settings panel of the selected object and relays the panels'
// edits. The document reaches the panels only through it.
class ObjectSettingsProvider : public QWidget
{
    Q_OBJECT
public:
    explicit ObjectSettingsProvider(QWidget *parent = nullptr);

    // The panel of a type, or null.
    AbstractSettings *panel(Enums::SettingsType type) const;
    // Puts the panel of a type in place; its edits are relayed from now on.
    void setPanel(Enums::SettingsType type, AbstractSettings *panel);
    // Every panel shows its kept values again.
    void resetPanels();
    void retranslate();

signals:
    void valueChanged(QLatin1String key, QVariant value);

private:
    QHash<int, AbstractSettings *> m_panels;
};
