#include "pages/editor/editorpage.h"

#include "canvas/workplaceview.h"
#include "document/document.h"

#include <QBoxLayout>
#include <QPointer>

class EditorPage::Private
{
public:
    WorkplaceView *view = nullptr;
    QPointer<Document> document;
};

EditorPage::EditorPage(QWidget *parent)
    : CPanel(1068, parent)
    , d(new Private)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    d->view = WorkplaceView::instance();
    column->addWidget(d->view);
}

EditorPage::~EditorPage() = default;

void EditorPage::setDocument(Document *document)
{
    if (!document || document == d->document)
        return;
    d->document = document;
    document->createScene(d->view);
}

Document *EditorPage::document() const
{
    return d->document;
}

void EditorPage::retranslate()
{
    d->view->retranslate();
}
