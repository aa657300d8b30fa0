#include "document/commands/setrootimagecommand.h"

#include "document/commands/picturechange.h"
#include "document/document.h"

#include <QImage>
#include <QPointer>

class SetRootImageCommand::Private
{
public:
    void set(const QImage &image)
    {
        if (document)
            document->setRootImage(image, !keepView);
    }

    QPointer<Document> document;
    bool keepView = false;
    // Only until the first redo: then the change keeps what the history needs.
    QImage after;
    bool done = false;
    PictureChange change;
};

SetRootImageCommand::SetRootImageCommand(Document *document, const QImage &image, const QString &label)
    : d(new Private)
{
    d->document = document;
    // Both edits change the picture in place: the view stays where it is.
    d->keepView = label == QLatin1String("Remove Area") || label == QLatin1String("Straighten");
    d->after = image;
    setText(QStringLiteral("SetRootImageCommand::SetRootImageCommand\t%1").arg(label));
}

SetRootImageCommand::~SetRootImageCommand() = default;

void SetRootImageCommand::redo()
{
    if (!d->document)
        return;
    if (d->done) {
        d->set(d->change.redo(d->document->rootImage()));
        return;
    }
    // Compared with the picture it replaces, after the push has baked an open
    // blur or enhancement into it.
    d->change = PictureChange(d->document->rootImage(), d->after);
    d->set(d->after);
    d->after = QImage();
    d->done = true;
}

void SetRootImageCommand::undo()
{
    if (!d->document)
        return;
    d->set(d->change.undo(d->document->rootImage()));
}
