#pragma once

#include <QObject>
#include <QScopedPointer>

class Document;
class QKeyEvent;
class RenderEngine;

// Every mouse and key event of the editor's scene passes through here: the
// keys that act on the canvas (Escape, copy and paste of objects, arrow
// nudges, Delete, layer order), the Select tool's presses on texts, and the
// handler of the current tool for everything else.
class RenderEventFilter : public QObject
{
    Q_OBJECT
public:
    // Installs itself on the scene.
    RenderEventFilter(RenderEngine *scene, Document *document);
    ~RenderEventFilter() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    // True when the key is consumed.
    bool keyPress(QKeyEvent *event);
    // Adds what the system clipboard holds: a cut-out, a picture, a file.
    void paste();

private:
    bool selectPress(QEvent *event);
    bool copyOrPaste(QKeyEvent *event);
    bool nudge(QKeyEvent *event);
    void pasteImage(const QImage &image, int source);
    void pasteFile(const QString &text);

    class Private;
    QScopedPointer<Private> d;
};
