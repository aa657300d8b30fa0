/*
 * Builds a window with two columns of controls in fixed states, then saves pictures of it, of an
 * open combo list and of a menu. The free functions make the composite pieces (tabs, scrolling
 * list), GalleryWindow lays everything out in its constructor, and grabGallery() drives the
 * result. The window keeps pointers to the combo and the stack because grabGallery() has to
 * operate them after the window is shown.
 */
#pragma once

// Every control kind of the library in one window, for screenshots under a
// theme: the library's own gallery test and the editor's theme test show it.

#include <QBoxLayout>
#include <QScrollBar>
#include <QtTest>
#include <QDir>
#include <QScrollBar>

#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/widgets/canimationscrollbar.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttongroup.h"
#include "uilib/widgets/cbuttonmenuitem.h"
#include "uilib/widgets/cchadowline.h"
#include "uilib/widgets/ccombobase.h"
#include "uilib/widgets/cdelimiter.h"
#include "uilib/widgets/clinedit.h"
#include "uilib/widgets/cpanel.h"
#include "uilib/widgets/cscrollarea.h"
#include "uilib/widgets/cshadowinner.h"
#include "uilib/widgets/cslider.h"
#include "uilib/widgets/cspinbox.h"
#include "uilib/widgets/csplitter.h"
#include "uilib/widgets/cstack.h"
#include "uilib/widgets/ctabsbuttons.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cwindow.h"
#include "uilib/windows/cwindowmenu.h"

namespace gallery {

// The caller chooses the look through the type number; the text is set before the button is
// returned, so layouts see its final size hint.
CButton *textButton(int type, const QString &text, QWidget *parent)
{
    auto *button = new CButton(type, parent);
    button->setText(text);
    return button;
}

// A row of three tabs with the selection bar under the checked one.
QWidget *makeTabs(QWidget *parent, CButtonGroup *group)
{
    // row gets its layout before any tab exists, so addWidget() below makes every tab a child of
    // row, whatever parent the group gave it.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QStringList names{QStringLiteral("Коррекция"), QStringLiteral("Фильтры"), QStringLiteral("Рамки")};
    for (int i = 0; i < names.size(); ++i) {
        // The button data equals the index in names, so the data 1 checked after the loop is the
        // second of the three tabs.
        CButton *tab = group->addButton(i);
        tab->setText(names.at(i));
        tab->setPadding(QMargins(12, 6, 12, 8));
        layout->addWidget(tab);
    }
    group->setCheckedDataSilently(1);
    // The bar is not put into the layout, so it takes no space of its own there and can lie over
    // the tabs; raise() keeps it on top of them.
    auto *bar = new CTabsButtons(row, group, 0);
    bar->setColor(CStyle::current()->color(0));
    bar->raise();
    return row;
}

QWidget *makeScrollList(QWidget *parent)
{
    auto *area = new CScrollArea(39, parent);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    // Twenty rows make the column much taller than the 180 px area, which leaves grabGallery()
    // enough range to scroll to 60.
    for (int i = 0; i < 20; ++i)
        column->addWidget(textButton(16, QStringLiteral("Пункт списка %1").arg(i + 1), content));
    // The area takes ownership of content, which was created without a parent.
    area->setWidget(content);
    installAnimationScrollBars(40, area, 1);
    // Both edges are requested here, and grabGallery() later expects the shadow lines at the top
    // and at the bottom to be visible.
    area->shadowInner()->setEdges(Qt::TopEdge | Qt::BottomEdge, 42, Qt::TopEdge | Qt::BottomEdge);
    area->setFixedSize(220, 180);
    return area;
}

} // namespace gallery

