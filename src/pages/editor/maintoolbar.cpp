/*
 * Builds the bar above the canvas and keeps its buttons in step with the document, the undo group
 * and the current tool. A click or hot key on a tool button arrives in onToolButtonToggled(),
 * which asks the application whether the switch may happen before toolToggled goes out; changes
 * coming from the document enter through setCheckedTool() and stay silent. Save, copy and flatten
 * first let pending tool changes be settled, and a cancel stops them. When the bar is short of
 * width it drops button texts, then narrows the tool buttons, and undoes this in reverse.
 * setTools() and setUndoGroup() must be called before tools and history work.
 */
#include "pages/editor/maintoolbar.h"

#include "app/application.h"
#include "app/hotkey.h"
#include "app/imagefilewriter.h"
#include "app/ui.h"
#include "canvas/gl/openglcontext.h"
#include "document/document.h"
#include "pages/editor/mainmenu.h"
#include "toolpanels/abstracttool.h"
#include "toolpanels/widgets/shrinkablebutton.h"
#include "toolpanels/widgets/widgettip.h"
#include "uilib/helpers/layouthelpers.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttongroup.h"
#include "uilib/widgets/cbuttonmenuitem.h"
#include "uilib/widgets/cstack.h"
#include "uilib/widgets/ctabsbuttons.h"
#include "uilib/windows/cwindowmenu.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QTimer>
#include <QUndoGroup>
#include <QUndoStack>

namespace {

// One entry feeds the button's data, its icon, its hot key and its tool tip, so a new tool on the
// bar needs a line in the table and an object in setTools().
struct ToolButton
{
    Enums::Tool tool;
    const char *icon;
    HotKey::Id shortcut;
    // Holds UTF-8 text and is read with fromUtf8(); the icon paths are plain ASCII.
    const char *toolTip;
};

// In the order of the bar.
const ToolButton toolButtons[] = {
    {Enums::Tool::Select, ":/svg/maintools/cursor.svg", HotKey::KI_Select, "Выбор объектов"},
    {Enums::Tool::Hand, ":/svg/hand.svg", HotKey::KI_Hand, "Рука"},
    {Enums::Tool::SelectionArea, ":/svg/maintools/selection_area.svg", HotKey::KI_Selection_Area,
     "Инструмент «Область»"},
    {Enums::Tool::Pen, ":/svg/maintools/draw_raster.svg", HotKey::KI_Pen_Tool, "Инструмент «Рисование»"},
    {Enums::Tool::Draw, ":/svg/maintools/draw_vector.svg", HotKey::KI_Draw_Tool, "Инструмент «Фигуры»"},
    {Enums::Tool::Text, ":/svg/maintools/text.svg", HotKey::KI_Text, "Инструмент «Текст»"},
    {Enums::Tool::Blur, ":/svg/maintools/blur.svg", HotKey::KI_Blur, "Инструмент «Размытие»"},
    {Enums::Tool::AddImage, ":/svg/maintools/add_image.svg", HotKey::KI_Add_Image, "Добавить изображение"},
    {Enums::Tool::Filters, ":/svg/maintools/filters.svg", HotKey::KI_Filters, "Фильтры"},
    {Enums::Tool::ImageEnhancement, ":/svg/maintools/image_enhancement.svg", HotKey::KI_Image_Enhancement,
     "Улучшить изображение"},
    {Enums::Tool::CollageMaker, ":/svg/maintools/collage_maker.svg", HotKey::KI_Collage_Maker,
     "Конструктор коллажей"},
    {Enums::Tool::Flip, ":/svg/maintools/flip.svg", HotKey::KI_Rotate, "Поворот и отражение"},
    {Enums::Tool::Resize, ":/svg/maintools/resize.svg", HotKey::KI_Resize, "Изменить размер"},
    {Enums::Tool::Crop, ":/svg/maintools/crop.svg", HotKey::KI_Crop, "Обрезка"},
};

// The document may be null, so callers check before using it.
Document *currentDocument()
{
    return Application::instance()->document();
}

// True: the user cancelled, the action that asked must not run.
bool cancelledByPendingChanges()
{
    return Application::instance()->resolvePendingToolChanges();
}

// Accepts the enum itself or anything that converts to a number; data that does neither, such as
// an empty QVariant, gives Tool::None.
Enums::Tool toolOf(const QVariant &data)
{
    if (data.userType() == qMetaTypeId<Enums::Tool>())
        return data.value<Enums::Tool>();
    bool isNumber = false;
    const int value = data.toInt(&isNumber);
    return isNumber ? Enums::Tool(value) : Enums::Tool::None;
}

// Gives 0 when the button has no "Shortcut" property or it is not a number.
int shortcutOf(const QWidget *button)
{
    bool isNumber = false;
    const int id = button->property("Shortcut").toInt(&isNumber);
    return isNumber ? id : 0;
}

// Returns a widget and not a bare layout because the save stack takes whole widgets as pages. With
// AlignRight the stretch goes in first and pushes the widgets to the right edge.
QWidget *row(QWidget *parent, const QList<QWidget *> &widgets, Qt::Alignment alignment = Qt::Alignment())
{
    auto *page = new QWidget(parent);
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    if (alignment & Qt::AlignRight)
        layout->addStretch();
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    return page;
}

// How narrow the tool buttons may get on a small screen, the icon still whole.
constexpr int narrowestToolButton = 36;

} // namespace

