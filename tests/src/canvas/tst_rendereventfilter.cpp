/*
 * Feeds key presses and mouse events to RenderEventFilter and checks what comes of them in the
 * document: the current item, the main undo stack and the rows of the shared LayerWidget. Key
 * tests go through Canvas, whose own router is called directly so that its answer can be read:
 * true for a key it consumed, false for one it passes on. Mouse tests use a DocumentFixture and
 * send their events through the view to the document's router.
 */
#include "../widgettest.h"
#include "../document/documentfixture.h"
#include "controls/canvasinput.h"
#include "canvas/controls/abstractcontrol.h"
#include "canvas/controls/areaselectioncontrolwidget.h"
#include "canvas/controls/controlareaselection.h"
#include "canvas/layers/graphicscollagelayer.h"
#include "canvas/rendereventfilter.h"
#include "canvas/renderengine.h"
#include "document/commandid.h"
#include "document/commandmanager.h"
#include "document/graphicsitem.h"
#include "document/graphicsobject.h"
#include "document/items/graphicsiconitem.h"
#include "document/items/graphicsimageitem.h"
#include "document/items/graphicstextitem.h"
#include "pages/layers/layerwidget.h"
#include "uilib/widgets/cbutton.h"

#include <QClipboard>
#include <QImageReader>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QUrl>

namespace {

// The document with a router of the test's own for the keys, so that what
// it consumes can be seen; the document's router keeps the mouse.
struct Canvas
{
    // The router takes the scene and the document from the fixture, so f has to be declared before
    // it.
    Canvas()
        : router(f.scene(), &f.document)
    {
        // Off the scene's filter list, this router sees only what key() hands it, and no event is
        // handled by both routers.
        f.scene()->removeEventFilter(&router);
        // A picture left on the clipboard would win over a copied item on Ctrl+V, so each Canvas
        // starts with it empty.
        QGuiApplication::clipboard()->clear();
    }

    GraphicsItem *addPicture()
    {
        QImage image(40, 30, QImage::Format_ARGB32);
        image.fill(Qt::red);
        GraphicsItem *item = f.document.addImageItem(image, Enums::Path, QStringLiteral("/pictures/red.png"));
        item->moveTo(QPointF(100, 150));
        return item;
    }
    // Returns what the router answers; repeat marks the event as an auto-repeat, the kind a held
    // key sends.
    bool key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), repeat);
        return router.keyPress(&event);
    }
    QUndoStack *stack() const { return f.document.commandManager()->mainStack(); }
    GraphicsItem *current() const { return f.scene()->currentItem(); }

    DocumentFixture f;
    RenderEventFilter router;
};

QImage picture(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

} // namespace

class TestRenderEventFilter : public QObject
{
    Q_OBJECT
private slots:
    void nudge_data();
    void nudge();
    void heldArrowIsOneStep();
    void keysWithoutAnObject();
    void copiesStepRightAndUp();
    void clipboardPictureWins();
    void pastedFile_data();
    void pastedFile();
    void escapeAndTheCropFrame();
    void deleteRemovesTheObject();
    void drawToolSpansShapes();
    void textToolPlacesAText();
    void selectToolPressOutsideEndsEditing();
    void selectionToolDrawsAreas_data();
    void selectionToolDrawsAreas();
    void selectionToolPolygon();
    void selectionToolPressesAndRemoval();
};

// The plain step is 10 units. Ctrl divides it by ten and Shift multiplies it by ten, so both
// together give 10 / 10 * 10 = 10 again. Up is negative because y grows downwards.
void TestRenderEventFilter::nudge_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPointF>("offset");

    QTest::newRow("right") << int(Qt::Key_Right) << Qt::KeyboardModifiers() << QPointF(10, 0);
    QTest::newRow("ctrl right") << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::ControlModifier) << QPointF(1, 0);
    QTest::newRow("shift right") << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPointF(100, 0);
    QTest::newRow("ctrl shift right") << int(Qt::Key_Right)
                                      << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << QPointF(10, 0);
    QTest::newRow("left") << int(Qt::Key_Left) << Qt::KeyboardModifiers() << QPointF(-10, 0);
    QTest::newRow("up") << int(Qt::Key_Up) << Qt::KeyboardModifiers() << QPointF(0, -10);
    QTest::newRow("shift down") << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPointF(0, 100);
}

