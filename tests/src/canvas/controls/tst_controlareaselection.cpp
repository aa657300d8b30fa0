/*
 * Runs selection gestures on a picture in a document fixture and checks the outline, frame, bar,
 * picture, clipboard and undo stack that result. A gesture enters either by direct calls on the
 * control, in the order beginSelection, addPoint, finishSelection, or as mouse events that
 * dragScene sends to the scene, which also cover the frame's handling of moves and dots. Edits
 * start from the bar's buttons or from removeSelection, and the tests compare pictures and step
 * counts taken before and after. The clipboard is shared by the whole process, so tests that read
 * it clear it first.
 */
#include "../../applicationtestmain.h"
#include "../../widgettest.h"
#include "../../document/documentfixture.h"
#include "../../pages/editor/editorfixture.h"
#include "../outofmemory.h"
#include "app/mimepayloads.h"
#include "canvas/controls/areaselectioncontrolwidget.h"
#include "canvas/controls/controlareaselection.h"
#include "canvas/controls/controlresize.h"
#include "canvas/controls/dotitemhandle.h"
#include "canvas/renderengine.h"
#include "canvasinput.h"
#include "document/commandmanager.h"
#include "document/graphicsobject.h"
#include "uilib/widgets/cbutton.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QUndoStack>


namespace {

// Red holds the column and green the row, each modulo 256, with full alpha, so a pixel tells where
// it came from: (130, 120) is (130, 120, 128). A picture shifted by one pixel therefore fails a
// comparison. Columns repeat after 256, so x = 300 has red 44.
QImage pattern(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, 128));
    return image;
}

// A picture under the selection tool.
struct Selecting
{
    // The picture goes in before the tool is set and the control is looked up, so that the control
    // has bounds to clamp to when the first gesture starts.
    explicit Selecting(int type = Enums::RectangleSelection, const QSize &size = QSize(400, 300))
        : f(size)
    {
        f.document.setRootImage(pattern(size), false);
        f.scene()->setTool(Enums::Tool::SelectionArea);
        control = qobject_cast<ControlAreaSelection *>(f.scene()->control(AbstractControl::ControlAreaSelectionId));
        control->setSelectionType(type);
        // Brings the middle of the picture into the viewport. With the 4000 x 3000 picture this is
        // what puts a drag around (2000, 1500) in view.
        f.view.centerOn(QPointF(size.width() / 2.0, size.height() / 2.0));
    }

    // A press, moves and a release as the selection tool drives them.
    bool select(const QList<QPointF> &points, int modifiers = Qt::NoModifier)
    {
        // The list must hold at least one point, as first() needs one. A list with a single point
        // is a press and release without a move.
        control->beginSelection(points.first());
        for (int i = 1; i < points.size(); ++i) {
            // addPoint takes its point by reference and writes the clamped position back, so it
            // gets a copy and the caller's list stays as it was.
            QPointF p = points.at(i);
            control->addPoint(p, modifiers);
        }
        return control->finishSelection();
    }

    // Returns the image by value. QImage shares its pixels until one side writes, so a picture
    // kept from before an edit still shows the old pixels afterwards.
    QImage picture() const { return f.document.rootObject()->valueAs<QImage>(QLatin1String("Image")); }
    QUndoStack *stack() const { return f.document.commandManager()->mainStack(); }

    DocumentFixture f;
    ControlAreaSelection *control = nullptr;
};

// Compares the four edges with a tolerance of 1e-6, since the bounds of a curved or moved outline
// can carry rounding errors.
bool sameRect(const QRectF &a, const QRectF &b)
{
    return qAbs(a.left() - b.left()) < 1e-6 && qAbs(a.top() - b.top()) < 1e-6 && qAbs(a.right() - b.right()) < 1e-6
        && qAbs(a.bottom() - b.bottom()) < 1e-6;
}

} // namespace

// QtTest calls a slot ending in _data first to fill the table, then the slot of the same name once
// for each row. Each run builds its own Selecting, so no document, selection or undo stack carries
// over.
class TestControlAreaSelection : public QObject
{
    Q_OBJECT
private slots:
    void shapes_data();
    void shapes();
    void squareKeptInsideThePicture_data();
    void squareKeptInsideThePicture();
    void thresholds();
    void freePaths();
    void remove_data();
    void remove();
    void removingNothing_data();
    void removingNothing();
    void removalWithoutMemoryForTheResult();
    void copyTakesTheOutline();
    void invert();
    void kindChangeDropsTheSelection();
    void moveAndResizeByTheFrame();
    void screenshotOfALasso();
};

