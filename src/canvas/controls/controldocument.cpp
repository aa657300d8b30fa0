#include "canvas/controls/controldocument.h"

#include "app/application.h"
#include "document/document.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

namespace Util {

Document *documentOf(const QGraphicsItem *item)
{
    if (QGraphicsScene *scene = item ? item->scene() : nullptr) {
        if (auto *document = qobject_cast<Document *>(scene->parent()))
            return document;
    }
    Application *app = Application::instance();
    return app ? app->document() : nullptr;
}

CommandManager *commandManagerOf(const QGraphicsItem *item)
{
    Document *document = documentOf(item);
    return document ? document->commandManager() : nullptr;
}

} // namespace Util
