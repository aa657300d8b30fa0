#pragma once

#include "uilib/widgets/cpanel.h"

#include <QScopedPointer>

class Document;

// The page in which the open picture is edited.
class EditorPage : public CPanel
{
    Q_OBJECT
public:
    explicit EditorPage(QWidget *parent = nullptr);
    ~EditorPage() override;

    // Shows the document on the canvas; the document it holds already changes nothing.
    void setDocument(Document *document);
    Document *document() const;
    void retranslate();

signals:
    // The user asked for the gallery.
    void libraryChanged();
    // Another picture file is to be opened.
    void fileChanged(const QString &path);

private:
    class Private;
    QScopedPointer<Private> d;
};
