#pragma once

// A panel's parts found as the tests find them: by the style type they are
// drawn with, where they have no name of their own, or by their caption.

#include "toolpanels/selectors/intselector.h"
#include "uilib/widgets/cwidgettext.h"

#include <QWidget>

template<class T>
T *childOfStyle(QWidget *parent, int styleType)
{
    for (T *child : parent->findChildren<T *>()) {
        if (child->styleType() == styleType)
            return child;
    }
    return nullptr;
}

// The number selector whose first label reads the text.
inline IntSelector *selectorCaptioned(QWidget *panel, const QString &text)
{
    for (IntSelector *selector : panel->findChildren<IntSelector *>()) {
        CWidgetText *caption = selector->findChild<CWidgetText *>();
        if (caption && caption->text() == text)
            return selector;
    }
    return nullptr;
}
