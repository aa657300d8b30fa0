/*
 * Builds widgets by style type under the installed theme and reads back what the theme set on
 * them: fonts, colours, borders, sizes, shadows and child widgets. Most slots construct a widget,
 * which styles it, and compare its getters with fixed values or with the theme's own answers.
 * Several then apply the style again, since setting up the same widget twice must replace or keep
 * what is there and not add to it. Slots that depend on layout or the mouse show a window first
 * and retry until the geometry has settled. The last slot switches the whole application to
 * another theme and back.
 */
#include <QtTest>

#include <QBoxLayout>
#include <QFontInfo>
#include <QGraphicsOpacityEffect>
#include <QScrollBar>

#include "../../editorthemedtest.h"
#include "app/theme/editorfonts.h"
#include "app/theme/pointeroutline.h"
#include "app/theme/style.h"
#include "app/hotkey.h"
#include "toolpanels/widgets/widgettip.h"
#include "uilib/effects/cshadoweffect.h"
#include "uilib/icons/ciconrepo.h"
#include "uilib/icons/toggleicon.h"
#include "uilib/style/cstyle.h"
#include "uilib/style/palettecolors.h"
#include "uilib/widgets/canimationscrollbar.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cchadowline.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/clinedit.h"
#include "uilib/widgets/cpanel.h"
#include "uilib/widgets/cscrollarea.h"
#include "uilib/widgets/cshadowinner.h"
#include "uilib/widgets/cslider.h"
#include "uilib/widgets/cspinbox.h"
#include "uilib/widgets/csplitter.h"
#include "uilib/widgets/csplitterhandle.h"
#include "uilib/widgets/cwidgeticon.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/widgets/sliderbutton_p.h"
#include "uilib/windows/cborder.h"
#include "uilib/windows/cdialogmessage.h"
#include "uilib/windows/ctitlebar.h"

namespace {

// Asks for the current theme on each call, so a result kept across a theme switch may be a
// different object than a new call returns.
Cpalette *theme()
{
    return CStyle::current();
}

// Counts the effects among all QObject descendants of the widget. graphicsEffect() gives just the
// installed one and would not show others piling up beside it.
int shadows(QWidget *w)
{
    return w->findChildren<QGraphicsEffect *>().size();
}

// Goes through the widget's foreground role, so it finds the text colour whichever palette role
// the style has used.
QColor textColorOf(QWidget *w)
{
    return w->palette().color(w->foregroundRole());
}

} // namespace

class TestThemeSetup : public QObject
{
    Q_OBJECT

private slots:
    void labels_data();
    void labels();
    void labelShadowReplacesOtherEffects();
    void panels();
    void delimiters();
    void lineEdits();
    void spinBoxes();
    void sliders();
    void scrollAreas();
    void edgeShadowAndToggle();
    void sideBarSplitterDrags();
    void dialogCloseButton();
    void messageBoxTitleBar_data();
    void messageBoxTitleBar();
    void popUpMargins();
    void tipTextInsideItsBox();
    void pointerOutline();
    void reselectingTheThemeStacksNoEffects();
};

// Weights are on the scale where QFont::Normal is 50 and QFont::Bold is 75. The accent row expects
// the blue of VlStyle, so these rows hold for that theme only.
void TestThemeSetup::labels_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("weight");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("wrap");
    QTest::newRow("bold heading") << 1072 << 16 << 75 << QColor(Qt::black) << false;
    QTest::newRow("large grey") << 1077 << 20 << 50 << QColor(0xA1, 0xA1, 0xA1) << false;
    QTest::newRow("wrapped") << 1079 << 14 << 50 << QColor(Qt::black) << true;
    QTest::newRow("accent") << 1080 << 14 << 50 << QColor(0x3D, 0x7A, 0xF3) << false;
    QTest::newRow("inverse") << 1084 << 12 << 50 << QColor(Qt::white) << false;
    QTest::newRow("on pictures") << 1087 << 14 << 50 << QColor(Qt::white) << false;
}

