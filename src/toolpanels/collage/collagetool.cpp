#include "toolpanels/collage/collagetool.h"

#include "app/application.h"
#include "canvas/layers/graphicscollagelayer.h"
#include "canvas/renderengine.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "toolpanels/paneltitle.h"
#include "uilib/widgets/cwidgettext.h"

#include <QUndoStack>
#include <QVBoxLayout>

class CollageTool::Private
{
public:
    CWidgetText *titleLabel = nullptr;
    Collage::Setting setting;
};

CollageTool::CollageTool(QWidget *parent)
    : AbstractTool(Enums::Tool::CollageMaker, parent)
    , d(new Private)
{
    d->setting = Application::defaultCollageSetting();
    const PanelTitle header = addPanelTitle(this, 16);
    d->titleLabel = header.label;
    header.layout->addStretch();
}

CollageTool::~CollageTool() = default;

void CollageTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Конструктор коллажей"));
}

QString CollageTool::title() const
{
    return d->titleLabel->text();
}

void CollageTool::chooseTemplate(const QString &preview)
{
    const QList<Collage::Setting> settings = Application::collageSettings();
    for (const Collage::Setting &setting : settings) {
        if (setting.preview == preview) {
            d->setting = setting;
            break;
        }
    }
    clearCollageStack();
    auto *doc = qobject_cast<Document *>(document());
    if (doc && doc->scene() && doc->scene()->collageLayer())
        doc->scene()->collageLayer()->setSetting(d->setting);
}

Collage::Setting CollageTool::currentSetting() const
{
    return d->setting;
}

void CollageTool::applyCollage()
{
    clearCollageStack();
    auto *doc = qobject_cast<Document *>(document());
    if (doc && d->setting.preview != Application::defaultCollageSetting().preview)
        doc->commandManager()->flatten();
    chooseDefault();
}

void CollageTool::resetCollage()
{
    clearCollageStack();
    chooseDefault();
}

void CollageTool::clearCollageStack()
{
    if (auto *doc = qobject_cast<Document *>(document()))
        doc->commandManager()->collageStack()->clear();
}

void CollageTool::chooseDefault()
{
    chooseTemplate(Application::defaultCollageSetting().preview);
}