class MainToolBar::Private
{
public:
    // Keyed by the number of Enums::Tool. The objects come from outside and are not deleted here.
    QMap<int, AbstractTool *> tools;
    // Kept so that onMenuToggled() can work out the menu's rows without asking which tool is
    // current.
    bool collageMode = false;
    CStack *saveStack = nullptr;
    ShrinkableButton *saveCollageButton = nullptr;
    ShrinkableButton *saveButton = nullptr;
    ShrinkableButton *copyButton = nullptr;
    CButton *undoButton = nullptr;
    CButton *redoButton = nullptr;
    CButton *resetButton = nullptr;
    CButtonMenuItem *menuButton = nullptr;
    MainMenu *menu = nullptr;
    CButtonGroup *toolGroup = nullptr;
    CTabsButtons *selectionBar = nullptr;
    // Holds undo, redo and reset. Tool buttons carry their key as a property and are searched in
    // handleHotkey().
    QMap<int, CButton *> hotkeyButtons;
    // Null until setUndoGroup(); updateUndoButtons() relies on being connected no earlier than
    // that.
    QUndoGroup *undoGroup = nullptr;
    // The tool buttons' width as the theme gives it, and as the bar has
    // them now.
    int fullToolWidth = 0;
    int toolWidth = 0;

    // Compares addresses alone, so it can be asked about any object in the application without
    // casting it first.
    bool isToolButton(QObject *object) const
    {
        const QList<QPointer<CButton>> buttons = toolGroup->buttons();
        for (const QPointer<CButton> &button : buttons) {
            if (button == object)
                return true;
        }
        return false;
    }
};

