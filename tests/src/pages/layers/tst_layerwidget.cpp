/*
 * Drives the layer list through a real shown window and checks row order, ZIndex values, signals,
 * row contents, drag and drop, and painted pixels. One window, view and list serve all the tests,
 * so cleanup() has to empty the list and then free the items after each. Tests put items in
 * through add(), or through keep() and addItem() when an item needs extra values first, and read
 * the result back with helpers that sort child widgets by position. Drags run in a nested event
 * loop: whileDragging() starts one and runs the test's checks from inside it. The list numbers its
 * objects from 3 at the bottom row to the row count plus 2 at the top, and most order checks rest
 * on that.
 */
#include "app/mimepayloads.h"
#include "document/graphicsobject.h"
#include "document/items/graphicsimageitem.h"
#include "document/items/graphicstextitem.h"
#include "pages/layers/layeritemwidget.h"
#include "pages/layers/layerthumbnail.h"
#include "pages/layers/layerview.h"
#include "pages/layers/layerwidget.h"
#include "uilib/animation/canimationwidget.h"
#include "uilib/icons/cicon.h"
#include "uilib/widgets/cwidgettext.h"

#include "../../widgettest.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <qpa/qplatformdrag.h>
#include <QMimeData>
#include <QSignalSpy>
#include <QStackedLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A negative z leaves ZIndex unset rather than storing the number, which is how the "absent" case
// of insertionByZIndex() gets an object with no value at all.
GraphicsObject *objectOf(Enums::DrawingType type, const QString &name, int z)
{
    auto *object = new GraphicsObject(GraphicsObject::Item, name);
    object->setValue(QLatin1String("DrawingType"), QVariant::fromValue(type));
    if (z >= 0)
        object->setValue(QLatin1String("ZIndex"), z);
    return object;
}

// Rows and number labels of the list from the top, as the user sees them.
template<typename T>
QList<T *> topDown(LayerWidget *list)
{
    // Rows added to a shown list are shown from the event loop.
    QCoreApplication::processEvents();
    // Sorting by y() needs final geometry. Without forcing the layout, rows just added could still
    // share a position and come out in any order.
    list->layout()->activate();
    // Direct children only: the name label inside each row is a CWidgetText too, and a recursive
    // search would mix those names in with the number labels.
    QList<T *> widgets = list->findChildren<T *>(QString(), Qt::FindDirectChildrenOnly);
    std::sort(widgets.begin(), widgets.end(), [](T *a, T *b) { return a->y() < b->y(); });
    return widgets;
}

// Reads the values stored in the objects, in the order the rows are shown, so one comparison
// checks both the order and the numbering. Three rows give 5, 4, 3.
QList<int> zIndices(LayerWidget *list)
{
    QList<int> values;
    for (LayerItemWidget *row : topDown<LayerItemWidget>(list))
        values << row->object()->object()->zIndex();
    return values;
}

// The labels count from 1 at the top, against the direction of the ZIndex values: three rows show
// 1, 2, 3 beside 5, 4, 3.
QStringList numbers(LayerWidget *list)
{
    QStringList texts;
    for (CWidgetText *label : topDown<CWidgetText>(list))
        texts << label->text();
    return texts;
}

// Gives null when the item has no row. Rows are matched by pointer, so two items with the same
// name are still told apart.
LayerItemWidget *rowOf(LayerWidget *list, GraphicsItem *item)
{
    for (LayerItemWidget *row : list->findChildren<LayerItemWidget *>()) {
        if (row->object() == item)
            return row;
    }
    return nullptr;
}

// The buttons of a row in the order they were made: visibility, kind, delete.
QList<CButton *> buttonsOf(LayerItemWidget *row)
{
    // Tests pick buttons by index: 0 for visibility, 1 for the kind icon, 2 for delete.
    // findChildren() follows the order of the child list, so a button added ahead of these in the
    // row shifts every index used below.
    return row->findChildren<CButton *>();
}

// An empty string stands for a button without an icon, so a missing icon fails a path comparison
// instead of crashing the test.
QString iconPath(CButton *button)
{
    return button->icon() ? button->icon()->path() : QString();
}

// The index is a row position from the top, 0 being the top row. The caller owns the result and
// hands it on to dragTo(), dropAt() or a QDrag, each of which takes it over.
QMimeData *payload(int index)
{
    return encodeLayerItemMime(index, QPoint(5, 5));
}

// Drag and drop as the window system delivers them; the data is taken over.
bool dragTo(QWidget *widget, const QPoint &pos, QMimeData *mime)
{
    // The event is handled before handleDrag() returns, so the data can be freed on leaving. Each
    // call therefore needs a new payload; passing the same pointer twice would use freed memory.
    QScopedPointer<QMimeData> owned(mime);
    QWidget *window = widget->window();
    return QWindowSystemInterface::handleDrag(window->windowHandle(), mime, widget->mapTo(window, pos),
                                              Qt::MoveAction, Qt::LeftButton, Qt::NoModifier)
        .isAccepted();
}

// Returns whether the drop was accepted. It sends no move first, so what the list makes of it
// depends on the dragTo() calls made before it.
bool dropAt(QWidget *widget, const QPoint &pos, QMimeData *mime)
{
    QScopedPointer<QMimeData> owned(mime);
    QWidget *window = widget->window();
    return QWindowSystemInterface::handleDrop(window->windowHandle(), mime, widget->mapTo(window, pos),
                                              Qt::MoveAction, Qt::LeftButton, Qt::NoModifier)
        .isAccepted();
}