// bounds is the outline expected after the release, and clampedTo is what addPoint must write back
// into the point it was given.
void TestControlAreaSelection::shapes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QRectF>("bounds");
    QTest::addColumn<QPointF>("clampedTo");
    const int rect = Enums::RectangleSelection;
    const int ellipse = Enums::EllipseSelection;
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("rectangle") << rect << none << QPointF(50, 50) << QPointF(150, 100) << QRectF(50, 50, 100, 50)
                               << QPointF(150, 100);
    // The longer distance gives the side and each axis keeps its direction: 50 left and 20 up make
    // a side of 50, so the far corner goes to (150, 150) and not to the pointer at (150, 180).
    QTest::newRow("square up-left") << rect << ctrl << QPointF(200, 200) << QPointF(150, 180)
                                    << QRectF(150, 150, 50, 50) << QPointF(150, 150);
    QTest::newRow("circle down-right") << ellipse << ctrl << QPointF(100, 100) << QPointF(130, 180)
                                       << QRectF(100, 100, 80, 80) << QPointF(180, 180);
    QTest::newRow("Shift is no square") << rect << int(Qt::ShiftModifier) << QPointF(100, 100) << QPointF(130, 180)
                                        << QRectF(100, 100, 30, 80) << QPointF(130, 180);
    // Each axis is cut off on its own: 520 becomes 400 and 410 becomes 300, which leaves 100 x 100
    // from the press.
    QTest::newRow("clamped to the picture") << rect << none << QPointF(300, 200) << QPointF(520, 410)
                                            << QRectF(300, 200, 100, 100) << QPointF(400, 300);
}

void TestControlAreaSelection::shapes()
{
    QFETCH(int, type);
    QFETCH(int, modifiers);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QRectF, bounds);
    QFETCH(QPointF, clampedTo);
    Selecting s(type);
    QVERIFY(s.control->beginSelection(from));
    // The bar stays away while the gesture runs and appears only once finishSelection has accepted
    // the outline.
    QVERIFY(!s.control->isBarVisible());
    QPointF p = to;
    QVERIFY(s.control->addPoint(p, modifiers));
    QCOMPARE(p, clampedTo);
    QVERIFY(s.control->finishSelection());
    QVERIFY(sameRect(s.control->path().boundingRect(), bounds));
    QVERIFY(s.control->isVisible());
    QVERIFY(s.control->isBarVisible());
    QVERIFY(s.control->resizeFrame()->isVisible());
    QCOMPARE(s.control->resizeFrame()->geometry(), bounds);
    // An ellipse leaves its box's corners out.
    QCOMPARE(s.control->path().contains(bounds.topLeft() + QPointF(2, 2)), type == Enums::RectangleSelection);
    QVERIFY(s.control->path().contains(bounds.center()));
    // Presses belong to it inside the area and on its dots, 14 pixels square.
    const QPainterPath grab = s.control->controlShape();
    QVERIFY(grab.contains(bounds.center()));
    // The probes step right and up from dot 5, away from the area. The grab shape is the area
    // joined with the dots, so a probe that landed inside the area would be found whatever the
    // dot's size. Half of 14 is 7, hence 6.5 is in and 7.5 is out.
    const QPointF dot = s.control->resizeFrame()->dot(5)->scenePos();
    QVERIFY(grab.contains(dot + QPointF(6.5, -6.5)));
    QVERIFY(!grab.contains(dot + QPointF(7.5, -7.5)));

    // The selection bar sits over it.
    AreaSelectionControlWidget *bar = s.control->bar();
    const QPoint top = s.f.view.mapFromScene(QPointF(bounds.center().x(), bounds.top()));
    // QRect::bottom() is the last row inside, so adding 1 gives the first row below the bar, and
    // 12 is the gap to the selection. A bar at y = 50 with a height of 38 ends at 88, which fits a
    // selection top at 100. One pixel is allowed for rounding in mapFromScene; a bar at y = 8 is
    // accepted wherever the selection starts.
    QVERIFY(qAbs(bar->geometry().bottom() + 1 + 12 - top.y()) <= 1 || bar->y() == 8);

    s.control->clearSelection();
    QVERIFY(!s.control->isVisible());
    QVERIFY(!s.control->isBarVisible());
    QVERIFY(s.control->path().isEmpty());
}

