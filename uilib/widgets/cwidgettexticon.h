#pragma once

#include "uilib/paint/cbuttondraw.h"
#include "uilib/style/cdrawable.h"
#include "uilib/widgets/cwidgetbase.h"

class CAnimationWidget;
class CPainter;

// An icon and a text laid out and painted like a button, but passive: no
// hover, no presses (they reach the parent).
class CWidgetTextIcon : public CWidgetBase, public CButtonDraw, public CDrawable
{
public:
    CWidgetTextIcon(int styleType, const QString &iconPath, QWidget *parent = nullptr,
                    bool deferStyle = false);
    CWidgetTextIcon(int styleType, QWidget *parent = nullptr, bool deferStyle = false);
    ~CWidgetTextIcon() override;

    using QWidget::font;
    using QWidget::rect;
    using QWidget::update;

    CAnimationWidget *animation() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void sizeHintChanged(const QVariant &newValue) override;
    void applyStyle() override;

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

    virtual void paint(CPainter &painter);

private:
    class Private;
    Private *d;
};