// Where the list last saw a drag of its own, in its coordinates.
class DragSeen : public QObject
{
public:
    // The filter sits on the list itself, so the positions it records are in list coordinates and
    // compare directly with a row's geometry(). Qt drops the filter when this object is destroyed,
    // which lets a test keep it on the stack.
    explicit DragSeen(QWidget *list) { list->installEventFilter(this); }

    // Starts outside the list, so no row can contain it until a drag event has really arrived.
    QPoint pos{-1, -1};

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)
            pos = static_cast<QDragMoveEvent *>(event)->pos();
        // Never swallows the event: the list must still handle the drag that is being watched.
        return false;
    }
};

// The main window: it moves itself on a press that reaches it.
class Host : public QWidget
{
public:
    // Counts the presses that no child widget accepted. Qt passes an ignored press up to the
    // parent, so a row that fails to accept one shows up here.
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        event->accept();
    }
};

} // namespace

class TestLayerWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void insertionByZIndex_data();
    void insertionByZIndex();
    void removeAndAddAgainRestoresThePlace();
    void moveAtTheEnds();
    void clearReportsNoRemoval();
    void emptyState();
    void rowContent_data();
    void rowContent();
    void pictureThumbnailComesFromTheObject();
    void textLabels_data();
    void textLabels();
    void pressSelectsButOnlyTheCheckedRowDrags();
    void visibility();
    void deleteButtonAsksOnly();
    void pressOnARowStaysInTheList();
    void dragReordersAndPaintsTheGap_data();
    void dragReordersAndPaintsTheGap();
    void dropsThatAreIgnored();
    void foreignDrops();
    void screenshot();

private:
    GraphicsItem *add(Enums::DrawingType type, int z, const QString &name = QStringLiteral("Shape"));
    GraphicsItem *keep(GraphicsItem *item);
    // Runs the check inside the drag that start() runs, then cancels the drag.
    void whileDragging(const std::function<void()> &start, const std::function<void()> &check);
    // Presses the row, selected, and drags it.
    void dragRow(LayerItemWidget *row, const std::function<void()> &check);
    void pointerTo(QWidget *widget, const QPoint &pos);

    LayerWidget *list = nullptr;
    std::unique_ptr<Host> window;
    LayerView *view = nullptr;
    std::vector<std::unique_ptr<GraphicsItem>> items;
};

void TestLayerWidget::initTestCase()
{
    // QSignalSpy can only record an argument whose type is registered. Without this the rows
    // carried by itemSelected and itemRemoved could not be read back.
    qRegisterMetaType<LayerItemWidget *>();
    window.reset(new Host);
    window->resize(360, 480);
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    view = new LayerView(window.get());
    layout->addWidget(view);
    // The list is a single shared instance, fetched once the view has been built; emptyState()
    // checks that it sits inside one of the view's pages.
    list = LayerWidget::instance();
    QVERIFY(WidgetTest::showAndActivate(window.get()));
}

void TestLayerWidget::cleanup()
{
    // Rows go before items, because each row keeps a pointer to its item and would be left
    // dangling if the items were freed first.
    list->clear();
    items.clear();
}

// Takes ownership until cleanup(). The item must outlive its row, and also its removal from the
// list, since some tests remove an item and add it again.
GraphicsItem *TestLayerWidget::keep(GraphicsItem *item)
{
    items.emplace_back(item);
    return item;
}

// With z at 0 the new row goes on top, so items added one after another end up in reverse order:
// the last one added is row 0.
GraphicsItem *TestLayerWidget::add(Enums::DrawingType type, int z, const QString &name)
{
    GraphicsItem *item = keep(new GraphicsItem(objectOf(type, name, z)));
    list->addItem(item);
    return item;
}

// Each case gives the rows present, the ZIndex of the new object and the row it should land in. A
// value from 3 to the new count plus 2 names a place: with two rows present, 5 is the top, 4 the
// middle and 3 the bottom. 0 or no value means the top; other values append at the bottom.
void TestLayerWidget::insertionByZIndex_data()
{
    QTest::addColumn<int>("existing");
    QTest::addColumn<int>("z");
    QTest::addColumn<int>("row");

    QTest::newRow("empty, 0") << 0 << 0 << 0;
    QTest::newRow("empty, 3") << 0 << 3 << 0;
    QTest::newRow("empty, 1") << 0 << 1 << 0;
    QTest::newRow("two rows, 0 goes on top") << 2 << 0 << 0;
    QTest::newRow("two rows, count + 2 on top") << 2 << 5 << 0;
    QTest::newRow("two rows, 4 between") << 2 << 4 << 1;
    QTest::newRow("two rows, 3 at the bottom") << 2 << 3 << 2;
    QTest::newRow("two rows, 1 appended") << 2 << 1 << 2;
    QTest::newRow("two rows, 2 appended") << 2 << 2 << 2;
    QTest::newRow("two rows, above the count appended") << 2 << 9 << 2;
    QTest::newRow("three rows, 4 below the middle") << 3 << 4 << 2;
    QTest::newRow("absent") << 2 << -1 << 0;
}