void TestThemeSetup::labels()
{
    QFETCH(int, type);
    QFETCH(int, pixelSize);
    QFETCH(int, weight);
    QFETCH(QColor, color);
    QFETCH(bool, wrap);
    CWidgetText label(type);
    QCOMPARE(label.font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(label.font().pixelSize(), pixelSize);
    QCOMPARE(label.font().weight(), weight);
    QCOMPARE(textColorOf(&label), color);
    QCOMPARE(label.wordWrap(), wrap);

    // The message text of the library's boxes: wrapped, centred at the top.
    CWidgetText message(9);
    QVERIFY(message.wordWrap());
    QCOMPARE(message.alignment(), Qt::AlignHCenter | Qt::AlignTop);
}

void TestThemeSetup::labelShadowReplacesOtherEffects()
{
    auto *label = new CWidgetText(1087);
    // The parent owns the label once setParent() has run, and the scoped pointer deletes both when
    // the slot ends, also after a failed check.
    QScopedPointer<QWidget> parent(new QWidget);
    label->setParent(parent.data());
    label->setGraphicsEffect(new QGraphicsOpacityEffect);
    // The first call has to replace the opacity effect, as a widget can have one effect at a time;
    // the second must not leave a second shadow behind.
    label->applyStyle();
    label->applyStyle();
    QCOMPARE(shadows(label), 1);
    auto *shadow = qobject_cast<CShadowEffect *>(label->graphicsEffect());
    QVERIFY(shadow);
    QCOMPARE(shadow->offset(), QPointF(0, 1));
    QCOMPARE(shadow->blurRadius(), 8.0);
    QCOMPARE(shadow->color(), theme()->color(4));
}

void TestThemeSetup::panels()
{
    CPanel field(1005);
    QCOMPARE(field.borderWidths(), QMargins(1, 1, 1, 1));
    QCOMPARE(field.borderRadius(), CornerRadii(4));
    // Compared with the theme's own set 5 and not with fixed colours: this line checks which set
    // the panel uses, while the values of the set are tested elsewhere.
    QCOMPARE(field.borderColors(), theme()->stateColors(5));
    QCOMPARE(field.maximumHeight(), 40);
    CPanel page(1006);
    QCOMPARE(page.backgroundColors(), makeStateColors(QColor(0xF9, 0xF9, 0xF9)));
    QCOMPARE(page.borderColors(), makeStateColors(QColor(0xF3, 0xF3, 0xF3)));
    CPanel marked(1008);
    // Only the normal state is looked at here, so the other states of this border are left open.
    QCOMPARE(marked.borderColors()[StateColors::Normal], QColor(Qt::green));
    CPanel plain(1004);
    QCOMPARE(plain.borderWidths(), QMargins());
}

void TestThemeSetup::delimiters()
{
    CDelimiter line(1069, Qt::Horizontal);
    QCOMPARE(line.color(), QColor(0xF3, 0xF3, 0xF3));
    QCOMPARE(line.extent(), 1);
    QCOMPARE(line.startMargin(), 0);
    CDelimiter band(1070, Qt::Vertical);
    QCOMPARE(band.extent(), 9);
    // An offset of 4 puts a line one pixel thick in the middle of the 9 px band, with 4 px on
    // either side.
    QCOMPARE(band.lineOffset(), 4);
    QCOMPARE(band.startMargin(), 12);
    QCOMPARE(band.endMargin(), 12);
}

void TestThemeSetup::lineEdits()
{
    CLinEdit search(1088);
    // QMargins lists left, top, right and bottom, so this is a line under the field and no frame.
    // The narrow field below has all four sides.
    QCOMPARE(search.borderWidths(), QMargins(0, 0, 0, 1));
    QCOMPARE(search.borderRadius(), CornerRadii(0));
    QCOMPARE(search.borderColors(), makeStateColors(QColor(0xE0, 0xE0, 0xE0)));
    QCOMPARE(search.margins(), QMargins(1, 0, 1, 0));
    QVERIFY(search.clearButton());
    CLinEdit narrow(1089);
    QCOMPARE(narrow.width(), 200);
    QCOMPARE(narrow.borderWidths(), QMargins(1, 1, 1, 1));
    CLinEdit code(1090);
    // The font is asked for under a name that may be substituted, so the family really in use is
    // compared with what EditorFonts answers for that name.
    QCOMPARE(QFontInfo(code.font()).family(), EditorFonts::family(QStringLiteral("Segoe UI Mono")));
    QCOMPARE(code.font().pixelSize(), 20);
    QCOMPARE(code.padding(), QMargins(17, 10, 17, 10));
    QCOMPARE(code.alignment(), Qt::AlignCenter);
    QCOMPARE(code.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
}

void TestThemeSetup::spinBoxes()
{
    CSpinBox percent(1062);
    QCOMPARE(percent.buttonSymbols(), QAbstractSpinBox::NoButtons);
    const QMargins border = percent.borderWidths();
    // The width is expected to fit the widest percentage text in the box's own font. It is
    // measured here so that the check holds for any font: with borders of 1 px and a text of 36
    // px, the box is 1 + 1 + 36 + 16 = 54 wide.
    const int text = QFontMetrics(percent.font()).horizontalAdvance(QStringLiteral("000%"));
    QCOMPARE(percent.size(), QSize(border.left() + border.right() + text + 16, 26));
    QCOMPARE(percent.padding().right(), 2);
    CSpinBox centred(1063);
    QCOMPARE(centred.padding(), QMargins(10, 2, 10, 2));
    QCOMPARE(centred.focusPolicy(), Qt::ClickFocus);
    CSpinBox left(1064);
    QCOMPARE(left.height(), 26);
    QCOMPARE(left.alignment(), Qt::AlignLeft | Qt::AlignVCenter);
}

void TestThemeSetup::sliders()
{
    QWidget parent;
    auto *slider = new CSlider(37, Qt::Horizontal, &parent);
    QCOMPARE(slider->grooveThickness(), 6);
    // Half the thickness, which makes the ends of the groove round. The handle further down
    // follows the same rule: 18 px across with a radius of 9 is a circle.
    QCOMPARE(slider->grooveRadius(), 3);
    QCOMPARE(slider->grooveColor(), QColor(0xF1, 0xF1, 0xF1));
    QCOMPARE(slider->filledColor(), QColor(0xC4, 0xC4, 0xC4));
    QCOMPARE(slider->contentsMargins(), QMargins(4, 4, 4, 4));
    SliderButton *handle = slider->sliderButton();
    QCOMPARE(handle->size(), QSize(18, 18));
    QCOMPARE(handle->borderRadius(), CornerRadii(9));
    QCOMPARE(handle->backgroundColors()[StateColors::Normal], QColor(Qt::white));
    // The handle already has its shadow from the constructor; another round must leave it with
    // one.
    slider->applyStyle();
    QCOMPARE(shadows(handle), 1);

    auto *crop = new CSlider(1067, Qt::Horizontal, &parent);
    // This type brings its own fixed look, size included, where the type above leaves the length
    // to its parent.
    QCOMPARE(crop->size(), QSize(120, 32));
    QVERIFY(crop->autoFillBackground());
    QCOMPARE(crop->sliderButton()->size(), QSize(20, 20));
    QCOMPARE(crop->filledColor(), QColor(0xA1, 0xA1, 0xA1));

    auto *ring = new CSlider(1065, Qt::Horizontal, &parent);
    QCOMPARE(ring->sliderButton()->size(), QSize(16, 16));
    // A 2 px border round a transparent middle gives a ring through which the ground can be seen.
    QCOMPARE(ring->sliderButton()->borderWidths(), QMargins(2, 2, 2, 2));
    QCOMPARE(ring->sliderButton()->backgroundColors()[StateColors::Normal], QColor(Qt::transparent));
}

void TestThemeSetup::scrollAreas()
{
    CScrollArea area(39);
    // This type scrolls vertically only: the horizontal bar is both hidden and disabled, and a
    // single animated bar is expected, where the second area below has two.
    QCOMPARE(area.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!area.horizontalScrollBar()->isEnabled());
    QCOMPARE(area.shadowInner()->edges(), Qt::TopEdge | Qt::BottomEdge);
    QVERIFY(area.shadowInner()->line(Qt::TopEdge));
    QCOMPARE(area.shadowInner()->line(Qt::TopEdge)->shadowSize(), 48);
    QCOMPARE(area.findChildren<CAnimationScrollBar *>().size(), 1);
    // Kept to compare addresses: after the style is applied again, the edge shadow must be the
    // same object. One that is deleted and rebuilt would leave this pointer dangling for other
    // holders.
    CChadowLine *top = area.shadowInner()->line(Qt::TopEdge);
    area.applyStyle();
    QCOMPARE(area.findChildren<CAnimationScrollBar *>().size(), 1);
    QCOMPARE(area.shadowInner()->line(Qt::TopEdge), top);

    CScrollArea view(1091);
    const QList<CAnimationScrollBar *> bars = view.findChildren<CAnimationScrollBar *>();
    QCOMPARE(bars.size(), 2);
    const StateColors handle = bars.first()->handleColors();
    // Compared as 8-bit values because an alpha given as a fraction is stored more finely than 255
    // steps; 0.4 comes to 102 and 0.18 to 46.
    QCOMPARE(handle[StateColors::Normal].rgba(), colorWithAlpha(Qt::black, 0.4).rgba());
    QCOMPARE(handle[StateColors::Pressed].rgba(), colorWithAlpha(Qt::black, 0.18).rgba());
    // No colour at all is expected for a disabled handle, which is not the same as a transparent
    // one.
    QVERIFY(!handle[StateColors::Disabled].isValid());
}

void TestThemeSetup::edgeShadowAndToggle()
{
    QWidget target;
    CChadowLine line(42, Qt::TopEdge, 0, &target);
    QCOMPARE(line.shadowSize(), 48);
    QCOMPARE(line.color(), theme()->color(1016));

    // The icon comes from the repository and is not deleted here. Other users may get the same
    // one, so what is changed on it must be put back.
    auto *toggle = dynamic_cast<CAnimationIcon::ToggleIcon *>(CIconRepo::instance()->icon(QStringLiteral("ToggleIcon1")));
    QVERIFY(toggle);
    QCOMPARE(toggle->size(), QSize(40, 24));
    const StateColors track = toggle->trackColors();
    QCOMPARE(track[StateColors::Normal], QColor(0xC4, 0xC4, 0xC4));
    QCOMPARE(track[StateColors::Checked], QColor(0x3D, 0x7A, 0xF3));
    QCOMPARE(track[StateColors::Disabled].rgba(), colorWithAlpha(QColor(0xC4, 0xC4, 0xC4), 0.6).rgba());
    // The green theme alone leaves the switch at the library's size.
    Style green(nullptr);
    // Another theme can set up an existing icon without being current. It has to undo the larger
    // size, not only leave it out.
    green.setupIndicatorIcon(toggle);
    QCOMPARE(toggle->size(), QSize(28, 18));
    // Returns the icon to the size it had at the start and shows that the change works in both
    // directions.
    theme()->setupIndicatorIcon(toggle);
    QCOMPARE(toggle->size(), QSize(40, 24));
}

// The side bar's splitter: its handle of type 1055 lies 16 px high over the
// panels and follows the mouse.
void TestThemeSetup::sideBarSplitterDrags()
{
    CSplitter splitter(1055, Qt::Vertical);
    splitter.addWidget(new QWidget);
    splitter.addWidget(new QWidget);
    splitter.resize(200, 300);
    splitter.setSizes({150, 150});
    splitter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splitter));
    // Index 1 is the handle between the two panels; QSplitter also has a handle 0, which is always
    // hidden.
    auto *handle = qobject_cast<CSplitterHandle *>(splitter.handle(1));
    QVERIFY(handle);
    QTRY_COMPARE(handle->height(), 16);
    QCOMPARE(handle->fillInsideBorder(), true);
    // Read after the window is shown, because the splitter may share out the height differently
    // from the 150 and 150 asked for.
    const int before = splitter.sizes().at(0);
    QWindow *window = splitter.windowHandle();
    // Five pixels below the centre is still inside a handle 16 px high, which reaches 8 px each
    // way. The next check makes sure that the handle, and not the panel under it, is what lies at
    // that point.
    const QPoint grip = handle->geometry().center() + QPoint(0, 5);
    QCOMPARE(splitter.childAt(grip), handle);
    // Sent to the window and not to the handle, so Qt has to find the widget under the pointer as
    // it would for a real mouse. The splitter is the top-level widget, so its coordinates are the
    // window's.
    QTest::mouseMove(window, grip);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(window, grip + QPoint(0, 40));
    // The pointer moves down 40 px with the button held, and the upper panel must grow by the same
    // amount, without a jump for the off-centre grip.
    QTRY_COMPARE(splitter.sizes().at(0), before + 40);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, grip + QPoint(0, 40));
    QVERIFY(!handle->isPressed());
}

