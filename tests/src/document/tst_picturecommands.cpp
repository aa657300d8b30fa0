/*
 * Runs the edits that replace the root picture, such as crop, resize, rotate, flip and flatten,
 * and checks what they do to the objects lying on it. Fixture sets a patterned picture and empties
 * the history; a test then edits through the command manager and compares the picture stored in
 * the root object with the positions of the items. Undo has to give back the very pixels and
 * positions from before. The tests need the Application object that main creates first.
 */
#include "app/application.h"
#include "canvas/controls/controlcrop.h"
#include "canvas/controls/rotatepreview.h"
#include "canvas/renderengine.h"
#include "document/commandhandler.h"
#include "document/commandid.h"
#include "document/commandmanager.h"
#include "document/commands/cropcommand.h"
#include "document/graphicsobject.h"
#include "document/graphicsrootitem.h"

#include "documentfixture.h"

#include <QPainter>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

namespace {

const QLatin1String KeyImage("Image");

// Red depends on the column and green on the row: pixel (1, 0) is 7, 0, 90 and pixel (0, 1) is 0,
// 13, 90. The colours repeat after 256 columns or rows, so a cut that is off by less than that
// does not match.
QImage pattern(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) & 255, (y * 13) & 255, 90));
    return image;
}

QImage filled(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// An object that shows as a plain rectangle of its colour.
class ColourItem : public GraphicsItem
{
public:
    explicit ColourItem(const QColor &colour)
        : GraphicsItem(new GraphicsObject(GraphicsObject::Item, QStringLiteral("Colour"))), m_colour(colour)
    {
        // An item without a drawing type reads as an arrow, so one is set here.
        setValue(QLatin1String("DrawingType"), QVariant::fromValue(Enums::StickerDrawing));
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        // Painted from the item's current size and its colour, not from the Image value, so what a
        // flatten shows at these places is this fill.
        painter->fillRect(QRectF(QPointF(0, 0), size()), m_colour);
    }

private:
    QColor m_colour;
};

// A picture document with objects on it.
struct Fixture : DocumentFixture
{
    explicit Fixture(const QSize &size) : DocumentFixture(size)
    {
        document.setRootImage(pattern(size), false);
        // The tests count commands, so they start from an empty stack.
        manager()->clear();
    }
    CommandManager *manager() const { return document.commandManager(); }
    QUndoStack *stack() const { return manager()->mainStack(); }
    // QImage shares its data and copies it on write, so a picture kept by a test stays as it was
    // when later edits change the document.
    QImage rootImage() const { return document.rootObject()->valueAs<QImage>(KeyImage); }
    GraphicsItem *addObject(const QPointF &pos, const QColor &colour = Qt::red)
    {
        auto *item = new ColourItem(colour);
        item->setValue(KeyImage, filled(QSize(40, 20), colour));
        item->setRect(QRectF(pos, QSizeF(40, 20)));
        // The add is a step of its own: the counts in the tests include one command for each
        // object placed.
        manager()->addItem(item);
        return item;
    }
};

} // namespace

class TestPictureCommands : public QObject
{
    Q_OBJECT
private slots:
    void cropRootMovesTheObjects();
    void cropImageObjectMovesNothing();
    void resizeScalesTheObjects();
    void resizeWithTheWholePictureIsNoCrop_data();
    void resizeWithTheWholePictureIsNoCrop();
    void rotateAndUndo();
    void flipAndUndo();
    void replacementsKeepTheView_data();
    void replacementsKeepTheView();
    void flattenCollectsSinceThePreviousFlatten();
    void factoriesWithoutTheirPart();
};

void TestPictureCommands::cropRootMovesTheObjects()
{
    Fixture f(QSize(400, 300));
    GraphicsItem *sticker = f.addObject(QPointF(150, 80));
    auto *crop = qobject_cast<ControlCrop *>(f.scene()->control(AbstractControl::ControlCropId));
    QVERIFY(crop);
    QCOMPARE(crop->target(), f.scene()->rootItem());
    // The frame is in picture coordinates. The object at 150, 80 lies 50, 30 from its corner at
    // 100, 50, and that is its position after the crop.
    crop->setCropRect(QRectF(100, 50, 200, 200));
    const QImage before = f.rootImage();

    f.manager()->cropByControl();
    QCOMPARE(f.stack()->count(), 2);
    QCOMPARE(f.rootImage(), before.copy(100, 50, 200, 200));
    QCOMPARE(f.scene()->rootItem()->rect(), QRectF(0, 0, 200, 200));
    QCOMPARE(sticker->pos(), QPointF(50, 30));
    // The frame has to follow the picture to the origin; left at 100, 50 it would reach beyond the
    // new 200 by 200 picture.
    QCOMPARE(crop->cropRect(), QRectF(0, 0, 200, 200));

    f.stack()->undo();
    QCOMPARE(f.rootImage(), before);
    QCOMPARE(sticker->pos(), QPointF(150, 80));
    f.stack()->redo();
    QCOMPARE(sticker->pos(), QPointF(50, 30));
}

