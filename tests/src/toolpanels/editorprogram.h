#pragma once

// The program as the tests of the object panels drive it: the main window
// with its editor page made by the application's start-up, a picture opened
// into it, objects put on the canvas with the mouse and keys, and selected
// with the select tool.

#include "../openedpicture.h"
#include "../widgettest.h"
#include "app/mainwindow.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/graphicsitem.h"
#include "document/graphicsobject.h"
#include "document/items/graphicstextitem.h"
#include "pages/editor/editorpage.h"
#include "pages/editor/sidebar.h"
#include "pages/layers/layerwidget.h"
#include "toolpanels/selectors/intselector.h"
#include "toolpanels/selectors/zindexselector.h"
#include "uilib/animation/canimationgeom.h"
#include "uilib/services/csystemtools.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cslider.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/widgets/sliderbutton_p.h"

#include <QFile>
#include <QPointer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace EditorProgram {

inline Document *document()
{
    return Application::instance()->document();
}

inline QUndoStack *history()
{
    return document()->commandManager()->mainStack();
}

inline MainWindow *mainWindow()
{
    return qobject_cast<MainWindow *>(CSystemTools::instance()->mainWindow());
}

inline EditorPage *page()
{
    MainWindow *window = mainWindow();
    return window ? window->editorPage() : nullptr;
}

template<class Panel>
Panel *panel(Enums::Tool tool)
{
    return qobject_cast<Panel *>(page()->findChild<SideBar *>()->tools().value(int(tool)));
}

inline QPoint onCanvas(const QPointF &scenePoint)
{
    return WorkplaceView::instance()->mapFromScene(scenePoint);
}

// The main window shown with a fresh 900 x 600 picture on its canvas.
inline bool openPicture(QTemporaryDir &dir)
{
    static int count = 0;
    MainWindow *window = mainWindow();
    if (!window)
        return false;
    if (!window->isVisible()) {
        window->resize(1600, 1000);
        if (!WidgetTest::showAndActivate(window))
            return false;
    }
    QImage picture(QSize(900, 600), QImage::Format_RGB32);
    picture.fill(QColor(90, 140, 200));
    const QString path = dir.filePath(QStringLiteral("picture%1.png").arg(++count));
    if (!picture.save(path))
        return false;
    Application::instance()->openImage(path, false);
    return document() && document()->scene() && window->editorPage()->isVisible();
}

inline void setTool(Enums::Tool tool)
{
    document()->setTool(tool);
    QCOMPARE(page()->findChild<SideBar *>()->currentTool(), int(tool));
}

