#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class WorkplaceView;

// The pipette's round magnifier: the scene pixels around the cursor sixteen
// times enlarged, with the name of the colour under the centre. It lives on
// the canvas view and follows the cursor, flipping to the other side of it
// near the view's edges.
class PipettePreview : public QWidget
{
    Q_OBJECT

public:
    // Bits of the placement: left of the cursor, above it.
    enum Placement { Left = 0x01, Above = 0x10 };

    explicit PipettePreview(WorkplaceView *view);
    ~PipettePreview() override;

    // Samples the scene under the cursor and moves beside it.
    void updatePreview();

    QColor color() const;
    QPixmap sample() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void place(const QPoint &cursor);

    QPointer<WorkplaceView> m_view;
    QColor m_color;
    QPixmap m_sample;
    int m_placement = Above;
};
