#include "canvas/rendereventfilter.h"

#include "canvas/renderengine.h"

RenderEventFilter::RenderEventFilter(RenderEngine *scene, Document *document)
    : m_scene(scene)
    , m_document(document)
{
    m_scene->installEventFilter(this);
}

RenderEventFilter::~RenderEventFilter()
{
    m_scene->removeEventFilter(this);
}

bool RenderEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    return QObject::eventFilter(watched, event);
}
