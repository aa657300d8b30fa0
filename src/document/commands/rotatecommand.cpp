/*
 * Turns the picture through Document::rotateImage, with undo passing the same angle negated. Both
 * directions share one helper that first rewrites the command's text to name the direction. No
 * picture is kept, so undo depends on the opposite turn to bring it back.
 */
#include "document/commands/rotatecommand.h"

#include "document/commandid.h"
#include "document/document.h"

#include <QPointer>

class RotateCommand::Private
{
public:
    void rotate(QUndoCommand *command, const char *operation, double degrees)
    {
        command->setText(QStringLiteral("RotateCommand::%1\tproject angle: %2").arg(operation).arg(degrees));
        if (document)
            document->rotateImage(degrees);
    }

    QPointer<Document> document;
    double angle = 0;
};

RotateCommand::RotateCommand(Document *document, double angle)
    : d(new Private)
{
    d->document = document;
    d->angle = angle;
}

RotateCommand::~RotateCommand() = default;

void RotateCommand::redo()
{
    d->rotate(this, "redo", d->angle);
}

void RotateCommand::undo()
{
    d->rotate(this, "undo", -d->angle);
}

int RotateCommand::id() const
{
    return CommandId::Rotate;
}
