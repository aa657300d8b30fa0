/*
 * Turns numeric ids into looks: the query methods give metrics, sizes, margins, colours and icon
 * paths, and the set-up methods write such values into a widget for a given type. Ids the queries
 * don't list go to Cpalette, as do unlisted types of labels, line edits, spin boxes and sliders;
 * unlisted panels, delimiters and scroll areas are left untouched. Many looks are layered,
 * applying a Cpalette type or another type from here first and then overriding parts of it, so the
 * base step has to stay in front.
 */
#include "app/theme/style.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCursor>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>

#include "app/theme/buttonsetup.h"
#include "app/theme/editorfonts.h"
#include "app/theme/windowsetup.h"
#include "uilib/effects/cshadoweffect.h"
#include "uilib/helpers/fonthelpers.h"
#include "uilib/icons/toggleicon.h"
#include "uilib/paint/colormixing.h"
#include "uilib/paint/cspinboxdraw.h"
#include "uilib/style/palettecolors.h"
#include "uilib/widgets/canimationscrollbar.h"
#include "uilib/widgets/cchadowline.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/clinedit.h"
#include "uilib/widgets/cscrollarea.h"
#include "uilib/widgets/cshadowinner.h"
#include "uilib/widgets/cslider.h"
#include "uilib/widgets/sliderbutton_p.h"

namespace {

const QString tahoma = QStringLiteral("Tahoma");

QColor black(double alpha)
{
    return colorWithAlpha(Qt::black, alpha);
}

// The shadow of raised controls; an existing effect is kept, so re-theming
// never stacks a second one.
void addShadow(QWidget *widget, const QColor &color, QPointF offset, double blur)
{
    // Slider type 1065 comes here twice for one handle, first through type 37; the second call
    // ends at this test and the first shadow stays.
    if (!widget || widget->graphicsEffect())
        return;
    auto *shadow = new CShadowEffect(widget);
    shadow->setColor(color);
    shadow->setOffset(offset);
    shadow->setBlurRadius(blur);
}

// Label looks: family "Tahoma" at a pixel size and weight, and a colour.
enum LabelColor { TextColor = -1, InverseTextColor = -2, White = -3 };
enum LabelExtra { Plain, WordWrap, DropShadow };

// One row of the label table. Negative colours name a LabelColor and the rest are roles for
// color(), so the two ranges can't collide.
struct LabelLook
{
    int type;
    int pixelSize;
    int weight;
    int color; // a LabelColor or a colour role
    LabelExtra extra;
};

// Searched by type in setupLabel(), so the order of rows is free but a type must appear once: the
// first match wins. Type 1075, for example, gives 16 pixels, weight 50 and role 1007, the grey
// 0x666666.
const LabelLook labelLooks[] = {
    {1072, 16, 75, TextColor, Plain},
    {1073, 16, 50, TextColor, Plain},
    {1074, 20, 50, TextColor, Plain},
    {1075, 16, 50, 1007, Plain},
    {1076, 16, 50, 1008, Plain},
    {1077, 20, 50, 1008, Plain},
    {1078, 14, 50, TextColor, Plain},
    {1079, 14, 50, TextColor, WordWrap},
    {1080, 14, 50, 1000, Plain},
    {1081, 14, 50, 1007, Plain},
    {1082, 14, 50, 1008, Plain},
    {1083, 12, 50, TextColor, Plain},
    {1084, 12, 50, InverseTextColor, Plain},
    {1085, 12, 50, 1007, Plain},
    {1086, 12, 50, 1008, Plain},
    {1087, 14, 50, White, DropShadow},
};

struct CursorLook
{
    const char *picture;
    QPoint hotSpot; // (-1, -1): the centre
    bool mirrored;
};

// The row number is the id that cursor() takes, from 0 for the move picture to 11 for blur. A row
// put in the middle renumbers those after it; new ones belong at the end.
const CursorLook cursorLooks[] = {
    {":/svg/cursors/move.svg", {14, 14}, false},
    {":/svg/cursors/hand_close.svg", {14, 5}, false},
    {":/svg/cursors/hand_open.svg", {14, 5}, false},
    {":/svg/cursors/resize_v.svg", {14, 12}, false},
    {":/svg/cursors/resize_h.svg", {14, 12}, false},
    {":/svg/cursors/resize.svg", {14, 12}, false},
    {":/svg/cursors/resize.svg", {14, 12}, true},
    {":/svg/cursors/rotate_tl.svg", {14, 12}, false},
    {":/svg/cursors/rotate_tr.svg", {14, 12}, false},
    {":/svg/cursors/rotate_bl.svg", {14, 12}, false},
    {":/svg/cursors/rotate_br.svg", {14, 12}, false},
    {":/svg/cursors/blur.svg", {-1, -1}, false},
};

} // namespace