void TestRenderEventFilter::nudge()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPointF, offset);

    Canvas c;
    GraphicsItem *item = c.addPicture();
    // Adding the picture was a change already. From this mark on isModified() speaks of the nudge
    // alone, and undoing the nudge comes back to the mark.
    c.f.document.commandManager()->setClean();
    QCOMPARE(c.current(), item);
    const QPointF start = item->pos();

    QVERIFY(c.key(key, modifiers));
    QCOMPARE(item->pos(), start + offset);
    QCOMPARE(item->rect().topLeft(), start + offset);
    // The nudge is a change of the picture and undoes like one.
    QVERIFY(c.f.document.isModified());
    // index() is where the next redo would be, so the command just done is one below it.
    QCOMPARE(c.stack()->command(c.stack()->index() - 1)->id(), int(CommandId::NudgeItem));
    c.stack()->undo();
    QCOMPARE(item->pos(), start);
    QVERIFY(!c.f.document.isModified());
    c.stack()->redo();
    QCOMPARE(item->pos(), start + offset);
}

// One press and four repeats move the item 5 * 10 = 50 units but are merged into one command, so a
// single undo takes all of it back. Counts are compared with steps because adding the picture may
// have filled the stack already.
void TestRenderEventFilter::heldArrowIsOneStep()
{
    Canvas c;
    GraphicsItem *item = c.addPicture();
    const int steps = c.stack()->count();
    const QPointF start = item->pos();

    QVERIFY(c.key(Qt::Key_Right));
    for (int i = 0; i < 4; ++i)
        QVERIFY(c.key(Qt::Key_Right, Qt::NoModifier, true));
    QCOMPARE(item->pos(), start + QPointF(50, 0));
    QCOMPARE(c.stack()->count(), steps + 1);
    // Pressed again: a step of its own, repeats included.
    QVERIFY(c.key(Qt::Key_Down));
    QVERIFY(c.key(Qt::Key_Down, Qt::NoModifier, true));
    QCOMPARE(c.stack()->count(), steps + 2);

    c.stack()->undo();
    QCOMPARE(item->pos(), start + QPointF(50, 0));
    c.stack()->undo();
    QCOMPARE(item->pos(), start);
}

void TestRenderEventFilter::keysWithoutAnObject()
{
    Canvas c;
    QVERIFY(!c.current());
    // Nothing selected, nothing copied: the keys are passed on.
    QVERIFY(!c.key(Qt::Key_C, Qt::ControlModifier));
    QVERIFY(!c.key(Qt::Key_Right));
    QVERIFY(!c.key(Qt::Key_Delete));
    QVERIFY(!c.key(Qt::Key_A));
    QVERIFY(c.key(Qt::Key_PageUp));
    // In the collage maker Delete is for the hovered cell's picture.
    c.f.document.setCollageLayer(new GraphicsCollageLayer);
    // A collage layer alone does not change the answer; the tool has to be CollageMaker too.
    QVERIFY(!c.key(Qt::Key_Delete));
    c.f.document.setTool(Enums::Tool::CollageMaker);
    QVERIFY(c.key(Qt::Key_Delete));
    c.f.document.setTool(Enums::Tool::Select);

    // Copied, then nothing selected: Ctrl+C forgets the copy.
    GraphicsItem *item = c.addPicture();
    QVERIFY(c.key(Qt::Key_C, Qt::ControlModifier));
    // Copying the item that is already the copied one is not consumed.
    QVERIFY(!c.key(Qt::Key_C, Qt::ControlModifier));
    c.f.scene()->deselectAll();
    QVERIFY(!c.current());
    // Consumed this time because there is a copy to forget. The paste below is still consumed, yet
    // adds no row.
    QVERIFY(c.key(Qt::Key_C, Qt::ControlModifier));
    const int rows = LayerWidget::instance()->count();
    QVERIFY(c.key(Qt::Key_V, Qt::ControlModifier));
    QCOMPARE(LayerWidget::instance()->count(), rows);
    QVERIFY(item);

    // Keys of a text being edited are its editor's; Escape ends the editing.
    GraphicsTextItem *text = c.f.document.createTextItem(QPointF(50, 50));
    text->beginEditing();
    // Not consumed means that the key can go on to the text editor; taken here, the arrow would
    // nudge the item and not move the cursor.
    QVERIFY(!c.key(Qt::Key_Right));
    QVERIFY(!c.key(Qt::Key_V, Qt::ControlModifier));
    QVERIFY(c.key(Qt::Key_Escape));
    QVERIFY(!text->isEditing());
}

