#pragma once

#include "uilib/paint/cbuttondraw.h"

#include <memory>

class CAnimationWidget;

class CPainter;
class QRect;

// One step button of a spin box: a full button painter with its own state
// animator, painted into a part of its owner's widget. It has no widget of
// its own, so layout and repaint requests go on to the owner.
class CDrawArrow : public CButtonDraw
{
public:
    explicit CDrawArrow(CPanelDraw *owner);
    ~CDrawArrow() override;

    void sizeHintChanged(const QVariant &newValue) override;
    void invalidate() override;
    void update() override;

    void paintAt(CPainter *painter, const QRect &rect, bool hovered, bool pressed, bool disabled);

    CPanelDraw *owner() const;
    const CAnimationWidget *animation() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