Style::Style(QObject *parent)
    : Cpalette(parent)
{
    // The set-up methods ask for fonts by their original names, such as "Segoe UI Mono" for line
    // edit 1090, and depend on these substitutions.
    EditorFonts::install();
}

Style::~Style() = default;

int Style::metric(int id) const
{
    // The zeros for ids 0 and 3 are real answers that hide Cpalette's values; removing those cases
    // would bring the inherited metrics back.
    switch (id) {
    case 0: return 0;
    case 1: return 48;
    case 2: return 8;
    case 3: return 0;
    case 6: return 2;
    case 7: return 1;
    case 18: return 8;
    case 19: return 4;
    case 23: return 4;
    case 25: return 40;
    case 1000: return 6;
    case 1001: return 4;
    case 1002: return 20;
    default: return Cpalette::metric(id);
    }
}

QSize Style::size(int id) const
{
    switch (id) {
    case 0: return QSize(120, 40);
    case 1000: return QSize(80, 80);
    case 1001: return QSize(200, 200);
    default: return Cpalette::size(id);
    }
}

QMargins Style::margins(int id) const
{
    switch (id) {
    case 4: return QMargins(12, 0, 12, 0);
    case 7: return QMargins(10, 2, 10, 2);
    case 1000: return QMargins(100, 32, 100, 32);
    default: return Cpalette::margins(id);
    }
}

// Colour for a role. Some roles are aliases that call back in here: 1 gives 1012 and 6 gives 2, so
// changing the target changes both, and aliases must not form a circle. Where QColor has a fourth
// number it is the alpha out of 255: role 1002 with 59 is about 23 % opaque, role 1003 with 38
// about 15 %.
QColor Style::color(int role) const
{
    switch (role) {
    case 0: return QColor(Qt::red);
    case 1: return color(1012);
    case 2: return QColor(0xFF, 0xFF, 0xFF);
    case 3: return black(0.2);
    case 4: return black(0.3);
    case 5: return QColor(0, 0, 0, 32);
    case 6: return color(2);
    case 9: return QColor(0xF2, 0xF2, 0xF2); // role 2 darkened by 105 %
    case 16: return QColor(Qt::black);
    case 17: return QColor(Qt::white);
    case 21: return QColor(0x68, 0xAB, 0x25);
    case 1000: return QColor(0x77, 0xC1, 0x2D);
    case 1001: return QColor(0x5F, 0xAE, 0x11);
    case 1002: return QColor(95, 174, 17, 59);
    case 1003: return QColor(100, 185, 17, 38);
    case 1004: return QColor(0x00, 0xB2, 0xFF);
    case 1005: return QColor(0xFF, 0x4B, 0x40);
    case 1006: return QColor(0x3D, 0x3D, 0x3D);
    case 1007: return QColor(0x66, 0x66, 0x66);
    case 1008: return QColor(0xA1, 0xA1, 0xA1);
    case 1009: return QColor(0xC4, 0xC4, 0xC4);
    case 1010: return QColor(0xE0, 0xE0, 0xE0);
    case 1011: return QColor(0xF1, 0xF1, 0xF1);
    case 1012: return QColor(0xF3, 0xF3, 0xF3);
    case 1013: return QColor(0xF6, 0xF6, 0xF6);
    case 1014: return QColor(0xFF, 0xFF, 0xFF);
    case 1015: return QColor(0xF9, 0xF9, 0xF9);
    case 1016: return black(0.2);
    case 1017: return QColor(0x1D, 0x1D, 0x1E);
    case 1019: return QColor(0xFF, 0x8E, 0x87);
    default: return Cpalette::color(role);
    }
}

