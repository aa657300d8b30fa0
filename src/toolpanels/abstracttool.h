#pragma once

#include "app/enums.h"
#include "uilib/widgets/cpanel.h"

#include <QPointer>

// The base of every tool panel: the tool it stands for, the document it is
// bound to, and being told when it becomes and stops being the visible panel.
class AbstractTool : public CPanel
{
public:
    AbstractTool(Enums::Tool tool, QWidget *parent = nullptr);

    Enums::Tool toolType() const;
    QObject *document() const;

    virtual void retranslate() = 0;
    virtual QString title() const = 0;
    virtual void setDocument(QObject *document);
    virtual void activate();
    virtual void deactivate();

private:
    const Enums::Tool m_toolType;
    QPointer<QObject> m_document;
};
