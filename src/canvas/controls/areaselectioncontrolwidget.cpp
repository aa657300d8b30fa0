/*
 * Builds the three-button bar for a selected area and places it above that area. A button and its
 * shortcut emit the same signal, and the editing is left to whoever is connected. The bar starts
 * hidden but already sized, since updatePosition() computes from its width and height. Mouse
 * events of the buttons come through eventFilter(), which changes the cursor and lets them pass.
 */
#include "canvas/controls/areaselectioncontrolwidget.h"

#include "app/theme/style.h"
#include "canvas/workplaceview.h"
#include "uilib/paint/cornerradii.h"
#include "uilib/widgets/cbutton.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QShortcut>

#include <cmath>

namespace {

constexpr int kBarGap = 12;
const QColor kGreen(95, 174, 17, 59);
const QColor kPink(255, 210, 207);

} // namespace

class AreaSelectionControlWidget::Private
{
public:
    CButton *remove = nullptr;
    CButton *cut = nullptr;
    CButton *copy = nullptr;
};

AreaSelectionControlWidget::AreaSelectionControlWidget(WorkplaceView *view)
    : AbstractControlWidget(view)
    , d(new Private)
{
    // Parts of the bar that no child paints show the canvas, and the shadow follows the painted
    // shape instead of a full rectangle.
    setAttribute(Qt::WA_TranslucentBackground);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, qRound(0.25 * 255)));
    setGraphicsEffect(shadow);

    QHBoxLayout *row = createRow();
    d->remove = createButton(QStringLiteral(":/svg/remove.svg"), kPink, CornerRadii(16, 0, 0, 16));
    row->addWidget(d->remove);
    addSeparator(row);
    d->cut = createButton(QStringLiteral(":/svg/cut.svg"), kGreen, CornerRadii());
    row->addWidget(d->cut);
    addSeparator(row);
    d->copy = createButton(QStringLiteral(":/svg/copy.svg"), kGreen, CornerRadii(0, 16, 16, 0));
    row->addWidget(d->copy);
    setCursor(Style::cursor(2));

    // Shortcuts of a hidden widget do not fire: the keys are the bar's only while it shows.
    connect(new QShortcut(QKeySequence(Qt::Key_Delete), this), &QShortcut::activated, this,
            &AreaSelectionControlWidget::removed);
    // Shortcuts default to the window's context, so the keys work without the bar having the
    // focus.
    connect(new QShortcut(QKeySequence(Qt::CTRL + Qt::Key_X), this), &QShortcut::activated, this,
            &AreaSelectionControlWidget::cuted);
    connect(new QShortcut(QKeySequence(Qt::CTRL + Qt::Key_C), this), &QShortcut::activated, this,
            &AreaSelectionControlWidget::copied);
    connect(d->remove, &CButton::clicked, this, &AreaSelectionControlWidget::removed);
    connect(d->cut, &CButton::clicked, this, &AreaSelectionControlWidget::cuted);
    connect(d->copy, &CButton::clicked, this, &AreaSelectionControlWidget::copied);
    retranslate();
    adjustSize();
    hide();
}

AreaSelectionControlWidget::~AreaSelectionControlWidget() = default;

void AreaSelectionControlWidget::retranslate()
{
    d->remove->setToolTip(QStringLiteral("Удалить выделенную область"));
    d->cut->setToolTip(QStringLiteral("Вырезать выделенную область"));
    d->copy->setToolTip(QStringLiteral("Копировать выделенную область"));
}

void AreaSelectionControlWidget::updatePosition()
{
    WorkplaceView *canvas = view();
    if (!canvas)
        return;
    const QRectF anchor = anchorRect();
    const QTransform inverse = canvas->transform().inverted();
    // The full width is mapped here and halved below. At zoom 2 a 100 x 30 bar gives (50, 21), so
    // its corner goes 25 scene units left of the anchor's centre and 21 above its top.
    const QPointF o = inverse.map(QPointF(width(), height() + kBarGap));
    const QPointF target(std::round(anchor.left() + anchor.width() / 2 - o.x() / 2),
                         std::round(anchor.top() - o.y()));
    // The clamp comes last, in pixels, so near an edge of the view the bar gives up its centring
    // and may cover the area.
    move(keptInsideView(canvas->mapFromScene(target)));
}

CButton *AreaSelectionControlWidget::removeButton() const
{
    return d->remove;
}

CButton *AreaSelectionControlWidget::cutButton() const
{
    return d->cut;
}

CButton *AreaSelectionControlWidget::copyButton() const
{
    return d->copy;
}

bool AreaSelectionControlWidget::eventFilter(QObject *watched, QEvent *event)
{
    showGrabCursor(watched, event);
    // The base class's result is returned instead of true, so a press still reaches the button and
    // clicks work.
    return AbstractControlWidget::eventFilter(watched, event);
}
