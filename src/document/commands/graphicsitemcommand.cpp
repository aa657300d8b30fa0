/*
 * Puts an item into a document or takes it out, with one apply() serving both directions and both
 * kinds. Item and document are held by QPointer, so once either is destroyed the step does
 * nothing. The step's text is rewritten at each run to tell what was done last.
 */
#include "document/commands/graphicsitemcommand.h"

#include "document/document.h"
#include "document/graphicsitem.h"
#include "document/graphicsobject.h"
#include "document/variantdisplaystring.h"
#include "tools/util.h"

#include <QPointer>

class GraphicsItemCommand::Private
{
public:
    QPointer<GraphicsItem> item;
    QPointer<Document> document;
    int kind = Add;
};

namespace {

// item must not be null, which both callers check first.
QString description(const char *operation, const GraphicsItem *item, bool add)
{
    QString text = QStringLiteral("GraphicsItemCommand::%1\t\t%2item: %3 (%4)")
                       .arg(QLatin1String(operation), add ? QStringLiteral("Add ") : QStringLiteral("Del "),
                            item->name(), Util::addressText(item));
    if (add && item->object()) {
        text += QStringLiteral("\t Properties{");
        const Properties properties = item->object()->properties();
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            text += QStringLiteral("   ") + it.key() + QStringLiteral(": ") + variantToDisplayString(it.value());
        text += QLatin1Char('}');
    }
    return text;
}

} // namespace

GraphicsItemCommand::GraphicsItemCommand(Document *document, GraphicsItem *item, int kind)
    : d(new Private)
{
    d->item = item;
    d->document = document;
    d->kind = kind;
    if (item)
        setText(description("GraphicsItemCommand", item, kind == Add));
}

GraphicsItemCommand::~GraphicsItemCommand()
{
    // Off the picture the item belongs to nobody but the step that added it;
    // on it, the document and its scene still hold it.
    if (d->kind == Add && d->item && !d->item->scene())
        delete d->item.data();
}

void GraphicsItemCommand::redo()
{
    apply(d->kind == Add, "redo");
}

void GraphicsItemCommand::undo()
{
    // The test is turned round from redo(): with kind Del (1) it is true, so undoing a deletion
    // adds the item.
    apply(d->kind != Add, "undo");
}

void GraphicsItemCommand::apply(bool add, const char *operation)
{
    if (!d->item || !d->document)
        return;
    if (add)
        d->document->addItem(d->item);
    else
        d->document->removeItem(d->item);
    setText(description(operation, d->item, add));
}

int GraphicsItemCommand::id() const
{
    // Equal ids do not join two steps, as mergeWith() is not overridden here and the base one
    // returns false.
    return d->kind;
}

GraphicsItem *GraphicsItemCommand::item() const
{
    return d->item;
}

int GraphicsItemCommand::kind() const
{
    return d->kind;
}
