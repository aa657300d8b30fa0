/*
 * Finds the document, the undo layer and the picture that belong to a graphics item, so that a
 * control needs only its item to reach them; a missing link on the way gives a null result.
 */
#include "canvas/controls/controldocument.h"

#include "app/application.h"
#include "document/document.h"
#include "document/graphicsitem.h"
#include "document/graphicsobject.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QImage>

namespace Util {

Document *documentOf(const QGraphicsItem *item)
{
    if (QGraphicsScene *scene = item ? item->scene() : nullptr) {
        if (auto *document = qobject_cast<Document *>(scene->parent()))
            return document;
    }
    // Reached without an item or scene, or when the scene's parent is no Document.
    Application *app = Application::instance();
    return app ? app->document() : nullptr;
}

CommandManager *commandManagerOf(const QGraphicsItem *item)
{
    Document *document = documentOf(item);
    return document ? document->commandManager() : nullptr;
}

QImage pictureOf(const QObject *target)
{
    auto *item = qobject_cast<const GraphicsItem *>(target);
    GraphicsObject *object = item ? item->object() : nullptr;
    return object ? object->valueAs<QImage>(QLatin1String("Image")) : QImage();
}

} // namespace Util
