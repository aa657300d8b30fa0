#pragma once

#include <QPixmap>
#include <QWidget>

#include "uilib/animation/canimationshow2.h"
#include "uilib/style/cdrawable.h"

// A soft shadow strip along one edge of a target widget. Attached lines
// (placement modes 1 outside and 2 inside the edge) are siblings of the
// target that follow its parent, visibility and geometry; a mode-0 line is
// an ordinary widget placed by a layout. Mouse events pass through it.
class CChadowLine : public QWidget, public CDrawable, public CAnimationShow2
{
    Q_OBJECT

public:
    CChadowLine(int styleType, Qt::Edge edge, int placementMode, QWidget *target, bool deferStyle = false);
    ~CChadowLine() override;

    void setShadowSize(int size);
    void setColor(const QColor &color);

    int shadowSize() const;
    QColor color() const;
    Qt::Edge edge() const;
    int placementMode() const;
    QWidget *target() const;

    void applyStyle() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void placeAtTarget(const QRect &targetGeometry);

    class Private;
    Private *d;
};

// A blurred square of side core + 2 * spread tinted with the colour; the
// shadow lines cut their ends and middle out of it.
QPixmap makeEdgeShadowImage(double ratio, int spread, int core, int radius, const QColor &color);
// The key under which a line of the given size keeps its image in the shared cache.
QString edgeShadowCacheKey(double ratio, int size, const QColor &color);