void TestPictureCommands::cropImageObjectMovesNothing()
{
    Fixture f(QSize(400, 300));
    GraphicsItem *image = f.addObject(QPointF(150, 80));
    // Set directly on the item, so no command records it; the single undo below goes back to this
    // picture and not to the red one.
    image->setValue(KeyImage, pattern(QSize(80, 60)));
    GraphicsItem *other = f.addObject(QPointF(10, 10), Qt::blue);
    const QImage root = f.rootImage();

    // The rectangle counts in the pixels of the object's own 80 by 60 picture, not in those of the
    // root picture. The root picture and both positions must therefore stay.
    f.manager()->push(new CropCommand(&f.document, image, QRect(10, 20, 30, 40)), false);
    QCOMPARE(image->object()->valueAs<QImage>(KeyImage), pattern(QSize(80, 60)).copy(10, 20, 30, 40));
    QCOMPARE(f.rootImage(), root);
    QCOMPARE(image->pos(), QPointF(150, 80));
    QCOMPARE(other->pos(), QPointF(10, 10));
    f.stack()->undo();
    QCOMPARE(image->object()->valueAs<QImage>(KeyImage), pattern(QSize(80, 60)));
}

void TestPictureCommands::resizeScalesTheObjects()
{
    Fixture f(QSize(1000, 500));
    GraphicsItem *text = f.addObject(QPointF(400, 200));
    text->setTransform(QTransform::fromScale(2, 1));
    const QImage before = f.rootImage();

    f.manager()->resize(QSize(500, 250), QRect());
    QCOMPARE(f.rootImage().size(), QSize(500, 250));
    // The picture shrinks to half in both directions, and the factor multiplies the scale the
    // object already had: 2 and 1 become 1 and 0.5.
    QCOMPARE(text->transform(), QTransform::fromScale(1, 0.5));
    QCOMPARE(text->pos(), QPointF(200, 100));

    f.stack()->undo();
    // Pixels lost by shrinking cannot be computed back, so this comparison holds only if the undo
    // restores the earlier picture itself.
    QCOMPARE(f.rootImage(), before);
    QCOMPARE(text->transform(), QTransform::fromScale(2, 1));
    QCOMPARE(text->pos(), QPointF(400, 200));
}

void TestPictureCommands::resizeWithTheWholePictureIsNoCrop_data()
{
    QTest::addColumn<QRect>("crop");
    QTest::addColumn<QPointF>("position");
    QTest::newRow("no crop") << QRect() << QPointF(100, 50);
    // A crop that covers the whole picture must give the same result as the empty rectangle: 200,
    // 100 is halved to 100, 50.
    QTest::newRow("the whole picture") << QRect(0, 0, 400, 200) << QPointF(100, 50);
    // The crop comes before the scaling. The object moves from 200, 100 to 0, 100; the 200 by 200
    // rest then becomes 200 by 100, so x keeps its scale and y is halved to 50.
    QTest::newRow("the right half") << QRect(200, 0, 200, 200) << QPointF(0, 50);
}

void TestPictureCommands::resizeWithTheWholePictureIsNoCrop()
{
    QFETCH(QRect, crop);
    QFETCH(QPointF, position);
    Fixture f(QSize(400, 200));
    GraphicsItem *item = f.addObject(QPointF(200, 100));
    f.manager()->resize(QSize(200, 100), crop);
    QCOMPARE(item->pos(), position);
    QCOMPARE(f.rootImage().size(), QSize(200, 100));
}

void TestPictureCommands::rotateAndUndo()
{
    Fixture f(QSize(400, 300));
    GraphicsItem *item = f.addObject(QPointF(30, 40));
    const QImage before = f.rootImage();
    f.manager()->rotate(1);
    QCOMPARE(f.rootImage().size(), QSize(300, 400));
    // One is a turn clockwise: the top left pixel ends up at the top right, in column 299 of the
    // new width 300.
    QCOMPARE(f.rootImage().pixel(299, 0), before.pixel(0, 0));
    QCOMPARE(f.scene()->rootItem()->rect(), QRectF(0, 0, 300, 400));
    // Objects do not turn with the picture; they keep their position while it changes beneath
    // them.
    QCOMPARE(item->pos(), QPointF(30, 40));
    f.stack()->undo();
    QCOMPARE(f.rootImage(), before);
    QCOMPARE(f.scene()->rootItem()->rect(), QRectF(0, 0, 400, 300));
    QCOMPARE(item->pos(), QPointF(30, 40));

    f.manager()->rotate(0);
    // Zero is the turn the other way, which takes the top left pixel to the bottom left, row 399.
    QCOMPARE(f.rootImage().pixel(0, 399), before.pixel(0, 0));
    f.manager()->rotate(2);
    // Two is no direction and pushes nothing. The stack holds the add and the turn by 0, which
    // took the place of the undone turn by 1.
    QCOMPARE(f.stack()->count(), 2);
}