MainToolBar::MainToolBar(QWidget *parent)
    : CPanel(1068, parent, true)
    , d(new Private)
{
    d->menuButton = new CButtonMenuItem(1025, 0, Qt::BottomEdge, Qt::AlignLeft, this);
    d->menuButton->setMenuOffset(10, 4);
    d->menuButton->menu()->setStyleType(1000);
    d->menuButton->menu()->contentWidget()->setMinimumWidth(240);
    d->menu = new MainMenu(this, d->menuButton->menu());

    d->undoButton = new CButton(1029, QStringLiteral(":/svg/undo.svg"), this);
    d->redoButton = new CButton(1029, QStringLiteral(":/svg/redo.svg"), this);
    d->resetButton = new CButton(1029, QStringLiteral(":/svg/reset.svg"), this);
    d->hotkeyButtons.insert(HotKey::KI_Undo, d->undoButton);
    d->hotkeyButtons.insert(HotKey::KI_Redo, d->redoButton);
    d->hotkeyButtons.insert(HotKey::KI_Reset, d->resetButton);

    auto *toolBox = new QWidget(this);
    auto *toolRow = new QHBoxLayout(toolBox);
    toolRow->setContentsMargins(0, 0, 0, 0);
    toolRow->setSpacing(0);
    d->toolGroup = new CButtonGroup(1047, this);
    for (const ToolButton &entry : toolButtons) {
        CButton *button = d->toolGroup->addButton(QVariant::fromValue(entry.tool), QString::fromLatin1(entry.icon));
        button->setProperty("Shortcut", QVariant::fromValue(entry.shortcut));
        toolRow->addWidget(button);
    }
    d->selectionBar = new CTabsButtons(toolBox, d->toolGroup, 0);
    // Read before anything narrows the buttons, as this is the width they may grow back to. The
    // first button stands for all, so the table must not be empty.
    d->fullToolWidth = d->toolGroup->buttons().value(0)->width();
    d->toolWidth = d->fullToolWidth;

    d->copyButton = new ShrinkableButton(1013, QStringLiteral(":/svg/copy.svg"), this);
    d->saveButton = new ShrinkableButton(11, QStringLiteral(":/svg/save.svg"), this);
    d->saveCollageButton = new ShrinkableButton(11, QStringLiteral(":/svg/save.svg"), this);
    d->saveStack = new CStack(this);
    // The hidden page must not keep the bar wide: a button's minimum hint
    // stays at its full text even while shrunk. Its width is still wanted,
    // so the tool buttons keep their place when the page changes; each page
    // keeps to the right edge.
    d->saveStack->setMinimumSizeFromAllPages(Qt::Horizontal, false);
    // The order matters: setCollageMode() picks page 0, copy and save, or page 1, the collage
    // button, by index.
    d->saveStack->addWidget(row(d->saveStack, {d->copyButton, d->saveButton}, Qt::AlignRight));
    d->saveStack->addWidget(row(d->saveStack, {d->saveCollageButton}, Qt::AlignRight));

    setBorderWidths(QMargins(0, 0, 0, 1));
    setFixedHeight(64);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 24, 0);
    layout->setSpacing(12);
    layout->addWidget(d->menuButton);
    // Together with the stretch after the tools, this shares the spare width and keeps undo and
    // tools between the menu and the save area.
    layout->addStretch();
    layout->addWidget(row(this, {d->undoButton, d->redoButton, d->resetButton}));
    layout->addWidget(toolBox);
    layout->addStretch();
    layout->addWidget(d->saveStack);

    // Done before toggled is connected, so the start tool causes no tool switch.
    d->toolGroup->setCheckedData(QVariant::fromValue(Enums::Tool::Select));
    OpenGLContext *engine = Application::instance()->openGLContext();
    // Filters and image enhancement are switched off when there is no OpenGL context or it reports
    // an error; the other tools stay available.
    if (!engine || engine->hasError) {
        d->toolGroup->buttonByData(QVariant::fromValue(Enums::Tool::Filters))->setEnabled(false);
        d->toolGroup->buttonByData(QVariant::fromValue(Enums::Tool::ImageEnhancement))->setEnabled(false);
    }
    d->saveButton->setEnabled(false);

    connect(d->menuButton, &CButton::toggled, this, &MainToolBar::onMenuToggled);
    connect(d->toolGroup, &CButtonGroup::toggled, this, &MainToolBar::onToolButtonToggled);
    // Wraps a signal of this class in a slot that emits it unless the user cancels the question
    // about pending changes. The save button is not wrapped because onSaveButtonClicked() asks by
    // itself.
    const auto guarded = [this](void (MainToolBar::*signal)()) {
        return [this, signal] {
            if (!cancelledByPendingChanges())
                emit(this->*signal)();
        };
    };
    connect(d->menu, &MainMenu::saveClicked, this, guarded(&MainToolBar::saveClicked));
    connect(d->menu, &MainMenu::saveAsClicked, this, guarded(&MainToolBar::saveAsClicked));
    connect(d->menu, &MainMenu::flattenClicked, this, guarded(&MainToolBar::flattenClicked));
    connect(d->saveButton, &CButton::clicked, this, &MainToolBar::onSaveButtonClicked);
    connect(d->saveCollageButton, &CButton::clicked, this, &MainToolBar::saveCollageClicked);
    connect(d->copyButton, &CButton::clicked, this, guarded(&MainToolBar::copyClicked));
    connect(this, &CWidgetBase::resized, this, &MainToolBar::adjustShrinkableButtons);

    // The filter sits on the application and so sees the events of all its widgets; eventFilter()
    // has to sort out the tool buttons quickly.
    qApp->installEventFilter(this);
    // Comes after the selection bar has been created, since applyStyle() sets its colour and size.
    applyStyle();
}

