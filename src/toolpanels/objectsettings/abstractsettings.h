#pragma once

#include "app/properties.h"
#include "uilib/widgets/cwidgetbase.h"

#include <QMargins>
#include <QPointer>
#include <QScopedPointer>
#include <QSet>

#include <initializer_list>

class ColorSelector;
class GraphicsObject;
class IntSelector;
class InterfaceSelector;
class QVBoxLayout;
class SettingsProvider;
class ShadowSelector;
class ZIndexSelector;

// The base of the panels that edit one document object. Each panel exists
// once and is shared by the providers that show it. Without an object a
// panel edits its kept values, which the document gives to the next object
// of its kind.
class AbstractSettings : public CWidgetBase
{
    Q_OBJECT
public:
    explicit AbstractSettings(QWidget *parent = nullptr);
    ~AbstractSettings() override;

    // A copy of the kept values.
    Properties values() const;
    // Every control's way in: keeps the value (never "ZIndex") and reports it.
    void setValue(QLatin1String key, const QVariant &value);

    // Null means no object.
    virtual void setObject(GraphicsObject *object) = 0;
    virtual void retranslate() = 0;
    // Shows the values in the registered selectors without reporting them;
    // the kept values stay as they are.
    virtual void setValues(const Properties &values);

    // Where a panel stays while no provider shows it: the main window, or
    // nothing while none is registered.
    static QWidget *homeWidget();

signals:
    void changedValue(QLatin1String key, QVariant value);

protected:
    Properties &storedValues();
    const QHash<QLatin1String, InterfaceSelector *> &controls() const;
    void registerControl(QLatin1String key, InterfaceSelector *selector);
    // The panel shows every later change of the object's values, undo and
    // redo included, through showObjectValue; null follows nothing.
    void follow(GraphicsObject *object);
    GraphicsObject *followedObject() const;
    // By default the registered selector of the key shows the value.
    virtual void showObjectValue(QLatin1String key, const QVariant &value);
    // Shows the registered selectors of these keys and hides the others.
    void showControls(const QSet<QLatin1String> &keys);

    // The selectors several panels show alike, made as the panel's children.
    IntSelector *newPercentSelector(int value);
    // The number of a polygon's or star's vertices.
    IntSelector *newCountSelector();
    ShadowSelector *newShadowSelector();

    // Every user change of the selector goes through setValue under the key.
    void reportChanges(QLatin1String key, IntSelector *selector);
    void reportChanges(QLatin1String key, ColorSelector *selector);
    // Under the keys the shadow names itself.
    void reportChanges(ShadowSelector *selector);
    // Under "ZIndex", as the step's number.
    void reportChanges(ZIndexSelector *selector);

    // The panel's own vertical layout; made with these margins and a spacing
    // of 16 when the panel has none yet.
    QVBoxLayout *panelLayout(const QMargins &margins);
    // The widgets between two delimiter lines, 24 pixels in from the sides.
    QVBoxLayout *delimitedBlock(std::initializer_list<QWidget *> widgets);
    // The selectors one under another, each in a row of its own, 20 pixels
    // in from the left and 24 from the right.
    QVBoxLayout *selectorRows(std::initializer_list<QWidget *> selectors);

    // The table kept under a settings key; the defaults when there is none
    // or what is stored is no table.
    static Properties loadSettings(const QString &key, const Properties &defaults);
    // Writes the kept values under the key through the writer (which emits
    // the key's change signal), only when they differ from what loadSettings
    // gives now: an untouched panel leaves the file as it was.
    using SettingsWriter = void (SettingsProvider::*)(const Properties &);
    void saveSettings(const QString &key, const Properties &defaults, SettingsWriter writer) const;

private:
    class Private;
    QScopedPointer<Private> d;
};

// The single instance of a panel class: made on first use, hidden in the
// panels' home, deleted by destroy(); the pointer clears itself whoever
// deletes it.
template<typename Panel>
class SharedPanel
{
public:
    static Panel *instance()
    {
        if (!s_panel) {
            s_panel = new Panel(AbstractSettings::homeWidget());
            s_panel->hide();
        }
        return s_panel;
    }
    static void destroy() { delete s_panel.data(); }

private:
    static QPointer<Panel> s_panel;
};

template<typename Panel>
QPointer<Panel> SharedPanel<Panel>::s_panel;
