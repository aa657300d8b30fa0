#pragma once

#include "canvas/input/abstracteventfilter.h"

#include <QPointer>

class GraphicsItem;

// The Draw tool: a drag spans a new shape of the document's drawing type
// between the press and the pointer; a click selects what is under it.
class DrawEventFilter : public AbstractEventFilter
{
public:
    using AbstractEventFilter::AbstractEventFilter;

    bool filter(QEvent *event) override;

private:
    bool finish();

    QPointer<GraphicsItem> m_shape;
};
