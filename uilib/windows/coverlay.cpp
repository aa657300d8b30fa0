/*
 * Fades a coloured sheet over the parent widget. setVisible only starts the animation; each
 * progress step then shows or hides the real widget and repaints it, so the sheet stays on screen
 * until a fade-out has reached zero. A watcher on the parent keeps the sizes equal.
 */
#include "uilib/windows/coverlay.h"

#include "uilib/animation/canimationprogress.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/watchers/ceventgeom.h"

#include <QPainter>
#include <QPointer>
#include <QtMath>

class COverlay::Private
{
public:
    QColor color;
    CAnimationProgress *progress = nullptr;
    QPointer<CEventGeom> parentWatcher;
};

COverlay::COverlay(QWidget *parent)
    : QWidget(parent)
    , CDrawable(-1)
    , d(new Private)
{
    d->progress = new CAnimationProgress(
        this, AnimationParams(QEasingCurve::OutCubic, 150, QEasingCurve::InCubic, 350, 0.0, 1));
    // Comes before the connection, so the reset does not reach the handler below.
    d->progress->reset();
    connect(d->progress, &CAnimationProgress::progressChanged, this, [this](double p) {
        if (qAbs(p) <= 1e-12) {
            QWidget::setVisible(false);
        } else {
            QWidget::setVisible(true);
            update();
        }
    });

    if (parent) {
        // The watcher belongs to the parent; the overlay removes it when it goes.
        d->parentWatcher = new CEventGeom(parent, 0);
        connect(d->parentWatcher.data(), &CEventGeom::geometryChanged, this,
                [this](QRect rect) { resize(rect.size()); });
        // Cover a parent that already has its size, not only after its next change.
        resize(parent->size());
    }

    // An explicit hide keeps Qt from showing this child along with its parent. The qualified call
    // bypasses the override, which would start a fade.
    QWidget::setVisible(false);
    applyStyle();
}

COverlay::~COverlay()
{
    // The parent may have destroyed the watcher already; the pointer is then null and the delete
    // does nothing.
    delete d->parentWatcher.data();
    delete d;
}

void COverlay::setVisible(bool visible)
{
    if (visible) {
        // Siblings created or raised since the last fade would otherwise cover the sheet.
        raise();
        d->progress->playForward();
    } else {
        d->progress->playBackward();
    }
}

void COverlay::applyStyle()
{
    if (Cpalette *theme = CStyle::current()) {
        d->progress->setAnimationParams(theme->animationParams(4));
        d->color = theme->color(5);
    }
    update();
}

QColor COverlay::color() const
{
    return d->color;
}

double COverlay::progress() const
{
    return d->progress->progress();
}

void COverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The opacity multiplies the colour's own alpha: an alpha of 0.5 at progress 0.4 paints at
    // 0.2.
    painter.setOpacity(d->progress->progress());
    painter.fillRect(rect(), d->color);
}
