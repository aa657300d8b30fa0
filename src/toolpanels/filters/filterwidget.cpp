/*
 * Builds and drives one filter tile. A change to the preset's Image or Percent arrives in
 * onPresetChanged, which renders through the OpenGL context and hands the result to the base class
 * as its picture. The slider takes the same route: it only writes Percent to the preset and lets
 * the preset's signal bring the new preview. The check animation controls the bar, and paintEvent
 * reads the bar's opacity so that the lower shade fades along with it. Applying goes through the
 * document's command manager, while a failed render marks the tile with Error and hides it.
 */
#include "toolpanels/filters/filterwidget.h"

#include "app/application.h"
#include "canvas/gl/openglcontext.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/filterpresets.h"
#include "document/graphicsobject.h"
#include "uilib/animation/canimationwidget.h"
#include "uilib/effects/copacityeffect.h"
#include "uilib/helpers/cbusycursor.h"
#include "uilib/widgets/cslider.h"
#include "uilib/widgets/cwidgettext.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QLatin1String KeyCategory("Category");
const QLatin1String KeyPercent("Percent");
const QLatin1String KeyImage("Image");

const QString FavoriteIcon = QStringLiteral(":/svg/filter/favorite.svg");
const QString FavoriteFillIcon = QStringLiteral(":/svg/filter/favorite_fill.svg");

int sliderValue(const QVariant &percent)
{
    // Rounding matters because fractions are inexact: 0.29 * 100 gives 28.999..., which truncation
    // would show as 28 although the slider had stored 29 / 100.0.
    return int(std::lround(percent.toDouble() * 100));
}

QPainterPath roundedRect(const QRect &rect, const CornerRadii &radii)
{
    QPainterPath path;
    path.addRoundedRect(rect, radii.bottomLeft, radii.topLeft, Qt::AbsoluteSize);
    return path;
}

} // namespace

class FilterWidget::Private
{
public:
    // Not owned by the tile, and null once the preset is destroyed; the slider, the apply button
    // and the renderer each check it before use.
    QPointer<GraphicsObject> preset;
    // Starts as the preset's Category. The star adds or removes the Favorite bit, and a failed
    // render replaces the whole value with Error.
    int flags = None;
    QWidget *overlay = nullptr;
    QVBoxLayout *overlayLayout = nullptr;
    QWidget *bar = nullptr;
    CWidgetText *nameLabel = nullptr;
    CButton *favoriteButton = nullptr;
    CSlider *strengthSlider = nullptr;
    CButton *applyButton = nullptr;
    COpacityEffect *barEffect = nullptr;
};

