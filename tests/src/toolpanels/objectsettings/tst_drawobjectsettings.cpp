/*
 * Checks the drawing settings panel alone and wired to a document. The first tests give the panel
 * a GraphicsObject or a kind of shape and compare the selectors it shows, the values it keeps and
 * the changedValue signals it sends. The last three build an EditingDocument, so that a panel edit
 * travels through the provider to the document and ends in a shape, on the undo stack or only in
 * the look kept for the next shape. The panel is a shared instance: init() clears its stored
 * settings and then creates it, and cleanup() destroys it, so each test starts from the defaults.
 */
#include "canvas/renderengine.h"
#include "document/commandmanager.h"
#include "document/graphicsitem.h"
#include "document/graphicsobject.h"
#include "toolpanels/objectsettings/drawobjectsettings.h"
#include "toolpanels/objectsettings/objectsettingsprovider.h"
#include "toolpanels/selectors/arrowsizeselector.h"
#include "toolpanels/selectors/colorselector.h"
#include "toolpanels/selectors/intselector.h"
#include "toolpanels/selectors/zindexselector.h"
#include "dialogs/color/colordialog.h"
#include "uilib/widgets/cbutton.h"

#include "../../widgettest.h"
#include "editingdocument.h"
#include "panelstest.h"
#include "selectorsbykey.h"

#include <QDir>
#include <QSignalSpy>
#include <QSpinBox>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

// QLatin1String keeps the pointer and copies nothing, so the name has to outlive the key. The
// callers here pass string literals, which last for the whole run.
QLatin1String key(const char *name)
{
    return QLatin1String(name);
}

// The panel's selectors by the key each one shows.
struct Selectors : PanelsTest::SelectorsByKey
{
    // Finds the selectors by type and position. findChildren() lists siblings in the order of the
    // panel's child list, so the indexes follow the order in which the panel creates them: the
    // third direct IntSelector is taken as Count. Adding or moving a selector in the panel means
    // changing these indexes, or a test drives the wrong control.
    explicit Selectors(DrawObjectSettings *panel)
    {
        const auto ints = panel->findChildren<IntSelector *>(QString(), Qt::FindDirectChildrenOnly);
        const auto colors = panel->findChildren<ColorSelector *>(QString(), Qt::FindDirectChildrenOnly);
        opacity = ints.at(0);
        roundedCorners = ints.at(1);
        count = ints.at(2);
        outlineSize = ints.at(3);
        size = ints.at(4);
        fillColor = colors.at(0);
        outlineColor = colors.at(1);
        arrowSize = panel->findChild<ArrowSizeSelector *>();
        zIndex = panel->findChild<ZIndexSelector *>();
        byKey = {{"Opacity", opacity},     {"RoundedCorners", roundedCorners}, {"Count", count},
                 {"OutlineSize", outlineSize}, {"Size", size},                 {"ArrowSize", arrowSize},
                 {"FillColor", fillColor}, {"OutlineColor", outlineColor},     {"ZIndex", zIndex}};
    }

    // Borrowed from the panel, which owns its child widgets. They dangle once the panel is
    // destroyed, so a Selectors is built inside the test that uses it.
    IntSelector *opacity, *roundedCorners, *count, *outlineSize, *size;
    ColorSelector *fillColor, *outlineColor;
    ArrowSizeSelector *arrowSize;
    ZIndexSelector *zIndex;
};

} // namespace

class TestDrawObjectSettings : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs initTestCase() once, but init() and cleanup() around every test function and
    // every data row, so each row gets a fresh panel.
    void initTestCase();
    void init();
    void cleanup();
    void firstRun();
    void selectorsForAnObject_data();
    void selectorsForAnObject();
    void noObjectShowsTheKeptLook();
    void drawingTypeIsKeptShownAndReported();
    void numbersReportTheirKeys_data();
    void numbersReportTheirKeys();
    void buttonsAndColoursReportTheirKeys();
    void keptLookGoesToTheNextShape();
    void sliderDragIsOneUndoStep();
    void editsOfASelectedShapeAreUndoable();

private:
    DrawObjectSettings *panel = nullptr;
};

void TestDrawObjectSettings::initTestCase()
{
    // QSignalSpy copies signal arguments into QVariants, so the key's type has to be known to the
    // meta-type system before a spy can hand back the key of a changedValue.
    qRegisterMetaType<QLatin1String>();
}

