/*
 * Answers from the application instance which document is current and whether the filter engine
 * can be used. Without an application there is neither, so the lookups return null and false
 * instead of reaching through a null pointer.
 */
#include "pages/editor/applicationcommands.h"

#include "app/application.h"
#include "canvas/gl/openglcontext.h"

#include <QString>

namespace ApplicationCommands {

Document *document()
{
    Application *app = Application::instance();
    return app ? app->document() : nullptr;
}

bool hasFilterEngine()
{
    Application *app = Application::instance();
    OpenGLContext *engine = app ? app->openGLContext() : nullptr;
    return engine && !engine->hasError;
}

bool canSwitchTool(AbstractTool *, AbstractTool *)
{
    return true;
}

bool resolvePendingToolChanges()
{
    return false;
}

void copyToClipboard()
{
}

void save()
{
}

void saveAs()
{
}

void flatten()
{
}

void newImage()
{
}

void openFile(const QString &)
{
}

} // namespace ApplicationCommands
