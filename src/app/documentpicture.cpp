/*
 * Takes the picture from the running application's document, giving an empty result when either
 * the application or its document is missing.
 */
#include "app/documentpicture.h"

#include "app/application.h"
#include "document/document.h"

#include <QPixmap>
#include <QRectF>

DocumentPicture openDocumentPicture()
{
    Application *app = Application::instance();
    Document *document = app ? app->document() : nullptr;
    if (!document)
        return DocumentPicture();
    return DocumentPicture{document->filePath(), document->renderToPixmap(QRectF()).toImage()};
}