void TestDrawObjectSettings::init()
{
    // This comes before instance(), as a new panel would otherwise start with values left by an
    // earlier test.
    settingsProvider()->remove(QStringLiteral("GraphicsObjectSettings"));
    panel = DrawObjectSettings::instance();
}

void TestDrawObjectSettings::cleanup()
{
    DrawObjectSettings::destroyInstance();
    QVERIFY(!CSystemTools::instance()->mainWindow()->findChild<DrawObjectSettings *>());
}

void TestDrawObjectSettings::firstRun()
{
    Selectors s(panel);
    QCOMPARE(panel->values(), DrawObjectSettings::defaultValues());
    QCOMPARE(s.opacity->value(), 100);
    QCOMPARE(s.roundedCorners->value(), 0);
    QCOMPARE(s.roundedCorners->findChild<QSpinBox *>()->suffix(), QString("%"));
    QCOMPARE(s.count->value(), 3);
    QCOMPARE(s.outlineSize->value(), 25);
    QCOMPARE(s.size->value(), 25);
    QCOMPARE(s.fillColor->color(), QColor(Qt::transparent));
    QCOMPARE(s.outlineColor->color(), QColor(Qt::black));
    // Until an object or a kind of shape is given, every selector shows.
    QCOMPARE(s.visibleKeys(panel).size(), s.byKey.size());
}

void TestDrawObjectSettings::selectorsForAnObject_data()
{
    // An invalid QVariant in this column means an object without a DrawingType. The keys in the
    // visible column may stand in any order, as the test sorts them before comparing.
    QTest::addColumn<QVariant>("drawingType");
    QTest::addColumn<QStringList>("visible");
    const QStringList always{"Opacity", "ZIndex"};
    QTest::newRow("arrow") << QVariant::fromValue(Enums::ArrowDrawing)
                           << always + QStringList{"OutlineSize", "ArrowSize", "FillColor", "OutlineColor"};
    // The rectangle is the one row with RoundedCorners. Count appears for the polygon and the
    // star, and Size in no row.
    QTest::newRow("rectangle") << QVariant::fromValue(Enums::RectangleDrawing)
                               << always + QStringList{"RoundedCorners", "OutlineSize", "FillColor", "OutlineColor"};
    QTest::newRow("ellipse") << QVariant::fromValue(Enums::EllipseDrawing)
                             << always + QStringList{"OutlineSize", "FillColor", "OutlineColor"};
    QTest::newRow("polygon") << QVariant::fromValue(Enums::PolygonDrawing)
                             << always + QStringList{"Count", "OutlineSize", "FillColor", "OutlineColor"};
    QTest::newRow("star") << QVariant::fromValue(Enums::StarDrawing)
                          << always + QStringList{"Count", "OutlineSize", "FillColor", "OutlineColor"};
    QTest::newRow("no drawing type") << QVariant()
                                     << always + QStringList{"OutlineSize", "ArrowSize", "FillColor", "OutlineColor"};
    QTest::newRow("picture") << QVariant::fromValue(Enums::ImageDrawing) << always;
}

void TestDrawObjectSettings::selectorsForAnObject()
{
    QFETCH(QVariant, drawingType);
    QFETCH(QStringList, visible);
    Selectors s(panel);
    QSignalSpy changed(panel, &AbstractSettings::changedValue);
    GraphicsObject object(GraphicsObject::Item);
    if (drawingType.isValid())
        object.setValue(key("DrawingType"), drawingType);
    object.setValue(key("Opacity"), 40);
    object.setValue(key("OutlineSize"), 7);
    object.setValue(key("OutlineColor"), QColor(Qt::blue));
    panel->setObject(&object);

    QCOMPARE(s.visibleKeys(panel), PanelsTest::sortedKeys(visible));
    // Loading an object shows its values and reports nothing.
    QCOMPARE(s.opacity->value(), 40);
    QCOMPARE(s.outlineSize->value(), 7);
    QCOMPARE(s.outlineColor->color(), QColor(Qt::blue));
    QCOMPARE(s.count->value(), 3);
    QCOMPARE(changed.count(), 0);
    // The selectors now show 40, 7 and blue, yet values() still equals the defaults: showing an
    // object must not alter the look kept for new shapes.
    QCOMPARE(panel->values(), DrawObjectSettings::defaultValues());
}

