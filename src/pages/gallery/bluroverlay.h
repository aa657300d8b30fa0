#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

// A blurred, darkened picture of the grid that lies between the grid and
// the viewer. The picture is made on the first paint after each
// invalidation and reused until the next.
class BlurOverlay : public QWidget
{
    Q_OBJECT
public:
    BlurOverlay(QWidget *source, QWidget *parent = nullptr);
    ~BlurOverlay() override;

    void invalidate();
    bool hasSnapshot() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    double m_opacity = 1.0;
    int m_blurRadius = 0;
    QPointer<QWidget> m_source;
    QPixmap m_snapshot;
    bool m_busy = false;
};
