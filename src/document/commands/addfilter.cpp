#include "document/commands/addfilter.h"

#include "document/commandid.h"
#include "document/document.h"
#include "document/graphicsobject.h"

#include <QPointer>

namespace {

const QLatin1String KeyOriginal("Original");

qint64 originalKey(const GraphicsObject *preset)
{
    return preset ? preset->value(KeyOriginal).value<QImage>().cacheKey() : 0;
}

} // namespace

class AddFilter::Private
{
public:
    QPointer<Document> document;
    QPointer<GraphicsObject> preset;
    QImage before;
    // What the first pass made: the preset's strength may have changed since.
    QImage after;
    // The "Original" the pass left on the preset: the picture, or an equal
    // one it already held, which the preset keeps.
    qint64 originalLeft = 0;
    bool done = false;
};

AddFilter::AddFilter(Document *document, GraphicsObject *preset)
    : d(new Private)
{
    d->document = document;
    d->preset = preset;
    setText(QStringLiteral("AddFilter::AddFilter\tfilter name: %1").arg(preset ? preset->name() : QString()));
}

AddFilter::~AddFilter()
{
    // The picture the preset kept from this pass is a whole picture nothing
    // needs once the history lets go of the step: a redo puts it back.
    if (d->preset && d->originalLeft != 0 && originalKey(d->preset) == d->originalLeft)
        d->preset->setValue(KeyOriginal, QImage());
}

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
        // Still holding what the pass left it, it needs no whole-picture compare.
        if (d->preset && originalKey(d->preset) != d->originalLeft)
            d->preset->setValue(KeyOriginal, d->before);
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
    d->originalLeft = originalKey(d->preset);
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
