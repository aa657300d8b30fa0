/*
 * Declares the radio indicator of an animated icon, set up through plain setters and drawn on
 * demand by paint(). As a CDrawable it can be styled from the current palette, and as a CIcon it
 * is painted through the common icon interface.
 */
#pragma once

#include "uilib/icons/canimationicon.h"
#include "uilib/icons/cicon.h"
#include "uilib/style/cdrawable.h"
#include "uilib/style/statecolors.h"

// A ring whose dot grows from the centre as the checked progress grows.
class CAnimationIcon::RadioIcon : public CIcon, public CDrawable
{
public:
    RadioIcon();
    ~RadioIcon() override;

    bool isValid() const override;
    QPixmap paint(double devicePixelRatio, const QSize &size, const QColor &tint,
                  const CAnimationWidget *animation) const override;
    void applyStyle() override;

    using CIcon::setPath;
    using CIcon::setSize;
    // Distance from the icon's pixel-aligned bounds to the full-size dot, the same on each side.
    void setDotInset(int inset);
    // The width of the ring.
    void setBorderWidth(int width);
    void setFillColors(const StateColors &colors);
    void setBorderColors(const StateColors &colors);
    void setDotColors(const StateColors &colors);

    int dotInset() const;
    int borderWidth() const;
    StateColors fillColors() const;
    StateColors borderColors() const;
    StateColors dotColors() const;

private:
    struct Private;
    // Created in the constructor and deleted in the destructor.
    Private *d;
};