class GalleryWindow : public CWindow
{
public:
    GalleryWindow()
        : CWindow(0, CWindow::TitleBar | CWindow::Movable)
    {
        using namespace gallery;
        setTitle(QStringLiteral("Все элементы"));
        auto *columns = new QHBoxLayout(contentWidget());
        columns->setContentsMargins(16, 16, 16, 16);
        columns->setSpacing(24);

        // Created without a parent: addLayout() hands the column to columns, which places its
        // widgets in the content widget.
        auto *left = new QVBoxLayout;
        columns->addLayout(left);
        auto *title = new CWidgetText(7, contentWidget());
        title->setText(QStringLiteral("Кнопки и флажки"));
        left->addWidget(title);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(textButton(11, QStringLiteral("Сохранить"), contentWidget()));
        buttons->addWidget(textButton(28, QStringLiteral("Отмена"), contentWidget()));
        buttons->addWidget(new CButton(12, QStringLiteral(":/uilib/close-10.svg"), contentWidget()));
        left->addLayout(buttons);
        CButton *check = textButton(13, QStringLiteral("Флажок"), contentWidget());
        CButton *radio = textButton(14, QStringLiteral("Переключатель"), contentWidget());
        CButton *toggle = textButton(15, QStringLiteral("Тумблер"), contentWidget());
        CButton *unchecked = textButton(13, QStringLiteral("Не отмечен"), contentWidget());
        // These three are shown checked, while the second check box stays out of the loop so that
        // the picture has an unchecked one beside them.
        for (CButton *b : {check, radio, toggle}) {
            b->setCheckedSilently(true);
            left->addWidget(b);
        }
        left->addWidget(unchecked);
        auto *error = new CWidgetText(8, contentWidget());
        error->setText(QStringLiteral("Текст ошибки"));
        left->addWidget(error);
        auto *line = new CDelimiter(-1, Qt::Horizontal, contentWidget());
        // Black with alpha 40 of 255, about 16 % opaque, so the line darkens whatever background
        // the theme gives.
        line->setColor(QColor(0, 0, 0, 40));
        left->addWidget(line);
        auto *edit = new CLinEdit(30, contentWidget());
        edit->setText(QStringLiteral("Поле ввода"));
        left->addWidget(edit);
        auto *spin = new CSpinBox(36, contentWidget());
        spin->setValue(42);
        left->addWidget(spin);
        combo = new CComboBase(18, QSizePolicy::Preferred, 1, contentWidget());
        combo->addItem(1, QStringLiteral("JPEG"));
        combo->addItem(2, QStringLiteral("PNG"));
        // Selects by data, not by position: 2 is the second entry, PNG.
        combo->setCurrentData(2);
        left->addWidget(combo);
        // The stretch takes the spare height, so the controls stay packed at the top; the right
        // column ends the same way.
        left->addStretch();

        auto *right = new QVBoxLayout;
        columns->addLayout(right);
        right->addWidget(makeTabs(contentWidget(), &group));
        auto *slider = new CSlider(37, Qt::Horizontal, contentWidget());
        slider->setRange(0, 100);
        slider->setValue(40);
        right->addWidget(slider);
        // A second slider whose range crosses zero: value 4 in -10 to 10 is (4 + 10) / 20 = 70 %
        // of the way, against 40 % for the plain one.
        auto *ticks = new CSlider(37, Qt::Horizontal, contentWidget());
        ticks->setRange(-10, 10);
        ticks->setTickCount(1);
        ticks->setTickSize(QSize(2, 8), 1);
        ticks->setValue(4);
        right->addWidget(ticks);
        auto *splitter = new CSplitter(-1, Qt::Horizontal, contentWidget());
        auto *a = new CPanel(-1, splitter);
        // The panels have no content, so two different colours are what tells the sides of the
        // splitter apart, and the fixed height below gives them their 40 px.
        a->setBackgroundColors(makeStateColors(QColor(0xe8, 0xf0, 0xfb)));
        auto *b = new CPanel(-1, splitter);
        b->setBackgroundColors(makeStateColors(QColor(0xf4, 0xf4, 0xf4)));
        splitter->addWidget(a);
        splitter->addWidget(b);
        splitter->setFixedHeight(40);
        right->addWidget(splitter);
        stack = new CStack(contentWidget());
        stack->addWidget(makeScrollList(stack));
        stack->setSizeFromAllPages(Qt::Vertical, false);
        right->addWidget(stack);
        right->addStretch();
    }

    // Searches the stack by type, so the list must stay inside it. With a second CScrollArea in
    // there the result would depend on the search order; without one it is null.
    CScrollArea *scrollArea() const { return stack->findChild<CScrollArea *>(); }

    // Set up before the constructor body runs, so makeTabs() can already be given its address.
    CButtonGroup group{-1};
    CComboBase *combo = nullptr;
    CStack *stack = nullptr;
};

// Shows the gallery, its combo list and a menu with a sub-menu, and saves
// each picture under shotPath(name). Failures are reported as test failures.
inline void grabGallery(QString (*shotPath)(const QString &name))
{
    // A failed QVERIFY or QCOMPARE returns from this function only. The calling test goes on
    // unless it checks QTest::currentTestFailed().
    GalleryWindow window;
    CComboBase *combo = window.combo;
    window.resize(620, 520);
    window.move(40, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CScrollArea *area = window.scrollArea();
    QVERIFY(area);
    // Done after the window is shown, since a slider clamps its value to the range it has at that
    // moment. 60 is away from both ends, so there is hidden content above and below.
    area->verticalScrollBar()->setValue(60);
    auto *bar = area->findChild<CAnimationScrollBar *>();
    QVERIFY(bar);
    QTRY_VERIFY(bar->isVisible());
    QTest::qWait(600); // let fades and the handle settle

    const QPixmap shot = window.grab();
    QCOMPARE(shot.devicePixelRatio(), window.devicePixelRatioF());
    // shotPath() must give a path in an existing folder and with an image suffix: save() creates
    // no folders and picks the format from the suffix.
    QVERIFY(shot.save(shotPath(QStringLiteral("gallery"))));
    QVERIFY(area->shadowInner()->line(Qt::TopEdge)->isVisible());
    QVERIFY(area->shadowInner()->line(Qt::BottomEdge)->isVisible());

    // The combo's drop-down list and a menu with a sub-menu, as they open.
    combo->setChecked(true);
    QTRY_VERIFY(combo->menu()->isVisible());
    // isVisible() is true as soon as the list is shown, which says nothing about an opening
    // animation; hence the extra wait before the picture.
    QTest::qWait(400);
    QVERIFY(combo->menu()->grab().save(shotPath(QStringLiteral("combo-list"))));
    // The combo list has to be gone before the menu is put on screen for its own picture.
    CWindowPopup::closeAllPopups();

    CWindowMenu menu(Qt::Vertical);
    menu.addButton(16)->setText(QStringLiteral("Открыть"));
    CButtonMenuItem *recent = menu.addSubMenu(17, Qt::RightEdge, Qt::AlignTop);
    recent->setText(QStringLiteral("Последние файлы"));
    // The sub-menu gets an entry, but nothing here opens it; the picture is taken of the outer
    // menu alone.
    recent->menu()->addButton(16)->setText(QStringLiteral("снимок.jpg"));
    menu.addWidget(new CDelimiter(-1, Qt::Horizontal));
    menu.addButton(16)->setText(QStringLiteral("Выход"));
    menu.move(100, 600);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QTest::qWait(300);
    QVERIFY(menu.grab().save(shotPath(QStringLiteral("menu"))));
}
