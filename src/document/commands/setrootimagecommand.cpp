#include "document/commands/setrootimagecommand.h"

#include "document/document.h"
#include "document/graphicsobject.h"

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
    QImage before;
    QImage after;
};

SetRootImageCommand::SetRootImageCommand(Document *document, const QImage &image, const QString &label)
    : d(new Private)
{
    d->document = document;
    // Both edits change the picture in place: the view stays where it is.
    d->keepView = label == QLatin1String("Remove Area") || label == QLatin1String("Straighten");
    if (GraphicsObject *root = document ? document->rootObject() : nullptr)
        d->before = root->valueAs<QImage>(QLatin1String("Image"));
    d->after = image;
    setText(QStringLiteral("SetRootImageCommand::SetRootImageCommand\t%1").arg(label));
}

SetRootImageCommand::~SetRootImageCommand() = default;

void SetRootImageCommand::redo()
{
    d->set(d->after);
}

void SetRootImageCommand::undo()
{
    d->set(d->before);
}