void TestThemeSetup::dialogCloseButton()
{
    CDialog dialog;
    CTitleBar *bar = dialog.titleBar();
    QVERIFY(bar);
    CButton *close = bar->button(4);
    QCOMPARE(close->styleType(), 1048);
    QCOMPARE(close->size(), QSize(24, 24));
    QCOMPARE(bar->height(), 56);
    // An index of -1 means the button is not in the title layout. No layout moves it, so its
    // position has to be updated whenever the bar changes width, which the resizes below check.
    QCOMPARE(bar->titleLayout()->indexOf(close), -1);
    QCOMPARE(dialog.contentWidget()->layout()->contentsMargins(), QMargins(32, 16, 32, 24));
    QCOMPARE(dialog.contentWidget()->layout()->spacing(), 8);
    QCOMPARE(dialog.contentWidget()->minimumWidth(), 480);
    dialog.resize(600, 300);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The button is 24 px wide, so this leaves 24 px to its right: in a bar 600 px wide it starts
    // at 552. Retried because the position may follow only after some events have been handled.
    QTRY_COMPARE(close->pos(), QPoint(bar->width() - 48, 24));
    // Styling again must keep the button in the bar and keep it following the width, which the
    // second resize shows.
    dialog.applyStyle();
    QCOMPARE(close->parentWidget(), bar);
    dialog.resize(700, 300);
    QTRY_COMPARE(close->pos(), QPoint(bar->width() - 48, 24));
}

