#pragma once

#include "app/enums.h"
#include "uilib/widgets/cpanel.h"

#include <QPointer>

// The base of every tool panel: the tool it stands for, the document it is
// bound to, and being told when it becomes and stops being the visible panel.
// Panels are built hidden and without texts; retranslate gives them theirs.
class AbstractTool : public CPanel
{
public:
    AbstractTool(Enums::Tool tool, QWidget *parent = nullptr);

    Enums::Tool toolType() const;
    // Null until setDocument; the panel does not own it.
    QObject *document() const;

    virtual void retranslate() = 0;
    virtual QString title() const = 0;
    // Called once, the first time the editor page gets the document.
    // Overrides store it through the base first.
    virtual void setDocument(QObject *document);
    // After the panel became the side bar's visible page; may run before any
    // document is bound.
    virtual void activate();
    virtual void deactivate();

private:
    const Enums::Tool m_toolType;
    QPointer<QObject> m_document;
};
