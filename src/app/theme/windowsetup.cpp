/*
 * Dresses a window for one style type: apply() finds the window's border, then a switch sets
 * margins, title bar and border painting from the theme's metrics and colours. Some types start
 * from Cpalette's set-up called by its qualified name, others call the theme's virtual
 * setupWindow() with a library type and adjust the result, and the rest are built here alone. The
 * helpers that move a close button can meet the same window twice, so they first test whether the
 * move was already made. A false result means that nothing was changed here.
 */
#include "app/theme/windowsetup.h"

#include <QBoxLayout>

#include "app/theme/pointeroutline.h"
#include "app/theme/style.h"
#include "uilib/helpers/fonthelpers.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgeticon.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cborder.h"
#include "uilib/windows/cdialogmessage.h"
#include "uilib/windows/ctitlebar.h"
#include "uilib/windows/cwindow.h"

namespace {

const QString tahoma = QStringLiteral("Tahoma");

QMargins all(int m)
{
    return QMargins(m, m, m, m);
}

void setTopBottomMargins(QWidget *window, int top, int bottom)
{
    // The left and right margins are read back and kept, so this has to run after any set-up that
    // gives them.
    QMargins m = window->contentsMargins();
    m.setTop(top);
    m.setBottom(bottom);
    window->setContentsMargins(m);
}

void shadow(CBorder *border, const QColor &color, int radius, int offset)
{
    border->setShadowColor(color);
    border->setShadowRadius(radius);
    border->setShadowOffset(offset);
}

// The close button leaves the title-bar layout and sits one button width in
// from the top right corner of its container, following its resizes.
void placeCloseButton(CButton *close, CWidgetBase *container)
{
    auto place = [close, container] {
        const int w = close->width();
        // For a button 24 wide in a container 480 wide, x is 480 - 48 = 432 and y is 24, which
        // leaves 24 pixels free to the right and above.
        close->move(container->width() - 2 * w, w);
        // Outside a layout the button can overlap its siblings, so it is brought to the front at
        // each placing.
        close->raise();
    };
    // With the button as context, the connection ends when the button is destroyed. The direct
    // call below gives the first position, before any resize comes.
    QObject::connect(container, &CWidgetBase::resized, close, place);
    place();
}

void liftCloseButton(CTitleBar *bar)
{
    CButton *close = bar->button(4);
    // Style type 1048 also marks a button that was already lifted: a second set-up of the window
    // stops here and adds no second resize connection.
    if (!close || close->styleType() == 1048)
        return;
    close->setStyleType(1048);
    // While the layout still manages the button, its next pass would undo the move made by
    // placeCloseButton().
    bar->titleLayout()->removeWidget(close);
    placeCloseButton(close, bar);
}

// A message box without a title bar: its close button lives on the dialog,
// and the bar comes back only for a message that shows no icon.
void setupMessageBox(CDialogMessage *box)
{
    CTitleBar *bar = box->titleBar();
    CButton *close = bar ? bar->button(4) : nullptr;
    // The parent test lets this run once per box: after setParent() below it fails, so repeated
    // set-ups add no further connections.
    if (bar && close && close->parentWidget() != box) {
        bar->hide();
        // liftCloseButton() ties the button to the bar's resizes. That link has to go, or a resize
        // of the bar would place the button by the bar's width instead of the box's.
        QObject::disconnect(bar, &CWidgetBase::resized, close, nullptr);
        close->setParent(box);
        // Qt hides a widget when its parent changes, so it must be shown again.
        close->show();
        placeCloseButton(close, box);
        // Decided at each showing, because the icon can be set or hidden after this set-up. A
        // missing icon widget counts as no icon.
        QObject::connect(box, &CWidgetBase::showed, bar, [box, bar] {
            CWidgetIcon *icon = box->iconWidget();
            bar->setVisible(!icon || icon->isHidden());
        });
    }
    box->setSpacing(24);
    if (QLayout *message = box->contentPanel()->layout())
        message->setContentsMargins(24, 24, 24, 19);
}

void setupMainWindow(CWindow *window)
{
    CTitleBar *bar = window->titleBar();
    // Without a title bar the window keeps what the library's set-up gave it.
    if (!bar)
        return;
    bar->setFixedHeight(40);
    bar->setStyleType(1068);
    bar->setBorderWidths(QMargins(0, 0, 0, 1));
    window->setIconName(QStringLiteral(":/appicon.png"));
    bar->iconWidget()->setContentsMargins(10, 0, 6, 0);
    bar->titleLabel()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setWidgetFont(bar->titleLabel(), 14, 50, tahoma);
}

void setupDialog(CWindow *window)
{
    window->contentWidget()->setMinimumWidth(480);
    if (CTitleBar *bar = window->titleBar()) {
        bar->setFixedHeight(56);
        CWidgetText *title = bar->titleLabel();
        title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        title->setContentsMargins(0, 12, 0, 0);
        setWidgetFont(title, 16, 57, tahoma);
        liftCloseButton(bar);
    }
    // Other windows of this type get the title bar look but keep their own content margins and
    // spacing.
    if (qobject_cast<CDialog *>(window)) {
        if (QLayout *content = window->contentWidget()->layout()) {
            content->setContentsMargins(32, 16, 32, 24);
            content->setSpacing(8);
        }
    }
}

// The small framed pop-ups share the dialogs' colours and shadow.
void dialogShadow(Style *theme, CBorder *border)
{
    shadow(border, theme->color(8), theme->metric(4), theme->metric(5));
}

void framed(Style *theme, CBorder *border, int shadowMargins)
{
    border->setShadowMargins(all(shadowMargins));
    border->setBackground(QBrush(theme->color(6)));
    border->setBorderColor(theme->color(7));
    border->setRadii(CornerRadii(theme->metric(3)));
    dialogShadow(theme, border);
}

// Shared by types 1001 and 1002, which differ in the background and in the function that shapes
// the outline.
void tip(Style *theme, CWindow *window, CBorder *border, const QColor &background, CBorder::ShapeFunction outline)
{
    // The box is drawn inside the shadow's margin and below the pointer: the
    // text keeps its room inside the box, whatever the shadow's size.
    const int shadowMargin = theme->metric(23);
    // With VlStyle, metric(23) is 8: the sides get 16 and the bottom 12, while the top gets the
    // pointer's height on top of 12.
    window->setContentsMargins(shadowMargin + 8, shadowMargin + PointerOutline::pointerHeight + 4, shadowMargin + 8,
                               shadowMargin + 4);
    window->setMinimumSize(48, 24);
    border->setBackground(QBrush(background));
    border->setShadowMargins(all(shadowMargin));
    border->setShapeFunction(outline);
    shadow(border, theme->color(11), theme->metric(8), theme->metric(9));
}

} // namespace

