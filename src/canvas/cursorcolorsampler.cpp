/*
 * Finds the screen under a global point, then grabs a single pixel there and reads its colour.
 */
#include "canvas/cursorcolorsampler.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

CursorColorSampler::~CursorColorSampler() = default;

QColor CursorColorSampler::sample(const QPoint &globalPos) const
{
    // Without a display there is nothing on screen to read.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return QColor();
    QScreen *found = nullptr;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        if (screen->geometry().contains(globalPos))
            found = screen;
    }
    if (!found)
        return QColor();
    // The grab counts from the screen's own corner: on a screen starting at (1920, 0), global
    // (2000, 50) becomes (80, 50). Window 0 stands for the whole screen.
    const QPoint local = globalPos - found->geometry().topLeft();
    const QImage pixel = found->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
    return pixel.isNull() ? QColor() : pixel.pixelColor(0, 0);
}