void TestLayerWidget::insertionByZIndex()
{
    QFETCH(int, existing);
    QFETCH(int, z);
    QFETCH(int, row);

    for (int i = 0; i < existing; ++i)
        add(Enums::RectangleDrawing, 0);
    QSignalSpy zSpy(list, &LayerWidget::updateZIndex);
    QSignalSpy countSpy(list, &LayerWidget::rowCountChanged);

    GraphicsItem *item = add(Enums::RectangleDrawing, z);
    QCOMPARE(topDown<LayerItemWidget>(list).indexOf(rowOf(list, item)), row);
    // One insertion reports once, however many rows were renumbered.
    QCOMPARE(zSpy.count(), 1);
    QCOMPARE(countSpy.count(), 1);
    QCOMPARE(countSpy.at(0).at(0).toInt(), existing + 1);

    // The whole list is renumbered after each insertion, whatever value came in. With two rows
    // present the new count is 3, which gives 5, 4, 3.
    QList<int> expected;
    for (int n = existing + 1; n > 0; --n)
        expected << n + 2;
    QCOMPARE(zIndices(list), expected);
    // The new object's value follows from its row: two rows present and row 1 give 3 - 1 + 2 = 4.
    QCOMPARE(item->object()->zIndex(), existing + 1 - row + 2);
}

// Follows an item through deletion and undo. The place is found from the ZIndex the object carries
// when it is added again, so that value must be restored before addItem().
void TestLayerWidget::removeAndAddAgainRestoresThePlace()
{
    GraphicsItem *bottom = add(Enums::RectangleDrawing, 0);
    GraphicsItem *middle = add(Enums::RectangleDrawing, 0);
    GraphicsItem *top = add(Enums::RectangleDrawing, 0);
    QCOMPARE(zIndices(list), QList<int>({5, 4, 3}));
    QCOMPARE(numbers(list), QStringList({"1", "2", "3"}));

    QSignalSpy countSpy(list, &LayerWidget::rowCountChanged);
    QSignalSpy removedSpy(list, &LayerWidget::itemRemoved);
    list->removeItem(top);
    QCOMPARE(list->count(), 2);
    // The rows left behind close up at once: middle keeps 4 and is now the top of two, since 2 + 2
    // = 4.
    QCOMPARE(zIndices(list), QList<int>({4, 3}));
    QCOMPARE(middle->object()->zIndex(), 4);
    QCOMPARE(numbers(list), QStringList({"1", "2"}));
    QCOMPARE(countSpy.count(), 1);
    // removeItem() stays silent on itemRemoved. That signal is the delete button's request, and
    // emitting it here would answer a removal with another request.
    QVERIFY(removedSpy.isEmpty());

    // As undo brings it back: with the value it had.
    top->object()->setValue(QLatin1String("ZIndex"), 5);
    list->addItem(top);
    QCOMPARE(topDown<LayerItemWidget>(list).first()->object(), top);
    QCOMPARE(zIndices(list), QList<int>({5, 4, 3}));
    QCOMPARE(numbers(list), QStringList({"1", "2", "3"}));

    // The middle one comes back between the others.
    list->removeItem(middle);
    // With middle gone the list holds 4 and 3. Middle returns with 4, which in a list of three is
    // the row between the others.
    QCOMPARE(bottom->object()->zIndex(), 3);
    middle->object()->setValue(QLatin1String("ZIndex"), 4);
    list->addItem(middle);
    QCOMPARE(topDown<LayerItemWidget>(list).at(1)->object(), middle);

    // A null item is ignored and leaves the count as it was.
    list->removeItem(nullptr);
    QCOMPARE(list->count(), 3);
}

// Moving past either end, or moving null, changes nothing. Unlike insertion and dropping, moveUp()
// and moveDown() renumber without emitting updateZIndex, as the spy checks at the end.
void TestLayerWidget::moveAtTheEnds()
{
    GraphicsItem *bottom = add(Enums::RectangleDrawing, 0);
    add(Enums::RectangleDrawing, 0);
    GraphicsItem *top = add(Enums::RectangleDrawing, 0);
    QSignalSpy zSpy(list, &LayerWidget::updateZIndex);

    list->moveUp(top);
    list->moveDown(bottom);
    list->moveUp(nullptr);
    list->moveDown(nullptr);
    QCOMPARE(topDown<LayerItemWidget>(list).first()->object(), top);
    QCOMPARE(topDown<LayerItemWidget>(list).last()->object(), bottom);
    QCOMPARE(zIndices(list), QList<int>({5, 4, 3}));

    // Written again even when nothing moved.
    top->object()->setValue(QLatin1String("ZIndex"), 0);
    // The value was spoilt by hand just before. The row is already at the top and cannot move, yet
    // the call writes 5 back, so a caller may use it to bring the numbers in line.
    list->moveUp(top);
    QCOMPARE(top->object()->zIndex(), 5);

    // Bottom climbs from row 2 to row 1 and gets 4. Top then steps down from row 0 into row 1 and
    // gets 4 in turn, which leaves bottom first.
    list->moveUp(bottom);
    QCOMPARE(bottom->object()->zIndex(), 4);
    list->moveDown(top);
    QCOMPARE(top->object()->zIndex(), 4);
    QCOMPARE(topDown<LayerItemWidget>(list).first()->object(), bottom);
    QVERIFY(zSpy.isEmpty());
}