// A null object brings back the kept values, here 100 and transparent in place of the object's 40
// and green. The visible selectors stay those of the rectangle shown last, and the switch reports
// nothing, so it cannot be taken for an edit.
void TestDrawObjectSettings::noObjectShowsTheKeptLook()
{
    Selectors s(panel);
    GraphicsObject object(GraphicsObject::Item);
    object.setValue(key("DrawingType"), QVariant::fromValue(Enums::RectangleDrawing));
    object.setValue(key("Opacity"), 40);
    object.setValue(key("FillColor"), QColor(Qt::green));
    panel->setObject(&object);
    const QStringList visible = s.visibleKeys(panel);

    QSignalSpy changed(panel, &AbstractSettings::changedValue);
    panel->setObject(nullptr);
    QCOMPARE(s.opacity->value(), 100);
    QCOMPARE(s.fillColor->color(), QColor(Qt::transparent));
    QCOMPARE(s.visibleKeys(panel), visible);
    QCOMPARE(changed.count(), 0);
}

// Choosing a kind of shape stops showing the object's values: opacity goes from its 40 back to the
// kept 100. The choice is stored in values() and sent once as changedValue, and the selectors
// become those of a star, with Count but without RoundedCorners.
void TestDrawObjectSettings::drawingTypeIsKeptShownAndReported()
{
    Selectors s(panel);
    GraphicsObject object(GraphicsObject::Item);
    object.setValue(key("Opacity"), 40);
    panel->setObject(&object);

    QSignalSpy changed(panel, &AbstractSettings::changedValue);
    panel->setDrawingType(Enums::StarDrawing);
    const QVariant kept = panel->values().value(key("DrawingType"));
    // toInt() alone would also accept a plain int, so the type is compared too: the kept and the
    // reported value both have to hold the enum.
    QCOMPARE(kept.userType(), qMetaTypeId<Enums::DrawingType>());
    QCOMPARE(kept.toInt(), int(Enums::StarDrawing));
    QVERIFY(s.count->isVisibleTo(panel));
    QVERIFY(!s.roundedCorners->isVisibleTo(panel));
    QVERIFY(!s.size->isVisibleTo(panel));
    QCOMPARE(s.opacity->value(), 100);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QLatin1String>(), key("DrawingType"));
    QCOMPARE(changed.at(0).at(1).userType(), qMetaTypeId<Enums::DrawingType>());
    QCOMPARE(changed.at(0).at(1).toInt(), int(Enums::StarDrawing));
}

void TestDrawObjectSettings::numbersReportTheirKeys_data()
{
    // Each row puts input into a control and expects sent to be reported and kept. Input outside
    // the range moves to the nearest limit: 150 becomes 100 for Opacity, and 1 becomes 3 for
    // Count.
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("sent");
    QTest::newRow("opacity") << "Opacity" << 40 << 40;
    QTest::newRow("opacity above 100") << "Opacity" << 150 << 100;
    QTest::newRow("rounded corners") << "RoundedCorners" << 30 << 30;
    QTest::newRow("vertex count below 3") << "Count" << 1 << 3;
    QTest::newRow("vertex count above 25") << "Count" << 30 << 25;
    QTest::newRow("outline size") << "OutlineSize" << 99 << 99;
    QTest::newRow("shape size below 1") << "Size" << 0 << 1;
}

void TestDrawObjectSettings::numbersReportTheirKeys()
{
    QFETCH(QString, control);
    QFETCH(int, input);
    QFETCH(int, sent);
    Selectors s(panel);
    // Start elsewhere, so that the clamped value is a change.
    static_cast<IntSelector *>(s.byKey.value(control))->setValue(10);
    QSignalSpy changed(panel, &AbstractSettings::changedValue);
    // The cast holds because the rows name only keys of IntSelectors. A row for a key such as
    // FillColor would need another way to enter its value.
    static_cast<IntSelector *>(s.byKey.value(control))->setIntValue(input);
    QVERIFY(changed.count() >= 1);
    QCOMPARE(changed.last().at(0).value<QLatin1String>(), QLatin1String(control.toLatin1()));
    QCOMPARE(changed.last().at(1).userType(), int(QMetaType::Int));
    QCOMPARE(changed.last().at(1).toInt(), sent);
    QCOMPARE(panel->values().value(QLatin1String(control.toLatin1())).toInt(), sent);
}