// The eight colours are two groups of four, each in the order normal, hover, pressed, disabled, as
// setupIndicatorIcon() fills them for off and on. Set 5 therefore starts its groups with the grey
// role 1010 and the green role 1000, and shares role 1013 as the disabled colour of both.
StateColors Style::stateColors(int set) const
{
    const QColor T = Qt::transparent;
    const QColor H = hoverOverlayColor(QColor());
    switch (set) {
    case 4: return StateColors(T, T, T, H, T, T, T, H);
    case 5: return StateColors(color(1010), H, T, color(1013), color(1000), T, T, color(1013));
    case 6: return stateColors(5);
    default: return Cpalette::stateColors(set);
    }
}

QString Style::iconPath(int id) const
{
    switch (id) {
    case 6: return QStringLiteral(":/svg/messagebox-error.svg");
    case 7: return QStringLiteral(":/svg/messagebox-info.svg");
    case 8: return QStringLiteral(":/svg/messagebox-question.svg");
    case 10: return QStringLiteral(":/svg/titlebar-minimize.svg");
    case 11: return QStringLiteral(":/svg/titlebar-maximize.svg");
    case 12: return QStringLiteral(":/svg/titlebar-restore.svg");
    case 13: return QStringLiteral(":/svg/titlebar-close.svg");
    default: return Cpalette::iconPath(id);
    }
}

QCursor Style::cursor(int id)
{
    // Negative ids and ids past the table give the plain arrow, so the index below stays within
    // the rows.
    if (id < 0 || id >= int(sizeof(cursorLooks) / sizeof(cursorLooks[0])))
        return QCursor(Qt::ArrowCursor);
    const CursorLook &look = cursorLooks[id];
    QPixmap picture(QString::fromLatin1(look.picture));
    // Flips the picture left to right, which lets one file serve both diagonals. The hot spot
    // isn't flipped along, so a mirrored row must list it for the picture as shown.
    if (look.mirrored)
        picture = QPixmap::fromImage(picture.toImage().mirrored(true, false));
    return QCursor(picture, look.hotSpot.x(), look.hotSpot.y());
}

void Style::applyViewStyleSheet(QWidget *widget)
{
    if (!widget)
        return;
    // name() yields the colour as "#f9f9f9", without alpha, so a translucent role would come out
    // opaque here. The selector limits the rule to QGraphicsView and classes derived from it.
    widget->setStyleSheet(
        QStringLiteral("QGraphicsView {    border:0px;    background-color: %0;    padding: 0px;}")
            .arg(color(1015).name()));
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
        installAnimationScrollBars(1091, area, 0);
}

void Style::setupWindow(CWindow *window, int type)
{
    // A false result means that WindowSetup did not take the type, and Cpalette gets its turn.
    if (!WindowSetup::apply(this, window, type))
        Cpalette::setupWindow(window, type);
}