void TestThemeSetup::messageBoxTitleBar_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("barVisible");
    // The path is asked of the theme while the table is filled, so a theme must already be current
    // at that time.
    QTest::newRow("with icon") << theme()->iconPath(8) << false;
    QTest::newRow("without icon") << QString() << true;
}

void TestThemeSetup::messageBoxTitleBar()
{
    QFETCH(QString, icon);
    QFETCH(bool, barVisible);
    CDialogMessage box;
    box.setText(QStringLiteral("Сохранить изменения?"));
    box.setIconName(icon);
    CButton *close = box.titleBar()->button(4);
    // In a message box the button belongs to the box itself, unlike in a plain dialog. With an
    // icon the title bar is hidden, and a child of a hidden widget cannot be visible, so a button
    // left in the bar would vanish with it.
    QCOMPARE(close->parentWidget(), &box);
    QCOMPARE(box.contentPanel()->layout()->contentsMargins(), QMargins(24, 24, 24, 19));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.titleBar()->isVisible(), barVisible);
    QVERIFY(close->isVisible());
    // Measured from the box, not from the title bar, because the box is the button's parent here.
    QTRY_COMPARE(close->pos(), QPoint(box.width() - 48, 24));
    // Setting up the title bar again must not take the button back into it.
    box.applyStyle();
    QCOMPARE(close->parentWidget(), &box);
}

