#pragma once

#include <QObject>

class Document;
class RenderEngine;

// Every mouse and key event of the editor's scene passes through here on its
// way to the current tool's handler or back to the scene.
class RenderEventFilter : public QObject
{
    Q_OBJECT
public:
    // Installs itself on the scene.
    RenderEventFilter(RenderEngine *scene, Document *document);
    ~RenderEventFilter() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RenderEngine *m_scene;
    Document *m_document;
};
