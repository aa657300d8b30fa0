#pragma once

// A panel's part found by the style type it is drawn with, as the parts that
// have no name of their own are found.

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