void TestThemeSetup::popUpMargins()
{
    CWindow menu(3, 0);
    // Matches metric 1000 of VlStyle, which is 8 where Style has 6.
    QCOMPARE(menu.contentsMargins().top(), 8);
    QCOMPARE(menu.contentsMargins().bottom(), 8);
    QCOMPARE(CWindow::border(&menu)->background().color(), QColor(0xF1, 0xF1, 0xF1));
    QCOMPARE(CWindow::border(&menu)->shadowMargins(), QMargins(8, 8, 8, 8));
    CWindow wide(1010, 0);
    QCOMPARE(wide.contentWidget()->width(), 400);
    CWindow tip(1001, 0);
    QCOMPARE(CWindow::border(&tip)->background().color(), QColor(0x1D, 0x1D, 0x1E));
    // The tip's outline is not a plain rectangle, so the border must have a function that supplies
    // its shape.
    QVERIFY(CWindow::border(&tip)->shapeFunction());
}

void TestThemeSetup::tipTextInsideItsBox()
{
    // A tool bar button's tip: its text and hot key.
    QWidget bar;
    bar.setGeometry(200, 200, 300, 80);
    auto *button = new QWidget(&bar);
    button->setGeometry(20, 10, 48, 48);
    button->setToolTip(QStringLiteral("Инструмент «Область»"));
    // Stored as a plain int in a dynamic property; without the cast the property would have to
    // hold the enum type.
    button->setProperty("Shortcut", int(HotKey::KI_Selection_Area));
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    auto *tip = new WidgetTip(1001, &bar);
    tip->showFor(button);
    QVERIFY(QTest::qWaitForWindowExposed(tip));

    // The box lies inside the shadow's margin, below the pointer.
    const QRect box = tip->rect()
                          .marginsRemoved(CWindow::border(tip)->shadowMargins())
                          .adjusted(0, PointerOutline::pointerHeight, 0, 0);
    const QList<CWidgetText *> labels = tip->findChildren<CWidgetText *>();
    QCOMPARE(labels.size(), 2);
    for (CWidgetText *label : labels) {
        QVERIFY(label->isVisible());
        const QRect text(label->mapTo(tip, QPoint(0, 0)), label->size());
        // A label squeezed below the height of its font would cut the text off, though its
        // rectangle could still lie within the box.
        QVERIFY2(text.height() >= label->fontMetrics().height(), qPrintable(label->text()));
        // Room on every side.
        QVERIFY2(box.adjusted(4, 2, -4, -2).contains(text),
                 qPrintable(QString("%1: %2,%3 %4x%5 in %6,%7 %8x%9")
                                .arg(label->text())
                                .arg(text.x())
                                .arg(text.y())
                                .arg(text.width())
                                .arg(text.height())
                                .arg(box.x())
                                .arg(box.y())
                                .arg(box.width())
                                .arg(box.height())));
    }
    // Deleting the tip takes it out of the bar's children, so the bar does not delete it again. If
    // a check fails earlier, the bar still cleans it up.
    delete tip;
}