// Types 1005 and 1006 begin with 1068. Type 1006 keeps its border colour, while 1005 replaces it
// with state set 5, so a new colour in 1068 shows in 1006 but not in 1005.
void Style::setupPanel(CPanelDraw *panel, int type)
{
    if (!panel)
        return;
    switch (type) {
    case 1068:
        panel->setBorderColors(makeStateColors(color(1)));
        break;
    case 1005:
        setupPanel(panel, 1068);
        panel->setBorderWidths(QMargins(1, 1, 1, 1));
        panel->setBorderRadius(CornerRadii(4));
        panel->setBorderColors(stateColors(5));
        // The height limit belongs to the widget and not to the panel's drawing, so it is skipped
        // for a panel that has none.
        if (QWidget *widget = panel->widget())
            widget->setMaximumHeight(40);
        break;
    case 1006:
        setupPanel(panel, 1068);
        panel->setBackgroundColors(makeStateColors(color(1015)));
        break;
    case 1007:
        panel->setBackgroundColors(makeStateColors(color(1003)));
        panel->setBorderWidths(QMargins(1, 1, 1, 1));
        panel->setBorderColors(makeStateColors(color(1002)));
        panel->setBorderRadius(CornerRadii(4));
        break;
    case 1008:
        panel->setBackgroundColors(makeStateColors(hoverOverlayColor(QColor())));
        panel->setBorderWidths(QMargins(1, 1, 1, 1));
        panel->setBorderColors(makeStateColors(Qt::green));
        panel->setBorderRadius(CornerRadii(4));
        break;
    default:
        break;
    }
}

void Style::setupLabel(QLabel *label, int type)
{
    if (!label)
        return;
    // Type 9 is the inherited look with another alignment, which is set last so that the inherited
    // set-up can't undo it.
    if (type == 9) {
        Cpalette::setupLabel(label, 9);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        return;
    }
    for (const LabelLook &look : labelLooks) {
        if (look.type != type)
            continue;
        setWidgetFont(label, look.pixelSize, look.weight, tahoma);
        // The three negative values are resolved first; whatever else the row holds is taken as a
        // role.
        switch (look.color) {
        case TextColor: setTextColor(label, textColor()); break;
        case InverseTextColor: setTextColor(label, inverseTextColor()); break;
        case White: setTextColor(label, Qt::white); break;
        default: setTextColor(label, color(look.color)); break;
        }
        if (look.extra == WordWrap)
            label->setWordWrap(true);
        // Unlike addShadow(), this replaces an effect that is already there, so applying the type
        // again builds a fresh shadow rather than keeping the old one.
        if (look.extra == DropShadow) {
            // Installing the new effect deletes whatever effect the label had.
            auto *shadow = new CShadowEffect(label);
            shadow->setColor(color(4));
            shadow->setOffset(QPointF(0, 1));
            shadow->setBlurRadius(8);
        }
        return;
    }
    Cpalette::setupLabel(label, type);
}

void Style::setupDelimiter(CDelimiter *delimiter, int type)
{
    if (!delimiter)
        return;
    switch (type) {
    case 1069:
        delimiter->setColor(color(1));
        delimiter->setExtent(1);
        delimiter->setStartMargin(metric(3));
        delimiter->setEndMargin(metric(3));
        break;
    case 1070:
        delimiter->setColor(QColor(0xF3, 0xF3, 0xF3));
        delimiter->setExtent(9);
        // Offset 4 is the middle of an extent of 9, counted 0 to 8, leaving four pixels on either
        // side.
        delimiter->setLineOffset(4);
        delimiter->setStartMargin(12);
        delimiter->setEndMargin(12);
        break;
    case 1071:
        delimiter->setColor(QColor(0xF3, 0xF3, 0xF3));
        delimiter->setExtent(1);
        break;
    default:
        break;
    }
}

void Style::setupButton(CButtonDraw *button, int type, const QString &iconPath)
{
    ButtonSetup::apply(this, button, type, iconPath);
}