// qApp is null when the application object has gone first, and then there is no filter left to
// remove.
MainToolBar::~MainToolBar()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

// While the map is empty, onToolButtonToggled() finds no tool objects and ignores the buttons.
void MainToolBar::setTools(const QMap<int, AbstractTool *> &tools)
{
    d->tools = tools;
}

// Call it once: a second call with the same group would double the connections, and one click
// would undo two steps.
void MainToolBar::setUndoGroup(QUndoGroup *group)
{
    if (!group)
        return;
    d->undoGroup = group;
    d->redoButton->setEnabled(group->canRedo());
    d->undoButton->setEnabled(group->canUndo());
    d->resetButton->setEnabled(group->canUndo() || group->canRedo());

    // A new picture can be saved even with a clean history, so it keeps the button enabled where
    // an opened file would lose it.
    connect(group, &QUndoGroup::cleanChanged, this, [this](bool clean) {
        Document *document = currentDocument();
        d->saveButton->setEnabled((document && document->isNewImageFile()) || !clean);
    });
    // The stack is null when the group has no active one; the buttons then keep their state until
    // a stack becomes active.
    connect(group, &QUndoGroup::activeStackChanged, this, [this](QUndoStack *stack) {
        if (stack)
            updateUndoButtons();
    });
    connect(group, &QUndoGroup::indexChanged, this, &MainToolBar::updateUndoButtons);
    connect(d->undoButton, &CButton::clicked, group, &QUndoGroup::undo);
    connect(d->redoButton, &CButton::clicked, group, &QUndoGroup::redo);
    connect(d->resetButton, &CButton::clicked, this, [this] {
        Ui *ui = Ui::instance();
        QUndoStack *stack = d->undoGroup->activeStack();
        // Every change of the stack is undone and stays redoable.
        if (stack && ui && ui->confirmResetChanges())
            stack->setIndex(0);
    });
}

void MainToolBar::updateUndoButtons()
{
    d->redoButton->setEnabled(d->undoGroup->canRedo());
    d->undoButton->setEnabled(d->undoGroup->canUndo());
    d->resetButton->setEnabled(d->undoGroup->canUndo());
}

void MainToolBar::setCheckedTool(int tool)
{
    // The tool has changed already. A normal check would emit toggled and lead back into
    // onToolButtonToggled(), with its question and its signal.
    d->toolGroup->setCheckedDataSilently(QVariant::fromValue(Enums::Tool(tool)));
    // The document also changes the tool by itself (a new picture leaves the
    // collage maker): the save area and the menu must not stay in collage mode.
    setCollageMode(Enums::Tool(tool) == Enums::Tool::CollageMaker);
}

// Sets the rows by the mode alone; whether there is something to save or merge is worked out in
// onMenuToggled() when the menu opens.
void MainToolBar::setCollageMode(bool on)
{
    d->collageMode = on;
    d->saveStack->setCurrentIndex(on ? 1 : 0);
    d->menu->setSaveAsEnabled(!on);
    d->menu->setSaveEnabled(!on);
    d->menu->setFlattenEnabled(!on);
}

// Goes by the document's own state, and without a document the button is off.
void MainToolBar::updateSaveEnabled()
{
    Document *document = currentDocument();
    d->saveButton->setEnabled(document && document->isModified());
}

void MainToolBar::disableSave()
{
    d->saveButton->setEnabled(false);
}

