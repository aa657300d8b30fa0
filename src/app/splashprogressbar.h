#pragma once

#include <QWidget>

// The start screen's progress bar. So far only the keep-alive that long
// constructors call between their steps; it does nothing yet.
class SplashProgressBar : public QWidget
{
public:
    static void keepAlive();
};