// Each paste goes a hundredth of the scene's width to the right and a hundredth of its height up
// from the last copy, not from the copied item, so the third copy is three steps away. The copy
// becomes the current item and is one undo command.
void TestRenderEventFilter::copiesStepRightAndUp()
{
    Canvas c;
    GraphicsItem *item = c.addPicture();
    const QRectF scene = c.f.scene()->sceneRect();
    const QPointF step(scene.width() / 100, -scene.height() / 100);
    const int steps = c.stack()->count();

    QVERIFY(c.key(Qt::Key_C, Qt::ControlModifier));
    QPointF expected = item->pos();
    for (int i = 1; i <= 3; ++i) {
        QVERIFY(c.key(Qt::Key_V, Qt::ControlModifier));
        expected += step;
        GraphicsItem *copy = c.current();
        QVERIFY(copy && copy != item);
        QVERIFY(qAbs(copy->pos().x() - expected.x()) < 1e-9 && qAbs(copy->pos().y() - expected.y()) < 1e-9);
        QCOMPARE(copy->size(), item->size());
        QCOMPARE(LayerWidget::instance()->count(), 1 + i);
    }
    QCOMPARE(c.stack()->count(), steps + 3);
    QCOMPARE(item->pos(), QPointF(100, 150));
}

// An item is copied inside the program before the clipboard gets its picture, so there are two
// candidates for the paste, and the one from outside has to be taken.
void TestRenderEventFilter::clipboardPictureWins()
{
    Canvas c;
    GraphicsItem *item = c.addPicture();
    QVERIFY(c.key(Qt::Key_C, Qt::ControlModifier));
    // Another program puts a picture on the clipboard.
    QGuiApplication::clipboard()->setImage(picture(QSize(64, 48), Qt::green));
    // The clipboard may deliver the picture only after events have run, so the test waits until it
    // can be read back.
    QTRY_VERIFY(!QGuiApplication::clipboard()->image().isNull());
    c.f.document.setTool(Enums::Tool::Crop);

    QVERIFY(c.key(Qt::Key_V, Qt::ControlModifier));
    GraphicsItem *pasted = c.current();
    QVERIFY(pasted && pasted != item);
    QVERIFY(qobject_cast<GraphicsImageItem *>(pasted));
    QCOMPARE(pasted->object()->value(QLatin1String("ImageSource")).toInt(), int(Enums::Clipboard));
    // The size tells the two apart: 64 by 48 from the clipboard, 40 by 30 for the copied item.
    QCOMPARE(pasted->object()->value(QLatin1String("Image")).value<QImage>().size(), QSize(64, 48));
    QVERIFY(pasted->isSelected());
    QCOMPARE(c.f.document.tool(), Enums::Tool::Select);
    QCOMPARE(LayerWidget::instance()->count(), 2);
}

// The suffix of the file name decides and is compared as written: PNG in capitals is not taken,
// and a dot in a folder's name does not count as a suffix.
void TestRenderEventFilter::pastedFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("added"); // 0 nothing, 1 a picture, 2 a sticker

    QTest::newRow("png") << "photo.png" << 1;
    QTest::newRow("capital suffix") << "photo.PNG" << 0;
    QTest::newRow("percent-encoded folder") << "my pictures/photo.png" << 1;
    QTest::newRow("svg") << "star.svg" << 2;
    QTest::newRow("no suffix") << "photo" << 0;
    QTest::newRow("dotted folder, no suffix") << "v1.png/photo" << 0;
}

