/*
 * Redo and undo make the same call, since mirroring twice along the same axes gives the first
 * picture back, so no copy of it is kept.
 */
#include "document/commands/flipcommand.h"

#include "document/commandid.h"
#include "document/document.h"

#include <QPointer>

class FlipCommand::Private
{
public:
    void flip()
    {
        // QPointer turns null when the document is destroyed; the step then does nothing.
        if (document)
            document->flipImage(horizontal, vertical);
    }

    QPointer<Document> document;
    bool horizontal = false;
    bool vertical = false;
};

FlipCommand::FlipCommand(Document *document, bool horizontal, bool vertical)
    : d(new Private)
{
    d->document = document;
    d->horizontal = horizontal;
    d->vertical = vertical;
    setText(QStringLiteral("FlipCommand::FlipCommand\tproject flip: horizontally %1 vertically %2")
                .arg(horizontal)
                .arg(vertical));
}

FlipCommand::~FlipCommand() = default;

void FlipCommand::redo()
{
    d->flip();
}

void FlipCommand::undo()
{
    d->flip();
}

int FlipCommand::id() const
{
    return CommandId::Flip;
}