// Ctrl asks for a side as long as the larger distance, but the room between the press and the
// picture's edge limits it. In the first row the pointer is 30 right and 100 up, and only 50
// remain to the right of x = 350, so the side is 50.
void TestControlAreaSelection::squareKeptInsideThePicture_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QRectF>("bounds");
    // The picture is 400 x 300; the square takes what room it has.
    QTest::newRow("square against the right edge")
        << int(Enums::RectangleSelection) << QPointF(350, 250) << QPointF(380, 150) << QRectF(350, 200, 50, 50);
    // The pointer is 30 left and 80 up. Only 30 remain to the left of the press, so the circle is
    // 30 across and reaches up to y = 70.
    QTest::newRow("circle against the left edge")
        << int(Enums::EllipseSelection) << QPointF(30, 100) << QPointF(0, 20) << QRectF(0, 70, 30, 30);
    // The distances are 100 and 240, but 300 - 260 leaves 40 below the press. The width shrinks to
    // 40 too, or the shape would no longer be square.
    QTest::newRow("pointer below the picture")
        << int(Enums::RectangleSelection) << QPointF(100, 260) << QPointF(200, 500) << QRectF(100, 260, 40, 40);
}

void TestControlAreaSelection::squareKeptInsideThePicture()
{
    QFETCH(int, type);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QRectF, bounds);
    Selecting s(type);
    // Goes through scene events and not through select(), so the modifier has to reach the control
    // from the mouse event itself. The halfway point makes the side grow in two moves.
    dragScene(&s.f.view, {from, (from + to) / 2, to}, Qt::ControlModifier);
    QVERIFY(s.control->isBarVisible());
    QVERIFY(sameRect(s.control->path().boundingRect(), bounds));
    QVERIFY(sameRect(s.control->resizeFrame()->geometry(), bounds));
}

void TestControlAreaSelection::thresholds()
{
    // Less than 2 units both ways from the press makes no rectangle.
    Selecting s;
    // Both moves stay under 2 on each axis when measured from the press, though they are 3.4 apart
    // from each other. The distance is not summed along the way.
    QVERIFY(!s.select({QPointF(100, 100), QPointF(101.5, 101.9), QPointF(98.1, 98.1)}));
    // One axis is enough: 2 down passes although 1.5 across does not, and the outline keeps its
    // true size of 1.5 x 2.
    QVERIFY(s.select({QPointF(100, 100), QPointF(101.5, 102)}));
    QCOMPARE(s.control->path().boundingRect(), QRectF(100, 100, 1.5, 2));

    // A free path ignores moves of less than one unit both ways from the press.
    s.control->setSelectionType(Enums::LassoSelection);
    s.control->beginSelection(QPointF(100, 100));
    QPointF p(100.5, 100.9);
    // The return value tells that a gesture is running, not that the point was taken: here it is
    // true while the path stays empty.
    QVERIFY(s.control->addPoint(p, Qt::NoModifier));
    QVERIFY(s.control->path().isEmpty());
    p = QPointF(100.5, 101);
    QVERIFY(s.control->addPoint(p, Qt::NoModifier));
    // Reaching 1 on one axis starts the path. Its two elements are the move to the press and the
    // line to this point.
    QCOMPARE(s.control->path().elementCount(), 2);

    // No gesture, no points.
    s.control->clearSelection();
    p = QPointF(150, 150);
    QVERIFY(!s.control->addPoint(p, Qt::NoModifier));
    QVERIFY(!s.control->finishSelection());
}