// Asks the three history buttons first, then the tools, then the menu. A disabled history button
// still claims its key, so nobody else acts on it.
bool MainToolBar::handleHotkey(int id)
{
    if (CButton *button = d->hotkeyButtons.value(id)) {
        if (button->isEnabled())
            emit button->clicked();
        return true;
    }
    const QList<QPointer<CButton>> buttons = d->toolGroup->buttons();
    for (const QPointer<CButton> &button : buttons) {
        if (!button || shortcutOf(button) != id)
            continue;
        // A tool that is already checked or disabled does not claim the key: the search goes on,
        // and the menu's answer decides the result.
        if (button->isChecked() || !button->isEnabled())
            continue;
        // Checking the button makes the group emit toggled, so the key takes the same way as a
        // click, including the question whether the tool may be switched.
        button->setChecked(true);
        return true;
    }
    return d->menu->handleHotkey(id);
}

void MainToolBar::retranslate()
{
    d->menuButton->setText(QStringLiteral("Файл"));
    d->menu->retranslate();
    d->undoButton->setToolTip(QStringLiteral("Отменить"));
    d->redoButton->setToolTip(QStringLiteral("Повторить"));
    d->resetButton->setToolTip(QStringLiteral("Сбросить изменения"));
    for (const ToolButton &entry : toolButtons)
        d->toolGroup->buttonByData(QVariant::fromValue(entry.tool))->setToolTip(QString::fromUtf8(entry.toolTip));
    d->copyButton->setFullText(QStringLiteral("Копировать"));
    d->saveButton->setFullText(QStringLiteral("Сохранить"));
    d->saveCollageButton->setFullText(QStringLiteral("Сохранить коллаж"));
    // The new texts change the widths, so the fitting waits for the event loop, after this call
    // and its caller have finished.
    QTimer::singleShot(0, this, &MainToolBar::adjustShrinkableButtons);
}

bool MainToolBar::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The cheap type test comes first, so that most events leave before the list of buttons is
    // searched.
    if ((type != QEvent::Enter && type != QEvent::ToolTip) || !d->isToolButton(watched))
        return CPanel::eventFilter(watched, event);
    auto *button = static_cast<QWidget *>(watched);
    WidgetTip *tip = WidgetTip::instance();
    if (type == QEvent::Enter) {
        // An open tip follows the pointer from button to button.
        if (tip && tip->isVisible())
            tip->showFor(button);
        return CPanel::eventFilter(watched, event);
    }
    // Entering a button just moves an open tip; a new one is made here, when Qt asks for a tool
    // tip and none is showing.
    if (!tip || !tip->isVisible())
        tip = new WidgetTip(1001, this);
    tip->showFor(button);
    // The tip stands in for Qt's own tool tip.
    return true;
}

void MainToolBar::applyStyle()
{
    CPanel::applyStyle();
    // Without a theme the bar keeps its colour, while radius and height are set either way.
    if (Cpalette *theme = CStyle::current())
        d->selectionBar->setColor(theme->color(1001));
    d->selectionBar->setBarRadius(3);
    d->selectionBar->setBarHeight(3);
}

// Runs after the group has changed its checked button, while document->tool() still names the old
// tool. That difference gives the pair for canSwitchTool() and the way back if it refuses.
void MainToolBar::onToolButtonToggled(CButton *, const QVariant &userData)
{
    const Enums::Tool tool = toolOf(userData);
    Document *document = currentDocument();
    if (!document)
        return;
    AbstractTool *current = d->tools.value(int(document->tool()));
    AbstractTool *next = d->tools.value(int(tool));
    if (!current || !next)
        return;
    if (!Application::instance()->canSwitchTool(current, next)) {
        // Puts the mark back on the document's tool, silently, so that this slot is not entered
        // again.
        d->toolGroup->setCheckedDataSilently(QVariant::fromValue(document->tool()));
        return;
    }
    // The save area is switched before the signal goes out, so receivers find the bar in its new
    // mode.
    setCollageMode(tool == Enums::Tool::CollageMaker);
    emit toolToggled(tool);
}

// The document can change while the menu is closed, so the three rows are worked out each time it
// opens; closing needs nothing.
void MainToolBar::onMenuToggled(bool checked)
{
    if (!checked)
        return;
    Document *document = currentDocument();
    d->menu->setSaveAsEnabled(!d->collageMode);
    d->menu->setSaveEnabled(!d->collageMode && document && document->isModified());
    d->menu->setFlattenEnabled(!d->collageMode && document && document->hasObjects());
}

