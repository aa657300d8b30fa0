#pragma once

#include <QPainterPath>

#include "uilib/icons/canimationicon.h"
#include "uilib/icons/cicon.h"
#include "uilib/style/cdrawable.h"
#include "uilib/style/statecolors.h"

// A rounded box whose check mark is stroked from its start as the checked
// progress grows.
class CAnimationIcon::CheckBoxIcon : public CIcon, public CDrawable
{
public:
    CheckBoxIcon();
    ~CheckBoxIcon() override;

    bool isValid() const override;
    QPixmap paint(double devicePixelRatio, const QSize &size, const QColor &tint,
                  const CAnimationWidget *animation) const override;
    void applyStyle() override;

    using CIcon::setPath;
    using CIcon::setSize;
    void setBorderWidth(int width);
    void setCornerRadius(int radius);
    void setMarkWidth(double width);
    // Also keeps the path's length, which the stroke animation needs.
    void setMarkPath(const QPainterPath &path);
    void setFillColors(const StateColors &colors);
    void setBorderColors(const StateColors &colors);
    void setMarkColors(const StateColors &colors);

    int borderWidth() const;
    int cornerRadius() const;
    double markWidth() const;
    QPainterPath markPath() const;
    StateColors fillColors() const;
    StateColors borderColors() const;
    StateColors markColors() const;

private:
    struct Private;
    Private *d;
};
