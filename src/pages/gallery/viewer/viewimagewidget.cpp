/*
 * Shows one picture file at a time and plays it when it is animated. showFile puts up what the
 * manager has cached, or a preview, and requests the rest; the manager's signals deliver it later
 * and are dropped when the path has changed meanwhile. Whatever reaches the screen, a still, an
 * animation frame or a text in place of a picture, passes through showCurrentImage. Along with the
 * picture goes the identity of the file it was decoded from, which callers can compare with the
 * disk before they act on the file.
 */
#include "pages/gallery/viewer/viewimagewidget.h"

#include "app/imageanimation.h"
#include "app/imagefilereader.h"
#include "pages/gallery/fileidentity.h"
#include "pages/gallery/loader/imagemanager.h"
#include "pages/gallery/viewer/graphicsimageitem.h"
#include "pages/gallery/viewer/previewwidget.h"
#include "uilib/paint/cpainter.h"
#include "uilib/paint/paintprimitives.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/cwidgettext.h"

#include <QFileInfo>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

class ViewImageWidget::Private
{
public:
    ImageManager *manager = nullptr;
    QImage current;
    PreviewWidget *view = nullptr;
    CWidgetText *errorLabel = nullptr;
    QString path;
    // The file as it was when the picture on screen was decoded from it;
    // while none is, as it was when it was asked for.
    FileIdentity shown;
    // The loader has the picture under way: nothing to show is no failure yet.
    bool loading = false;
    // The frames being played; frame is the index of the one on screen, and the delays share that
    // index.
    ImageAnimation animation;
    int frame = 0;
    QTimer *frameTimer = nullptr;
};

ViewImageWidget::ViewImageWidget(ImageManager *manager, QWidget *parent)
    : QWidget(parent)
    , d(new Private)
{
    d->manager = manager;
    d->view = new PreviewWidget(this);
    d->errorLabel = new CWidgetText(1072, this);
    d->errorLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The text names the file: a long name wraps, anywhere, rather than
    // widen the window.
    d->errorLabel->setWordWrap(true);
    d->errorLabel->setWrapAnywhere(true);
    d->errorLabel->hide();
    d->frameTimer = new QTimer(this);
    d->frameTimer->setObjectName(QStringLiteral("frameTimer"));
    // Frames have delays of their own, so showNextFrame starts the timer again for each one.
    d->frameTimer->setSingleShot(true);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->view);
    layout->addWidget(d->errorLabel);
    // Focus given to this widget goes to the view, whose keyPressEvent uses the arrows to scroll
    // and passes on the rest.
    setFocusProxy(d->view);

    connect(d->frameTimer, &QTimer::timeout, this, &ViewImageWidget::showNextFrame);
    connect(manager, &ImageManager::imageLoaded, this, [this](const QImage &image, const QString &path) {
        // The user has moved on to another file since this one was requested.
        if (path != d->path)
            return;
        d->loading = false;
        d->current = image;
        // The loader's record; a picture too big for its cache was decoded just now.
        if (d->manager->cachedImage(path, &d->shown).isNull())
            d->shown = FileIdentity::of(path);
        // The mode stays: in mode 0 the full picture is fitted anew in place of the preview, while
        // a zoom chosen meanwhile is kept.
        showCurrentImage(false);
    });
    connect(manager, &ImageManager::animationLoaded, this,
            [this](const ImageAnimation &animation, const QString &path) {
                if (path != d->path || animation.frames.isEmpty())
                    return;
                if (d->manager->cachedAnimation(path, &d->shown).frames.isEmpty())
                    d->shown = FileIdentity::of(path);
                startAnimation(animation);
            });
}

ViewImageWidget::~ViewImageWidget() = default;

void ViewImageWidget::showFile(const QString &path)
{
    setVisible(true);
    // Otherwise a pending timeout would put a frame of the previous file over the new picture.
    d->frameTimer->stop();
    d->path = path;
    d->loading = false;
    // Taken before the lookups, which are handed the same record to fill in with the file state
    // behind their picture.
    d->shown = FileIdentity::of(path);
    d->current = d->manager->cachedImage(path, &d->shown);
    if (d->current.isNull()) {
        d->current = d->manager->cachedPreview(path, &d->shown);
        d->manager->requestImage(path);
        // Must be set before showCurrentImage, which would otherwise report a failure when there
        // is no preview either.
        d->loading = true;
    }
    showCurrentImage(true);
    // The still picture is already up, so an animation that has yet to load leaves no gap.
    if (QImageReader(path).supportsAnimation()) {
        const ImageAnimation animation = d->manager->cachedAnimation(path, &d->shown);
        if (animation.frames.isEmpty())
            d->manager->requestAnimation(path);
        else
            startAnimation(animation);
    }
    // Waits for the event loop, so that the focus is taken after the handlers that led here have
    // finished.
    QTimer::singleShot(0, this, [this] { setFocus(); });
}

void ViewImageWidget::closeView()
{
    hide();
    clearAnimation();
}

