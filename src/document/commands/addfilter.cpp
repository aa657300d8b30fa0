#include "document/commands/addfilter.h"

#include "document/commandid.h"
#include "document/document.h"
#include "document/graphicsobject.h"

#include <QPointer>

class AddFilter::Private
{
public:
    QPointer<Document> document;
    QPointer<GraphicsObject> preset;
    QImage before;
    // What the first pass made: the preset's strength may have changed since.
    QImage after;
    bool done = false;
};

AddFilter::AddFilter(Document *document, GraphicsObject *preset)
    : d(new Private)
{
    d->document = document;
    d->preset = preset;
    setText(QStringLiteral("AddFilter::AddFilter\tfilter name: %1").arg(preset ? preset->name() : QString()));
}

AddFilter::~AddFilter() = default;

void AddFilter::redo()
{
    if (!d->document || !d->document->rootObject())
        return;
    const bool first = !d->done;
    d->done = true;
    // Taken once, after the push baked an open sequence into the picture: a
    // flatten's undo replays this redo on its own picture before it shows
    // the one the filter made.
    if (first) {
        d->before = d->document->rootImage();
    } else if (!d->after.isNull()) {
        // As the pass did: the preset keeps the picture it was applied to.
        if (d->preset)
            d->preset->setValue(QLatin1String("Original"), d->before);
        d->document->setRootImage(d->after, false);
        return;
    }
    // A pass that gave nothing left the picture as it was: no step.
    if (!d->document->applyFilter(d->preset)) {
        if (first)
            setObsolete(true);
        return;
    }
    d->after = d->document->rootImage();
}

void AddFilter::undo()
{
    if (d->document)
        d->document->setRootImage(d->before, false);
}

int AddFilter::id() const
{
    return CommandId::AddFilter;
}
