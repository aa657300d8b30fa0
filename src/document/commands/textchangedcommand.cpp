/*
 * Records an edit that the text item has already taken in, by reading its previous and present
 * text at construction. Redo and undo both go through apply, which sets a whole text, so a redo
 * right after the edit sets the text already there.
 */
#include "document/commands/textchangedcommand.h"

#include "document/commandid.h"
#include "document/items/graphicstextitem.h"

#include <QPointer>

class TextChangedCommand::Private
{
public:
    QPointer<GraphicsTextItem> item;
    int kind = 0;
    QString before;
    QString after;

    QString description(const char *operation) const
    {
        return QStringLiteral("TextChangedCommand::%1 old: %2 new: %3")
            .arg(QLatin1String(operation), before, after);
    }
};

TextChangedCommand::TextChangedCommand(GraphicsTextItem *item, int kind)
    : d(new Private)
{
    d->item = item;
    d->kind = kind;
    // The item has to be non-null here, as both texts are read from it at once.
    d->before = item->previousText();
    d->after = item->text();
    setText(d->description("TextChangedCommand"));
}

TextChangedCommand::~TextChangedCommand() = default;

void TextChangedCommand::redo()
{
    apply(d->after, "redo");
}

void TextChangedCommand::undo()
{
    apply(d->before, "undo");
}

void TextChangedCommand::apply(const QString &text, const char *operation)
{
    if (!d->item)
        return;
    d->item->setText(text);
    setText(QStringLiteral("TextChangedCommand::%1\t\ttext: %2\t%3")
                .arg(QLatin1String(operation)).arg(d->kind).arg(text));
}

int TextChangedCommand::id() const
{
    // Each kind has its own id, so runs of different kinds do not merge. Kinds 0 to 2 take up
    // three ids in a row from TextTyping on.
    return CommandId::TextTyping + d->kind;
}

bool TextChangedCommand::mergeWith(const QUndoCommand *other)
{
    if (other->id() != id())
        return false;
    const auto *edit = dynamic_cast<const TextChangedCommand *>(other);
    if (!edit || !edit->d->item || edit->d->item != d->item || edit->d->item->isNewStep())
        return false;
    // The first text is kept: "a" to "ab" followed by "ab" to "abc" undoes to "a".
    d->after = edit->d->after;
    setText(d->description("mergeWith"));
    return true;
}

GraphicsTextItem *TextChangedCommand::item() const
{
    return d->item;
}

QString TextChangedCommand::textBefore() const
{
    return d->before;
}

QString TextChangedCommand::textAfter() const
{
    return d->after;
}