// Clearing two rows gives a single rowCountChanged with 0, not one for each row, and no
// itemRemoved. The number labels must go along with the rows.
void TestLayerWidget::clearReportsNoRemoval()
{
    add(Enums::RectangleDrawing, 0);
    add(Enums::RectangleDrawing, 0);
    QSignalSpy countSpy(list, &LayerWidget::rowCountChanged);
    QSignalSpy removedSpy(list, &LayerWidget::itemRemoved);
    list->clear();
    QCOMPARE(list->count(), 0);
    QVERIFY(list->findChildren<CWidgetText *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
    QCOMPARE(countSpy.count(), 1);
    QCOMPARE(countSpy.at(0).at(0).toInt(), 0);
    QVERIFY(removedSpy.isEmpty());

    // Numbering starts again.
    add(Enums::RectangleDrawing, 0);
    QCOMPARE(numbers(list), QStringList({"1"}));
}

void TestLayerWidget::emptyState()
{
    auto *pages = view->findChild<QStackedLayout *>();
    QVERIFY(pages);
    // The empty page is itself a label. For a page of another kind the cast gives null and the
    // text is empty, so the comparison fails cleanly.
    const auto shownText = [pages] {
        auto *label = qobject_cast<CWidgetText *>(pages->currentWidget());
        return label ? label->text() : QString();
    };
    QCOMPARE(shownText(), QString("Объекты не найдены"));

    GraphicsItem *item = add(Enums::RectangleDrawing, 0);
    // The page for a filled list is the widget two levels above the list, not the list itself.
    QCOMPARE(pages->currentWidget(), static_cast<QWidget *>(list->parentWidget()->parentWidget()));
    QVERIFY(list->isVisible());

    list->removeItem(item);
    QCOMPARE(shownText(), QString("Объекты не найдены"));
    // Retranslating must keep the message on the empty page.
    view->retranslate();
    QCOMPARE(shownText(), QString("Объекты не найдены"));
}

// A source of -1 means that no ImageSource is set. Only a picture from a file and a sticker show a
// thumbnail and take their name from the path, with the first letter raised: beach.png becomes
// Beach.png. The webcam, clipboard and cut-out cases get the same path but keep the object's name
// and a kind icon.
void TestLayerWidget::rowContent_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("kindIcon"); // empty: the thumbnail is shown instead
    QTest::addColumn<QString>("name");

    const QString sticker = QStringLiteral(":/svg/stickers/heart.svg");
    QTest::newRow("arrow") << int(Enums::ArrowDrawing) << -1 << ":/svg/drawtools/arrow.svg" << "Shape";
    QTest::newRow("rectangle") << int(Enums::RectangleDrawing) << -1 << ":/svg/drawtools/rect.svg" << "Shape";
    QTest::newRow("ellipse") << int(Enums::EllipseDrawing) << -1 << ":/svg/drawtools/ellipse.svg" << "Shape";
    QTest::newRow("polygon") << int(Enums::PolygonDrawing) << -1 << ":/svg/drawtools/polygon.svg" << "Shape";
    QTest::newRow("star") << int(Enums::StarDrawing) << -1 << ":/svg/drawtools/star.svg" << "Shape";
    QTest::newRow("picture file") << int(Enums::ImageDrawing) << int(Enums::Path) << QString() << "Beach.png";
    QTest::newRow("webcam") << int(Enums::ImageDrawing) << int(Enums::WebCam) << ":/svg/webcamera.svg" << "Shape";
    QTest::newRow("clipboard") << int(Enums::ImageDrawing) << int(Enums::Clipboard) << ":/svg/image.svg" << "Shape";
    QTest::newRow("cut out") << int(Enums::ImageDrawing) << int(Enums::CutOut) << ":/svg/image.svg" << "Shape";
    QTest::newRow("sticker") << int(Enums::StickerDrawing) << -1 << QString() << "Heart.svg";
    QTest::newRow("text") << int(Enums::TextDrawing) << -1 << ":/svg/texttool/text.svg" << "Text";
}

void TestLayerWidget::rowContent()
{
    QFETCH(int, type);
    QFETCH(int, source);
    QFETCH(QString, kindIcon);
    QFETCH(QString, name);

    // Built by hand instead of with add(), because the source values must be in place before
    // addItem() makes the row, and a text needs its own item class.
    GraphicsObject *object = objectOf(Enums::DrawingType(type), QStringLiteral("Shape"), 0);
    if (source >= 0) {
        object->setValue(QLatin1String("ImageSource"), QVariant::fromValue(Enums::ImageSource(source)));
        object->setValue(QLatin1String("SourcePath"), QStringLiteral("/nowhere/beach.png"));
    }
    if (type == Enums::StickerDrawing)
        object->setValue(QLatin1String("SourcePath"), QStringLiteral(":/svg/stickers/heart.svg"));
    GraphicsItem *item = type == Enums::TextDrawing ? new GraphicsTextItem(object) : new GraphicsItem(object);
    keep(item);
    list->addItem(item);
    LayerItemWidget *row = rowOf(list, item);
    QVERIFY(row);
    QTRY_VERIFY(row->isVisible());

    CButton *kind = buttonsOf(row).at(1);
    auto *thumbnail = row->findChild<LayerThumbnail *>();
    // The kind icon and the thumbnail exclude each other: exactly one is visible, and an empty
    // kindIcon says it is the thumbnail.
    QCOMPARE(kind->isVisible(), !kindIcon.isEmpty());
    QCOMPARE(thumbnail->isVisible(), kindIcon.isEmpty());
    if (!kindIcon.isEmpty())
        QCOMPARE(iconPath(kind), kindIcon);
    QCOMPARE(row->findChild<CWidgetText *>()->text(), name);
    QCOMPARE(kind->size(), QSize(32, 32));
    QCOMPARE(thumbnail->size(), QSize(32, 32));
    if (type == Enums::StickerDrawing)
        QCOMPARE(thumbnail->icon()->path(), QString(":/svg/stickers/heart.svg"));
}

