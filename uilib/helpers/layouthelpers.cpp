/*
 * Walks layouts and widget trees recursively to empty or recompute them, and climbs from a widget
 * to its outermost window; null arguments are accepted throughout.
 */
#include "uilib/helpers/layouthelpers.h"

#include <QLayout>
#include <QWidget>

void clearLayout(QLayout *layout)
{
    if (!layout)
        return;
    while (QLayoutItem *item = layout->takeAt(0)) {
        // A layout item does not own its widget, so the widget goes separately; a nested layout is
        // its own item and goes with the delete below.
        if (QWidget *widget = item->widget())
            delete widget;
        if (QLayout *nested = item->layout())
            clearLayout(nested);
        delete item;
    }
}

QWidget *topLevelWindow(QWidget *widget)
{
    if (!widget)
        return nullptr;
    QWidget *window = widget->window();
    // window() stops at a dialog, which can itself have a parent, so the climb goes on until a
    // window has none.
    while (window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

void relayout(QLayout *layout)
{
    if (!layout)
        return;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (!item)
            continue;
        if (QLayout *nested = item->layout())
            relayout(nested);
        else
            item->invalidate();
    }
    layout->invalidate();
    layout->activate();
}

void updateGeometryRecursive(QWidget *widget)
{
    if (!widget)
        return;
    const QObjectList children = widget->children();
    for (QObject *child : children) {
        if (child->isWidgetType())
            updateGeometryRecursive(static_cast<QWidget *>(child));
    }
    if (QLayout *layout = widget->layout())
        relayout(layout);
    else
        widget->updateGeometry();
}