void TestControlAreaSelection::freePaths()
{
    // Magnet and lasso follow the pointer; the frame stays hidden.
    for (int type : {int(Enums::MagnetSelection), int(Enums::LassoSelection)}) {
        Selecting s(type);
        // The third point lies outside the picture and is held at x = 400, which the right edge
        // below confirms. The edge from (250, 50) to (400, 250) passes x = 272.5 at y = 80, so
        // (350, 80) is outside.
        QVERIFY(s.select({QPointF(50, 50), QPointF(250, 50), QPointF(450, 250), QPointF(50, 250)}));
        QVERIFY(s.control->path().contains(QPointF(100, 100)));
        QVERIFY(!s.control->path().contains(QPointF(350, 80)));
        QCOMPARE(s.control->path().boundingRect().right(), 400.0);
        QVERIFY(!s.control->resizeFrame()->isVisible());
        QVERIFY(s.control->isBarVisible());
    }

    // A polygon fixes a vertex per release; its last edge follows the pointer.
    Selecting s(Enums::PolygonalSelection);
    s.control->beginSelection(QPointF(50, 50));
    QPointF p(200, 50);
    s.control->addPoint(p, Qt::NoModifier);
    // Starting again during an unfinished polygon adds to it and does not replace it: the corner
    // at (200, 50) becomes fixed and the next moves drag a new edge from there.
    s.control->beginSelection(p);
    p = QPointF(300, 250);
    s.control->addPoint(p, Qt::NoModifier);
    p = QPointF(200, 250);
    s.control->addPoint(p, Qt::NoModifier);
    const QPainterPath open = s.control->path();
    // Two moves followed the second press, yet there is one element for them, because the later
    // position replaced (300, 250).
    QCOMPARE(open.elementCount(), 3);
    QCOMPARE(QPointF(open.elementAt(2)), QPointF(200, 250));
    QVERIFY(s.control->finishSelection());
    QVERIFY(s.control->path().contains(QPointF(190, 100)));
    // This point would lie inside if the passing position (300, 250) had stayed a vertex. With the
    // triangle (50, 50), (200, 50), (200, 250) it lies outside.
    QVERIFY(!s.control->path().contains(QPointF(260, 200)));
}

// resultFormat is the format the picture must have after the removal. Plain ARGB32 stays as it is,
// while RGB32 and premultiplied pictures come out premultiplied.
void TestControlAreaSelection::remove_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("byCut");
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QImage::Format>("resultFormat");
    const QImage opaque = pattern(QSize(400, 300));
    // Alpha the premultiplied format would not keep.
    QImage translucent = opaque;
    // Alpha runs from 1 to 7, for example 1 at (0, 0) and 7 at (3, 3), while the colour bits stay.
    // At alpha 3 a premultiplied channel has only the levels 0 to 3, so a detour through that
    // format would change colours outside the area, and the pixel comparison in remove() would
    // notice.
    for (int y = 0; y < translucent.height(); ++y)
        for (int x = 0; x < translucent.width(); ++x)
            translucent.setPixel(x, y, (translucent.pixel(x, y) & 0x00ffffff) | (uint((x + y) % 7 + 1) << 24));
    const QImage::Format argb = QImage::Format_ARGB32;
    QTest::newRow("transparent") << QColor(Qt::transparent) << false << opaque << argb;
    QTest::newRow("a colour") << QColor(200, 30, 40) << false << opaque << argb;
    QTest::newRow("cut") << QColor(Qt::transparent) << true << opaque << argb;
    QTest::newRow("translucent pixels") << QColor(Qt::transparent) << false << translucent << argb;
    // RGB32 cannot hold a transparent hole, so the result has to change to a format with alpha.
    QTest::newRow("no alpha") << QColor(Qt::transparent) << false << opaque.convertToFormat(QImage::Format_RGB32)
                              << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("premultiplied") << QColor(200, 30, 40) << false
                                   << opaque.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                   << QImage::Format_ARGB32_Premultiplied;
}

