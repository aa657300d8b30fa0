/*
 * Keeps the panel's tool and a guarded pointer to its document, which turns null when the document
 * is destroyed; activation does nothing here, so panels override it as needed.
 */
#include "toolpanels/abstracttool.h"

AbstractTool::AbstractTool(Enums::Tool tool, QWidget *parent)
    : CPanel(-1, parent, false)
    , m_toolType(tool)
{
    // Hidden until the side bar's stack shows it.
    QWidget::setVisible(false);
}

Enums::Tool AbstractTool::toolType() const
{
    return m_toolType;
}

QObject *AbstractTool::document() const
{
    return m_document;
}

void AbstractTool::setDocument(QObject *document)
{
    m_document = document;
}

void AbstractTool::activate()
{
}

void AbstractTool::deactivate()
{
}
