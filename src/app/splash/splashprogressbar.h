#pragma once

#include <QScopedPointer>
#include <QWidget>

class QVariantAnimation;

// The thin bar at the bottom of the start screen: a yellow band that sweeps
// from left to right once every two seconds.
class SplashProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit SplashProgressBar(QWidget *parent = nullptr);
    ~SplashProgressBar() override;

    // Lets the start screen repaint while long work runs on the GUI thread:
    // processes timers, paint and posted events, at most once per 33 ms and
    // only while the start screen is visible. User input and network replies
    // wait. GUI thread only.
    static void keepAlive();

    // The sweep: its value (0 to 1) is the band's place.
    QVariantAnimation *animation() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class Private;
    QScopedPointer<Private> d;
};

// Shows the library's start screen with the product picture and the bar.
void showSplash(int minimumShowTime, bool autoFinish);
