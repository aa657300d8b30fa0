#include "toolpanels/collage/collagetool.h"

#include "app/application.h"
#include "canvas/layers/graphicscollagelayer.h"
#include "canvas/renderengine.h"
#include "document/commandmanager.h"
#include "document/document.h"

#include <QUndoStack>

CollageTool::CollageTool(QWidget *parent)
    : AbstractTool(Enums::Tool::CollageMaker, parent)
    , m_setting(Application::defaultCollageSetting())
{
}

void CollageTool::retranslate()
{
}

QString CollageTool::title() const
{
    return QString();
}

void CollageTool::chooseTemplate(const QString &preview)
{
    const QList<Collage::Setting> settings = Application::collageSettings();
    for (const Collage::Setting &setting : settings) {
        if (setting.preview == preview) {
            m_setting = setting;
            break;
        }
    }
    clearCollageStack();
    auto *doc = qobject_cast<Document *>(document());
    if (doc && doc->scene() && doc->scene()->collageLayer())
        doc->scene()->collageLayer()->setSetting(m_setting);
}

Collage::Setting CollageTool::currentSetting() const
{
    return m_setting;
}

void CollageTool::applyCollage()
{
    clearCollageStack();
    auto *doc = qobject_cast<Document *>(document());
    if (doc && m_setting.preview != Application::defaultCollageSetting().preview)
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
