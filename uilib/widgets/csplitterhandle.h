#pragma once

#include <QSplitterHandle>

#include "uilib/paint/cbuttondraw.h"
#include "uilib/style/cdrawable.h"

class CAnimationWidget;

// A splitter handle painted by the button painter, with hover and press
// animation; dragging it moves the splitter at once.
class CSplitterHandle : public QSplitterHandle, public CButtonDraw, public CDrawable
{
    Q_OBJECT

public:
    CSplitterHandle(int styleType, Qt::Orientation orientation, QSplitter *parent);
    ~CSplitterHandle() override;

    CAnimationWidget *animation() const;
    bool isPressed() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void applyStyle() override;

    using QWidget::rect;
    using QWidget::update;

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Private;
    Private *d;
};
