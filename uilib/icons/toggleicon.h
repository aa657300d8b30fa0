#pragma once

#include "uilib/icons/canimationicon.h"
#include "uilib/icons/cicon.h"
#include "uilib/style/cdrawable.h"
#include "uilib/style/statecolors.h"

// A track whose knob slides across as the checked progress grows; the knob
// carries a cross that turns into a check half-way.
class CAnimationIcon::ToggleIcon : public CIcon, public CDrawable
{
public:
    ToggleIcon();
    ~ToggleIcon() override;

    bool isValid() const override;
    QPixmap paint(double devicePixelRatio, const QSize &size, const QColor &tint,
                  const CAnimationWidget *animation) const override;
    void applyStyle() override;

    using CIcon::setPath;
    using CIcon::setSize;
    void setKnobInset(int inset);
    void setTrackColors(const StateColors &colors);
    void setKnobColors(const StateColors &colors);

    int knobInset() const;
    StateColors trackColors() const;
    StateColors knobColors() const;

    // The knob's rectangle and the glyph's opacity at a checked progress, in r.
    static QRectF knobRect(const QRectF &r, int inset, double t);
    static double glyphOpacity(double t);

private:
    struct Private;
    Private *d;
};