void TestLayerWidget::pictureThumbnailComesFromTheObject()
{
    // The file does not exist: the row can only use the picture in memory.
    QImage picture(400, 200, QImage::Format_ARGB32);
    picture.fill(QColor(200, 30, 30));
    // A blue stripe over the left 40 of 400 pixels marks the part that cropping should remove.
    for (int x = 0; x < 40; ++x) {
        for (int y = 0; y < 200; ++y)
            picture.setPixelColor(x, y, Qt::blue);
    }
    GraphicsObject *object = objectOf(Enums::ImageDrawing, QString(), 0);
    object->setValue(QLatin1String("ImageSource"), QVariant::fromValue(Enums::Path));
    object->setValue(QLatin1String("SourcePath"), QStringLiteral("/nowhere/photo.jpg"));
    object->setValue(QLatin1String("Image"), picture);
    GraphicsItem *item = keep(new GraphicsImageItem(object));
    list->addItem(item);

    auto *thumbnail = rowOf(list, item)->findChild<LayerThumbnail *>();
    QVERIFY(thumbnail->hasPicture());
    // Covering the box: 64 x 32, of which the middle 32 x 32 shows.
    QCOMPARE(thumbnail->iconSize(), QSize(64, 32));
    QTRY_VERIFY(thumbnail->isVisible());
    const QImage shot = thumbnail->grab().toImage();
    // grab() returns device pixels, while the positions checked are in widget units. Scaling by
    // the ratio keeps the check right on a high-density screen.
    const double ratio = shot.devicePixelRatio();
    QCOMPARE(shot.pixelColor(QPoint(16, 16) * ratio), QColor(200, 30, 30));
    // The blue left edge of the picture is cut away, the corners are rounded.
    QCOMPARE(shot.pixelColor(QPoint(1, 16) * ratio), QColor(200, 30, 30));
    QCOMPARE(shot.pixelColor(QPoint(0, 0)).alpha(), 0);
}

// Line breaks turn into spaces first, then text over ten characters is cut to ten plus three dots.
// "first line\nsecond" thus shows "first line...", and the tool tip keeps the full text with its
// break. Text that fits has no tool tip, and empty text falls back to "Text".
void TestLayerWidget::textLabels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("toolTip");

    QTest::newRow("eleven characters") << "Hello world" << "Hello worl..." << "Hello world";
    QTest::newRow("ten characters") << "Hello worl" << "Hello worl" << QString();
    QTest::newRow("line breaks") << "a\nb\nc" << "a b c" << QString();
    QTest::newRow("long with a break") << "first line\nsecond" << "first line..." << "first line\nsecond";
    QTest::newRow("empty") << QString() << "Text" << QString();
}

void TestLayerWidget::textLabels()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, toolTip);

    auto *item = new GraphicsTextItem(objectOf(Enums::TextDrawing, QString(), 0));
    keep(item);
    list->addItem(item);
    auto *label = rowOf(list, item)->findChild<CWidgetText *>();
    QCOMPARE(label->text(), QString("Text"));

    // A long text comes first so that the label already has a tool tip. The short cases then prove
    // that it is taken away again, not merely never set.
    emit item->textChanged(QStringLiteral("a longer text before"));
    emit item->textChanged(text);
    QCOMPARE(label->text(), shown);
    QCOMPARE(label->toolTip(), toolTip);
}