void MainToolBar::onSaveButtonClicked()
{
    if (cancelledByPendingChanges())
        return;
    // Fetched after the pending changes are settled, so the checks below see their outcome.
    Document *document = currentDocument();
    // A new picture, or a file that ImageFileWriter saves as a new one, goes to "save as" and
    // skips the question about overwriting.
    if (document && (document->isNewImageFile() || ImageFileWriter::savesAsNewFile(document->filePath()))) {
        emit saveAsClicked();
        return;
    }
    Ui *ui = Ui::instance();
    if (!ui)
        return;
    // Answer 2 opens the save dialog, 3 saves over the original, and anything else leaves the file
    // as it is.
    switch (ui->askOverwriteOriginal(QLatin1String("showDialogSaveFile"))) {
    case 2:
        ui->showSaveDialog();
        break;
    case 3:
        emit saveClicked();
        break;
    default:
        break;
    }
}

// Texts drop in the order copy, save, collage, one at a time: each change updates the geometry, so
// the next test sees the smaller hint and stops once the bar fits.
void MainToolBar::adjustShrinkableButtons()
{
    const QList<ShrinkableButton *> buttons{d->copyButton, d->saveButton, d->saveCollageButton};
    for (ShrinkableButton *button : buttons) {
        if (!button->isShrunk() && width() < sizeHint().width()) {
            button->setShrunk(true);
            updateGeometryRecursive(this);
        }
    }
    // Short of room with every text dropped, the tool buttons narrow; they
    // widen first when room comes back, and only then the texts return.
    const int count = d->toolGroup->buttons().size();
    const int room = width() - sizeHint().width();
    // With room still negative and the last button shrunk, no text is left to drop. The loss is
    // rounded up so that it suffices: 14 buttons and room -30 give (13 + 30) / 14 = 3 each, 42 in
    // all. Widening rounds down so as not to overshoot: room 30 gives 2 each, 28 in all.
    if (room < 0 && d->saveCollageButton->isShrunk())
        setToolButtonWidth(d->toolWidth - (count - 1 - room) / count);
    else if (room > 0 && d->toolWidth < d->fullToolWidth)
        setToolButtonWidth(d->toolWidth + room / count);
    // While the tool buttons are still narrowed, the texts stay dropped.
    if (d->toolWidth < d->fullToolWidth)
        return;
    // Goes backwards, so the text dropped last is tried first. The hint still counts the shrunk
    // button and the full text width is added on top: with a hint of 900 and a text width of 90,
    // the text returns at 990.
    for (auto button = buttons.crbegin(); button != buttons.crend(); ++button) {
        if ((*button)->isShrunk() && width() >= (*button)->fullTextWidth() + sizeHint().width()) {
            (*button)->setShrunk(false);
            updateGeometryRecursive(this);
        }
    }
}

// Clamps the request, so 30 becomes 36 and nothing exceeds the theme's width. qBound() needs
// fullToolWidth to be at least narrowestToolButton.
void MainToolBar::setToolButtonWidth(int width)
{
    width = qBound(narrowestToolButton, width, d->fullToolWidth);
    d->toolWidth = width;
    // Compared with the buttons themselves: a theme applied again gives
    // them their full width back.
    bool changed = false;
    const QList<QPointer<CButton>> buttons = d->toolGroup->buttons();
    for (const QPointer<CButton> &button : buttons) {
        if (button && button->width() != width) {
            button->setFixedWidth(width);
            changed = true;
        }
    }
    // The layouts are told just when a button really changed, which spares the resize path
    // needless geometry updates.
    if (changed)
        updateGeometryRecursive(this);
}

QSize MainToolBar::minimumSizeHint() const
{
    // As narrow as the bar gets with its tool buttons at their narrowest,
    // so that the window never has to be wider than a small screen.
    QSize hint = CPanel::minimumSizeHint();
    // Takes off what the buttons could still give: 14 of them at 48 could lose 12 each, so 168. As
    // they narrow, the base hint and this amount shrink alike, and the result holds steady.
    hint.rwidth() -= d->toolGroup->buttons().size() * (d->toolWidth - narrowestToolButton);
    return hint;
}
