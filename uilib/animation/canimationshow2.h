#pragma once

#include <QPointer>

#include <memory>

#include "uilib/animation/canimationprogress.h"

class QWidget;

// Animated show and hide for panel-like widgets: a progress from 0 to 1
// becomes the widget's opacity; the widget is shown as soon as the progress
// leaves 0 and hidden when a hide run reaches 0.
class CAnimationShow2
{
public:
    class VisibilityAnimator;

    explicit CAnimationShow2(QWidget *widget);
    virtual ~CAnimationShow2();

    virtual void setVisibleAnimated(bool visible, bool animate);
    // Called when an animated show has finished.
    virtual void showFinished();

    void showAnimated();
    void hideAnimated();
    // edge is a Qt::Edge value; windows do not slide.
    void setSlideEdge(int edge, int distance);

    VisibilityAnimator *visibilityAnimator() const;

private:
    void ensureAnimator();

    struct Private;
    std::unique_ptr<Private> d;
};

class CAnimationShow2::VisibilityAnimator : public CAnimationProgress
{
    Q_OBJECT

public:
    explicit VisibilityAnimator(QWidget *widget);

    // The widget's opacity now; gives a widget without any effect an opacity effect.
    static double currentOpacity(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyProgress(double progress);

    QPointer<QWidget> m_widget;
};