void TestLayerWidget::pressSelectsButOnlyTheCheckedRowDrags()
{
    // A row alone: a drag that starts has nobody to run it.
    GraphicsItem *item = keep(new GraphicsItem(objectOf(Enums::RectangleDrawing, "Shape", 0)));
    // Destroyed on return, and the row with it, before cleanup() frees the item the row points to.
    QWidget host;
    host.resize(300, 60);
    auto *row = new LayerItemWidget(item, &host);
    row->setGeometry(0, 0, 300, 40);
    QVERIFY(WidgetTest::showAndActivate(&host));
    QSignalSpy selectedSpy(row, &LayerItemWidget::selected);
    QSignalSpy movedSpy(row, &LayerItemWidget::moved);
    QSignalSpy toggledSpy(row, &CButton::toggled);
    QSignalSpy clickedSpy(row, &CButton::clicked);

    const QPoint start(150, 20);
    // Five pixels past the platform's drag distance, so the move counts as a drag whatever that
    // setting is.
    const QPoint far = start + QPoint(QApplication::startDragDistance() + 5, 0);
    WidgetTest::drag(row, start, far);
    // Dragging an unchecked row only asks for selection. The press does not check the row itself:
    // the checked state follows the item's selected signal, so the document stays in charge of
    // what is selected.
    QCOMPARE(selectedSpy.count(), 1);
    QVERIFY(movedSpy.isEmpty());
    // Gives a delayed toggle or click time to arrive before its absence is checked.
    QTest::qWait(20);
    QVERIFY(!row->isChecked());
    QVERIFY(toggledSpy.isEmpty());
    QVERIFY(clickedSpy.isEmpty());

    // The selection comes back from the item: now the row can be dragged, once per press.
    emit item->selected(true);
    QVERIFY(row->isChecked());
    WidgetTest::moveTo(row, start);
    WidgetTest::press(row, start);
    // Two pixels is short of the drag distance, so nothing starts. The next two moves are both
    // beyond it, yet the press reports moved only once.
    WidgetTest::sendMouse(row, start + QPoint(2, 0), Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    QVERIFY(movedSpy.isEmpty());
    WidgetTest::sendMouse(row, far, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    WidgetTest::sendMouse(row, far + QPoint(10, 0), Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    WidgetTest::release(row, far);
    QCOMPARE(movedSpy.count(), 1);
    QCOMPARE(selectedSpy.count(), 2);
    // Presses on the kind icon select the row as well.
    WidgetTest::click(buttonsOf(row).at(1));
    QCOMPARE(selectedSpy.count(), 3);

    emit item->selected(false);
    QVERIFY(!row->isChecked());
}

void TestLayerWidget::visibility()
{
    GraphicsItem *item = add(Enums::RectangleDrawing, 0);
    LayerItemWidget *row = rowOf(list, item);
    CButton *eye = buttonsOf(row).at(0);
    QCOMPARE(eye->toolTip(), QString("Переключить видимость"));
    QCOMPARE(buttonsOf(row).at(2)->toolTip(), QString("Удалить"));
    QTRY_VERIFY(eye->isVisible());

    WidgetTest::click(eye);
    // The eye button acts on the item itself, not just on the row, and its icon shows the current
    // state: the hide icon while the item is hidden.
    QTRY_VERIFY(!item->isVisible());
    QCOMPARE(iconPath(eye), QString(":/svg/eye/hide.svg"));
    WidgetTest::click(eye);
    QTRY_VERIFY(item->isVisible());
    QCOMPARE(iconPath(eye), QString(":/svg/eye/show.svg"));

    // Hidden, then its row comes again (undo of a deletion): visible again.
    WidgetTest::click(eye);
    QTRY_VERIFY(!item->isVisible());
    list->removeItem(item);
    // Adding an item makes it visible even if it was hidden when its row was removed.
    list->addItem(item);
    QTRY_VERIFY(item->isVisible());
}

void TestLayerWidget::deleteButtonAsksOnly()
{
    GraphicsItem *item = add(Enums::RectangleDrawing, 0);
    LayerItemWidget *row = rowOf(list, item);
    QSignalSpy removedSpy(list, &LayerWidget::itemRemoved);
    QSignalSpy selectedSpy(list, &LayerWidget::itemSelected);
    QTRY_VERIFY(row->isVisible());
    WidgetTest::click(buttonsOf(row).at(2));
    // The click only emits the request with the row as its argument. The row stays until someone
    // calls removeItem(), and pressing delete does not select the row.
    QTRY_COMPARE(removedSpy.count(), 1);
    QCOMPARE(removedSpy.at(0).at(0).value<LayerItemWidget *>(), row);
    QCOMPARE(list->count(), 1);
    QVERIFY(selectedSpy.isEmpty());

    // The document removes it from within the signal.
    connect(list, &LayerWidget::itemRemoved, this, [this](LayerItemWidget *r) { list->removeItem(r->object()); });
    WidgetTest::click(buttonsOf(row).at(2));
    QTRY_COMPARE(list->count(), 0);
    // The list is shared by all tests, so a connection left here would go on removing rows in
    // later ones.
    disconnect(list, &LayerWidget::itemRemoved, this, nullptr);
}

void TestLayerWidget::pressOnARowStaysInTheList()
{
    GraphicsItem *item = add(Enums::RectangleDrawing, 0, "Shape");
    LayerItemWidget *row = topDown<LayerItemWidget>(list).first();
    QSignalSpy selectedSpy(list, &LayerWidget::itemSelected);
    // The window is shared too, so the count may hold presses from earlier tests.
    window->presses = 0;
    WidgetTest::click(row, QPoint(row->width() / 2, row->height() / 2));
    // The name label covers part of the row; a press on it must select the row just as a press on
    // the bare row does.
    WidgetTest::click(row->findChild<CWidgetText *>());
    QCOMPARE(selectedSpy.count(), 2);
    QCOMPARE(selectedSpy.at(0).at(0).value<LayerItemWidget *>(), rowOf(list, item));
    QCOMPARE(window->presses, 0);
}

// start() must block in the drag's own event loop, where the zero timer fires and runs the check.
// A failing QVERIFY in the check returns from the check alone, so the Escape key still follows and
// the drag cannot hang the test.
void TestLayerWidget::whileDragging(const std::function<void()> &start, const std::function<void()> &check)
{
    bool ran = false;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, [&] {
        ran = true;
        check();
        // Ends the drag unless the check dropped already.
        QTest::keyClick(list, Qt::Key_Escape);
    });
    timer.start(0);
    start();
    // If start() returned without entering a loop, the timer is still pending. Stopping it keeps
    // the check from running later, and the flag then reports that no drag took place.
    timer.stop();
    QVERIFY(ran);
}

void TestLayerWidget::pointerTo(QWidget *widget, const QPoint &pos)
{
    // The drag reads the real pointer; it must agree with the events sent.
    QCursor::setPos(widget->mapToGlobal(pos));
    // The window system may apply the new position late, so this waits until it reads back the
    // same.
    QTRY_COMPARE(QCursor::pos(), widget->mapToGlobal(pos));
}

void TestLayerWidget::dragRow(LayerItemWidget *row, const std::function<void()> &check)
{
    // Called for its side effect: pending rows are shown and laid out, so the row's rectangle is
    // final before positions are taken from it.
    topDown<LayerItemWidget>(list);
    // Only a checked row can be dragged, and the check comes from the item's signal.
    emit row->object()->selected(true);
    QVERIFY(row->isChecked());
    const QPoint start = row->rect().center();
    const QPoint moved = start + QPoint(0, QApplication::startDragDistance() + 3);
    // The pointer is placed where the drag will begin before anything is pressed, so the drag does
    // not start from a stale position.
    pointerTo(row, moved);
    WidgetTest::moveTo(row, start);
    WidgetTest::press(row, start);
    // The drag runs inside this move.
    whileDragging([&] { WidgetTest::sendMouse(row, moved, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove); },
                  check);
    // Ends the press made above; the release inside the check went to the row under the drop.
    WidgetTest::release(row, moved);
}

// Rows are named from the top: top, middle, bottom. Dragging row 0 onto row 2 takes "top" out and
// puts it below "bottom", giving middle, bottom, top.
void TestLayerWidget::dragReordersAndPaintsTheGap_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("bar"); // the bar's top relative to the target row; 0 for none

    // Moved down: below the target row; moved up: above it.
    QTest::newRow("down") << 0 << 2 << QStringList({"middle", "bottom", "top"}) << 41;
    QTest::newRow("up") << 2 << 0 << QStringList({"bottom", "top", "middle"}) << -3;
    QTest::newRow("one down") << 0 << 1 << QStringList({"middle", "top", "bottom"}) << 41;
    QTest::newRow("onto itself") << 1 << 1 << QStringList({"top", "middle", "bottom"}) << 0;
}

void TestLayerWidget::dragReordersAndPaintsTheGap()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, order);
    QFETCH(int, bar);

    add(Enums::RectangleDrawing, 0, "bottom");
    add(Enums::RectangleDrawing, 0, "middle");
    add(Enums::RectangleDrawing, 0, "top");
    const QList<LayerItemWidget *> rows = topDown<LayerItemWidget>(list);
    QSignalSpy zSpy(list, &LayerWidget::updateZIndex);
    QImage during;
    QRect target;

    dragRow(rows.at(from), [&] {
        LayerItemWidget *over = rows.at(to);
        // When a row is dropped on itself, the point is 10 pixels above the centre, away from
        // where the press was made.
        const QPoint at = over->rect().center() + QPoint(0, from == to ? -10 : 0);
        pointerTo(over, at);
        // The window system's motion for the pointer's jump to the drag's
        // start can come late and take the drag back over the source row: the
        // pointer moves on until the list has seen it over the row, as a hand
        // keeps moving.
        DragSeen seen(list);
        int nudge = 0;
        const auto seenOver = [&] {
            if (over->geometry().contains(seen.pos))
                return true;
            // The offset flips between 1 and 0, so each retry is a real change of position.
            WidgetTest::sendMouse(over, at + QPoint(0, nudge ^= 1), Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
            return false;
        };
        QTRY_VERIFY(seenOver());
        // Picture and target rectangle are taken before the release, since the drop moves the rows
        // and ends the painting of the bar.
        during = list->grab().toImage();
        target = over->geometry();
        WidgetTest::release(over, at);
    });

    QStringList names;
    for (LayerItemWidget *row : topDown<LayerItemWidget>(list))
        names << row->object()->name();
    QCOMPARE(names, order);
    QCOMPARE(zIndices(list), QList<int>({5, 4, 3}));
    // One drop reports once, even when the row lands on itself and the order stays the same.
    QCOMPARE(zSpy.count(), 1);

    // A two-pixel green bar in the gap next to the target row, nothing else green.
    QVERIFY(!during.isNull());
    const double ratio = during.devicePixelRatio();
    const auto greenAt = [&](int dy) {
        return during.pixelColor(QPoint(target.center().x(), target.top() + dy) * ratio) == QColor(Qt::green);
    };
    // The pixels on either side are tested as well, to pin the thickness: for 41, offsets 41 and
    // 42 are green while 40 and 43 are not.
    if (bar) {
        QVERIFY(greenAt(bar));
        QVERIFY(greenAt(bar + 1));
        QVERIFY(!greenAt(bar + 2));
        QVERIFY(!greenAt(bar - 1));
    }
    // The bar may appear on the expected side only. For a row dropped on itself, bar is 0 and both
    // sides must be free of green.
    QVERIFY(!greenAt(-3) || bar == -3);
    QVERIFY(!greenAt(41) || bar == 41);
}