void TestRenderEventFilter::pastedFile()
{
    QFETCH(QString, file);
    QFETCH(int, added);
    // Without SVG support in Qt's image readers the svg row could fail for a reason of its own, so
    // that is ruled out first.
    QVERIFY(QImageReader::supportedImageFormats().contains("svg"));

    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    if (file.endsWith(QLatin1String(".svg"))) {
        QFile svg(path);
        QVERIFY(svg.open(QIODevice::WriteOnly));
        svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>"
                  "<rect width='40' height='40' fill='gold'/></svg>");
    } else {
        // Saved as PNG whatever the name, so a row that adds nothing is turned down for its name
        // and not for its content.
        QVERIFY(picture(QSize(20, 20), Qt::blue).save(path, "PNG"));
    }

    Canvas c;
    // The clipboard gets text, a file URL in which a space is written as %20; the stored
    // SourcePath has to be the plain path again.
    QGuiApplication::clipboard()->setText(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    // The key is consumed even when the file is not taken.
    QVERIFY(c.key(Qt::Key_V, Qt::ControlModifier));
    QCOMPARE(LayerWidget::instance()->count(), added ? 1 : 0);
    if (!added)
        return;
    // The current item counts only if something is on the undo stack; otherwise the null fails the
    // next check.
    GraphicsItem *item = c.f.document.commandManager()->mainStack()->count() ? c.current() : nullptr;
    QVERIFY(item);
    QCOMPARE(item->object()->value(QLatin1String("SourcePath")).toString(), path);
    QCOMPARE(bool(qobject_cast<GraphicsIconItem *>(item)), added == 2);
}

// Escape is consumed under both tools but acts differently: under Crop the crop frame stays, under
// Select it is hidden and the item deselected.
void TestRenderEventFilter::escapeAndTheCropFrame()
{
    Canvas c;
    AbstractControl *crop = c.f.scene()->control(AbstractControl::ControlCropId);
    QVERIFY(crop);
    c.f.document.setTool(Enums::Tool::Crop);
    crop->setVisible(true);
    QVERIFY(c.key(Qt::Key_Escape));
    QVERIFY(crop->isVisible());

    c.f.document.setTool(Enums::Tool::Select);
    crop->setVisible(true);
    GraphicsItem *item = c.addPicture();
    QVERIFY(c.key(Qt::Key_Escape));
    QVERIFY(!crop->isVisible());
    QVERIFY(!item->isSelected());
}

// The deleted item leaves the scene and its row goes, but the object itself has to live on, since
// undo puts the same pointer back.
void TestRenderEventFilter::deleteRemovesTheObject()
{
    Canvas c;
    GraphicsItem *item = c.addPicture();
    QVERIFY(c.key(Qt::Key_Delete));
    QCOMPARE(LayerWidget::instance()->count(), 0);
    QCOMPARE(item->scene(), nullptr);
    c.stack()->undo();
    QCOMPARE(item->scene(), c.f.scene());
}

void TestRenderEventFilter::drawToolSpansShapes()
{
    DocumentFixture f;
    f.document.setTool(Enums::Tool::Draw);
    f.document.setDrawingType(Enums::RectangleDrawing);

    // Not more than 2 units on both axes: a click, nothing is made.
    dragScene(&f.view, {QPointF(100, 100), QPointF(103, 101)});
    // The drag is 3 by 1: x is past the limit of 2, y is not, and one axis is not enough.
    QCOMPARE(LayerWidget::instance()->count(), 0);
    QCOMPARE(f.document.commandManager()->mainStack()->count(), 0);

    dragScene(&f.view, {QPointF(100, 100), QPointF(110, 110), QPointF(160, 140)});
    QCOMPARE(LayerWidget::instance()->count(), 1);
    QCOMPARE(f.document.commandManager()->mainStack()->count(), 1);
    GraphicsItem *shape = f.scene()->currentItem();
    QVERIFY(shape);
    QCOMPARE(shape->drawingType(), Enums::RectangleDrawing);
    QCOMPARE(shape->rect(), QRectF(100, 100, 60, 40));
    QCOMPARE(shape->state(), GraphicsItem::Created);

    // A drag from the new shape's frame is the frame's, not a new shape.
    AbstractControl *frame = f.scene()->visibleControl();
    QVERIFY(frame);
    // Makes sure that the next drag really starts on the frame; without that, the row count below
    // would not test who gets the drag.
    QVERIFY(frame->controlShape().contains(QPointF(160, 140)));
    dragScene(&f.view, {QPointF(160, 140), QPointF(170, 150), QPointF(190, 170)});
    QCOMPARE(LayerWidget::instance()->count(), 1);
}

