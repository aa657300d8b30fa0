#pragma once

#include <QSpinBox>

#include <memory>

#include "uilib/paint/cspinboxdraw.h"
#include "uilib/style/cdrawable.h"
#include "uilib/watchers/ceventfocus1.h"

class CAnimationWidget;

// A spin box drawn by the library's painters that turns the keys a form
// needs (Return, Escape, Left and Right at the ends of the text) and presses
// on its step buttons into calls of the virtual operations below.
template<class SpinBox>
class CSpinBoxBase : public SpinBox, public CSpinBoxDraw, public CDrawable, public CEventFocus1
{
public:
    CSpinBoxBase(int styleType, QWidget *parent);
    ~CSpinBoxBase() override;

    CAnimationWidget *animation() const;

    using QWidget::minimumSizeHint;
    using QWidget::rect;
    using QWidget::sizeHint;
    using QWidget::update;

protected:
    bool event(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

    void invalidate() override;

    virtual void enterPressed() = 0;
    virtual void escPressed() = 0;
    virtual void prevWidgetRequested() = 0;
    virtual void nextWidgetRequested() = 0;
    virtual void buttonPressed() = 0;
    virtual void buttonReleased() = 0;
    virtual void focused(Qt::FocusReason reason) = 0;
    virtual void focusLost() = 0;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

extern template class CSpinBoxBase<QSpinBox>;
