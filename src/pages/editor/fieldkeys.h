#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// The editor's keys against its text fields, for every field of the page's
// side bar and of the windows it opens (colour pop-up, font menu): the undo
// and redo keys go to the editor's history, never to a field's own undo, and
// a field of the page that gives up the keyboard (Return, a click on a
// button) hands it to the canvas, so the editor's keys work again at once.
// Fields of modal dialogs and of objects on the canvas are left alone.
class FieldKeys : public QObject
{
    Q_OBJECT
public:
    // Watches the whole application on behalf of the page.
    explicit FieldKeys(QWidget *page);
    ~FieldKeys() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isEditorField(QWidget *widget) const;
    void focusCanvasIfNone();

    QPointer<QWidget> m_page;
};