void TestRenderEventFilter::textToolPlacesAText()
{
    DocumentFixture f;
    f.document.setTool(Enums::Tool::Text);
    sendSceneMouse(&f.view, QEvent::GraphicsSceneMousePress, QPointF(120, 80));
    auto *text = qobject_cast<GraphicsTextItem *>(f.scene()->currentItem());
    QVERIFY(text);
    QCOMPARE(text->pos(), QPointF(120, 80));
    // The press places the text; editing waits for the release.
    QVERIFY(!text->isEditing());
    sendSceneMouse(&f.view, QEvent::GraphicsSceneMouseRelease, QPointF(120, 80));
    QVERIFY(text->isEditing());
    // Made, but not yet in the picture: that waits for the first character.
    QCOMPARE(text->state(), GraphicsItem::Creating);
    QCOMPARE(f.document.commandManager()->mainStack()->count(), 0);
    text->setText(QStringLiteral("first"));

    // Beside a text being edited, a press first ends the editing, then
    // deselects the text; only then does a press place a new one.
    for (int press = 0; press < 3; ++press) {
        sendSceneMouse(&f.view, QEvent::GraphicsSceneMousePress, QPointF(120, 200));
        sendSceneMouse(&f.view, QEvent::GraphicsSceneMouseRelease, QPointF(120, 200));
        // Press 0 ends the editing and leaves the text selected, press 1 deselects it, and press 2
        // finds neither state to clear and places the new text.
        QCOMPARE(text->isEditing(), false);
        QCOMPARE(text->isSelected(), press == 0);
    }
    auto *other = qobject_cast<GraphicsTextItem *>(f.scene()->currentItem());
    QVERIFY(other && other != text);
    QVERIFY(other->isEditing());

    // A press on another text while editing moves the editing there.
    other->setText(QStringLiteral("second"));
    QCOMPARE(LayerWidget::instance()->count(), 2);
    text->setSelected(true);
    QCOMPARE(f.scene()->currentItem(), text);
    text->setEditing(true);
    sendSceneMouse(&f.view, QEvent::GraphicsSceneMousePress, other->mapToScene(QPointF(5, 5)));
    QVERIFY(other->isSelected());
    QVERIFY(other->isEditing());
    QVERIFY(!text->isEditing());
    QCOMPARE(LayerWidget::instance()->count(), 2);
}

void TestRenderEventFilter::selectToolPressOutsideEndsEditing()
{
    DocumentFixture f;
    GraphicsTextItem *text = f.document.createTextItem(QPointF(100, 100));
    text->beginEditing();
    f.document.setTool(Enums::Tool::Select);
    f.scene()->setCurrentItem(text);
    // Editing is started after the tool and the current item are set, so that the press further
    // down is what ends it.
    text->setEditing(true);
    QVERIFY(text->isEditing());

    // On the picture the scene's own handling goes on; off it, editing ends.
    const QPointF outside = f.scene()->sceneRect().topLeft() + QPointF(0.5, 0.5);
    // Half a unit inside the corner of the scene is meant to fall in the margin around the
    // picture; an item there would make this a press on the picture.
    QVERIFY(!f.scene()->itemAt(outside, QTransform()));
    sendSceneMouse(&f.view, QEvent::GraphicsSceneMousePress, outside);
    QVERIFY(!text->isEditing());
}

namespace {

// Sets the tool before the selection type, and gives null when the control is missing or of
// another class, which the callers check.
ControlAreaSelection *areaSelectionOf(DocumentFixture &f, int type)
{
    f.document.setTool(Enums::Tool::SelectionArea);
    auto *area = qobject_cast<ControlAreaSelection *>(f.scene()->control(AbstractControl::ControlAreaSelectionId));
    if (area)
        area->setSelectionType(type);
    return area;
}

} // namespace