void TestControlAreaSelection::remove()
{
    QFETCH(QColor, background);
    QFETCH(bool, byCut);
    QFETCH(QImage, picture);
    QFETCH(QImage::Format, resultFormat);
    Selecting s;
    s.f.document.setRootImage(picture, false);
    const QImage before = s.picture();
    // Counted after the picture is replaced, so that the difference below comes from the removal
    // alone.
    const int steps = s.stack()->count();
    // For a transparent row no colour is set, which tests the control's own default as well.
    if (background.alpha())
        s.control->setBackgroundColor(background);
    QVERIFY(s.select({QPointF(100, 50), QPointF(200, 150)}));
    QApplication::clipboard()->clear();
    WidgetTest::click(byCut ? s.control->bar()->cutButton() : s.control->bar()->removeButton());
    // Polls, since the edit may arrive after the click has returned. The new command then has the
    // old count as its index, which the next check uses.
    QTRY_COMPARE(s.stack()->count(), steps + 1);
    QCOMPARE(s.stack()->text(steps), QStringLiteral("SetRootImageCommand::SetRootImageCommand\tRemove Area"));
    // Only the cut button may leave an image on the clipboard; plain removal must leave it without
    // one.
    QCOMPARE(decodeCutOutImageMime(QApplication::clipboard()->mimeData()).isNull(), !byCut);

    const QImage after = s.picture();
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.format(), resultFormat);
    QCOMPARE(QColor::fromRgba(after.pixel(150, 100)), background.alpha() ? background : QColor(0, 0, 0, 0));
    // Outside the area (and the pixels on its outline) every pixel as it was.
    const QRect area(QPoint(99, 49), QPoint(200, 150));
    // The rectangle above includes both its corners, so it spans 99 to 200 and 49 to 150, one
    // pixel more on each side than the selected 100 to 199 and 50 to 149. pixel() returns
    // unpremultiplied ARGB for each of the formats used, which makes pictures of different formats
    // comparable.
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (!area.contains(x, y) && after.pixel(x, y) != before.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("(%1, %2) changed").arg(x).arg(y)));
        }
    }
    QVERIFY(!s.control->isVisible());
    QVERIFY(!s.control->isBarVisible());
    QVERIFY(s.control->path().isEmpty());

    s.stack()->undo();
    QCOMPARE(s.picture().pixel(150, 100), before.pixel(150, 100));
}

void TestControlAreaSelection::removingNothing_data()
{
    QTest::addColumn<QList<QPointF>>("lasso");
    QTest::addColumn<bool>("removedBefore");
    QTest::newRow("along a line") << QList<QPointF>{{100, 100}, {200, 100}, {300, 100}} << false;
    // Between two rows of pixel centres: an area, but no pixel in it.
    QTest::newRow("a sliver between pixels") << QList<QPointF>{{100, 100.1}, {200, 100.2}, {300, 100.1}} << false;
    // The first removal has already made these pixels transparent, so a second one finds nothing
    // to change.
    QTest::newRow("the removed area again") << QList<QPointF>{{100, 100}, {200, 100}, {200, 200}, {100, 200}} << true;
}

// No edit, no step.
void TestControlAreaSelection::removingNothing()
{
    QFETCH(QList<QPointF>, lasso);
    QFETCH(bool, removedBefore);
    Selecting s(Enums::LassoSelection);
    // The first removal makes its own step, so the count and the picture are taken only after it.
    if (removedBefore) {
        QVERIFY(s.select(lasso));
        s.control->removeSelection();
    }
    const QImage before = s.picture();
    const int steps = s.stack()->count();
    // The result is not checked, because a flat lasso may or may not count as a selection. What
    // matters is that the removal leaves the picture and the stack alone.
    s.select(lasso);
    s.control->removeSelection();
    QCOMPARE(s.stack()->count(), steps);
    QCOMPARE(s.picture(), before);
}

void TestControlAreaSelection::removalWithoutMemoryForTheResult()
{
    // The parent process only starts a child that runs this same test and reports its output. The
    // address space limit then affects the child and not the tests that follow here.
    if (!OutOfMemory::inChild()) {
        QByteArray output;
        QVERIFY2(OutOfMemory::passesInChild("removalWithoutMemoryForTheResult", &output), output.constData());
        return;
    }

    // A 4000 x 3000 photo; the picture without the area needs 48 MB more.
    Selecting s(Enums::RectangleSelection, QSize(4000, 3000));
    const QImage before = s.picture();
    dragScene(&s.f.view, {QPointF(1700, 1300), QPointF(2000, 1500), QPointF(2300, 1700)});
    QVERIFY(s.control->isBarVisible());
    const int steps = s.stack()->count();
    // Has to exist before the click, so that it takes the text of the message box.
    EditorTest::Answers boxes;
    {
        // The result takes 4000 * 3000 * 4 = 48,000,000 bytes, far above the 16,777,216 given
        // here. The wait for the message is inside the block too, so the failure is reported while
        // the limit object still exists; the checks after the block run once it is gone.
        AddressSpaceLimit limit(16 * 1024 * 1024);
        QVERIFY(limit.isActive());
        WidgetTest::click(s.control->bar()->removeButton());
        QTRY_COMPARE(boxes.texts.size(), 1);
    }
    QVERIFY2(boxes.texts.first().contains(QStringLiteral("Недостаточно памяти")), qPrintable(boxes.texts.first()));
    QCOMPARE(s.stack()->count(), steps);
    QCOMPARE(s.picture(), before);
    // The selection stays for another try.
    QVERIFY(s.control->isBarVisible());
}

