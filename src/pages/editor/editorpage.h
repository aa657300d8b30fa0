#pragma once

#include "app/enums.h"
#include "uilib/widgets/cpanel.h"

#include <QScopedPointer>

class Document;
class LayerItemWidget;

// The page of the main window in which the open picture is edited: the tool
// bar on top, the canvas with the footer below it and the side bar on the
// right. It makes every tool panel, binds them to the document the first
// time it gets one and routes the chrome's requests to the application, the
// document and the zoom.
class EditorPage : public CPanel
{
    Q_OBJECT
public:
    explicit EditorPage(QWidget *parent = nullptr);
    ~EditorPage() override;

    // The same document again changes nothing.
    void setDocument(Document *document);
    void retranslate();

signals:
    // The user asked for the gallery.
    void libraryChanged();
    // The footer stepped to another picture of the folder.
    void fileChanged(const QString &path);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onToolToggled(Enums::Tool tool);
    void onChangedTool(Enums::Tool tool);
    void onProjectCreated(const QString &path, const QSize &size);
    void onProjectSaved(const QString &path);
    void onDocumentResized(const QSize &size, bool fit);
    void onLayerItemSelected(LayerItemWidget *row);
    void saveCollage();

    class Private;
    QScopedPointer<Private> d;
};
