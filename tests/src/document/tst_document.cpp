/*
 * Exercises Document together with its real surroundings: scene, layer list, undo history and
 * settings panels. Tests work on a DocumentFixture, which supplies an open document with its view
 * and scene, and act through the document, the items or signals emitted by hand. They then check
 * that the object values, the rows of the layer list and the undo steps agree. The list is reached
 * through one shared instance, so the absolute row counts depend on it being empty when a test
 * begins. The widgets involved are why main() builds an Application first.
 */
#include "app/application.h"
#include "app/collagecatalogue.h"
#include "canvas/layers/graphicscollagelayer.h"
#include "canvas/renderengine.h"
#include "document/commandmanager.h"
#include "document/graphicsobject.h"
#include "document/graphicsrootitem.h"
#include "document/items/graphicstextitem.h"
#include "pages/layers/layeritemwidget.h"
#include "toolpanels/objectsettings/abstractsettings.h"
#include "toolpanels/objectsettings/objectsettingsprovider.h"
#include "toolpanels/selectors/intselector.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cdialogmessage.h"

#include "documentfixture.h"

#include <QDir>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>

class TestDocument : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void openImageMakesTheRoot();
    void secondOpenResetsEverything();
    void namingTable();
    void imageFromFile();
    void stickerAndPanelValues();
    void shapesJoinTheHistoryWhenCreated();
    void setToolEmitsOnlyOnChange_data();
    void setToolEmitsOnlyOnChange();
    void registration();
    void selectionFollowsTheItems();
    void panelEditRouting();
    void layerListRemoval();
    void isModified_data();
    void isModified();
    void saveUnderCollageCleansTheMainStack();
    void newImageFile();

private:
    // The fill matters: a QImage made from a size has undefined pixels. RGB32 has no alpha, so the
    // picture is fully opaque.
    static QImage picture(const QSize &size) { QImage image(size, QImage::Format_RGB32); image.fill(Qt::red); return image; }
    // Shared by all tests and deleted with the test object, so each test that writes a file needs
    // a name of its own.
    QTemporaryDir m_dir;
};

void TestDocument::initTestCase()
{
    // QSignalSpy can store an argument only if its type is known to the meta-object system, so
    // this has to run before the first spy on changedTool.
    qRegisterMetaType<Enums::Tool>();
    QVERIFY(m_dir.isValid());
}

void TestDocument::openImageMakesTheRoot()
{
    DocumentFixture f;
    // Connected before the image is opened, as a spy does not see earlier signals.
    QSignalSpy created(&f.document, &Document::projectCreated);
    const QImage image = picture(QSize(640, 480));
    f.document.openImage("/pictures/holiday.beach.jpg", image, true);

    QCOMPARE(created.count(), 1);
    QCOMPARE(created.at(0).at(0).toString(), QString("/pictures/holiday.beach.jpg"));
    QCOMPARE(created.at(0).at(1).toSize(), QSize(640, 480));

    GraphicsObject *root = f.document.rootObject();
    QVERIFY(root);
    QCOMPARE(root->objectType(), GraphicsObject::Root);
    // The name ends at the first dot, not at the last: "holiday.beach.jpg" gives "holiday".
    QCOMPARE(root->name(), QString("holiday"));
    QCOMPARE(root->value(QLatin1String("SettingType")).toInt(), int(Enums::NonSetting));
    QCOMPARE(root->value(QLatin1String("SourcePath")).toString(), QString("/pictures/holiday.beach.jpg"));
    // Right after opening, the untouched original and the working image are equal.
    QCOMPARE(root->valueAs<QImage>(QLatin1String("Original")), image);
    QCOMPARE(root->valueAs<QImage>(QLatin1String("Image")), image);
    QCOMPARE(root->valueAs<QSize>(QLatin1String("Resolution")), QSize(640, 480));
    QVERIFY(f.document.isNewImageFile());
    QCOMPARE(f.document.filePath(), QString("/pictures/holiday.beach.jpg"));

    // The root item shows the root object itself and takes its rectangle from the picture, so one
    // scene unit is one pixel.
    QCOMPARE(f.scene()->rootItem()->object(), root);
    QCOMPARE(f.scene()->rootItem()->rect(), QRectF(0, 0, 640, 480));

    // The path lives on in the root object's "SourcePath", so a new path has to arrive there as
    // well.
    f.document.setFilePath("/pictures/saved.png");
    QCOMPARE(root->value(QLatin1String("SourcePath")).toString(), QString("/pictures/saved.png"));
}