// Types 1088 to 1090 start from an inherited type (31 or 29) and change it afterwards; called
// later, the inherited set-up could overwrite these values.
void Style::setupLineEdit(CLinEdit *edit, int type)
{
    if (!edit)
        return;
    switch (type) {
    case 1088:
    case 1089:
        Cpalette::setupLineEdit(edit, 31);
        edit->setIconName(QStringLiteral(":/svg/search.svg"));
        edit->setIconColors(makeStateColors(color(1008)));
        edit->setIconMargins(QMargins(6, 0, 0, 0));
        // The margins run left, top, right, bottom, so 1088 is square with a single line under the
        // text. Type 1089 keeps the frame of type 31 and gets a fixed width instead.
        if (type == 1088) {
            edit->setBorderRadius(CornerRadii(0));
            edit->setBorderWidths(QMargins(0, 0, 0, 1));
            edit->setBorderColors(makeStateColors(color(1010)));
        }
        edit->setMargins(QMargins(1, 0, 1, 0));
        if (type == 1089)
            edit->setFixedWidth(200);
        break;
    case 1090:
        Cpalette::setupLineEdit(edit, 29);
        // The named family is replaced by "DejaVu Sans Mono" through EditorFonts.
        setWidgetFont(edit, 20, 50, QStringLiteral("Segoe UI Mono"));
        edit->setPadding(QMargins(17, 10, 17, 10));
        edit->setAlignment(Qt::AlignCenter);
        edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        break;
    default:
        Cpalette::setupLineEdit(edit, type);
        break;
    }
}

void Style::setupSpinBox(CSpinBoxDraw *spinBox, int type)
{
    if (!spinBox)
        return;
    auto *box = qobject_cast<QAbstractSpinBox *>(spinBox->widget());
    // The special types need a real QAbstractSpinBox for alignment, focus and size. If the widget
    // is something else, the whole job goes to Cpalette, even for 1062 to 1064.
    if (type < 1062 || type > 1064 || !box) {
        Cpalette::setupSpinBox(spinBox, type);
        return;
    }
    Cpalette::setupSpinBox(spinBox, 36);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    switch (type) {
    case 1062: {
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Read after the inherited set-up, so the other three sides keep the padding of type 36.
        QMargins padding = spinBox->padding();
        padding.setRight(2);
        spinBox->setPadding(padding);
        const QMargins border = spinBox->borderWidths();
        // The width is made to fit three digits and a percent sign in the current font: with
        // borders of 1 and a text 30 pixels wide it is 1 + 1 + 30 + 16 = 48. It is worked out
        // once, so a font set later needs this set-up again.
        const int text = box->fontMetrics().horizontalAdvance(QStringLiteral("000%"));
        box->setFixedSize(border.left() + border.right() + text + 16, 26);
        break;
    }
    case 1063:
        spinBox->setPadding(margins(7));
        box->setAlignment(Qt::AlignCenter);
        // The box takes focus by mouse click and is passed over by the Tab key.
        box->setFocusPolicy(Qt::ClickFocus);
        break;
    case 1064:
        spinBox->setPadding(margins(7));
        box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        box->setFixedHeight(26);
        break;
    }
}

// Types 1065 to 1067 first run type 37, which itself builds on Cpalette's 37, and then replace
// what differs. A change to 37 therefore reaches the others wherever they don't set the value
// again; 1066, for one, keeps its white 18-pixel handle.
void Style::setupSlider(CSlider *slider, int type)
{
    if (!slider)
        return;
    SliderButton *handle = slider->sliderButton();
    // Role 11 isn't listed in color(), so this shadow colour is Cpalette's.
    const QColor shadow = color(11);
    // The radius passed in is half the side (9 of 18, 8 of 16, 10 of 20), which makes the handle a
    // circle; change the two together.
    auto handleLook = [&](const QColor &fill, int radius, int side) {
        handle->setBackgroundColors(makeStateColors(fill));
        handle->setBorderRadius(CornerRadii(radius));
        handle->setFixedSize(side, side);
        addShadow(handle, shadow, QPointF(0, 0), 8);
    };
    const QColor e0(0xE0, 0xE0, 0xE0);
    switch (type) {
    case 37:
        Cpalette::setupSlider(slider, 37);
        slider->setGrooveMetrics(6, 3);
        slider->setGrooveColors(color(1011), color(1009));
        slider->setTickColor(color(1010));
        slider->setContentsMargins(4, 4, 4, 4);
        handleLook(Qt::white, 9, 18);
        break;
    case 1065:
        setupSlider(slider, 37);
        // A white border around a transparent fill turns the handle into a ring. Type 37 has just
        // filled it white, so the fill has to be set again below.
        handle->setBorderWidths(QMargins(2, 2, 2, 2));
        handle->setBorderColors(makeStateColors(Qt::white));
        handleLook(Qt::transparent, 8, 16);
        break;
    case 1066:
        setupSlider(slider, 37);
        slider->setGrooveColors(colorWithAlpha(e0, 0.5), Qt::white);
        slider->setGrooveMetrics(6, 3);
        slider->setTickColor(e0);
        break;
    case 1067:
        setupSlider(slider, 37);
        slider->setFixedSize(120, 32);
        slider->setGrooveColors(e0, QColor(0xA1, 0xA1, 0xA1));
        slider->setGrooveMetrics(6, 3);
        slider->setTickColor(e0);
        setPaletteColor(slider, QPalette::Window, Qt::white);
        handleLook(Qt::white, 10, 20);
        break;
    default:
        Cpalette::setupSlider(slider, type);
        break;
    }
}