void TestRenderEventFilter::selectionToolDrawsAreas_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QList<QPointF>>("drag");
    QTest::addColumn<QRectF>("bounds");

    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
    const QList<QPointF> down = {QPointF(100, 100), QPointF(120, 115), QPointF(160, 140)};
    QTest::newRow("rectangle") << int(Enums::RectangleSelection) << none << down << QRectF(100, 100, 60, 40);
    // Ctrl takes the longer side for both: 60 by 40 becomes 60 by 60. The circle below is dragged
    // from (200, 200) to (140, 170), 60 by 30, so it reaches back to 200 - 60 = 140 on both axes.
    QTest::newRow("ctrl square") << int(Enums::RectangleSelection) << ctrl << down << QRectF(100, 100, 60, 60);
    QTest::newRow("ellipse") << int(Enums::EllipseSelection) << none << down << QRectF(100, 100, 60, 40);
    // The square grows towards the pointer, here up and to the left.
    QTest::newRow("ctrl circle up left") << int(Enums::EllipseSelection) << ctrl
                                         << QList<QPointF>{QPointF(200, 200), QPointF(150, 180), QPointF(140, 170)}
                                         << QRectF(140, 140, 60, 60);
    // Not more than 10 units on both axes: no rectangle.
    QTest::newRow("short rectangle") << int(Enums::RectangleSelection) << none
                                     << QList<QPointF>{QPointF(100, 100), QPointF(108, 140)} << QRectF();
    // A lasso follows the pointer from the first move.
    QTest::newRow("lasso") << int(Enums::LassoSelection) << none
                           << QList<QPointF>{QPointF(100, 100), QPointF(104, 101), QPointF(110, 130), QPointF(90, 130)}
                           << QRectF(90, 100, 20, 30);
    // A magnet path waits like a rectangle: the move to (105, 130) is not
    // far enough on both axes and is not part of it.
    QTest::newRow("magnet") << int(Enums::MagnetSelection) << none
                            << QList<QPointF>{QPointF(100, 100), QPointF(105, 130), QPointF(130, 130), QPointF(130, 110)}
                            << QRectF(100, 100, 30, 30);
}

void TestRenderEventFilter::selectionToolDrawsAreas()
{
    QFETCH(int, type);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QList<QPointF>, drag);
    QFETCH(QRectF, bounds);

    DocumentFixture f;
    ControlAreaSelection *area = areaSelectionOf(f, type);
    QVERIFY(area);
    dragScene(&f.view, drag, modifiers);

    QVERIFY(!area->isDrawing());
    QCOMPARE(area->path().boundingRect(), bounds);
    QCOMPARE(area->isVisible(), !bounds.isNull());
    QCOMPARE(area->isBarVisible(), !bounds.isNull());
    if (type == Enums::EllipseSelection) {
        QVERIFY(area->path().contains(bounds.center()));
        // A point 2 units in from the corner is inside the bounding rectangle but outside the
        // ellipse. For 60 by 40, (28 / 30)² + (18 / 20)² is about 1.68, and anything over 1 is
        // outside.
        QVERIFY(!area->path().contains(bounds.topLeft() + QPointF(2, 2)));
    }
    // Selecting is not an edit of the picture.
    QCOMPARE(f.document.commandManager()->mainStack()->count(), 0);
}

