#pragma once

#include "canvas/input/abstracteventfilter.h"

#include <QPointer>

// The Text tool: a press on empty canvas places a new text there (a drag
// gives it a width), editing begins on the release; a press on a text
// selects it.
class TextEventFilter : public AbstractEventFilter
{
public:
    using AbstractEventFilter::AbstractEventFilter;

    bool filter(QEvent *event) override;

private:
    bool press(QEvent *event);
    void beginEditing();

    QPointer<GraphicsTextItem> m_text;
};