void Style::reservedSetup(QWidget *, int)
{
}

void Style::setupScrollArea(QAbstractScrollArea *area, int type)
{
    if (!area)
        return;
    switch (type) {
    case 39:
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The policy merely hides the bar; disabling it as well keeps the wheel from scrolling
        // sideways through it.
        area->horizontalScrollBar()->setEnabled(false);
        if (auto *scroll = qobject_cast<CScrollArea *>(area)) {
            // Edges chosen earlier are respected, so applying the theme again doesn't reset them.
            if (!scroll->shadowInner()->edges())
                scroll->shadowInner()->setEdges(Qt::TopEdge | Qt::BottomEdge, 42, Qt::TopEdge | Qt::BottomEdge);
        }
        installAnimationScrollBars(40, area, 0);
        break;
    case 1091:
        installAnimationScrollBars(1091, area, 0);
        break;
    default:
        break;
    }
}

void Style::setupScrollBar(QScrollBar *scrollBar, int type)
{
    auto *bar = qobject_cast<CAnimationScrollBar *>(scrollBar);
    // The darker handles need both type 1091 and an animated bar. A null bar fails the cast too
    // and is passed on to Cpalette.
    if (type != 1091 || !bar) {
        Cpalette::setupScrollBar(scrollBar, type);
        return;
    }
    const QColor normal = black(0.4), hover = black(0.2), pressed = black(0.18);
    // The two groups are the same, so the handle looks alike in both; the disabled places hold an
    // invalid colour.
    bar->setHandleColors(StateColors(normal, hover, pressed, QColor(), normal, hover, pressed, QColor()));
}

void Style::setupShadowLine(CChadowLine *line, int type)
{
    // Just type 42 is restyled, with a shadow of 48 from metric 1 and black at 0.2 from role 1016.
    if (!line || type != 42) {
        Cpalette::setupShadowLine(line, type);
        return;
    }
    line->setShadowSize(metric(1));
    line->setColor(color(1016));
}

void Style::setupIndicatorIcon(CIcon *icon)
{
    auto *toggle = dynamic_cast<CAnimationIcon::ToggleIcon *>(icon);
    // The match is on the icon's own path name, so other toggles, other icon classes and null take
    // the inherited set-up.
    if (!toggle || toggle->path() != QLatin1String("ToggleIcon1")) {
        Cpalette::setupIndicatorIcon(icon);
        return;
    }
    toggle->setSize(QSize(40, 24));
    // The colours follow this call so that they replace the inherited ones.
    Cpalette::setupIndicatorIcon(icon);
    const QColor off = color(1009);
    const QColor offDisabled = colorWithAlpha(off, 0.6);
    const QColor h = hoverOverlayColor(QColor());
    const QColor p = pressedOverlayColor(QColor());
    // Off is the grey 0xC4C4C4 and on is green role 21. Both disabled places take the same grey at
    // 0.6, so a disabled toggle's track colour doesn't tell on from off.
    toggle->setTrackColors(StateColors(off, h, p, offDisabled, color(21), h, p, offDisabled));
}
