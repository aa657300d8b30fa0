#pragma once

#include <QObject>

#include <functional>

class QAbstractScrollArea;
class QScrollBar;
class QWidget;

// Spreads every wheel turn over a viewport into a short glide of small wheel
// events sent to the scroll bars, and speeds up when the wheel spins fast.
// It swallows the viewport's own wheel events.
class CAnimationWheel : public QObject
{
    Q_OBJECT

public:
    explicit CAnimationWheel(QAbstractScrollArea *area);
    CAnimationWheel(QWidget *viewport, QScrollBar *horizontal, QScrollBar *vertical);
    ~CAnimationWheel() override;

    // A vertical turn scrolls horizontally and a horizontal one vertically.
    void setOrientationSwapped(bool swapped);

    // The clock in milliseconds since the epoch; tests drive time by hand.
    void setClock(std::function<qint64()> clock);

    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void step();

private:
    struct Private;
    Private *d;
};
