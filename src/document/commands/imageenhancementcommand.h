#pragma once

#include <QImage>
#include <QScopedPointer>
#include <QUndoCommand>

class Document;

// One change of one light or colour adjustment on the enhancement layer.
// Changes of the same adjustment over the same base settings are one step.
// Outside the enhancement tool the step gives the document exactly the
// pictures seen before and after it, kept as the command manager hands them
// over; only a picture never handed over is rendered again.
class ImageEnhancementCommand : public QUndoCommand
{
public:
    // value: as the slider shows it, the base settings included.
    ImageEnhancementCommand(Document *document, int kind, float value);
    ~ImageEnhancementCommand() override;

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

    float oldValue() const;
    float newValue() const;

    // Whether this change joins the step given (the same adjustment over the
    // same base settings), as mergeWith decides.
    bool joins(const QUndoCommand *step) const;
    // The picture seen before the step and the one seen after it.
    void setPictureBefore(const QImage &picture);
    void setPictureAfter(const QImage &picture);

private:
    void apply(bool undo);

    class Private;
    QScopedPointer<Private> d;
};
