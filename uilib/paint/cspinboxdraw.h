#pragma once

#include "uilib/paint/cpaneldraw.h"

#include <memory>

class CDrawArrow;
class CPainter;
class QStyleOptionSpinBox;

// Painter of a spin box: the box of its frame and the two step buttons.
// On a QAbstractSpinBox it replaces Qt's frame and installs the proxy style
// that places the edit field and the buttons in the box.
class CSpinBoxDraw : public CPanelDraw
{
public:
    explicit CSpinBoxDraw(QWidget *spinBox);
    ~CSpinBoxDraw() override;

    CDrawArrow *upArrow() const;
    CDrawArrow *downArrow() const;

    // The step buttons; the frame is painted by the spin box itself.
    void paint(CPainter *painter, const QStyleOptionSpinBox *option);
    using CPanelDraw::paint;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