void TestControlAreaSelection::copyTakesTheOutline()
{
    Selecting s(Enums::EllipseSelection);
    QVERIFY(s.select({QPointF(100, 100), QPointF(160, 140)}));
    const int steps = s.stack()->count();
    QApplication::clipboard()->clear();
    WidgetTest::click(s.control->bar()->copyButton());
    QPixmap copied;
    // Each poll decodes the clipboard again and keeps the pixmap, so the loop ends with the copied
    // image in hand.
    QTRY_VERIFY(!(copied = decodeCutOutImageMime(QApplication::clipboard()->mimeData())).isNull());
    QCOMPARE(s.stack()->count(), steps);
    QVERIFY(s.control->isVisible());

    // 1.5 pixels around the ellipse's box: (98.5, 98.5) to (161.5, 141.5).
    const QImage cut = copied.toImage();
    // 161.5 - 98.5 gives 63 and 141.5 - 98.5 gives 43. Pixel (i, j) of the cut matches pixel (99 +
    // i, 99 + j) of the picture, so (31, 21) is compared with (130, 120).
    QCOMPARE(cut.size(), QSize(63, 43));
    const QImage picture = s.picture();
    QCOMPARE(cut.pixel(31, 21), picture.pixel(130, 120));
    // Half a pixel left of the outline is still in; the box's corner is not.
    QCOMPARE(cut.pixel(0, 21), picture.pixel(99, 120));
    QCOMPARE(qAlpha(cut.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(cut.pixel(62, 42)), 0);
}

void TestControlAreaSelection::invert()
{
    // With nothing on screen nothing is selected: a click brings no bar, and
    // Delete removes nothing.
    Selecting s;
    // The key press further down needs an active window, or the view would not receive Delete.
    QVERIFY(WidgetTest::showAndActivate(&s.f.view));
    const QImage before = s.picture();
    const int steps = s.stack()->count();
    s.control->invertSelection();
    QVERIFY(s.control->path().isEmpty());
    QVERIFY(!s.control->isVisible());
    WidgetTest::click(s.f.view.viewport(), s.f.view.mapFromScene(QPointF(200, 150)));
    QVERIFY(!s.control->isBarVisible());
    QTest::keyClick(&s.f.view, Qt::Key_Delete);
    QCOMPARE(s.stack()->count(), steps);
    QCOMPARE(s.picture(), before);

    // Of a shown selection: the rest of the picture, still shown.
    QVERIFY(s.select({QPointF(100, 100), QPointF(200, 200)}));
    s.control->invertSelection();
    QVERIFY(s.control->isVisible());
    QVERIFY(!s.control->path().contains(QPointF(150, 150)));
    QVERIFY(s.control->path().contains(QPointF(50, 50)));
    QVERIFY(s.control->path().contains(QPointF(350, 250)));
    // The outer edge of the inverted outline is the picture's own, so the frame grows to the full
    // 400 x 300 although the hole is only 100 x 100.
    QCOMPARE(s.control->resizeFrame()->geometry(), QRectF(0, 0, 400, 300));
}

void TestControlAreaSelection::kindChangeDropsTheSelection()
{
    Selecting s;
    QVERIFY(s.select({QPointF(100, 100), QPointF(200, 200)}));
    s.control->setSelectionType(Enums::LassoSelection);
    QCOMPARE(s.control->selectionType(), int(Enums::LassoSelection));
    QVERIFY(!s.control->isVisible());
    QVERIFY(!s.control->isBarVisible());
    QVERIFY(s.control->path().isEmpty());
    // The dots depend on the kind of selection and not on there being one: a lasso has none, and
    // they return for the ellipse before anything is selected.
    QVERIFY(!s.control->resizeFrame()->dotsVisible());
    s.control->setSelectionType(Enums::EllipseSelection);
    QVERIFY(s.control->resizeFrame()->dotsVisible());
}

void TestControlAreaSelection::moveAndResizeByTheFrame()
{
    Selecting s(Enums::EllipseSelection);
    QVERIFY(s.select({QPointF(100, 100), QPointF(200, 160)}));
    ControlResize *frame = s.control->resizeFrame();

    // Grabbed inside the area, it moves, and stops at the picture's edge.
    dragScene(&s.f.view, {QPointF(150, 130), QPointF(200, 150), QPointF(250, 170)});
    // The pointer went 100 right and 40 down in total, and the box moved from (100, 100) by the
    // same amount.
    QVERIFY(sameRect(s.control->path().boundingRect(), QRectF(200, 140, 100, 60)));
    // Asks for 350 right and 230 down. The box keeps its size, so it stops at 400 - 100 = 300 and
    // 300 - 60 = 240.
    dragScene(&s.f.view, {QPointF(250, 170), QPointF(400, 300), QPointF(600, 400)});
    QVERIFY(sameRect(s.control->path().boundingRect(), QRectF(300, 240, 100, 60)));

    // A dot makes it larger, as an ellipse still.
    const QPointF corner = frame->dot(4)->scenePos();
    // Dot 4 is the top left corner, at (300, 240) by now. Its position was copied beforehand
    // because the dot moves during the drag. Going 100 left and 40 up while the opposite corner
    // stays gives (200, 200) with a size of 200 x 100.
    dragScene(&s.f.view, {corner, corner - QPointF(50, 20), corner - QPointF(100, 40)});
    QVERIFY(sameRect(s.control->path().boundingRect(), QRectF(200, 200, 200, 100)));
    QVERIFY(!s.control->path().contains(QPointF(202, 202)));
    QCOMPARE(frame->geometry(), QRectF(200, 200, 200, 100));
}

void TestControlAreaSelection::screenshotOfALasso()
{
    Selecting s(Enums::LassoSelection);
    QList<QPointF> points;
    // The 49 points go once round in steps of pi / 24, and the last one meets the first again. The
    // radius swings between 60 and 120 in five lobes and the height is scaled by 0.8, so the shape
    // stays well inside the 400 x 300 picture.
    for (int i = 0; i <= 48; ++i) {
        const double a = i * M_PI / 24;
        const double r = 90 + 30 * std::sin(5 * a);
        points << QPointF(200 + r * std::cos(a), 150 + r * std::sin(a) * 0.8);
    }
    QVERIFY(s.select(points));
    s.f.view.scale(2, 2);
    s.f.view.setZoom(2);
    s.f.view.centerOn(QPointF(200, 150));
    QImage shot;
    // The comma expression takes a new grab at each poll and then tests it.
    QTRY_VERIFY((shot = s.f.view.grab().toImage(), !shot.isNull()));
    QVERIFY(shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("area-selection-lasso.png"))));

    // The outline is dashed in black and white.
    const QPoint onOutline = s.f.view.mapFromScene(points.first());
    bool black = false;
    bool white = false;
    // Searches 25 x 25 pixels around the first point, (290, 150), since a single pixel could fall
    // on either colour of a dash. The picture has a gray value of about 107 there, so neither a
    // value under 40 nor one over 235 can come from it.
    for (int dy = -12; dy <= 12; ++dy) {
        for (int dx = -12; dx <= 12; ++dx) {
            const QRgb pixel = shot.pixel(onOutline + QPoint(dx, dy));
            black = black || qGray(pixel) < 40;
            white = white || qGray(pixel) > 235;
        }
    }
    QVERIFY(black && white);
}

// The editor's services object, whose boxes tell the user of a failed removal.
EDITOR_APPLICATION_TEST_MAIN_WHEN(TestControlAreaSelection, app.systemTools())
#include "tst_controlareaselection.moc"
