#include "toolpanels/objectsettings/abstractsettings.h"

#include "app/propertykeypool.h"
#include "app/settingsprovider.h"
#include "toolpanels/selectors/interfaceselector.h"
#include "uilib/services/csystemtools.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/windows/cwindow.h"

#include <QBoxLayout>

class AbstractSettings::Private
{
public:
    Properties storedValues;
    QHash<QLatin1String, InterfaceSelector *> controls;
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
    emit changedValue(key, value);
}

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

QVBoxLayout *AbstractSettings::panelLayout(const QMargins &margins)
{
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
    auto *block = new QVBoxLayout;
    block->setContentsMargins(24, 0, 24, 0);
    block->setSpacing(16);
    block->addWidget(new CDelimiter(1069, Qt::Horizontal, this));
    for (QWidget *widget : widgets)
        block->addWidget(widget);
    block->addWidget(new CDelimiter(1069, Qt::Horizontal, this));
    return block;
}

Properties AbstractSettings::loadSettings(const QString &key, const Properties &defaults)
{
    SettingsProvider *settings = settingsProvider();
    if (!settings)
        return defaults;
    settings->beginGroup(QString());
    const QVariant stored = settings->value(key, QVariant::fromValue(defaults));
    settings->endGroup();
    return stored.canConvert<Properties>() ? stored.value<Properties>() : defaults;
}

void AbstractSettings::saveSettings(const QString &key, const Properties &defaults, SettingsWriter writer) const
{
    SettingsProvider *settings = settingsProvider();
    if (settings && loadSettings(key, defaults) != d->storedValues)
        (settings->*writer)(d->storedValues);
}
