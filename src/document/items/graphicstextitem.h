#pragma once

#include "document/graphicsitem.h"

#include <QScopedPointer>

class QGraphicsSceneMouseEvent;
class QTextCharFormat;

// A box of text typed directly on the picture: the in-place editor shown
// through a proxy child. The object's text properties become the formats of
// the whole text; a box made by a click grows with its text, a box made by a
// drag or resized by the user wraps at its width. Editing mode gives the
// editor the keyboard and its caret; outside it the box is dragged by its text.
class GraphicsTextItem : public GraphicsItem
{
    Q_OBJECT
public:
    explicit GraphicsTextItem(GraphicsObject *object, QObject *parent = nullptr);
    ~GraphicsTextItem() override;

    QString text() const;
    // Replaces the text, caret at the end; reports no edit.
    void setText(const QString &text);
    // The text before the last key press in the editor.
    QString previousText() const;
    bool isEditing() const;
    // Enters editing and sizes the editor to the box; once, when the box is made.
    void beginEditing();
    void setEditing(bool editing);
    // Outside editing, handles a mouse event of the frame as one of its text's
    // and answers true; while editing it answers false.
    bool forwardSceneEvent(QEvent *event);

    // Set while the next text change starts a new undo step.
    bool isNewStep() const;
    void setNewStep(bool newStep);
    // 0 while the box grows with its text, 1 while it wraps at its width.
    int fixedWidth() const;

    void setRect(const QRectF &rect) override;
    GraphicsItem *clone() const override;
    void propertyChanged(QLatin1String key, const QVariant &newValue, const QVariant &oldValue) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void textChanged(const QString &text);
    void activateTextChanged(bool value);
    // A key press changed the text of a created box (kind as TextEdit::TypeChanged).
    void textEdited(GraphicsTextItem *item, int kind);
    // Editing ended on a created box whose text is empty.
    void leftEmpty(GraphicsTextItem *item);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void enterEditing();
    void leaveEditing();
    void setupEditor();
    void fitEditor();
    void onTextChanged();
    void onEditorChanged(int kind);
    void onEditorNewCommand();
    void readModifications();
    void onToolSelected();
    void takeProxyEvent(QEvent *event);
    void applyCharFormat(const QTextCharFormat &change);
    void applyTextColor();
    void applyOutline();
    int helloWidth() const;
    int minimumEditorHeight() const;

    class Private;
    QScopedPointer<Private> d;
};
