#pragma once

#include "uilib/widgets/cscrollarea.h"

// A scroll area of the side bar: it scrolls up and down only, and it is as
// wide as its content asks now. A plain scroll area keeps the first width its
// content asked for, which cuts controls whose texts, shown parts, rows or
// borrowed settings panels come later; the side bar takes its width from what
// it shows, so the width must follow.
class PanelScrollArea : public CScrollArea
{
    Q_OBJECT

public:
    explicit PanelScrollArea(QWidget *parent = nullptr);
    ~PanelScrollArea() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateGeometries();
};