void TestDocument::secondOpenResetsEverything()
{
    DocumentFixture f;
    ObjectSettingsProvider provider;
    f.document.setObjectSettingsProvider(&provider);
    // The shape panel shows an object's opacity until the panels are reset.
    AbstractSettings *panel = provider.panel(Enums::PolygonSetting);
    IntSelector *opacity = panel->findChild<IntSelector *>();
    GraphicsObject shape(GraphicsObject::Item);
    shape.setValue(QLatin1String("Opacity"), 40);
    panel->setObject(&shape);
    QCOMPARE(opacity->value(), 40);

    // QPointer turns null when its object is deleted. This is how the checks after the second open
    // tell that the item and the old root are gone, without touching freed memory.
    QPointer<GraphicsItem> item = f.document.addImageItem(picture(QSize(50, 50)), Enums::Clipboard, QString());
    QCOMPARE(LayerWidget::instance()->count(), 1);
    QVERIFY(f.document.commandManager()->mainStack()->count() > 0);
    QPointer<GraphicsObject> oldRoot = f.document.rootObject();

    f.open(QSize(300, 200));
    QVERIFY(!item);
    QVERIFY(!oldRoot);
    QCOMPARE(LayerWidget::instance()->count(), 0);
    QCOMPARE(f.document.commandManager()->mainStack()->count(), 0);
    QCOMPARE(f.document.commandManager()->collageStack()->count(), 0);
    // Compared with the panel's own value instead of a fixed number, so the test does not depend
    // on what the default is.
    QCOMPARE(opacity->value(), panel->values().value(QLatin1String("Opacity")).toInt());
    QVERIFY(!f.document.selectedObject());
    QVERIFY(!f.document.hasObjects());
    // The numbering starts again too: an image was already added before the second open, yet this
    // one is number 1.
    QCOMPARE(f.document.addImageItem(picture(QSize(50, 50)), Enums::Clipboard, QString())->name(),
             QString("Image 1"));
}

void TestDocument::namingTable()
{
    DocumentFixture f;
    const QImage image = picture(QSize(80, 40));
    const auto add = [&](Enums::ImageSource source) { return f.document.addImageItem(image, source, QString()); };

    // Web camera, clipboard and cut-out pictures draw on one counter, so the numbers run 1 to 4
    // across them while only the prefix differs. A picture of source Path is named "Item" without
    // a number.
    QCOMPARE(add(Enums::WebCam)->name(), QString("Web Image 1"));
    QCOMPARE(add(Enums::Clipboard)->name(), QString("Image 2"));
    QCOMPARE(add(Enums::WebCam)->name(), QString("Web Image 3"));
    GraphicsItem *cutOut = add(Enums::CutOut);
    QCOMPARE(cutOut->name(), QString("Image 4"));
    QCOMPARE(add(Enums::Path)->name(), QString("Item"));

    // A cut-out keeps its size and its own few defaults, with no clip shape.
    QCOMPARE(cutOut->size(), QSizeF(80, 40));
    GraphicsObject *object = cutOut->object();
    QCOMPARE(object->value(QLatin1String("ShapeType")).toInt(), int(Enums::None));
    // contains() tells a key that was never set from one holding an empty or zero value, which
    // value() alone would not.
    QVERIFY(!object->contains(QLatin1String("RoundedCorners")));
    QCOMPARE(object->value(QLatin1String("ImageSource")).toInt(), int(Enums::CutOut));
    QCOMPARE(object->value(QLatin1String("DrawingType")).toInt(), int(Enums::ImageDrawing));
    QCOMPARE(object->value(QLatin1String("SettingType")).toInt(), int(Enums::ImageSetting));

    // Every other picture gets the image panel's defaults.
    GraphicsObject *clipboard = add(Enums::Clipboard)->object();
    QCOMPARE(clipboard->value(QLatin1String("ShapeType")).toInt(), int(Enums::RectangleShape));
    QCOMPARE(clipboard->value(QLatin1String("Count")).toInt(), 3);
    QCOMPARE(clipboard->valueAs<QColor>(QLatin1String("OutlineColor")), QColor(0, 0, 0, 0));
    // The path passed in was empty, and then no key is written at all.
    QVERIFY(!clipboard->contains(QLatin1String("SourcePath")));
    // Adding the picture registered it at once, so it no longer counts as new.
    QVERIFY(!clipboard->isNew());
}

