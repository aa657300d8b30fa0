#include "toolpanels/select/selectitemtool.h"

#include "document/document.h"
#include "document/graphicsobject.h"
#include "toolpanels/objectsettings/objectsettingsprovider.h"
#include "toolpanels/objectsettings/settingsarea.h"
#include "toolpanels/paneltitle.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/cwidgettext.h"

#include <QLayout>
#include <QVBoxLayout>

class SelectItemTool::Private
{
public:
    Document *document(const SelectItemTool *tool) const { return qobject_cast<Document *>(tool->document()); }

    CWidgetText *titleLabel = nullptr;
    QWidget *content = nullptr;
    ObjectSettingsProvider *provider = nullptr;
    QString titleFormat;
    QString emptyTitle;
};

SelectItemTool::SelectItemTool(QWidget *parent)
    : AbstractTool(Enums::Tool::Select, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 0, QMargins(24, 0, 24, 16));
    d->titleLabel = header.label;

    d->content = new QWidget(this);
    auto *column = new QVBoxLayout(d->content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CDelimiter(1069, Qt::Horizontal, d->content));
    const SettingsArea area = makeSettingsArea(d->content);
    d->provider = area.provider;
    d->provider->setType(Enums::NonSetting);
    column->addWidget(area.area);
    header.layout->addWidget(d->content);

    retranslate();
}

SelectItemTool::~SelectItemTool() = default;

void SelectItemTool::retranslate()
{
    d->emptyTitle = QStringLiteral("Выбор объектов");
    d->titleFormat = QStringLiteral("Настройки объекта \"%1\"");
    refreshTitle();
}

QString SelectItemTool::title() const
{
    return QString();
}

void SelectItemTool::setDocument(QObject *document)
{
    AbstractTool::setDocument(document);
    Document *doc = d->document(this);
    if (!doc)
        return;
    // The one connection from the settings panels to the document: every
    // provider relays every panel, so a second one would apply each edit twice.
    connect(d->provider, &ObjectSettingsProvider::valueChanged, doc, &Document::onChangedValue, Qt::UniqueConnection);
    connect(doc, &Document::selectedGraphicsObject, this, &SelectItemTool::onSelectionChanged, Qt::UniqueConnection);
}

ObjectSettingsProvider *SelectItemTool::provider() const
{
    return d->provider;
}

QString SelectItemTool::shownTitle() const
{
    return d->titleLabel->text();
}

void SelectItemTool::onSelectionChanged()
{
    Document *doc = d->document(this);
    if (!doc || doc->tool() != Enums::Tool::Select)
        return;
    d->provider->setObject(doc->selectedObject());
    refreshTitle();
}

void SelectItemTool::refreshTitle()
{
    Document *doc = d->document(this);
    GraphicsObject *object = doc ? doc->selectedObject() : nullptr;
    const QString title = object ? d->titleFormat.arg(object->name()) : d->emptyTitle;
    if (title == d->titleLabel->text())
        return;
    d->titleLabel->setText(title);
    // The side bar takes the width of a longer title before the title is
    // painted: the layout request would climb the layouts one turn of the
    // event loop at a time, showing the title cut meanwhile.
    for (QWidget *widget = d->titleLabel; widget && !widget->isWindow(); widget = widget->parentWidget())
        widget->updateGeometry();
    if (QLayout *top = window()->layout())
        top->activate();
}
