/*
 * Keeps the brush settings in one property map and mirrors every change of it to the scene's blur
 * layer. A selector change goes through its slot to Private::setValue(), which writes the map and,
 * if there is one, the layer. setDocument() finds the layer and view and hands them the current
 * values; activate() then switches the brush on, and deactivate() finishes the strokes and
 * switches it off. The map is loaded in the constructor and saved in the destructor.
 */
#include "toolpanels/blur/blurtool.h"

#include "app/settingsprovider.h"
#include "app/ui.h"
#include "canvas/layers/graphicsblurlayer.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "toolpanels/paneltitle.h"
#include "toolpanels/selectors/intselector.h"
#include "uilib/helpers/cbusycursor.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/cwidgettext.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace {

// These names are keys both in the saved settings and in the blur layer's object, so both sides
// depend on their spelling.
const QLatin1String blurKeySize("Size");
const QLatin1String blurKeyStrength("Strength");
const QLatin1String blurKeyAllowed("BlurAllowed");

// The circle cursor of the brush size with the theme's mark in its middle.
constexpr int blurBrushCursor = 3;
constexpr int blurNormalCursor = 0;

// Takes the screen remembered in the settings if its index still exists, and the primary screen
// otherwise, for instance after a monitor was unplugged. With no screen at all the answer is 1920
// by 1080, for which brushMaximum() gives 200.
QSize blurScreenSize()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    SettingsProvider *settings = settingsProvider();
    const int index = settings ? settings->lastScreen() : -1;
    QScreen *screen = index >= 0 && index < screens.size() ? screens.at(index) : QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(1920, 1080);
    const QRect geometry = screen->geometry();
    const qreal ratio = screen->devicePixelRatio() > 0 ? screen->devicePixelRatio() : 1.0;
    return QSize(qRound(geometry.width() / ratio), qRound(geometry.height() / ratio));
}

} // namespace

class BlurTool::Private
{
public:
    CWidgetText *titleLabel = nullptr;
    IntSelector *sizeSelector = nullptr;
    IntSelector *strengthSelector = nullptr;
    // The layer, view and document belong to others and may be deleted before the panel. QPointer
    // then turns null, which the methods below test for.
    QPointer<GraphicsBlurLayer> blurLayer;
    QPointer<WorkplaceView> view;
    QPointer<Document> document;
    Properties settings;

    // The map is written even without a layer, so a value chosen before a document is set is not
    // lost; setDocument() passes it on later.
    void setValue(QLatin1String key, const QVariant &value)
    {
        settings.insert(key, value);
        if (blurLayer)
            blurLayer->object()->setValue(key, value);
    }
};

BlurTool::BlurTool(QWidget *parent)
    : AbstractTool(Enums::Tool::Blur, parent)
    , d(new Private)
{
    const PanelTitle header = addPanelTitle(this, 16);
    d->titleLabel = header.label;

    auto *selectors = new QVBoxLayout;
    selectors->setContentsMargins(20, 0, 20, 0);
    selectors->setSpacing(16);
    d->sizeSelector = new IntSelector(this);
    d->strengthSelector = new IntSelector(this);
    selectors->addWidget(d->sizeSelector);
    selectors->addWidget(d->strengthSelector);
    header.layout->addLayout(selectors);
    header.layout->addWidget(new CDelimiter(1069, Qt::Horizontal, this));
    header.layout->addStretch();

    d->sizeSelector->setMinimum(1);
    // The range is complete before the saved size is given to the selector further down.
    d->sizeSelector->setMaximum(brushMaximum(blurScreenSize()));
    d->strengthSelector->setMode(IntSelector::Percent);
    d->strengthSelector->setIntValue(100);

    connect(d->sizeSelector, &IntSelector::valueChanged, this, &BlurTool::onSizeChanged);
    connect(d->strengthSelector, &IntSelector::valueChanged, this, &BlurTool::onStrengthChanged);

    // The slots are already connected here, so a valueChanged raised while the selectors are
    // filled writes the selector's value back into this map.
    d->settings = loadSettings(settingsProvider());
    d->sizeSelector->setValue(d->settings.value(blurKeySize));
    d->strengthSelector->setValue(d->settings.value(blurKeyStrength));
}

// Values are stored only here, not at each movement of a selector.
BlurTool::~BlurTool()
{
    saveSettings(settingsProvider(), d->settings);
}