void TestDocument::imageFromFile()
{
    DocumentFixture f;
    const QString unreadable = m_dir.filePath("broken.png");
    {
        // The inner block closes the file, which writes the text out before the document tries to
        // read it.
        QFile file(unreadable);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    QStringList messages;
    // Answers dialogs in place of a user, collecting message texts and returning 1. The lambda
    // refers to the local list, so it has to be taken out again before this function ends.
    CDialog::setExecAnswer([&messages](CDialog *dialog) {
        if (auto *box = qobject_cast<CDialogMessage *>(dialog))
            messages << box->messageLabel()->text();
        return 1;
    });
    // One file exists but is no picture, the other does not exist. Both must give a message and
    // leave the layer list and the history untouched.
    f.document.addImageFromFile(unreadable);
    f.document.addImageFromFile(m_dir.filePath("missing.png"));
    CDialog::setExecAnswer(nullptr);
    QCOMPARE(LayerWidget::instance()->count(), 0);
    QCOMPARE(f.document.commandManager()->mainStack()->count(), 0);
    QCOMPARE(messages.size(), 2);
    QVERIFY(messages.at(0).contains(QString::fromUtf8("Не удалось открыть указанный файл:")));
    // The message shows the path with the separators of the platform, so the expected path is
    // converted in the same way.
    QVERIFY(messages.at(0).contains(QDir::toNativeSeparators(unreadable)));

    const QString path = m_dir.filePath("wide.png");
    QVERIFY(picture(QSize(2000, 1000)).save(path));
    f.document.addImageFromFile(path);
    QCOMPARE(LayerWidget::instance()->count(), 1);
    auto *item = qobject_cast<GraphicsItem *>(f.scene()->currentItem());
    QVERIFY(item);
    QCOMPARE(item->name(), QString("Item"));
    QCOMPARE(item->object()->value(QLatin1String("SourcePath")).toString(), path);
    QCOMPARE(item->object()->value(QLatin1String("ImageSource")).toInt(), int(Enums::Path));
    // The size is whatever the view grants a 2000 by 1000 picture, so the test holds for any
    // window size.
    QCOMPARE(item->size(), QSizeF(f.view.insertSize(QSize(2000, 1000))));
    // New pictures are centred in the part of the scene that is visible, which need not be the
    // centre of the root.
    QCOMPARE(item->rect().center(), f.view.visibleSceneRect().center());
    // rect() starts at the item's position and not at (0, 0), unlike the local rectangle of Qt's
    // own rectangle item.
    QCOMPARE(item->pos(), item->rect().topLeft());
}

void TestDocument::stickerAndPanelValues()
{
    DocumentFixture f;
    const QString svg = m_dir.filePath("star.svg");
    {
        QFile file(svg);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The declared 200 by 100 is the size the sticker check below feeds to insertSize().
        file.write("<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'>"
                   "<rect width='200' height='100' fill='red'/></svg>");
    }
    ObjectSettingsProvider provider;
    AbstractSettings *panel = provider.panel(Enums::StickerSetting);
    // Set before the sticker is made, because a new item takes over the values its panel holds at
    // that moment.
    panel->setValue(QLatin1String("Opacity"), 40);
    panel->setValue(QLatin1String("ZIndex"), 9); // a step, never kept
    f.document.setObjectSettingsProvider(&provider);

    GraphicsItem *sticker = f.document.addStickerItem(svg);
    QCOMPARE(sticker->name(), QString("Sticker 1"));
    GraphicsObject *object = sticker->object();
    QCOMPARE(object->value(QLatin1String("DrawingType")).toInt(), int(Enums::StickerDrawing));
    QCOMPARE(object->value(QLatin1String("SettingType")).toInt(), int(Enums::StickerSetting));
    QCOMPARE(object->value(QLatin1String("SourcePath")).toString(), svg);
    QCOMPARE(object->value(QLatin1String("Opacity")).toInt(), 40);
    // The only row of the layer list, not the panel's step.
    QCOMPARE(object->value(QLatin1String("ZIndex")).toInt(), 3);
    QCOMPARE(sticker->size(), QSizeF(f.view.insertSize(QSize(200, 100))));
    // Stickers have a counter of their own, and the same file may be added twice.
    QCOMPARE(f.document.addStickerItem(svg)->name(), QString("Sticker 2"));
}

void TestDocument::shapesJoinTheHistoryWhenCreated()
{
    DocumentFixture f;
    f.document.setTool(Enums::Tool::Draw);
    // The draw tool alone is not enough: until a drawing type is set, null is returned and nothing
    // is recorded.
    QVERIFY(!f.document.createShapeItem()); // no shape chosen
    QCOMPARE(f.document.commandManager()->mainStack()->count(), 0);

    // Each type counts for itself: the last entry is the sixth shape but only the second
    // rectangle, hence "Rectangle 2".
    const struct {
        Enums::DrawingType type;
        const char *name;
    } shapes[] = {{Enums::RectangleDrawing, "Rectangle 1"}, {Enums::EllipseDrawing, "Ellipse 1"},
                  {Enums::PolygonDrawing, "Polygon 1"},     {Enums::StarDrawing, "Star 1"},
                  {Enums::ArrowDrawing, "Arrow 1"},         {Enums::RectangleDrawing, "Rectangle 2"}};
    int rows = 0;
    for (const auto &shape : shapes) {
        f.document.setDrawingType(shape.type);
        GraphicsItem *item = f.document.createShapeItem();
        QVERIFY(item);
        QCOMPARE(item->name(), QString(shape.name));
        QCOMPARE(int(item->drawingType()), int(shape.type));
        QCOMPARE(item->object()->value(QLatin1String("SettingType")).toInt(), int(Enums::PolygonSetting));
        // The item is already placed above the existing rows although it has none yet: the first
        // shape gets 3, the sixth 5 + 3 = 8.
        QCOMPARE(item->object()->zIndex(), rows + 3);
        QCOMPARE(item->scene(), f.scene());
        // Drawn but not yet part of the picture's history.
        QCOMPARE(LayerWidget::instance()->count(), rows);
        // Reaching the Created state is what registers the shape, adding one row and one undo step
        // together. Until then it can be dropped without a trace in the history.
        item->setState(GraphicsItem::Created);
        QCOMPARE(LayerWidget::instance()->count(), ++rows);
        QCOMPARE(f.document.commandManager()->mainStack()->count(), rows);
    }
}

void TestDocument::setToolEmitsOnlyOnChange_data()
{
    // Tools are stored as numbers so that -1 can stand for restorePreviousTool(). "previous" is
    // the tool reached by one more restore after the script, and "drawingType" is what the last
    // tool left set.
    QTest::addColumn<QList<int>>("tools");
    QTest::addColumn<QList<int>>("emitted");
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("drawingType");

    using T = Enums::Tool;
    // The second call changes nothing and so emits nothing. It does not count as a previous tool
    // either.
    QTest::newRow("same tool twice") << QList<int>{int(T::Select), int(T::Select)} << QList<int>{int(T::Select)}
                                     << int(T::Select) << int(Enums::NonDrawing);
    // With one tool set so far, restoring stays on it rather than going back to none.
    QTest::newRow("from none to text") << QList<int>{int(T::Text)} << QList<int>{int(T::Text)} << int(T::Text)
                                       << int(Enums::TextDrawing);
    QTest::newRow("add image after select") << QList<int>{int(T::Select), int(T::AddImage)}
                                            << QList<int>{int(T::Select), int(T::AddImage)} << int(T::Select)
                                            << int(Enums::ImageDrawing);
    // Restoring swaps the two latest tools instead of walking back through a history: Crop, Text,
    // restore gives Crop, and one more restore gives Text again.
    QTest::newRow("restore goes back") << QList<int>{int(T::Crop), int(T::Text), -1}
                                       << QList<int>{int(T::Crop), int(T::Text), int(T::Crop)} << int(T::Text)
                                       << int(Enums::NonDrawing);
    QTest::newRow("restore to itself") << QList<int>{int(T::Hand), -1} << QList<int>{int(T::Hand)} << int(T::Hand)
                                       << int(Enums::NonDrawing);
}

void TestDocument::setToolEmitsOnlyOnChange()
{
    QFETCH(QList<int>, tools);
    QFETCH(QList<int>, emitted);
    QFETCH(int, previous);
    QFETCH(int, drawingType);

    DocumentFixture f;
    // Created after the fixture, so just the changes made by the script are counted.
    QSignalSpy changed(&f.document, &Document::changedTool);
    for (int tool : tools) {
        if (tool == -1)
            f.document.restorePreviousTool();
        else
            f.document.setTool(Enums::Tool(tool));
    }
    QList<int> seen;
    for (const QList<QVariant> &call : qAsConst(changed))
        seen << int(call.at(0).value<Enums::Tool>());
    QCOMPARE(seen, emitted);
    QCOMPARE(int(f.document.drawingType()), drawingType);
    // The scene keeps a tool of its own, which has to follow the document's.
    QCOMPARE(f.scene()->tool(), f.document.tool());
    // Restoring once more reaches the tool before the current one.
    const Enums::Tool current = f.document.tool();
    f.document.restorePreviousTool();
    QCOMPARE(int(f.document.tool()), previous);
    f.document.setTool(current);
}

void TestDocument::registration()
{
    DocumentFixture f;
    CommandManager *manager = f.document.commandManager();
    GraphicsItem *item = f.document.addImageItem(picture(QSize(60, 60)), Enums::Clipboard, QString());
    QCOMPARE(manager->mainStack()->count(), 1);
    QCOMPARE(item->parentItem(), f.scene()->rootItem());

    // Registering again only selects.
    item->setSelected(false);
    // A second row or a second undo step would mean the item was registered twice.
    f.document.addItem(item);
    QVERIFY(item->isSelected());
    QCOMPARE(LayerWidget::instance()->count(), 1);

    // Undo and redo of the add connect the item's signals once.
    manager->mainStack()->undo();
    // Undoing the add takes the item out of the scene but keeps it alive, so the pointer may still
    // be used and the redo brings back the same object.
    QVERIFY(!item->scene());
    QCOMPARE(LayerWidget::instance()->count(), 0);
    manager->mainStack()->redo();
    QCOMPARE(item->scene(), f.scene());
    const QRectF before = item->rect();
    item->setRotation(30);
    // Emitted by hand, as after a rotation with the mouse: the item is already turned, and the
    // signal carries the old angle and rectangle for the undo. If the redo had connected the
    // signals a second time, this could record two steps instead of one.
    emit item->rotated(item, 0, before);
    QCOMPARE(manager->mainStack()->count(), 2);
    manager->mainStack()->undo();
    QCOMPARE(item->rotation(), 0.0);

    // A move is recorded from the old position with the current size.
    item->moveTo(before.topLeft() + QPointF(10, 5));
    emit item->moved(item, before.topLeft());
    // Still 2: the rotation was undone, so pushing the move discards it, leaving the add and the
    // move.
    QCOMPARE(manager->mainStack()->count(), 2);
    manager->mainStack()->undo();
    QCOMPARE(item->rect(), before);

    // Removing an unregistered item does nothing.
    GraphicsItem stranger(new GraphicsObject(GraphicsObject::Item));
    f.document.removeItem(&stranger);
    QCOMPARE(LayerWidget::instance()->count(), 1);

    // A removed item no longer reports to the document.
    f.document.removeItem(item);
    QVERIFY(!item->scene());
    const int steps = manager->mainStack()->count();
    emit item->moved(item, QPointF());
    // Were the item still connected, the signal would have added a move for something no longer in
    // the picture.
    QCOMPARE(manager->mainStack()->count(), steps);
    f.document.addItem(item);
}

void TestDocument::selectionFollowsTheItems()
{
    DocumentFixture f;
    QSignalSpy selection(&f.document, &Document::selectedGraphicsObject);
    GraphicsItem *first = f.document.addImageItem(picture(QSize(60, 60)), Enums::Clipboard, QString());
    GraphicsItem *second = f.document.addImageItem(picture(QSize(60, 60)), Enums::Clipboard, QString());
    // Adding an item selects it and deselects the one before, so document and scene both point to
    // the newest picture.
    QCOMPARE(f.document.selectedObject(), second->object());
    QCOMPARE(f.scene()->currentItem(), second);
    QVERIFY(!first->isSelected());

    // Clears what the two adds emitted, so that the count below covers only the deselection, which
    // must be announced once as well.
    selection.clear();
    second->setSelected(false);
    QVERIFY(!f.document.selectedObject());
    QVERIFY(!f.scene()->currentItem());
    QCOMPARE(selection.count(), 1);

    // Under a tool that grants nothing to pictures selection does not reach the document.
    f.document.setTool(Enums::Tool::Crop);
    // The item is told to be selected, but the document must go on reporting no selected object.
    first->setSelected(true);
    QVERIFY(!f.document.selectedObject());
}

void TestDocument::panelEditRouting()
{
    DocumentFixture f;
    CommandManager *manager = f.document.commandManager();
    GraphicsItem *bottom = f.document.addImageItem(picture(QSize(60, 60)), Enums::Clipboard, QString());
    GraphicsItem *middle = f.document.addImageItem(picture(QSize(60, 60)), Enums::Clipboard, QString());
    f.document.addImageItem(picture(QSize(60, 60)), Enums::Clipboard, QString());
    // The list keeps row i of n at "ZIndex" n - i + 2.
    const auto rowOf = [](GraphicsItem *item) { return LayerWidget::instance()->count() - item->object()->zIndex() + 2; };
    // New pictures go on top, so the first of three is in row 2: its "ZIndex" is 3 - 2 + 2 = 3.
    QCOMPARE(rowOf(bottom), 2);

    bottom->setSelected(true);
    const int steps = manager->mainStack()->count();
    // A step of one row, not the value 5, and no undo step.
    f.document.onChangedValue(QLatin1String("ZIndex"), 5);
    QCOMPARE(rowOf(bottom), 1);
    QCOMPARE(rowOf(middle), 2);
    QCOMPARE(manager->mainStack()->count(), steps);
    f.document.onChangedValue(QLatin1String("ZIndex"), 0);
    QCOMPARE(rowOf(bottom), 2);

    // A registered object changes through the history, one step per key.
    f.document.onChangedValue(QLatin1String("Opacity"), 50);
    f.document.onChangedValue(QLatin1String("Opacity"), 30);
    QCOMPARE(manager->mainStack()->count(), steps + 1);
    QCOMPARE(bottom->object()->value(QLatin1String("Opacity")).toInt(), 30);
    manager->mainStack()->undo();
    QCOMPARE(bottom->object()->value(QLatin1String("Opacity")).toInt(), 100);

    // A text being placed (not registered yet) takes the value directly.
    f.document.setTool(Enums::Tool::Text);
    // The new text is selected at once although it is not registered, so panel edits already reach
    // it.
    GraphicsTextItem *text = f.document.createTextItem(QPointF(10, 10));
    QCOMPARE(f.document.selectedObject(), text->object());
    QVERIFY(text->object()->isNew());
    const int before = manager->mainStack()->count();
    // An undo step here would refer to an object whose creation is not in the history yet.
    f.document.onChangedValue(QLatin1String("Opacity"), 70);
    QCOMPARE(text->object()->value(QLatin1String("Opacity")).toInt(), 70);
    QCOMPARE(manager->mainStack()->count(), before);

    // Nothing selected: nothing happens.
    text->setSelected(false);
    QVERIFY(!f.document.selectedObject());
    f.document.onChangedValue(QLatin1String("Opacity"), 10);
    QCOMPARE(manager->mainStack()->count(), before);
}

void TestDocument::layerListRemoval()
{
    DocumentFixture f;
    // Finds the list row showing an item, or null if there is none. The cast on the last return is
    // needed because all returns of a lambda without a declared type must have the same type.
    const auto rowOf = [](GraphicsItem *item) {
        const QList<LayerItemWidget *> rows = LayerWidget::instance()->findChildren<LayerItemWidget *>();
        for (LayerItemWidget *row : rows) {
            if (row->object() == item)
                return row;
        }
        return static_cast<LayerItemWidget *>(nullptr);
    };

    f.document.setTool(Enums::Tool::Text);
    GraphicsTextItem *text = f.document.createTextItem(QPointF(5, 5));
    text->setState(GraphicsItem::Created);
    QVERIFY(text->isSelected());
    const int steps = f.document.commandManager()->mainStack()->count();
    // Emitted by hand, as the list would on a removal request. For a text selected under the text
    // tool it only ends the selection: the item stays in the scene and no step is recorded.
    emit LayerWidget::instance()->itemRemoved(rowOf(text));
    QVERIFY(!text->isSelected());
    QCOMPARE(text->scene(), f.scene());
    QCOMPARE(f.document.commandManager()->mainStack()->count(), steps);

    GraphicsItem *image = f.document.addImageItem(picture(QSize(60, 60)), Enums::Clipboard, QString());
    // A picture, in contrast, really is removed, along with its row, and a single undo puts it
    // back into the scene.
    emit LayerWidget::instance()->itemRemoved(rowOf(image));
    QVERIFY(!image->scene());
    QVERIFY(!rowOf(image));
    f.document.commandManager()->mainStack()->undo();
    QCOMPARE(image->scene(), f.scene());
}

void TestDocument::isModified_data()
{
    QTest::addColumn<bool>("collageTool");
    QTest::addColumn<bool>("clean");
    QTest::addColumn<bool>("newPicture");
    QTest::addColumn<int>("collage"); // 0 no layer, 1 the no-collage template, 2 another template
    QTest::addColumn<bool>("modified");

    // Under the select tool an edit or a new picture counts as a modification, while a collage
    // layer is ignored. Under the collage tool a template other than the no-collage one counts as
    // well.
    QTest::newRow("select, clean") << false << true << false << 0 << false;
    QTest::newRow("select, edited") << false << false << false << 0 << true;
    QTest::newRow("select, new picture") << false << true << true << 0 << true;
    QTest::newRow("select, collage template ignored") << false << true << false << 2 << false;
    QTest::newRow("collage, no layer") << true << true << false << 0 << false;
    QTest::newRow("collage, no-collage template") << true << true << false << 1 << false;
    QTest::newRow("collage, a template") << true << true << false << 2 << true;
    // The edit is in the main history while the collage stack is active, so looking at the active
    // stack alone would miss it.
    QTest::newRow("collage, edited before") << true << false << false << 1 << true;
    QTest::newRow("collage, new picture") << true << true << true << 1 << true;
}

void TestDocument::isModified()
{
    QFETCH(bool, collageTool);
    QFETCH(bool, clean);
    QFETCH(bool, newPicture);
    QFETCH(int, collage);
    QFETCH(bool, modified);

    DocumentFixture f;
    f.document.setNewImageFile(newPicture);
    // One property change is enough to take the main stack off its clean index.
    if (!clean)
        f.document.commandManager()->changeProperty(f.document.rootObject(), QLatin1String("Opacity"), 50);
    if (collage) {
        auto *layer = new GraphicsCollageLayer;
        const QList<Collage::Setting> settings = CollageCatalogue::collageSettings();
        // The first catalogue entry is the no-collage template. Index 3 picks another one, so the
        // catalogue has to hold at least four.
        layer->setSetting(collage == 1 ? settings.first() : settings.at(3));
        f.scene()->setCollageLayer(layer);
    }
    f.document.setTool(collageTool ? Enums::Tool::CollageMaker : Enums::Tool::Select);
    // Made active explicitly, so that the collage rows are judged with the collage stack in
    // charge.
    if (collageTool)
        f.document.commandManager()->collageStack()->setActive(true);
    QCOMPARE(f.document.isModified(), modified);
}

void TestDocument::saveUnderCollageCleansTheMainStack()
{
    DocumentFixture f;
    CommandManager *manager = f.document.commandManager();
    manager->changeProperty(f.document.rootObject(), QLatin1String("Opacity"), 50);
    f.document.setTool(Enums::Tool::CollageMaker);
    manager->collageStack()->setActive(true);
    // The collage stack has no steps and there is no collage layer, so the property change in the
    // main history alone makes this true.
    QVERIFY(f.document.isModified());
    // Called with the collage stack active, this must reach the main stack too, or the document
    // would still count as modified after a save.
    manager->setClean();
    QVERIFY(!f.document.isModified());
}

void TestDocument::newImageFile()
{
    DocumentFixture f;
    const QString path = m_dir.filePath("New_image_2026_12_16.png");
    QVERIFY(picture(QSize(10, 10)).save(path));
    // The last argument is the flag for a new image file. With false the removal request must
    // leave the file on disk.
    f.document.openImage(path, picture(QSize(10, 10)), false);
    f.document.removeNewImageFile();
    QVERIFY(QFile::exists(path)); // the user's own file stays

    // Same path and same file: the flag alone decides. It is cleared along with the deletion, so
    // the document no longer takes the file for a new one.
    f.document.setNewImageFile(true);
    f.document.removeNewImageFile();
    QVERIFY(!QFile::exists(path));
    QVERIFY(!f.document.isNewImageFile());
}

int main(int argc, char **argv)
{
    // Qt needs the application object before the first widget. Being declared first, it is also
    // destroyed last, after the test object.
    Application app(argc, argv);
    QCoreApplication::setApplicationName("TestDocument");
    TestDocument test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_document.moc"
