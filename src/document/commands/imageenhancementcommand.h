#pragma once

#include <QScopedPointer>
#include <QUndoCommand>

class Document;

// One change of one light or colour adjustment on the enhancement layer.
// Changes of the same adjustment over the same base settings are one step.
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

private:
    void apply(float value, const char *operation);

    class Private;
    QScopedPointer<Private> d;
};