void TestDrawObjectSettings::buttonsAndColoursReportTheirKeys()
{
    Selectors s(panel);
    QWidget window;
    (new QVBoxLayout(&window))->addWidget(panel);
    window.resize(340, 700);
    // An arrow shows ArrowSize, which has to be visible to be clicked. The kind is set before the
    // spy exists, so its own report is not counted below.
    panel->setDrawingType(Enums::ArrowDrawing);
    panel->show();
    QVERIFY(WidgetTest::showAndActivate(&window));
    QSignalSpy changed(panel, &AbstractSettings::changedValue);

    emit s.fillColor->findChild<ColorDialog *>()->colorSelected(QColor(Qt::red));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).value<QLatin1String>(), key("FillColor"));
    QCOMPARE(changed.last().at(1).value<QColor>(), QColor(Qt::red));
    emit s.outlineColor->findChild<ColorDialog *>()->colorSelected(QColor(Qt::blue));
    QCOMPARE(changed.last().at(0).value<QLatin1String>(), key("OutlineColor"));

    CButton *small = s.arrowSize->findChildren<CButton *>().first();
    WidgetTest::click(small);
    // This is the third report, after the two colours. It may arrive only through the event loop,
    // so the count is polled instead of read once.
    QTRY_COMPARE(changed.count(), 3);
    QCOMPARE(changed.last().at(0).value<QLatin1String>(), key("ArrowSize"));
    QCOMPARE(changed.last().at(1).userType(), qMetaTypeId<Enums::ArrowType>());
    QCOMPARE(changed.last().at(1).toInt(), int(Enums::Small));

    // The z-order buttons send a step that is never kept.
    const QList<CButton *> steps = s.zIndex->findChildren<CButton *>();
    // The first button sends -1 and the second 1, but values() reads 0 afterwards, not the 1 sent
    // last.
    emit steps.at(0)->clicked();
    QCOMPARE(changed.last().at(0).value<QLatin1String>(), key("ZIndex"));
    QCOMPARE(changed.last().at(1).toInt(), -1);
    emit steps.at(1)->clicked();
    QCOMPARE(changed.last().at(1).toInt(), 1);
    QCOMPARE(panel->values().value(key("ZIndex")).toInt(), 0);

    const Properties kept = panel->values();
    const QString shot = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("drawobjectsettings.png"));
    QVERIFY(window.grab().save(shot));
    QCOMPARE(kept.value(key("FillColor")).value<QColor>(), QColor(Qt::red));
    QCOMPARE(kept.value(key("OutlineColor")).value<QColor>(), QColor(Qt::blue));
    QCOMPARE(kept.value(key("ArrowSize")).toInt(), int(Enums::Small));
    // The local window deletes its children when it goes out of scope, so the panel moves back to
    // the main window first and is still there for cleanup() to destroy.
    panel->setParent(CSystemTools::instance()->mainWindow());
}

void TestDrawObjectSettings::keptLookGoesToTheNextShape()
{
    EditingDocument f;
    QCOMPARE(f.provider.panel(Enums::PolygonSetting), panel);
    f.document.setTool(Enums::Tool::Draw);
    f.document.setDrawingType(Enums::RectangleDrawing);

    GraphicsItem *first = f.document.createShapeItem();
    first->setState(GraphicsItem::Created);
    // Deselecting leaves the colour edit below without a target. With the shape still selected,
    // the edit would change it and add an undo step.
    first->setSelected(false);
    GraphicsObject *object = first->object();
    QCOMPARE(object->value(key("Opacity")).toInt(), 100);
    QCOMPARE(object->value(key("OutlineSize")).toInt(), 25);
    QCOMPARE(object->value(key("OutlineColor")).value<QColor>(), QColor(Qt::black));
    QCOMPARE(object->value(key("FillColor")).value<QColor>(), QColor(Qt::transparent));
    QCOMPARE(int(first->drawingType()), int(Enums::RectangleDrawing));

    // With nothing selected only the kept look changes.
    QVERIFY(!f.document.selectedObject());
    const int steps = f.document.commandManager()->mainStack()->count();
    emit Selectors(panel).fillColor->findChild<ColorDialog *>()->colorSelected(QColor(Qt::red));
    QCOMPARE(f.document.commandManager()->mainStack()->count(), steps);
    QCOMPARE(object->value(key("FillColor")).value<QColor>(), QColor(Qt::transparent));
    GraphicsItem *second = f.document.createShapeItem();
    QCOMPARE(second->object()->value(key("FillColor")).value<QColor>(), QColor(Qt::red));
    second->setState(GraphicsItem::Created);
}

