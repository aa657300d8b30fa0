#pragma once

#include <QSplashScreen>

// The splash screen of the start-up: the product picture, a loading text
// whose dots grow one per tick, and the version. It stays at least the
// minimum time and then gives way to the main window.
class CStartScreen : public QSplashScreen
{
    Q_OBJECT
public:
    CStartScreen(const QRect &area, const QPixmap &picture, const QString &version, int minimumShowTime,
                 int tickInterval, int firstDotCount, int maxDotCount, bool autoFinish,
                 const QPoint &loadingOffset, const QPoint &versionOffset, const QColor &loadingColor,
                 const QColor &versionColor, bool versionAtLeft);
    ~CStartScreen() override;

    // Before the minimum time nothing happens; with auto finish the tick
    // ends the screen later with the main window.
    void finishWith(QWidget *window);

    QString loadingText() const;
    QString versionText() const;
    QRect loadingRect() const;
    QRect versionRect() const;

protected:
    void drawContents(QPainter *painter) override;

private:
    void tick();

    struct Private;
    Private *d;
};
