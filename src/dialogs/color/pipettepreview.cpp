/*
 * Shows the scene pixels around the mouse as a round magnifier beside the cursor. updatePreview()
 * drives it: it maps the cursor into view and scene coordinates, shows or hides the widget,
 * renders a small square of the scene into m_sample, takes m_color from its middle, moves the
 * widget and asks for a repaint. paintEvent() draws only from those stored values. m_placement
 * carries over from one move to the next.
 */
#include "dialogs/color/pipettepreview.h"

#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"

#include <QCursor>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// Scene pixels on each side of the one under the cursor.
constexpr int SampleRadius = 5;
// Odd, so that one pixel is the exact middle: 2 * 5 + 1 = 11, with index 5 at the centre.
constexpr int SampleSize = 2 * SampleRadius + 1;

} // namespace

PipettePreview::PipettePreview(WorkplaceView *view)
    : QWidget(view)
    , m_view(view)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The cursor sits on the magnifier's corner: it must stay over the canvas.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // 176 is 11 * 16, so the integer divisions in paintEvent() leave no remainder and the grid
    // lines fall on the edges of the enlarged pixels.
    setFixedSize(176, 176);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 12);
    QColor shadowColor(Qt::black);
    shadowColor.setAlphaF(0.25);
    shadow->setColor(shadowColor);
    setGraphicsEffect(shadow);
    // Hidden explicitly, so that showing the view does not show it too; updatePreview() brings it
    // up.
    hide();
}

PipettePreview::~PipettePreview() = default;

QColor PipettePreview::color() const
{
    return m_color;
}

QPixmap PipettePreview::sample() const
{
    return m_sample;
}

void PipettePreview::updatePreview()
{
    WorkplaceView *view = m_view;
    if (!view)
        return;
    const QPoint global = QCursor::pos();
    const QPoint cursor = view->mapFromGlobal(global);
    // Two mappings of one position: place() needs the view's own coordinates, while mapToScene()
    // expects the viewport's.
    const QPoint point = view->mapToScene(view->viewport()->mapFromGlobal(global)).toPoint();
    const QRectF area(point.x() - SampleRadius, point.y() - SampleRadius, SampleSize, SampleSize);

    RenderEngine *engine = view->renderEngine();
    if (!engine)
        return;
    const bool overScene = engine->sceneRect().contains(point);
    // Equal only when the state has to change: over the scene but hidden, or off it but shown.
    if (overScene == isHidden()) {
        setVisible(overScene);
        if (overScene)
            raise();
    }

    QImage image(SampleSize, SampleSize, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and render() need not cover them all.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // Off while the sample is rendered, or its squares would be read as picture colours where
        // the scene is transparent.
        engine->setCheckerboardVisible(false);
        engine->invalidate(engine->sceneRect(), QGraphicsScene::BackgroundLayer);
        // Source and target are both 11 by 11, so one scene pixel lands on one image pixel.
        engine->render(&painter, QRectF(image.rect()), area, Qt::IgnoreAspectRatio);
        engine->setCheckerboardVisible(true);
    }
    m_sample = QPixmap::fromImage(image);
    // QColor(QRgb) drops the alpha: a transparent spot gives black.
    m_color = QColor(image.pixel(SampleRadius, SampleRadius));

    place(cursor);
    update();
}

void PipettePreview::place(const QPoint &cursor)
{
    const int w = width();
    const int h = height();
    const QRect bounds = m_view->rect();
    // Between the two edge zones the old side is kept, so the magnifier does not jump about. With
    // a view 1000 wide, x above 824 sets Left, x below 176 clears it by masking with the other
    // bit, and 500 changes nothing. Height works alike.
    if (bounds.width() < cursor.x() + w)
        m_placement |= Left;
    if (cursor.x() < w)
        m_placement &= Above;
    if (bounds.height() < cursor.y() + h)
        m_placement |= Above;
    if (cursor.y() < h)
        m_placement &= Left;

    QPoint topLeft = cursor;
    if (m_placement & Left)
        topLeft.rx() -= w;
    if (m_placement & Above)
        topLeft.ry() -= h;
    move(topLeft);
}

void PipettePreview::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);

    QPainterPath clip;
    clip.addEllipse(QRectF(0, 0, w, h));
    painter.setClipPath(clip);
    // Fast transformation repeats the nearest pixel and keeps the squares sharp.
    if (!m_sample.isNull())
        painter.drawPixmap(0, 0, m_sample.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation));

    QColor grid(50, 50, 50);
    grid.setAlphaF(0.2);
    painter.setPen(grid);
    for (int i = 1; i < SampleSize; ++i) {
        painter.drawLine(0, i * (h / SampleSize), w, i * (h / SampleSize));
        painter.drawLine(i * (w / SampleSize), 0, i * (w / SampleSize), h);
    }

    // The centre cell's frame: white outside black, visible on any colour.
    const int cellX = w * SampleRadius / SampleSize;
    // Multiplied before dividing: 176 * 5 / 11 = 80, the start of the sixth cell.
    const int cellY = h * SampleRadius / SampleSize;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::white);
    painter.drawRect(cellX - 1, cellY - 1, w / SampleSize + 2, h / SampleSize + 2);
    painter.setPen(Qt::black);
    painter.drawRect(cellX, cellY, w / SampleSize, h / SampleSize);

    // Switched on only here, so that the grid and frame above stay crisp.
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect label(38, 131, 100, 24);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1c1d1e));
    painter.drawRoundedRect(label, 12, 12);
    QFont font(QStringLiteral("Roboto"));
    font.setPointSize(12);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(label, Qt::AlignCenter, m_color.name().toUpper());

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x888888), 2));
    painter.drawEllipse(rect());
    painter.setPen(QPen(Qt::black, 1));
    painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
}
