#pragma once

#include "uilib/style/statecolors.h"
#include "uilib/widgets/cscrollbar.h"

class QAbstractScrollArea;

// A thin overlay bar over an area's edge that mirrors the area's hidden
// bar, widens while the cursor rests on it and is present only while there
// is something to scroll. Mode 1 reserves a content margin under the bar.
class CAnimationScrollBar : public CScrollBar
{
    Q_OBJECT

public:
    CAnimationScrollBar(int styleType, QAbstractScrollArea *area, int mode, Qt::Orientation orientation,
                        QWidget *parent = nullptr, bool deferStyle = false);
    ~CAnimationScrollBar() override;

    void setTrackColor(const QColor &color);
    void setHandleColors(const StateColors &colors);
    QColor trackColor() const;
    StateColors handleColors() const;

    // The hover progress that widens the bar and the thickness it answers.
    double expandProgress() const;
    int extent() const;

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void placeOverArea();
    void reserveContentMargin(bool available);

    struct Private;
    Private *d;
};

// Gives the area overlay bars for every orientation that is not switched
// off, unless it has a library scroll bar already.
void installAnimationScrollBars(int styleType, QAbstractScrollArea *area, int mode);
