#pragma once

#include <QScopedPointer>
#include <QTextEdit>

class QGraphicsSceneMouseEvent;

// The editor inside a text object on the canvas: plain text on the picture,
// without frame, scroll bars, background, context menu or undo of its own.
// It draws its own caret, about two device pixels wide at any zoom, and
// reports every key press that changes the text by its kind, for the undo
// steps of the document.
class TextEdit : public QTextEdit
{
    Q_OBJECT
public:
    enum TypeChanged : int { Typing = 0, LineBreak = 1, Deletion = 2 };
    Q_ENUM(TypeChanged)

    explicit TextEdit(QWidget *parent = nullptr);
    ~TextEdit() override;

    void startCaret();
    void stopCaret();
    // Places the caret where a press on the canvas landed.
    void pressAt(QGraphicsSceneMouseEvent *event);
    // The view's scale relative to the text, at most 1.
    void setCaretScale(double scale);
    double caretScale() const;
    bool isCaretVisible() const;
    // The plain text before the last key press.
    QString previousText() const;

signals:
    void newCommand();
    void changed(TextEdit::TypeChanged kind);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    class Private;
    QScopedPointer<Private> d;
};
