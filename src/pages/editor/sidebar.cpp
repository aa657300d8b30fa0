#include "pages/editor/sidebar.h"

#include "app/settingsprovider.h"
#include "pages/layers/layerview.h"
#include "toolpanels/abstracttool.h"
#include "uilib/services/csystemtools.h"
#include "uilib/widgets/csplitter.h"
#include "uilib/widgets/cstack.h"
#include "uilib/windows/cwindow.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// The tools that work on objects show the layer list: Select, Draw, AddImage and Text.
constexpr int layerListTools = 0x2049;
// Rows the layer list shows at least when the split is the program's own.
constexpr int leastLayerRows = 3;

} // namespace

class SideBar::Private
{
public:
    QMap<int, AbstractTool *> tools;
    LayerView *layerView = nullptr;
    CSplitter *splitter = nullptr;
    CStack *stack = nullptr;
    int currentTool = 0;
    QPointer<AbstractTool> activePanel;
    QWidget *emptyPage = nullptr;
    // True once the split is the user's: restored from the settings or moved.
    bool userSplit = false;

    void deactivatePanel()
    {
        AbstractTool *panel = activePanel;
        activePanel = nullptr;
        if (panel)
            panel->deactivate();
    }
};

SideBar::SideBar(QWidget *parent)
    : CPanel(1068, parent)
    , d(new Private)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 0, 0, 0);
    layout->setSpacing(0);
    d->splitter = new CSplitter(1055, Qt::Vertical, this);
    layout->addWidget(d->splitter);

    d->stack = new CStack(this);
    d->splitter->addWidget(d->stack);
    d->layerView = new LayerView(this);
    d->splitter->addWidget(d->layerView);
    d->splitter->setCollapsible(0, false);
    d->splitter->setCollapsible(1, false);
    // The bar is as wide as the visible panel.
    d->stack->setSizeFromAllPages(Qt::Horizontal, false);
    d->stack->setSizeFromAllPages(Qt::Vertical, true);
    // Only the visible panel's minimum holds the layer list down: another
    // tool's taller panel must not squeeze it to a row on a small screen.
    d->stack->setMinimumSizeFromAllPages(Qt::Vertical, false);

    d->emptyPage = new QWidget;
    d->stack->addWidget(d->emptyPage);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    if (SettingsProvider *settings = settingsProvider()) {
        const QByteArray state = settings->splitterSettings();
        if (!state.isNull())
            d->userSplit = d->splitter->restoreState(state);
    }
    d->splitter->setHandleWidth(0);
    connect(d->splitter, &QSplitter::splitterMoved, this, [this] { d->userSplit = true; });
    connect(this, &CWidgetBase::resized, this, &SideBar::placeSplit);
}

SideBar::~SideBar()
{
    if (SettingsProvider *settings = settingsProvider())
        settings->setSplitterSettings(d->splitter->saveState());
}

void SideBar::addTool(AbstractTool *panel)
{
    d->tools.insert(int(panel->toolType()), panel);
    d->stack->addWidget(panel);
}

void SideBar::setTool(int tool)
{
    // Not painted half switched.
    d->splitter->setVisible(false);
    d->layerView->setVisible(tool & layerListTools);

    AbstractTool *panel = d->tools.value(tool);
    if (!panel) {
        d->currentTool = 0;
        d->stack->setCurrentWidget(d->emptyPage);
        d->splitter->setVisible(true);
        d->deactivatePanel();
        return;
    }
    d->currentTool = tool;
    d->deactivatePanel();
    d->stack->setCurrentWidget(panel);
    d->splitter->setVisible(true);
    // Recorded first: activate may ask the user and switch the tool again
    // from inside, and the panel that switch leaves active must stay the
    // active one.
    d->activePanel = panel;
    panel->activate();
    placeSplit();
}

void SideBar::placeSplit()
{
    // Left to itself the splitter gives the panels' tallest page nearly all
    // of a small screen's height, and the layer list a row or none.
    if (d->userSplit || !d->layerView->isVisibleTo(this))
        return;
    const int total = d->splitter->height();
    if (total <= 0)
        return;
    // The panels ask for the height of the tallest of them; what the three
    // rows leave goes to them.
    const int wanted = d->stack->sizeHint().height();
    const int layers = qMax(LayerView::heightForRows(leastLayerRows), total - wanted);
    if (d->splitter->sizes().value(1) != layers)
        d->splitter->setSizes({qMax(0, total - layers), layers});
}

int SideBar::currentTool() const
{
    return d->currentTool;
}

QMap<int, AbstractTool *> SideBar::tools() const
{
    return d->tools;
}

void SideBar::retranslate()
{
    d->layerView->retranslate();
    for (AbstractTool *panel : qAsConst(d->tools))
        panel->retranslate();
}

QWidget *SideBar::find()
{
    CSystemTools *tools = CSystemTools::instance();
    CWindow *window = tools ? tools->mainWindow() : nullptr;
    if (!window)
        return nullptr;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>(QString());
    for (QWidget *widget : widgets) {
        if (qstrcmp(widget->metaObject()->className(), "SideBar") == 0)
            return widget;
    }
    return nullptr;
}