// Accepting a move and accepting a drop are separate: the list's own drag is accepted anywhere
// over it, but a drop needs a target row and a payload index that exists.
void TestLayerWidget::dropsThatAreIgnored()
{
    GraphicsItem *bottom = add(Enums::RectangleDrawing, 0, "bottom");
    add(Enums::RectangleDrawing, 0, "middle");
    add(Enums::RectangleDrawing, 0, "top");
    const QList<LayerItemWidget *> before = topDown<LayerItemWidget>(list);
    const QPoint overBottom = rowOf(list, bottom)->geometry().center();
    // Two pixels above the bottom row's top edge, which is between two rows.
    const QPoint inGap = rowOf(list, bottom)->geometry().topLeft() + QPoint(10, -2);
    const QPoint below(list->width() - 5, list->height() - 5);

    // A drag of the list's own that has not passed over a row yet.
    pointerTo(list, below);
    whileDragging(
        [this] {
            // Started on the list directly rather than from a row, so no row has been passed over
            // when the check begins. exec() blocks, as whileDragging() needs.
            auto *drag = new QDrag(list);
            drag->setMimeData(payload(0));
            drag->exec(Qt::MoveAction, Qt::MoveAction);
        },
        [&] {
            QVERIFY(dragTo(list, below, payload(0)));
            QVERIFY(!dropAt(list, below, payload(0)));
            // The gap between rows hits none, yet the move is accepted.
            QVERIFY(dragTo(list, inGap, payload(0)));
            QVERIFY(!dropAt(list, inGap, payload(0)));

            // With three rows the valid indices are 0 to 2, so 3, -1 and 99 are out of range, and
            // the last entry carries no row data at all. Each is refused over a valid target,
            // which leaves the payload as the only reason.
            for (QMimeData *bad : {payload(3), payload(-1), payload(99), new QMimeData}) {
                QVERIFY(dragTo(list, overBottom, payload(0)));
                QVERIFY(!dropAt(list, overBottom, bad));
            }
            // A move over the gap keeps the last target: a sane payload lands there.
            QVERIFY(dragTo(list, inGap, payload(0)));
            QVERIFY(dropAt(list, inGap, payload(0)));
        });
    // The one accepted drop carried index 0, so the former top row is now last. The refused ones
    // moved nothing.
    QCOMPARE(topDown<LayerItemWidget>(list).last(), before.first());
    QCOMPARE(zIndices(list), QList<int>({5, 4, 3}));
}

