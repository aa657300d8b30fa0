/*
 * Swaps shared settings panels in and out of one widget according to the type of the selected
 * object. setObject reads the type from the object, hands the object to the matching panel and has
 * showCurrentPanel borrow that panel into panelLayout. Panels no longer wanted are hidden and
 * parked under AbstractSettings::homeWidget(), so they outlive the time they are on show. The
 * remembered type decides which panel counts as current, so steps that need the old panel must run
 * before the type changes.
 */
#include "toolpanels/objectsettings/objectsettingsprovider.h"

#include "document/graphicsobject.h"
#include "toolpanels/objectsettings/drawobjectsettings.h"
#include "toolpanels/objectsettings/imageobjectsettings.h"
#include "toolpanels/objectsettings/stickerobjectsettings.h"
#include "toolpanels/objectsettings/textobjectsettings.h"

#include <QBoxLayout>
#include <QHash>
#include <QPointer>

class ObjectSettingsProvider::Private
{
public:
    // The panels go with the first provider destroyed, or with their parent.
    QHash<int, QPointer<AbstractSettings>> panels;
    QVBoxLayout *panelLayout = nullptr;
    Enums::SettingsType type = Enums::NonSetting;
};

ObjectSettingsProvider::ObjectSettingsProvider(QWidget *parent)
    : QWidget(parent)
    , d(new Private)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    d->panelLayout = new QVBoxLayout;
    d->panelLayout->setContentsMargins(0, 0, 0, 0);
    d->panelLayout->setSpacing(0);
    layout->addLayout(d->panelLayout);

    d->panels.insert(Enums::ImageSetting, ImageObjectSettings::instance());
    d->panels.insert(Enums::StickerSetting, StickerObjectSettings::instance());
    d->panels.insert(Enums::PolygonSetting, DrawObjectSettings::instance());
    d->panels.insert(Enums::TextSetting, TextObjectSettings::instance());
    // Every provider listens to all four panels from the start, so an edit is relayed by each
    // provider, not just the one that has the panel in its layout.
    for (const QPointer<AbstractSettings> &panel : qAsConst(d->panels)) {
        connect(panel, &AbstractSettings::changedValue, this,
                [this](QLatin1String key, const QVariant &value) { emit valueChanged(key, value); });
    }
}

// This body runs before QWidget deletes its children, so a panel borrowed into this layout has not
// yet been deleted as a child when destroyInstance is called.
ObjectSettingsProvider::~ObjectSettingsProvider()
{
    // Each panel writes its kept values as it goes.
    DrawObjectSettings::destroyInstance();
    TextObjectSettings::destroyInstance();
    StickerObjectSettings::destroyInstance();
    ImageObjectSettings::destroyInstance();
}

void ObjectSettingsProvider::setType(Enums::SettingsType type)
{
    d->type = type;
}

Enums::SettingsType ObjectSettingsProvider::type() const
{
    return d->type;
}

AbstractSettings *ObjectSettingsProvider::panel(Enums::SettingsType type) const
{
    return d->panels.value(type);
}

AbstractSettings *ObjectSettingsProvider::currentPanel() const
{
    return panel(d->type);
}

void ObjectSettingsProvider::setObject(GraphicsObject *object)
{
    if (!object) {
        // The panel must let go of the object before the type is reset: NonSetting has no entry in
        // panels, so currentPanel then returns null and releasePanels clears the layout.
        if (AbstractSettings *current = currentPanel())
            current->setObject(nullptr);
        d->type = Enums::NonSetting;
        releasePanels();
        return;
    }
    bool ok = false;
    const int type = object->value(QLatin1String("SettingType")).toInt(&ok);
    // A missing or non-numeric SettingType leaves ok false, and the object is handled as a
    // picture.
    d->type = Enums::SettingsType(ok ? type : Enums::ImageSetting);
    if (AbstractSettings *current = currentPanel()) {
        current->setObject(object);
        showCurrentPanel();
    }
}

void ObjectSettingsProvider::resetPanels()
{
    for (const QPointer<AbstractSettings> &panel : qAsConst(d->panels)) {
        if (panel)
            panel->setObject(nullptr);
    }
}

void ObjectSettingsProvider::retranslate()
{
    for (const QPointer<AbstractSettings> &panel : qAsConst(d->panels)) {
        if (panel)
            panel->retranslate();
    }
}

void ObjectSettingsProvider::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Catches up with a setType made while hidden, or with a panel that another provider has
    // borrowed since.
    showCurrentPanel();
}

void ObjectSettingsProvider::showCurrentPanel()
{
    AbstractSettings *current = currentPanel();
    // A visible panel belongs to the provider of the visible tool panel.
    if (!current || current->isVisible())
        return;
    releasePanels();
    if (d->panelLayout->indexOf(current) < 0)
        d->panelLayout->addWidget(current);
    // Parking hid the panel explicitly, and adding such a widget to a layout does not show it
    // again.
    current->setVisible(true);
}

void ObjectSettingsProvider::releasePanels()
{
    AbstractSettings *current = currentPanel();
    // Collected first and moved afterwards: re-parenting during the loop would shift the layout's
    // indexes and skip widgets.
    QList<QWidget *> released;
    for (int i = 0; i < d->panelLayout->count(); ++i) {
        QWidget *widget = d->panelLayout->itemAt(i)->widget();
        if (widget && widget == current)
            break;
        if (widget)
            released.append(widget);
    }
    for (QWidget *widget : qAsConst(released)) {
        // Re-parenting takes the widget out of the layout.
        widget->setParent(AbstractSettings::homeWidget());
        widget->hide();
    }
}
