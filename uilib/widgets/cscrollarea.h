#pragma once

#include <QMargins>
#include <QScrollArea>

#include "uilib/style/cdrawable.h"

class CAnimationWheel;
class CShadowInner;

// A frameless, transparent scroll area with smooth wheel scrolling, edge
// shadows, hover tracking for moving content, bringing rectangles into view
// with margins, and an optional auto-size mode in which it takes the size of
// its content.
class CScrollArea : public QScrollArea, public CDrawable
{
    Q_OBJECT

public:
    explicit CScrollArea(int styleType, QWidget *parent = nullptr, bool deferStyle = false);
    ~CScrollArea() override;

    void ensureWidgetVisible(QWidget *widget, bool animated);
    void ensureRectVisible(const QRect &rect, bool animated);
    using QScrollArea::ensureWidgetVisible;

    void setVisibleMargins(const QMargins &margins);
    QMargins visibleMargins() const;

    // The content widget must be set first.
    void setAutoSizeEnabled(bool on);
    bool isAutoSizeEnabled() const;

    CShadowInner *shadowInner() const;
    CAnimationWheel *animationWheel() const;
    QRect visibleWidgetRect() const;

    void applyStyle() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void showed();
    void hided();
    void visibilityChanged(bool visible);
    void moved(QPoint pos);
    void resized(QSize size);
    void geometryChanged(QRect geometry);
    void autoSizeEnabledChanged(bool value);
    void visibleWidgetRectChanged(QRect rc);

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateVisibleRect();

    class Private;
    Private *d;
};