bool WindowSetup::apply(Style *theme, CWindow *window, int type)
{
    // A null window and a window without a border leave the same way, before the theme is used.
    CBorder *border = window ? CWindow::border(window) : nullptr;
    if (!border)
        return false;
    switch (type) {
    case 0:
        // The qualified name bypasses virtual dispatch, so Style's override is not entered from
        // here.
        theme->Cpalette::setupWindow(window, 0);
        setupMainWindow(window);
        return true;
    case 1:
        theme->Cpalette::setupWindow(window, 1);
        setupDialog(window);
        return true;
    case 2:
        theme->setupWindow(window, 1);
        // Comes after the dialog set-up, because it takes apart what liftCloseButton() arranges
        // there. A window of another class stays a plain dialog.
        if (auto *box = qobject_cast<CDialogMessage *>(window))
            setupMessageBox(box);
        return true;
    case 3:
    case 5: {
        theme->Cpalette::setupWindow(window, 3);
        border->setBackground(QBrush(theme->color(1011)));
        // One value serves both the content and the shadow: with VlStyle it is 8, so the content
        // begins 8 pixels down, where the shadow's margin ends.
        const int m = theme->metric(1000);
        setTopBottomMargins(window, m, m);
        border->setShadowMargins(all(m));
        return true;
    }
    case 6:
        theme->setupWindow(window, 1);
        if (CTitleBar *bar = window->titleBar()) {
            // With the title hidden, the expanding icon widget takes the free width of the bar and
            // centres its picture in it.
            bar->titleLabel()->hide();
            bar->titleLabel()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            bar->iconWidget()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            bar->iconWidget()->setAlignment(Qt::AlignCenter);
            bar->setFixedHeight(144);
        }
        return true;
    case 1000: {
        // The outline is painted inside the shadow's margins: the rows keep
        // inside it too, so their padding is the same on both sides.
        const int m = theme->metric(1000);
        window->setContentsMargins(m, 14, m, 14);
        border->setBackground(QBrush(Qt::white));
        border->setShadowMargins(all(m));
        border->setShapeFunction(&PointerOutline::atParent);
        shadow(border, theme->color(11), theme->metric(8), theme->metric(9));
        return true;
    }
    case 1001:
        tip(theme, window, border, theme->color(1017), &PointerOutline::centred);
        return true;
    case 1002:
        tip(theme, window, border, theme->color(1005), &PointerOutline::nearLeft);
        return true;
    case 1003:
        window->setMinimumWidth(292);
        setTopBottomMargins(window, 14, window->contentsMargins().bottom());
        framed(theme, border, 10);
        if (CTitleBar *bar = window->titleBar()) {
            bar->titleLayout()->setContentsMargins(16, 0, 16, 0);
            bar->setFixedHeight(24);
            bar->titleLabel()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // The button is only restyled and stays in the bar's layout. liftCloseButton() would
            // take it for one already lifted.
            if (CButton *close = bar->button(4))
                close->setStyleType(1048);
        }
        return true;
    case 1004:
        window->setFixedSize(176, 176);
        framed(theme, border, 88);
        return true;
    case 1009:
        window->setFixedHeight(32);
        border->setShadowMargins(all(16));
        border->setBackground(QBrush(QColor(0xF3, 0xF3, 0xF3)));
        dialogShadow(theme, border);
        return true;
    case 1010:
        theme->setupWindow(window, 3);
        // The top margin from the type 3 set-up is passed back unchanged, and just the bottom one
        // is replaced.
        setTopBottomMargins(window, window->contentsMargins().top(), theme->metric(1000));
        window->contentWidget()->setFixedWidth(400);
        return true;
    default:
        return false;
    }
}
