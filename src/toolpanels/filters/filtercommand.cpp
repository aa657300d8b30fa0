/*
 * Applies a filter preset to the document's root picture and puts an undo step on the command
 * manager. The step holds the whole picture from before and after, so undo and redo swap images
 * and never run the filter again.
 */
#include "toolpanels/filters/filtercommand.h"

#include "document/commandid.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/graphicsobject.h"

#include <QImage>
#include <QPointer>
#include <QUndoCommand>

namespace {

const QLatin1String KeyImage("Image");

// Swaps the root picture between the one before and the filtered one.
class FilterStep : public QUndoCommand
{
public:
    // QImage shares its pixels until one copy is changed, so storing both pictures here copies no
    // pixels.
    FilterStep(Document *document, const QImage &before, const QImage &after)
        : m_document(document)
        , m_before(before)
        , m_after(after)
    {
        setText(QStringLiteral("Filter"));
    }

    // Steps with the same id still don't merge, because mergeWith() is not overridden and refuses
    // by default.
    int id() const override { return CommandId::AddFilter; }
    void redo() override { set(m_after); }
    void undo() override { set(m_before); }

private:
    // Does nothing once the document or its root is gone.
    void set(const QImage &image)
    {
        if (m_document && m_document->rootObject())
            m_document->rootObject()->setValue(KeyImage, image);
    }

    QPointer<Document> m_document;
    QImage m_before;
    QImage m_after;
};

} // namespace

void addFilterCommand(CommandManager *manager, GraphicsObject *preset)
{
    Document *document = manager ? manager->document() : nullptr;
    GraphicsObject *root = document ? document->rootObject() : nullptr;
    if (!root || !preset || preset->objectType() != GraphicsObject::Filter)
        return;
    // Must be read before applyFilter(), which changes the root's picture.
    const QImage before = root->valueAs<QImage>(KeyImage);
    if (!document->applyFilter(preset))
        return;
    // The filtered picture is on the canvas already.
    manager->push(new FilterStep(document, before, root->valueAs<QImage>(KeyImage)), true);
}