void TestThemeSetup::pointerOutline()
{
    CWindow popup(1000, 0);
    CBorder *border = CWindow::border(&popup);
    QCOMPARE(border->shadowMargins(), QMargins(8, 8, 8, 8));
    const QSizeF size(200, 100);
    // Pointer up, in the middle of the top edge of the box inside the margins.
    QPainterPath up = PointerOutline::centred(border, size, 1.0);
    // The margins of 8 px leave 200 - 16 = 184 by 100 - 16 = 84. The pointer is part of that area
    // and does not stick out of it.
    QCOMPARE(up.boundingRect(), QRectF(8, 8, 184, 84));
    // The point lies 1.5 px below the top edge, where only the pointer reaches: the middle is
    // inside the outline, and 10 px to the left is already outside.
    QVERIFY(up.contains(QPointF(100, 9.5)));
    QVERIFY(!up.contains(QPointF(90, 9.5)));
    QVERIFY(up.contains(QPointF(20, 20)));
    // Above its anchor the pointer is on the bottom edge.
    border->setAnchor(Qt::TopEdge, Qt::AlignHCenter);
    QPainterPath down = PointerOutline::centred(border, size, 1.0);
    QCOMPARE(down.boundingRect(), QRectF(8, 8, 184, 84));
    // The same test mirrored: the lower edge is at 92, so 90.5 is again 1.5 px inside it.
    QVERIFY(down.contains(QPointF(100, 90.5)));
    QVERIFY(!down.contains(QPointF(90, 90.5)));
    // The shadow asks for device pixels.
    border->clearAnchor();
    // Size and margins double together: 400 - 32 = 368 and 200 - 32 = 168.
    QCOMPARE(PointerOutline::nearLeft(border, size * 2, 2.0).boundingRect(), QRectF(16, 16, 368, 168));
    QVERIFY(PointerOutline::nearLeft(border, size, 1.0).contains(QPointF(28, 9.5)));
}

void TestThemeSetup::reselectingTheThemeStacksNoEffects()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *label = new CWidgetText(1087, &window);
    auto *tile = new CButton(1040, &window);
    auto *slider = new CSlider(37, Qt::Horizontal, &window);
    // Has no parent and is never shown, yet the theme switch is expected to leave it properly set
    // up as well.
    CDialog dialog;
    layout->addWidget(label);
    layout->addWidget(tile);
    layout->addWidget(slider);

    // Away to another registered theme and back: every widget is set up twice more.
    auto *other = new Style(CSystemTools::instance());
    CStyle *registry = CSystemTools::instance()->style();
    registry->registerStyle(other);
    // Taken before the switch; afterwards theme() would return the other theme and its id.
    const QString id = theme()->styleId();
    QVERIFY(registry->setStyle(other->styleId()));
    QVERIFY(registry->setStyle(id));
    // One shadow each after two more rounds. A theme that added a shadow without removing the old
    // one would show up here with a higher count.
    QCOMPARE(shadows(label), 1);
    QCOMPARE(shadows(tile), 1);
    QCOMPARE(shadows(slider->sliderButton()), 1);
    // The close button must also end up where it began, in the title bar, as the theme places it
    // again on each round.
    QCOMPARE(dialog.titleBar()->button(4)->parentWidget(), dialog.titleBar());
}

EDITOR_THEMED_TEST_MAIN(TestThemeSetup)
#include "tst_themesetup.moc"
