/*
 * Gives the keep-alive an empty body, so calls return at once.
 */
#include "app/splashprogressbar.h"

void SplashProgressBar::keepAlive()
{
}
