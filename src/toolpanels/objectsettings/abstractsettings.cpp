/*
 * Carries values both ways between selectors and a document object. A user's change runs from the
 * selector's signal through a reportChanges() connection into setValue(), which keeps it and emits
 * changedValue. A change of the followed object comes back through follow() to showObjectValue(),
 * which finds the selector in the table filled by registerControl(). The reporting flag stops the
 * first path from feeding the second. The rest builds shared selectors and layouts, and loads and
 * saves the kept values.
 */
#include "toolpanels/objectsettings/abstractsettings.h"

#include "app/propertykeypool.h"
#include "app/settingsprovider.h"
#include "document/graphicsobject.h"
#include "toolpanels/panelinsets.h"
#include "toolpanels/selectors/colorselector.h"
#include "toolpanels/selectors/intselector.h"
#include "toolpanels/selectors/interfaceselector.h"
#include "toolpanels/selectors/shadowselector.h"
#include "toolpanels/selectors/zindexselector.h"
#include "uilib/services/csystemtools.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/windows/cwindow.h"

#include <QBoxLayout>
#include <QPointer>

#include <utility>

class AbstractSettings::Private
{
public:
    Properties storedValues;
    // The keys are stored as given and QLatin1String only points at its characters, so a
    // registered key must outlive the panel, as a string literal does.
    QHash<QLatin1String, InterfaceSelector *> controls;
    QMetaObject::Connection following;
    // Turns null by itself when the object is deleted, so followedObject() can be null even though
    // follow() was given an object.
    QPointer<GraphicsObject> followed;
    // A change the panel reports comes back from the object: the control
    // that made it shows it already.
    bool reporting = false;
};

AbstractSettings::AbstractSettings(QWidget *parent)
    : CWidgetBase(parent)
    , d(new Private)
{
}

AbstractSettings::~AbstractSettings() = default;

Properties AbstractSettings::values() const
{
    return d->storedValues;
}

void AbstractSettings::setValue(QLatin1String key, const QVariant &value)
{
    // A z-order step moves the object; there is nothing to keep.
    if (key != QLatin1String("ZIndex"))
        d->storedValues.insert(PropertyKeyPool::intern(key), value);
    // The former state is put back, not plain false. If a slot calls setValue() again, the inner
    // call saves true and restores true, and the flag drops only when the outer call restores
    // false. The value is stored before the signal, so a slot that reads values() finds the new
    // one.
    const bool wasReporting = std::exchange(d->reporting, true);
    emit changedValue(key, value);
    d->reporting = wasReporting;
}

// Walks the controls, not the values: a value without a control is skipped, and a control without
// a value keeps what it shows. The order is that of the hash, so no selector may rely on another
// being set first.
void AbstractSettings::setValues(const Properties &values)
{
    for (auto it = d->controls.cbegin(); it != d->controls.cend(); ++it) {
        const auto value = values.constFind(it.key());
        if (value != values.cend())
            it.value()->setValue(value.value());
    }
}

QWidget *AbstractSettings::homeWidget()
{
    CSystemTools *tools = CSystemTools::instance();
    return tools ? tools->mainWindow() : nullptr;
}

Properties &AbstractSettings::storedValues()
{
    return d->storedValues;
}

const QHash<QLatin1String, InterfaceSelector *> &AbstractSettings::controls() const
{
    return d->controls;
}

void AbstractSettings::registerControl(QLatin1String key, InterfaceSelector *selector)
{
    d->controls.insert(key, selector);
}

void AbstractSettings::follow(GraphicsObject *object)
{
    // Dropping the old connection first keeps it to one object, and following the same object
    // twice doesn't show its changes twice. On the first call the connection is empty and
    // disconnecting it does nothing.
    disconnect(d->following);
    d->followed = object;
    if (object) {
        d->following = connect(object, &DocObject::valueChanged, this,
                               [this](QLatin1String key, const QVariant &value) {
                                   if (!d->reporting)
                                       showObjectValue(key, value);
                               });
    }
}

GraphicsObject *AbstractSettings::followedObject() const
{
    return d->followed;
}

void AbstractSettings::showObjectValue(QLatin1String key, const QVariant &value)
{
    // A key without a control gives null here, so object properties that have no selector pass by.
    if (InterfaceSelector *selector = d->controls.value(key))
        selector->setValue(value);
}

