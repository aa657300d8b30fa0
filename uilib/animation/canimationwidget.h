/*
 * Pairs a boolean state with a progress value for hovering, pressing and checking, on top of what
 * the base class offers. Callers switch a state through its setter and follow the matching change
 * signal to repaint. The progress values are also Qt properties, so they can be read and written
 * by name through the meta-object system.
 */
#pragma once

#include "uilib/animation/canimationinactive.h"

// A forward declaration is enough because the parameters are taken by reference only; code that
// builds them needs the full type.
struct AnimationParams;

// Adds hovered, pressed and checked states to the disabled one. In watch
// mode 2 focus drives the checked state and the mouse the hovered state.
class CAnimationWidget : public CAnimationInactive
{
    Q_OBJECT
    Q_PROPERTY(double hoveredProgress READ hoveredProgress WRITE setHoveredProgress NOTIFY hoveredProgressChanged)
    Q_PROPERTY(double pressedProgress READ pressedProgress WRITE setPressedProgress NOTIFY pressedProgressChanged)
    Q_PROPERTY(double checkedProgress READ checkedProgress WRITE setCheckedProgress NOTIFY checkedProgressChanged)

public:
    CAnimationWidget(int watchMode, QObject *parent);
    ~CAnimationWidget() override;

    void setHovered(bool hovered, bool animate);
    void setPressed(bool pressed, bool animate);
    void setChecked(bool checked, bool animate);
    bool isHovered() const;
    bool isPressed() const;
    bool isChecked() const;

    double hoveredProgress() const;
    double pressedProgress() const;
    double checkedProgress() const;
    void setHoveredProgress(double progress);
    void setPressedProgress(double progress);
    void setCheckedProgress(double progress);
    bool hasHoveredProgress() const;
    bool hasPressedProgress() const;

    // Owner-set parameters survive theme changes.
    void setHoverAnimationParams(const AnimationParams &params);
    void setCheckAnimationParams(const AnimationParams &params);

    void applyStyle() override;

signals:
    void hoveredProgressChanged(double value);
    void pressedProgressChanged(double value);
    void checkedProgressChanged(double value);

protected:
    // Receives events only from objects on which this instance was installed as an event filter.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyWidgetStyle();

    struct Private;
    Private *d;
};