void ViewImageWidget::setZoom(int percent)
{
    // Set before the scale: in mode 0 a resize that follows the new scale would fit the page
    // again.
    d->view->setZoomMode(3);
    d->view->setZoom(percent);
}

void ViewImageWidget::retranslate()
{
    // The text in place of a picture is composed on each showing, so showing again renews it.
    showCurrentImage(false);
}

QString ViewImageWidget::currentPath() const
{
    return d->path;
}

QImage ViewImageWidget::currentImage() const
{
    return d->current;
}

FileIdentity ViewImageWidget::shownIdentity() const
{
    return d->shown;
}

ViewImageWidget::PreviewWidget *ViewImageWidget::view() const
{
    return d->view;
}

CWidgetText *ViewImageWidget::errorLabel() const
{
    return d->errorLabel;
}

void ViewImageWidget::wheelEvent(QWheelEvent *event)
{
    // The view accepts the wheel events it gets, so this serves those outside it, as when the text
    // stands in its place.
    if (event->modifiers() == Qt::NoModifier)
        emit wheelChanged(event->angleDelta().y());
}

void ViewImageWidget::mouseReleaseEvent(QMouseEvent *)
{
    // The view accepts its own releases and decides about closing itself; this one answers clicks
    // that did not go to it.
    emit viewClose();
}

void ViewImageWidget::paintEvent(QPaintEvent *)
{
    Cpalette *theme = CStyle::current();
    if (!d->errorLabel->isVisible() || !theme)
        return;
    const QRect label = d->errorLabel->geometry();
    // Measures the text with the label's own wrapping, so the bubble hugs the words and not the
    // whole label.
    QRect bubble = QFontMetrics(d->errorLabel->font())
                       .boundingRect(label, Qt::AlignCenter | Qt::TextWrapAnywhere, d->errorLabel->text());
    bubble.adjust(-20, -8, 20, 8);

    CPainter canvas(this);
    QPainter *painter = canvas.painter();
    const qreal ratio = canvas.devicePixelRatio();
    // Rounds the line to whole device pixels: a metric of 1 at ratio 1.5 gives 2 device pixels, or
    // 1.33 logical ones.
    const qreal width = qRound(theme->metric(7) * ratio) / ratio;
    painter->setPen(QPen(QBrush(theme->color(10)), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter->setBrush(theme->color(6));
    drawRoundedRect(painter, bubble, theme->metric(1000), true);
}

void ViewImageWidget::showCurrentImage(bool fit)
{
    QGraphicsScene *scene = d->view->scene();
    // This deletes the previous item, which the scene owns.
    scene->clear();
    auto *item = new PreviewWidget::GraphicsImageItem(d->current);
    // Must come before fitToPage, which measures the scene's rectangle.
    scene->setSceneRect(item->sceneBoundingRect());
    // Mode 0 makes fitToPage act; without fit, a zoom the user has set survives the change of
    // picture.
    if (fit)
        d->view->setZoomMode(0);
    d->view->fitToPage();
    scene->addItem(item);

    d->view->setVisible(!d->current.isNull());
    d->errorLabel->setVisible(d->current.isNull());
    // With no file yet there is nothing to tell, nor to ask the disk.
    if (d->current.isNull())
        d->errorLabel->setText(d->path.isEmpty() ? QString() : d->loading ? loadingText() : failureText());
    update();
}

QString ViewImageWidget::loadingText() const
{
    return QStringLiteral("Открываем файл «%1»…").arg(QFileInfo(d->path).fileName());
}

QString ViewImageWidget::failureText() const
{
    const QString name = QFileInfo(d->path).fileName();
    // A picture beyond the pixel limit is told apart from a damaged one.
    const QSize large = ImageFileReader::sizeOverLimit(d->path);
    if (large.isValid())
        return QStringLiteral("Мы не можем открыть файл «%1».\n").arg(name) + ImageFileReader::overLimitText(large);
    return QStringLiteral("Мы не можем правильно открыть этот файл.\n"
                          "Скорее всего файл «%1» поврежден.")
        .arg(name);
}

void ViewImageWidget::startAnimation(const ImageAnimation &animation)
{
    if (animation.frames.isEmpty())
        return;
    d->animation = animation;
    // Frame 0 is not drawn here: the picture already up stands for it until its delay has passed.
    d->frame = 0;
    d->frameTimer->start(d->animation.delays.value(0));
}

void ViewImageWidget::clearAnimation()
{
    d->animation = ImageAnimation();
    d->frame = 0;
    d->frameTimer->stop();
}

void ViewImageWidget::showNextFrame()
{
    if (d->animation.frames.isEmpty())
        return;
    // Wraps round: with three frames the index runs 1, 2, 0 and so on, until the timer is stopped.
    d->frame = (d->frame + 1) % d->animation.frames.size();
    d->current = d->animation.frames.at(d->frame);
    // Started before the drawing, so that the time it takes counts towards the delay.
    d->frameTimer->start(d->animation.delays.value(d->frame));
    showCurrentImage(false);
}