void TestPictureCommands::flipAndUndo()
{
    Fixture f(QSize(400, 300));
    const QImage before = f.rootImage();
    f.manager()->flip(true, false);
    QCOMPARE(f.rootImage(), before.mirrored(true, false));
    f.stack()->undo();
    QCOMPARE(f.rootImage(), before);
}

void TestPictureCommands::replacementsKeepTheView_data()
{
    QTest::addColumn<bool>("straighten");
    QTest::newRow("remove area") << false;
    QTest::newRow("straighten") << true;
}

void TestPictureCommands::replacementsKeepTheView()
{
    QFETCH(bool, straighten);
    Fixture f(QSize(400, 300));
    const QImage before = f.rootImage();
    QImage after;
    if (straighten) {
        auto *preview = qobject_cast<RotatePreview *>(f.scene()->control(AbstractControl::RotatePreviewId));
        preview->setAngle(12);
        // Computed in advance from the same angle, so the command has to store exactly the pixels
        // that the preview gives.
        after = preview->applyToImage();
    } else {
        after = before.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 100; y < 200; ++y)
            for (int x = 100; x < 200; ++x)
                after.setPixel(x, y, 0);
    }
    // The spy has to exist before the edit: entry 0 is the edit and entry 1 its undo.
    QSignalSpy resized(&f.document, &Document::resized);
    if (straighten)
        f.manager()->straighten();
    else
        f.manager()->removeArea(after);

    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.stack()->text(0), QString(straighten ? "SetRootImageCommand::SetRootImageCommand\tStraighten"
                                                    : "SetRootImageCommand::SetRootImageCommand\tRemove Area"));
    QCOMPARE(f.rootImage(), after);
    QCOMPARE(f.rootImage().size(), before.size());
    QCOMPARE(resized.count(), 1);
    // The signal goes out although the size is the same; its second argument has to be false for
    // the edit and for the undo.
    QCOMPARE(resized.at(0).at(1).toBool(), false);
    f.stack()->undo();
    QCOMPARE(f.rootImage(), before);
    QCOMPARE(resized.at(1).at(1).toBool(), false);
}

void TestPictureCommands::flattenCollectsSinceThePreviousFlatten()
{
    Fixture f(QSize(400, 300));
    const QImage before = f.rootImage();
    GraphicsItem *first = f.addObject(QPointF(20, 20));
    GraphicsItem *second = f.addObject(QPointF(200, 100), Qt::green);

    f.manager()->flatten();
    // Flattened items leave the scene but are not destroyed: the history keeps them, and the undo
    // below puts the same objects back.
    QVERIFY(!first->scene());
    QVERIFY(!second->scene());
    const QImage flat = f.rootImage();
    QCOMPARE(flat.size(), before.size());
    // The point lies inside the first object, which covers 20 to 60 across and 20 to 40 down.
    QCOMPARE(flat.pixelColor(30, 25), QColor(Qt::red));
    QCOMPARE(flat.pixelColor(210, 105), QColor(Qt::green));

    GraphicsItem *third = f.addObject(QPointF(300, 200), Qt::blue);
    f.manager()->flatten();
    QVERIFY(!third->scene());
    QCOMPARE(f.rootImage().pixelColor(310, 205), QColor(Qt::blue));
    QCOMPARE(f.rootImage().pixelColor(30, 25), QColor(Qt::red));

    // The second flatten brings back only what came after the first.
    f.stack()->undo();
    QCOMPARE(third->scene(), f.scene());
    QVERIFY(!first->scene());
    QCOMPARE(f.rootImage(), flat);
    // Two steps: the first takes back the add of the third object, the second the first flatten.
    f.stack()->undo();
    f.stack()->undo();
    QCOMPARE(first->scene(), f.scene());
    QCOMPARE(second->scene(), f.scene());
    QCOMPARE(f.rootImage(), before);
}

void TestPictureCommands::factoriesWithoutTheirPart()
{
    Fixture f(QSize(100, 80));
    // The root object is no filter, so the call must leave the history empty.
    f.manager()->addFilter(f.document.rootObject());
    QCOMPARE(f.stack()->count(), 0);

    // No scene: nothing to crop, resize or straighten with.
    Document bare;
    bare.commandManager()->cropByControl();
    bare.commandManager()->resize(QSize(10, 10), QRect());
    bare.commandManager()->straighten();
    QCOMPARE(bare.commandManager()->mainStack()->count(), 0);
}

int main(int argc, char **argv)
{
    // QTEST_MAIN would create a plain Qt application; these tests run under the program's own
    // class, which has to exist before any document.
    Application app(argc, argv);
    TestPictureCommands test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_picturecommands.moc"
