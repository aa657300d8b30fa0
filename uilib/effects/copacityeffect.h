#pragma once

#include <QGraphicsEffect>
#include <QPointF>
#include <QPointer>

#include <memory>

// Paints its widget with an opacity and, while fading, slides the picture
// towards an edge. During a show or hide run it paints one cached snapshot.
class COpacityEffect : public QGraphicsEffect
{
    Q_OBJECT

public:
    class ForceRepaintEffect;

    explicit COpacityEffect(QWidget *widget);
    ~COpacityEffect() override;

    double opacity() const;
    void setOpacity(double opacity);

    // edge is a Qt::Edge value; a distance of 0 does not slide.
    void setSlideEdge(int edge, int distance);
    int slideEdge() const;
    int slideDistance() const;
    QPointF slideOffset() const;

    // On: the effect switches itself off while fully opaque.
    void setAutoDisable(bool autoDisable);
    bool autoDisable() const;

    void beginAnimation();
    void endAnimation();
    bool isAnimating() const;

    QWidget *widget() const;

protected:
    void draw(QPainter *painter) override;

    // The snapshot during a run, else a live picture of the source.
    QPixmap picture(QPoint *offset, PixmapPadMode mode);

private:
    bool snapshotValid() const;

    struct Private;
    std::unique_ptr<Private> d;
};

// Passes the picture through unchanged; put on scroll areas inside a fading
// widget so that their content keeps being painted into the snapshot.
class COpacityEffect::ForceRepaintEffect : public QGraphicsEffect
{
    Q_OBJECT

public:
    explicit ForceRepaintEffect(QWidget *widget);
    QWidget *widget() const;

protected:
    void draw(QPainter *painter) override;

private:
    QPointer<QWidget> m_widget;
};
