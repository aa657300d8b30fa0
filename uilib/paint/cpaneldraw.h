#pragma once

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QVariant>
#include <QVector>

#include <memory>

#include "uilib/animation/canimationshow2.h"
#include "uilib/paint/cornerradii.h"
#include "uilib/paint/paintmetatypes.h"
#include "uilib/style/statecolors.h"

class CAnimationWidget;
class CPainter;
class QColor;
class QWidget;

// A CSS-like box for a widget: margins, a border with four widths, corner
// radii and state colours, padding around the content, and a background that
// follows the widget's state. The progress values come from the widget's
// CAnimationWidget; the painter itself owns no animation.
class CPanelDraw : public CAnimationShow2
{
public:
    explicit CPanelDraw(QWidget *widget);
    ~CPanelDraw() override;

    virtual void setMargins(const QMargins &margins);
    virtual QMargins padding() const;
    virtual void setPadding(const QMargins &padding);
    virtual QSize sizeHint() const;
    virtual QSize minimumSizeHint() const;
    // Recomputes the content rectangle when the geometry changed.
    virtual void updateLayout();
    // After a change of something the size hint depends on; gets the new value.
    virtual void sizeHintChanged(const QVariant &newValue);
    virtual void invalidate();
    virtual void update();

    void setBorderWidths(const QMargins &widths);
    void setBorderRadius(const CornerRadii &radii);
    void setSize(QSize size);
    void setRect(const QRect &rect);
    void setBorderColors(const StateColors &colors);
    void setBackgroundColors(const StateColors &colors);
    void setBorderDashPattern(const QVector<qreal> &pattern, qreal offset);
    void setFillInsideBorder(bool fillInsideBorder);

    QMargins margins() const;
    QMargins borderWidths() const;
    CornerRadii borderRadius() const;
    StateColors borderColors() const;
    StateColors backgroundColors() const;
    QVector<qreal> borderDashPattern() const;
    qreal borderDashOffset() const;
    bool fillInsideBorder() const;
    QRect rect() const;
    QRect contentRect() const;
    QWidget *widget() const;

    void paintAnimated(CPainter *painter, const CAnimationWidget *animation);
    virtual void paint(CPainter *painter, const QColor &border, const QColor &background);

protected:
    bool isDirty() const;

private:
    void changeGeometry(const QVariant &newValue);

    struct Private;
    std::unique_ptr<Private> d;
};