// A rectangle dragged out with the shapes tool; it stays selected.
inline GraphicsItem *drawRectangle(const QRectF &sceneRect)
{
    setTool(Enums::Tool::Draw);
    // What the shapes panel sets when its rectangle is picked.
    document()->setDrawingType(Enums::RectangleDrawing);
    QWidget *canvas = WorkplaceView::instance()->viewport();
    const QPoint from = onCanvas(sceneRect.topLeft());
    const QPoint to = onCanvas(sceneRect.bottomRight());
    WidgetTest::moveTo(canvas, from);
    WidgetTest::press(canvas, from);
    for (int i = 1; i <= 4; ++i)
        WidgetTest::sendMouse(canvas, from + (to - from) * i / 4, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    WidgetTest::release(canvas, to);
    GraphicsItem *shape = document()->scene()->currentItem();
    return shape && shape->drawingType() == Enums::RectangleDrawing ? shape : nullptr;
}

// A text put on the canvas with the text tool and typed into; it stays
// selected and in editing.
inline GraphicsTextItem *typeText(const QPointF &scenePoint, const QString &typed)
{
    setTool(Enums::Tool::Text);
    WidgetTest::click(WorkplaceView::instance()->viewport(), onCanvas(scenePoint));
    auto *text = qobject_cast<GraphicsTextItem *>(document()->scene()->currentItem());
    if (!text || !QTest::qWaitFor([text] { return text->isEditing() && QApplication::focusWidget(); }))
        return nullptr;
    QTest::keyClicks(QApplication::focusWidget(), typed);
    return text->text() == typed ? text : nullptr;
}

// A click on the middle of the item with the select tool.
inline bool pick(GraphicsItem *item)
{
    setTool(Enums::Tool::Select);
    WidgetTest::click(WorkplaceView::instance()->viewport(), onCanvas(item->sceneBoundingRect().center()));
    return QTest::qWaitFor([item] { return document()->selectedObject() == item->object(); });
}

// A click on the picture where no object lies.
inline void clickEmptyCanvas(const QPointF &scenePoint)
{
    WidgetTest::click(WorkplaceView::instance()->viewport(), onCanvas(scenePoint));
}

inline IntSelector *selectorTitled(QWidget *panel, const QString &caption)
{
    for (IntSelector *selector : panel->findChildren<IntSelector *>()) {
        for (CWidgetText *label : selector->findChildren<CWidgetText *>()) {
            if (label->text() == caption)
                return selector;
        }
    }
    return nullptr;
}

// A user's press on the selector's handle, where it shows its value.
inline void holdHandle(IntSelector *selector)
{
    CSlider *bar = selector->findChild<CSlider *>();
    QVERIFY(bar && bar->isVisible());
    // The handle slides to a value shown from elsewhere; the press must meet it.
    QTRY_VERIFY(!bar->sliderButton()->geometryAnimation()->isRunning());
    const QPoint start = bar->positionFromValue(bar->value());
    QVERIFY(bar->sliderButton()->geometry().contains(start));
    WidgetTest::moveTo(bar, start);
    WidgetTest::press(bar, start);
    QVERIFY(bar->isSliderDown());
}

// The held handle moved to the value, one value at a time.
inline void moveHeldHandle(IntSelector *selector, int to)
{
    CSlider *bar = selector->findChild<CSlider *>();
    QVERIFY(bar && bar->isSliderDown());
    const int from = bar->value();
    const int step = to > from ? 1 : -1;
    for (int v = from + step; v != to + step; v += step)
        WidgetTest::sendMouse(bar, bar->positionFromValue(v), Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    QCOMPARE(selector->value(), to);
}

inline void releaseHandle(IntSelector *selector)
{
    CSlider *bar = selector->findChild<CSlider *>();
    WidgetTest::release(bar, bar->positionFromValue(bar->value()));
    QVERIFY(!bar->isSliderDown());
}

// A user's drag of the selector's handle, one value at a time.
inline void dragHandle(IntSelector *selector, int to)
{
    holdHandle(selector);
    moveHeldHandle(selector, to);
    releaseHandle(selector);
    QCOMPARE(selector->value(), to);
}

// The "Вперёд" or "Назад" button of the panel's z-order selector.
inline CButton *stackingButton(QWidget *panel, const QString &text)
{
    ZIndexSelector *selector = panel->findChild<ZIndexSelector *>();
    if (!selector)
        return nullptr;
    for (CButton *button : selector->findChildren<CButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Scrolls the settings until the widget is in sight, as a user would.
inline void scrollTo(QWidget *widget)
{
    for (QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(parent)) {
            area->ensureWidgetVisible(widget, 0, 0);
            break;
        }
    }
    QTest::qWait(0);
}

// Whether the widget is as wide as it asks and a settings scroll area it is
// in shows all of its width.
inline bool shownInFullWidth(QWidget *widget)
{
    if (widget->width() < widget->sizeHint().width())
        return false;
    for (QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(parent)) {
            QWidget *viewport = area->viewport();
            return widget->mapTo(viewport, QPoint(widget->width(), 0)).x() <= viewport->width()
                   && viewport->mapTo(viewport->window(), QPoint(viewport->width(), 0)).x() <= viewport->window()->width();
        }
    }
    return true;
}

inline QString writeSticker(QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("star.svg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
               "<polygon points='50,5 61,38 95,38 67,58 78,92 50,72 22,92 33,58 5,38 39,38' fill='gold'/></svg>");
    return path;
}

} // namespace EditorProgram