void AbstractSettings::showControls(const QSet<QLatin1String> &keys)
{
    // Keys that no control is registered under have no effect, so callers may pass a full list of
    // property keys.
    for (auto it = d->controls.cbegin(); it != d->controls.cend(); ++it)
        it.value()->setVisible(keys.contains(it.key()));
}

IntSelector *AbstractSettings::newPercentSelector(int value)
{
    auto *selector = new IntSelector(this);
    selector->setMode(IntSelector::Percent);
    // Set before reportChanges() can connect the selector, so the starting value isn't taken for a
    // user's change.
    selector->setValue(value);
    return selector;
}

IntSelector *AbstractSettings::newCountSelector()
{
    auto *selector = new IntSelector(this);
    selector->setMaximum(25);
    selector->setMinimum(3);
    return selector;
}

ShadowSelector *AbstractSettings::newShadowSelector()
{
    auto *selector = new ShadowSelector(this);
    selector->setSizeVisible(true);
    return selector;
}

void AbstractSettings::reportChanges(QLatin1String key, IntSelector *selector)
{
    // The lambda copies the key, which is still just a pointer to its characters: pass a literal
    // here too.
    connect(selector, &IntSelector::valueChanged, this, [this, key](int value) { setValue(key, value); });
}

void AbstractSettings::reportChanges(QLatin1String key, ColorSelector *selector)
{
    connect(selector, &ColorSelector::selected, this, [this, key](const QColor &color) { setValue(key, color); });
}

void AbstractSettings::reportChanges(ShadowSelector *selector)
{
    connect(selector, &ShadowSelector::valueChanged, this,
            [this](QLatin1String property, const QVariant &value) { setValue(property, value); });
}

void AbstractSettings::reportChanges(ZIndexSelector *selector)
{
    connect(selector, &ZIndexSelector::valueChanged, this,
            [this](ZIndexSelector::Type step) { setValue(QLatin1String("ZIndex"), int(step)); });
}

QVBoxLayout *AbstractSettings::panelLayout(const QMargins &margins)
{
    // The margins count only on the call that makes the layout. A panel must not already have a
    // layout of another kind, since a widget takes just one.
    auto *layout = qobject_cast<QVBoxLayout *>(this->layout());
    if (!layout) {
        layout = new QVBoxLayout(this);
        layout->setContentsMargins(margins);
        layout->setSpacing(16);
    }
    return layout;
}

QVBoxLayout *AbstractSettings::delimitedBlock(std::initializer_list<QWidget *> widgets)
{
    QVBoxLayout *block = insetColumn(16);
    block->addWidget(new CDelimiter(1069, Qt::Horizontal, this));
    for (QWidget *widget : widgets)
        block->addWidget(widget);
    block->addWidget(new CDelimiter(1069, Qt::Horizontal, this));
    return block;
}

QVBoxLayout *AbstractSettings::selectorRows(std::initializer_list<QWidget *> selectors)
{
    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    // A layout for each selector lets a hidden selector's row vanish with its margins, because
    // Qt's box layouts give no room to empty items.
    for (QWidget *selector : selectors) {
        auto *row = new QVBoxLayout;
        row->setContentsMargins(20, 0, 24, 0);
        row->setSpacing(16);
        row->addWidget(selector);
        rows->addLayout(row);
    }
    return rows;
}

Properties AbstractSettings::loadSettings(const QString &key, const Properties &defaults)
{
    SettingsProvider *settings = settingsProvider();
    if (!settings)
        return defaults;
    settings->beginGroup(QString());
    const QVariant stored = settings->value(key, QVariant::fromValue(defaults));
    settings->endGroup();
    // A stored value of another type would convert to an empty table, so it is tested first and
    // the defaults step in.
    return stored.canConvert<Properties>() ? stored.value<Properties>() : defaults;
}

// Called from the panels' destructors, where the kept values still exist because the base is
// destroyed last. Without a settings provider nothing is written and the changes are lost.
void AbstractSettings::saveSettings(const QString &key, const Properties &defaults, SettingsWriter writer) const
{
    SettingsProvider *settings = settingsProvider();
    if (settings && loadSettings(key, defaults) != d->storedValues)
        (settings->*writer)(d->storedValues);
}