// The payload alone is not enough: without a drag started by this list, the same index 0 that is
// accepted above is refused for both move and drop.
void TestLayerWidget::foreignDrops()
{
    GraphicsItem *bottom = add(Enums::RectangleDrawing, 0);
    add(Enums::RectangleDrawing, 0);
    const QList<LayerItemWidget *> before = topDown<LayerItemWidget>(list);
    const QPoint over = rowOf(list, bottom)->geometry().center();

    // A valid payload with no drag of the list's own running: another
    // program's or another widget's.
    QVERIFY(!dragTo(list, over, payload(0)));
    QVERIFY(!dropAt(list, over, payload(0)));
    QCOMPARE(topDown<LayerItemWidget>(list), before);

    // Files dropped from outside are not a layer row either.
    auto *files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile("/tmp/a.png")});
    QVERIFY(!dragTo(list, over, files));
}

void TestLayerWidget::screenshot()
{
    QImage picture(300, 200, QImage::Format_ARGB32);
    picture.fill(QColor(60, 140, 220));
    GraphicsObject *photo = objectOf(Enums::ImageDrawing, QString(), 0);
    photo->setValue(QLatin1String("ImageSource"), QVariant::fromValue(Enums::Path));
    photo->setValue(QLatin1String("SourcePath"), QStringLiteral("/pictures/holiday.jpg"));
    photo->setValue(QLatin1String("Image"), picture);
    // Each object has z 0 and goes on top, so the rows from the top are arrow, star, text,
    // sticker, photo. The indices used below rely on this order.
    list->addItem(keep(new GraphicsImageItem(photo)));
    GraphicsObject *sticker = objectOf(Enums::StickerDrawing, QString(), 0);
    sticker->setValue(QLatin1String("SourcePath"), QStringLiteral(":/svg/stickers/heart.svg"));
    list->addItem(keep(new GraphicsItem(sticker)));
    auto *text = new GraphicsTextItem(objectOf(Enums::TextDrawing, QString(), 0));
    list->addItem(keep(text));
    // Sent after addItem(), because the row picks up the text from this signal and must exist to
    // hear it.
    emit text->textChanged(QStringLiteral("Happy birthday"));
    GraphicsItem *star = add(Enums::StarDrawing, 0, "Star 1");
    add(Enums::ArrowDrawing, 0, "Arrow 1");
    emit star->selected(true);

    const QList<LayerItemWidget *> rows = topDown<LayerItemWidget>(list);
    QCOMPARE(rows.size(), 5);
    // The checked row fades into its colour.
    QTRY_COMPARE(rows.at(1)->animation()->checkedProgress(), 1.0);
    const QImage shot = window->grab().toImage();
    const QString path = QStringLiteral(SCREENSHOT_DIR "/layerlist.png");
    QVERIFY(shot.save(path));
    qInfo("screenshot: %s", qPrintable(path));

    const double ratio = shot.devicePixelRatio();
    // Maps a point inside any widget to the picture of the whole window, scaled to device pixels.
    const auto colourAt = [&](QWidget *widget, const QPoint &at) {
        return shot.pixelColor(widget->mapTo(window.get(), at) * ratio);
    };
    // A bare spot of each row, between the name and the delete button: only
    // the checked row (the star, second from the top) has the selection colour.
    const QPoint bare(rows.first()->width() * 3 / 4, rows.first()->height() / 2);
    const QColor row = colourAt(rows.at(0), bare);
    const QColor selected = colourAt(rows.at(1), bare);
    // The selection colour is tested as clearly bluish, not as an exact value.
    QVERIFY2(selected.blue() > selected.red() + 20, qPrintable(selected.name()));
    for (int i : {2, 3, 4})
        QCOMPARE(colourAt(rows.at(i), bare), row);
    // Under the last row the list is empty.
    const QPoint under = rows.last()->geometry().bottomLeft() + QPoint(rows.last()->width() / 2, 20);
    QVERIFY(colourAt(list, under) != row);
    // The thumbnails show the picture's colour and the red heart.
    auto *photoThumbnail = rows.at(4)->findChild<LayerThumbnail *>();
    auto *heartThumbnail = rows.at(3)->findChild<LayerThumbnail *>();
    QVERIFY(photoThumbnail && heartThumbnail);
    const QColor photoColour = colourAt(photoThumbnail, photoThumbnail->rect().center());
    // A margin of 8 for each channel allows for small changes from scaling the picture.
    QVERIFY2(qAbs(photoColour.red() - 60) < 8 && qAbs(photoColour.green() - 140) < 8 && qAbs(photoColour.blue() - 220) < 8,
             qPrintable(photoColour.name()));
    const QColor heartColour = colourAt(heartThumbnail, heartThumbnail->rect().center());
    QVERIFY2(heartColour.red() > 180 && heartColour.green() < 100, qPrintable(heartColour.name()));
}

EDITOR_THEMED_TEST_MAIN(TestLayerWidget)
#include "tst_layerwidget.moc"
