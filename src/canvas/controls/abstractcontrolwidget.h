#pragma once

#include <QRectF>
#include <QWidget>

class CButton;
class QColor;
class QHBoxLayout;
class WorkplaceView;
struct CornerRadii;

// A transparent button bar on the canvas view's viewport that keeps itself
// just above a scene rectangle (its anchor) while the view zooms or scrolls.
// The bar only offers buttons; its owner decides what they do and when the
// bar shows.
class AbstractControlWidget : public QWidget
{
    Q_OBJECT
public:
    explicit AbstractControlWidget(WorkplaceView *view);
    ~AbstractControlWidget() override;

    void setAnchorRect(const QRectF &rect);
    QRectF anchorRect() const;
    WorkplaceView *view() const;

    // Centred on the anchor, the bottom edge 19 pixels above its top.
    virtual void updatePosition();

protected:
    // The inner row of the bar, with no margins or spacing.
    QHBoxLayout *createRow();
    // A bar button keeping the theme's normal and hovered fills.
    CButton *createButton(const QString &icon, const QColor &pressed, const CornerRadii &radii);
    void addSeparator(QHBoxLayout *row);
    // Raised to 8 pixels inside the view, then lowered to 8 pixels inside
    // its far edges; the far edges win on a view too small for both.
    QPoint keptInsideView(const QPoint &pos) const;
    // Closed hand while a watched widget is pressed, open hand after.
    void showGrabCursor(QObject *watched, QEvent *event);

private:
    QRectF m_anchor;
    WorkplaceView *m_view;
};
