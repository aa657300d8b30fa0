#pragma once

#include "document/graphicsitem.h"
#include "document/graphicsobject.h"

// A copy of an item of class Item presenting a copy of its object, with the
// source's rectangle, rotation and transform, still in the state Creating.
template<typename Item>
Item *cloneItem(const GraphicsItem &source)
{
    auto *copy = new Item(new GraphicsObject(*source.object()));
    copy->setRect(source.rect());
    copy->setRotation(source.rotation());
    copy->setTransform(source.transform());
    return copy;
}