FilterWidget::FilterWidget(GraphicsObject *preset, QWidget *parent)
    : PreviewWidget(1036, parent)
    , d(new Private)
{
    d->preset = preset;
    setBorderRadius(CornerRadii(4, 4, 4, 4));
    setCheckerboard(false);

    d->overlay = new QWidget(this);
    d->overlayLayout = new QVBoxLayout(d->overlay);
    d->overlayLayout->setSpacing(0);
    updateOverlayMargins();

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    auto *nameColumn = new QVBoxLayout;
    nameColumn->setContentsMargins(10, 10, 0, 0);
    d->nameLabel = new CWidgetText(1087, d->overlay);
    nameColumn->addWidget(d->nameLabel);
    nameColumn->addStretch();
    top->addLayout(nameColumn);
    top->addStretch();
    auto *starColumn = new QVBoxLayout;
    starColumn->setContentsMargins(8, 8, 8, 8);
    d->favoriteButton = new CButton(1040, FavoriteIcon, d->overlay);
    d->favoriteButton->setCheckable(true);
    starColumn->addWidget(d->favoriteButton);
    starColumn->addStretch();
    top->addLayout(starColumn);
    d->overlayLayout->addLayout(top);
    // This stretch takes the free height, so the name and star stay at the top and the bar at the
    // bottom.
    d->overlayLayout->addStretch();

    d->bar = new QWidget(d->overlay);
    auto *barRow = new QHBoxLayout(d->bar);
    barRow->setContentsMargins(8, 8, 8, 8);
    barRow->setSpacing(4);
    d->strengthSlider = new CSlider(1066, Qt::Horizontal, d->bar);
    barRow->addWidget(d->strengthSlider);
    d->applyButton = new CButton(1041, QStringLiteral(":/svg/filter/save.svg"), d->bar);
    d->overlayLayout->addWidget(d->bar);

    // Reading the preset.
    d->flags = preset ? preset->value(KeyCategory).toInt() : None;
    if (preset && preset->contains(KeyPercent)) {
        // Set silently and before the connection is made, so that showing the stored strength does
        // not write it back to the preset.
        setSliderValueSilently(d->strengthSlider, sliderValue(preset->value(KeyPercent)));
        // The preset reports the new strength, which renders the preview.
        connect(d->strengthSlider, &QAbstractSlider::valueChanged, this, [this](int value) {
            // Dividing by a double keeps the fraction: 45 is stored as 0.45, where integer
            // division would store 0 for every value below 100.
            if (d->preset)
                d->preset->setValue(KeyPercent, value / 100.0);
        });
    } else {
        // Without Percent there is no strength to edit. The stretch fills the slider's place, so
        // the apply button added after this branch still ends up at the right.
        d->strengthSlider->hide();
        setSliderValueSilently(d->strengthSlider, 100);
        barRow->addStretch();
    }
    barRow->addWidget(d->applyButton);
    // The bar starts hidden and fully transparent, matching the unchecked state; onCheckedProgress
    // brings it in.
    d->bar->hide();
    d->barEffect = new COpacityEffect(d->bar);
    d->barEffect->setOpacity(0);

    connect(d->applyButton, &CButton::clicked, this, [this] {
        // The document is looked up at each click rather than kept, so the filter goes to the one
        // that is open at that moment.
        Application *app = Application::instance();
        Document *document = app ? app->document() : nullptr;
        if (document && d->preset) {
            CBusyCursor busy;
            document->commandManager()->addFilter(d->preset);
            // The cursor stays until the canvas shows the filtered picture:
            // its repaint reduces the new picture to the screen's size.
            RenderEngine *scene = document->scene();
            // repaint() paints before it returns; update() would only queue the paint, and the
            // busy cursor would go out of scope first.
            if (QGraphicsView *view = scene ? scene->view() : nullptr)
                view->viewport()->repaint();
        }
    });
    connect(animation(), &CAnimationWidget::checkedProgressChanged, this, &FilterWidget::onCheckedProgress);
    connect(d->favoriteButton, &CButton::toggled, this, &FilterWidget::onFavoriteToggled);
    // Nothing is rendered in the constructor: until a render succeeds the tile has no picture and
    // sizeHint uses the preset preview size.
    if (preset)
        connect(preset, &DocObject::valueChanged, this, &FilterWidget::onPresetChanged);

    retranslate();
}

FilterWidget::~FilterWidget() = default;

GraphicsObject *FilterWidget::preset() const
{
    return d->preset;
}

int FilterWidget::flags() const
{
    return d->flags;
}

QString FilterWidget::displayName(const QString &presetName)
{
    // Built once, on the first call. Keys must match exactly, case included: "Hot" is translated,
    // while "hot" would come back unchanged.
    static const QHash<QString, QString> names{
        {QStringLiteral("Saturation"), QStringLiteral("Насыщенность")},
        {QStringLiteral("Black and white"), QStringLiteral("Чёрно-белый")},
        {QStringLiteral("Low contrast"), QStringLiteral("Низкий контраст")},
        {QStringLiteral("Frosty"), QStringLiteral("Холодные тона")},
        {QStringLiteral("Hot"), QStringLiteral("Тёплые тона")},
        {QStringLiteral("Rusty"), QStringLiteral("Состаренные цвета")},
        {QStringLiteral("Pixelate"), QStringLiteral("Пикселизация")},
        {QStringLiteral("Water color"), QStringLiteral("Акварель")},
        {QStringLiteral("Old Movies"), QStringLiteral("Старое кино")},
        {QStringLiteral("Fish Eye"), QStringLiteral("Рыбий глаз")},
    };
    return names.value(presetName, presetName);
}

void FilterWidget::retranslate()
{
    d->applyButton->setText(QStringLiteral("Применить фильтр"));
    d->nameLabel->setText(displayName(d->preset ? d->preset->name() : QString()));
}

