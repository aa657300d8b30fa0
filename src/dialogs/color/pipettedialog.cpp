/*
 * Runs a picking session between start() and stop(). An event filter on the whole application
 * watches keys, clicks and the canvas borders, while a timer keeps the preview up to date. The
 * filter ends the session by calling stop(), and a click on the canvas then emits the preview's
 * colour. The active flag keeps the two calls paired.
 */
#include "dialogs/color/pipettedialog.h"

#include "canvas/workplaceview.h"
#include "dialogs/color/pipettepreview.h"

#include "uilib/helpers/recthelpers.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

class PipetteDialog::Private
{
public:
    bool active = false;
    // Both belong to the canvas view, which may go first at shutdown.
    QPointer<WorkplaceView> view;
    QPointer<PipettePreview> preview;
    QCursor cursor;
    QTimer *timer = nullptr;
};

PipetteDialog::PipetteDialog(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    d->view = WorkplaceView::instance();
    d->preview = new PipettePreview(d->view);
    // The hotspot, the pixel that counts as the mouse position, is at 4, 19 in the picture.
    d->cursor = QCursor(QPixmap(QStringLiteral(":/svg/colorpicker.svg")), 4, 19);
    d->timer = new QTimer(this);
    d->timer->setInterval(10);
    connect(d->timer, &QTimer::timeout, this, [this] {
        if (d->preview)
            d->preview->updatePreview();
    });
}

PipetteDialog::~PipetteDialog()
{
    // Ends a running session first, or the override cursor would outlive this object.
    stop();
    // The pointer is null if the view has already deleted its child, and deleting null does
    // nothing.
    delete d->preview;
}

bool PipetteDialog::isActive() const
{
    return d->active;
}

PipettePreview *PipetteDialog::preview() const
{
    return d->preview;
}

void PipetteDialog::start()
{
    // Override cursors stack up, so a second start() would leave one behind after a single stop().
    if (d->active)
        return;
    QCoreApplication::instance()->installEventFilter(this);
    d->timer->start();
    if (d->view)
        d->view->setMode(WorkplaceView::AutoScrollDrag);
    QGuiApplication::setOverrideCursor(d->cursor);
    d->active = true;
}

void PipetteDialog::stop()
{
    if (!d->active)
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    d->timer->stop();
    if (d->preview) {
        d->preview->hide();
        d->preview->close();
    }
    // The view ends in NoDrag whatever mode it had before start().
    if (d->view)
        d->view->setMode(WorkplaceView::NoDrag);
    QGuiApplication::restoreOverrideCursor();
    d->active = false;
}

bool PipetteDialog::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            stop();
            return true;
        }
        break;
    case QEvent::MouseButtonPress: {
        // A hidden preview means the mouse is not over the canvas; the press just ends picking and
        // goes no further.
        if (!d->preview || d->preview->isHidden()) {
            stop();
            return true;
        }
        const QPoint global = static_cast<QMouseEvent *>(event)->globalPos();
        const bool onCanvas = d->view && globalRect(d->view).contains(global);
        // Read before stop() hides and closes the preview.
        const QColor color = d->preview->color();
        stop();
        // Outside the canvas the press goes on to the widget under it.
        if (!onCanvas)
            return false;
        // Emitted after stop(), so a slot finds isActive() false and may call start() again.
        emit colorSelected(color);
        return true;
    }
    case QEvent::Enter:
    case QEvent::Leave:
        // The filter sees these events for all widgets, but just the viewport's show or hide the
        // preview. They are passed on in either case.
        if (d->view && watched == d->view->viewport() && d->preview) {
            d->preview->setVisible(event->type() == QEvent::Enter);
            d->preview->raise();
        }
        break;
    default:
        break;
    }
    return false;
}