void TestRenderEventFilter::selectionToolPolygon()
{
    DocumentFixture f;
    ControlAreaSelection *area = areaSelectionOf(f, Enums::PolygonalSelection);
    QVERIFY(area);

    // The first edge is dragged; each click then fixes a vertex and the
    // next edge follows the pointer until the double click.
    dragScene(&f.view, {QPointF(100, 100), QPointF(150, 100)});
    // Unlike a rectangle or a lasso, a polygon is not finished by letting the button go.
    QVERIFY(area->isDrawing());
    // No button is held: the open end follows the bare pointer, and the path already includes it,
    // hence the bounds of 50 by 50.
    sendSceneMouse(&f.view, QEvent::GraphicsSceneMouseMove, QPointF(150, 150), Qt::NoModifier, Qt::NoButton);
    QCOMPARE(area->path().boundingRect(), QRectF(100, 100, 50, 50));
    sendSceneMouse(&f.view, QEvent::GraphicsSceneMousePress, QPointF(150, 150));
    sendSceneMouse(&f.view, QEvent::GraphicsSceneMouseRelease, QPointF(150, 150));
    QVERIFY(area->isDrawing());
    QVERIFY(!area->isBarVisible());
    // The double click falls on the last vertex, so closing the shape there leaves the bounds as
    // they were; the release after it must not start drawing again.
    sendSceneMouse(&f.view, QEvent::GraphicsSceneMouseDoubleClick, QPointF(150, 150));
    sendSceneMouse(&f.view, QEvent::GraphicsSceneMouseRelease, QPointF(150, 150));

    QVERIFY(!area->isDrawing());
    QVERIFY(area->isBarVisible());
    QCOMPARE(area->path().boundingRect(), QRectF(100, 100, 50, 50));
    // The triangle has the corners (100, 100), (150, 100) and (150, 150). (140, 130) lies above
    // its slanted edge and is inside; (110, 140) lies below that edge and is outside, though still
    // within the bounds.
    QVERIFY(area->path().contains(QPointF(140, 130)));
    QVERIFY(!area->path().contains(QPointF(110, 140)));
}

void TestRenderEventFilter::selectionToolPressesAndRemoval()
{
    DocumentFixture f;
    ControlAreaSelection *area = areaSelectionOf(f, Enums::RectangleSelection);
    QVERIFY(area);
    QUndoStack *stack = f.document.commandManager()->mainStack();
    const QImage before = f.document.rootObject()->valueAs<QImage>(QLatin1String("Image"));

    // While the crop frame is shown the selection tool leaves the canvas alone.
    AbstractControl *crop = f.scene()->control(AbstractControl::ControlCropId);
    crop->setVisible(true);
    // 60 by 40 is far enough for a rectangle, as the same span below shows, so it is the crop
    // frame that stops this one.
    dragScene(&f.view, {QPointF(100, 100), QPointF(160, 140)});
    QVERIFY(!area->isVisible());
    crop->setVisible(false);

    dragScene(&f.view, {QPointF(100, 100), QPointF(120, 115), QPointF(160, 140)});
    QVERIFY(area->isBarVisible());
    // A press inside the selection is the selection's own (to move it).
    sendSceneMouse(&f.view, QEvent::GraphicsSceneMousePress, QPointF(130, 120));
    sendSceneMouse(&f.view, QEvent::GraphicsSceneMouseRelease, QPointF(130, 120));
    QVERIFY(area->isBarVisible());
    QCOMPARE(area->path().boundingRect(), QRectF(100, 100, 60, 40));
    // A press beside it drops it.
    sendSceneMouse(&f.view, QEvent::GraphicsSceneMousePress, QPointF(300, 250));
    QVERIFY(!area->isVisible());
    QVERIFY(!area->isBarVisible());
    sendSceneMouse(&f.view, QEvent::GraphicsSceneMouseRelease, QPointF(300, 250));

    dragScene(&f.view, {QPointF(100, 100), QPointF(120, 115), QPointF(160, 140)});
    QVERIFY(area->isBarVisible());
    WidgetTest::click(area->bar()->removeButton());
    // The command may arrive only after events have been processed, so the count is polled.
    QTRY_COMPARE(stack->count(), 1);
    QVERIFY(stack->text(0).endsWith(QStringLiteral("Remove Area")));
    QVERIFY(!area->isVisible());
    QImage after = f.document.rootObject()->valueAs<QImage>(QLatin1String("Image"));
    // The removed area turns transparent: (130, 120) is inside the selection from (100, 100) to
    // (160, 140), while (50, 50) and (170, 120) are outside it and keep their pixels.
    QCOMPARE(qAlpha(after.pixel(130, 120)), 0);
    QCOMPARE(after.pixel(50, 50), before.pixel(50, 50));
    QCOMPARE(after.pixel(170, 120), before.pixel(170, 120));

    stack->undo();
    // The image is held by value, so it has to be fetched again after the undo.
    after = f.document.rootObject()->valueAs<QImage>(QLatin1String("Image"));
    QCOMPARE(after.pixel(130, 120), before.pixel(130, 120));
}

EDITOR_THEMED_TEST_MAIN(TestRenderEventFilter)
#include "tst_rendereventfilter.moc"