void BlurTool::retranslate()
{
    d->titleLabel->setText(QStringLiteral("Инструмент «Размытие»"));
    d->sizeSelector->setTitle(QStringLiteral("Размер кисти"));
    d->strengthSelector->setTitle(QStringLiteral("Интенсивность размытия"));
}

QString BlurTool::title() const
{
    return d->titleLabel->text();
}

void BlurTool::setDocument(QObject *document)
{
    AbstractTool::setDocument(document);
    d->document = qobject_cast<Document *>(document);
    if (!d->document)
        return;
    if (RenderEngine *scene = d->document->scene()) {
        d->view = scene->view();
        d->blurLayer = scene->blurLayer();
    }
    // The selectors have not changed, so they would not signal. Calling the slots directly gives
    // the new layer and view the present size and strength.
    onSizeChanged(d->sizeSelector->value());
    onStrengthChanged(d->strengthSelector->value());
    connect(d->document, &Document::projectCreated, this, &BlurTool::onProjectCreated);
}

// Settles what happens to objects first and arms the brush last. A cancelled question returns
// before the brush is allowed. Without a Ui nobody can be asked, and the tool starts without
// merging.
void BlurTool::activate()
{
    if (!d->document)
        return;
    if (d->document->hasObjects()) {
        Ui *ui = Ui::instance();
        bool cancelled = false;
        const bool merge = ui ? ui->askBlurWithObjects(&cancelled) : false;
        if (cancelled) {
            // Queued: this runs inside the side bar's switch to this tool,
            // which must finish before the switch back begins.
            QPointer<Document> document = d->document;
            QMetaObject::invokeMethod(
                this,
                [document] {
                    // By the time this runs the document may be gone, or another tool may already
                    // have been chosen; in both cases there is nothing to switch back from.
                    if (document && document->tool() == Enums::Tool::Blur)
                        document->restorePreviousTool();
                },
                Qt::QueuedConnection);
            return;
        }
        // Merging comes before the brush is switched on, so painting starts on the merged picture.
        if (merge)
            d->document->commandManager()->flatten();
    }
    if (!d->view)
        return;
    d->view->setCursorMode(blurBrushCursor);
    d->view->setBrushSize(d->sizeSelector->value());
    d->setValue(blurKeyAllowed, true);
}

// Unfinished strokes are completed first, then the brush is disallowed and the normal cursor
// returns. The inner block keeps the busy cursor alive just for finishBlur().
void BlurTool::deactivate()
{
    if (d->blurLayer && d->document) {
        // The strokes go into the picture, when there are any.
        CBusyCursor busy(d->document->commandManager()->hasUnfinishedBlur());
        d->document->commandManager()->finishBlur();
    }
    d->setValue(blurKeyAllowed, false);
    if (d->view)
        d->view->setCursorMode(blurNormalCursor);
}

// Scales a maximum of 200 at 1920 by 1080 by the smaller of the two side ratios, rounded to the
// nearest whole number. For 3440 by 1440 the ratios are about 1.79 and 1.33, so the result is 267.
int BlurTool::brushMaximum(const QSize &screen)
{
    const double scale = qMin(screen.width() / 1920.0, screen.height() / 1080.0);
    return int(std::floor(200 * scale + 0.5));
}

// Without a provider the brush starts with strength 100 and size 25.
Properties BlurTool::loadSettings(SettingsProvider *settings)
{
    return settings ? settings->blurSettings() : Properties{{blurKeyStrength, 100}, {blurKeySize, 25}};
}

void BlurTool::saveSettings(SettingsProvider *settings, const Properties &values)
{
    // The provider writes and reports only a real change.
    if (settings)
        settings->setBlurSettings(values);
}

// The layer paints with this size and the view draws the cursor with it, so both must get the same
// number.
void BlurTool::onSizeChanged(int size)
{
    d->setValue(blurKeySize, size);
    if (d->view)
        d->view->setBrushSize(size);
}

void BlurTool::onStrengthChanged(int strength)
{
    d->setValue(blurKeyStrength, strength);
}

// A new project can arrive while this tool is already open. No tool switch happens then, so
// activation is repeated here, including the question about objects.
void BlurTool::onProjectCreated()
{
    if (d->document->tool() == Enums::Tool::Blur)
        activate();
}