void TestDrawObjectSettings::sliderDragIsOneUndoStep()
{
    EditingDocument f;
    f.document.setTool(Enums::Tool::Draw);
    f.document.setDrawingType(Enums::EllipseDrawing);
    GraphicsItem *shape = f.document.createShapeItem();
    shape->setState(GraphicsItem::Created);
    shape->setSelected(true);
    QCOMPARE(f.document.selectedObject(), shape->object());
    f.provider.setObject(shape->object());

    QUndoStack *stack = f.document.commandManager()->mainStack();
    const int steps = stack->count();
    IntSelector *opacity = Selectors(panel).opacity;
    // Six values from 90 down to 40 imitate a drag. Together they add one command, and a single
    // undo() goes back to 100, not to 50.
    for (int value = 90; value >= 40; value -= 10)
        opacity->setIntValue(value);
    QCOMPARE(shape->object()->value(key("Opacity")).toInt(), 40);
    QCOMPARE(stack->count(), steps + 1);
    stack->undo();
    QCOMPARE(shape->object()->value(key("Opacity")).toInt(), 100);
    // Edits of a selected shape are the kept look too.
    QCOMPARE(panel->values().value(key("Opacity")).toInt(), 40);
}

void TestDrawObjectSettings::editsOfASelectedShapeAreUndoable()
{
    EditingDocument f;
    f.document.setTool(Enums::Tool::Draw);
    f.document.setDrawingType(Enums::RectangleDrawing);
    // With two shapes, the upper one has a neighbour to move below, and the lower one shows
    // whether an edit spills over to a shape that is not selected.
    GraphicsItem *below = f.document.createShapeItem();
    below->setState(GraphicsItem::Created);
    GraphicsItem *shape = f.document.createShapeItem();
    shape->setState(GraphicsItem::Created);
    below->setSelected(false);
    shape->setSelected(true);
    QCOMPARE(f.document.selectedObject(), shape->object());
    f.provider.setObject(shape->object());

    Selectors s(panel);
    QUndoStack *stack = f.document.commandManager()->mainStack();
    const int steps = stack->count();
    emit s.fillColor->findChild<ColorDialog *>()->colorSelected(QColor(Qt::green));
    QCOMPARE(shape->object()->value(key("FillColor")).value<QColor>(), QColor(Qt::green));
    QCOMPARE(stack->count(), steps + 1);
    stack->undo();
    QCOMPARE(shape->object()->value(key("FillColor")).value<QColor>(), QColor(Qt::transparent));
    QCOMPARE(below->object()->value(key("FillColor")).value<QColor>(), QColor(Qt::transparent));

    // The z-order buttons move the layer, outside the property history.
    // One row down in the layer list is one less in the stacking order.
    const int z = shape->object()->zIndex();
    // QUndoStack::count() includes undone commands, so this is still steps + 1. The checks below
    // compare with it to show that neither the layer move nor the choice of a new kind adds a
    // command.
    const int before = stack->count();
    emit s.zIndex->findChildren<CButton *>().at(0)->clicked();
    QCOMPARE(shape->object()->zIndex(), z - 1);
    QCOMPARE(stack->count(), before);

    // Picking a kind of shape leaves the selected one as it is and clears the selection.
    f.document.setTool(Enums::Tool::Select);
    shape->setSelected(true);
    QCOMPARE(f.document.selectedObject(), shape->object());
    // The panel's signal reaches the document through the provider. The document clears the
    // selection and changes to the Draw tool, while the rectangle keeps its kind, since the star
    // applies to the next shape.
    panel->setDrawingType(Enums::StarDrawing);
    QVERIFY(!f.document.selectedObject());
    QCOMPARE(f.scene()->tool(), Enums::Tool::Draw);
    QCOMPARE(int(shape->drawingType()), int(Enums::RectangleDrawing));
    QCOMPARE(stack->count(), before);
}

// The result is 1 before any test has run if the theme cannot be installed, otherwise that of
// qExec(), which is 0 when all tests pass.
OBJECT_SETTINGS_TEST_MAIN(TestDrawObjectSettings)
#include "tst_drawobjectsettings.moc"
