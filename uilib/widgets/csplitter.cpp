/*
 * Keeps one style type and builds every handle with it; QSplitter calls createHandle() when it
 * needs a handle, which becomes the splitter's child.
 */
#include "uilib/widgets/csplitter.h"

#include "uilib/widgets/csplitterhandle.h"

CSplitter::CSplitter(int handleStyleType, Qt::Orientation orientation, QWidget *parent)
    : QSplitter(orientation, parent), m_handleStyleType(handleStyleType)
{
}

CSplitter::~CSplitter() = default;

int CSplitter::handleStyleType() const
{
    return m_handleStyleType;
}

QSplitterHandle *CSplitter::createHandle()
{
    return new CSplitterHandle(m_handleStyleType, orientation(), this);
}