void FilterWidget::renderPreview()
{
    // Error is final: the tile stays hidden.
    if (d->flags == Error)
        return;
    Application *app = Application::instance();
    // These are not failures: the tile returns unmarked and can render on a later change. Only a
    // missing context or a null result below counts as an error.
    if (!app || !app->document() || !d->preset)
        return;
    OpenGLContext *engine = app->openGLContext();
    const QImage preview = engine ? engine->applyFilter(d->preset) : QImage();
    if (preview.isNull()) {
        d->flags = Error;
        // An explicitly hidden tile also reports isHidden(), which makes FilterTool leave it out
        // when it fits the panel's width.
        setVisible(false);
        return;
    }
    setImage(preview);
}

void FilterWidget::applyStyle()
{
    PreviewWidget::applyStyle();
    // Set again after the base has applied the style, so the tile keeps its own radius whatever
    // the style brings.
    setBorderRadius(CornerRadii(4, 4, 4, 4));
    updateOverlayMargins();
}

QSize FilterWidget::sizeHint() const
{
    const QImage picture = image();
    const QSize size = picture.isNull() ? FilterPresets::previewSize() : picture.size();
    // The margins are added around the picture: with padding and borders together 2 on each side,
    // a 200 by 120 preview asks for 204 by 124.
    return size.grownBy(padding() + borderWidths());
}

void FilterWidget::paintEvent(QPaintEvent *e)
{
    // The base draws the picture and frame first, as the shades must lie over them. The name, star
    // and bar are child widgets and are painted after this, above the shades.
    PreviewWidget::paintEvent(e);

    const QRect inner = innerRect();
    const QPainterPath shape = roundedRect(inner, borderRadius());
    const qreal x = inner.width() / 2;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    // Keeps the name readable on any picture.
    QLinearGradient top(QPointF(x, 0), QPointF(x, inner.height() / 3));
    top.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0.66));
    top.setColorAt(1, Qt::transparent);
    painter.fillPath(shape, top);

    // The shade under the bar fades in with it.
    const double opacity = d->barEffect->opacity();
    // At zero opacity the shade would be invisible, so the fill is skipped. With an inner height
    // of 90 the upper gradient ends at y = 30 and this one starts at y = 60.
    if (std::abs(opacity) > 1e-12) {
        QLinearGradient bottom(QPointF(x, 2 * inner.height() / 3), QPointF(x, inner.height()));
        bottom.setColorAt(0, Qt::transparent);
        // The strongest alpha follows the bar: halfway through the animation it is 0.66 * 0.5 =
        // 0.33.
        bottom.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.66 * opacity));
        painter.fillPath(shape, bottom);
    }
}

void FilterWidget::resizeEvent(QResizeEvent *e)
{
    PreviewWidget::resizeEvent(e);
    // The overlay is in no layout of the tile, so it has to be resized by hand; its own margins
    // then inset the contents.
    d->overlay->setFixedSize(size());
}

void FilterWidget::onPresetChanged(QLatin1String key, const QVariant &value)
{
    if (key == KeyImage) {
        renderPreview();
    } else if (key == KeyPercent) {
        // Silent because the slider's valueChanged would write Percent to the preset again while
        // the preset is still reporting it. A value of 0.45 puts the slider at 45.
        setSliderValueSilently(d->strengthSlider, sliderValue(value));
        renderPreview();
    }
}

void FilterWidget::onCheckedProgress(double progress)
{
    d->barEffect->setOpacity(progress);
    // The bar stays visible during both fades and is hidden only at zero, when its slider and
    // button must not take the mouse.
    d->bar->setVisible(std::abs(progress) > 1e-12);
    // The lower shade is painted by the tile itself, not by the bar, so the tile needs its own
    // repaint at each step.
    update();
}

void FilterWidget::onFavoriteToggled(bool on)
{
    d->favoriteButton->setIcon(on ? FavoriteFillIcon : FavoriteIcon);
    d->favoriteButton->setTextColors(makeStateColors(on ? Qt::green : Qt::black));
    // The mark is kept in this tile's flags only; nothing is written to the preset.
    if (on)
        d->flags |= Favorite;
    else
        d->flags &= ~Favorite;
}

void FilterWidget::updateOverlayMargins()
{
    // The overlay covers the whole tile, so these margins keep its contents inside the border and
    // padding. The check allows a call before the layout exists.
    if (d->overlayLayout)
        d->overlayLayout->setContentsMargins(borderWidths() + padding());
}
