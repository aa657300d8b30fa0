/*
 * Tests how object settings behave in the select panel and in the shapes panel: which settings
 * appear for a selected object, and how a change there reaches the object, the undo history and
 * the values kept for the next shape. init opens a new picture before each test, but the kept
 * values live in DrawObjectSettings::instance() and outlast it, so the tests that change the
 * opacity or fill put it back at the end. Each of the two panels shows the settings through an
 * ObjectSettingsProvider of its own, and showShapeSettingsElsewhere hands out the one in the
 * shapes panel.
 */
#include "dialogs/color/colordialog.h"
#include "toolpanels/objectsettings/abstractsettings.h"
#include "toolpanels/selectors/colorselector.h"
#include "toolpanels/objectsettings/drawobjectsettings.h"
#include "toolpanels/objectsettings/objectsettingsprovider.h"
#include "toolpanels/select/selectitemtool.h"
#include "toolpanels/shapes/drawtool.h"

#include "../editorprogram.h"


#include <memory>

using namespace EditorProgram;

namespace {

enum class ObjectKind { Text, Rectangle, Picture, Sticker };

const QLatin1String OpacityKey("Opacity");
const QLatin1String ZIndexKey("ZIndex");

} // namespace

// Lets ObjectKind travel in a QVariant, which QTest::addColumn and QFETCH need. The macro has to
// stand at global scope, outside the unnamed namespace, and before the first use.
Q_DECLARE_METATYPE(ObjectKind)

class TestSelectItemTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void titleNamesTheSelectedObject_data();
    void titleNamesTheSelectedObject();
    void opacityDragFromTheSelectPanel();
    void opacityDragWhileTheSelectPanelIsHidden();
    void panelFollowsUndoAndRedo();
    void stackingStepIsDeliveredOnce_data();
    void stackingStepIsDeliveredOnce();
    void withNothingSelectedOnlyTheKeptValueChanges();

private:
    GraphicsItem *make(ObjectKind kind);
    // The shape settings shown away from the select panel, as the shapes
    // panel shows them.
    ObjectSettingsProvider *showShapeSettingsElsewhere();

    QTemporaryDir m_dir;
    QPointer<SelectItemTool> m_panel;
};

void TestSelectItemTool::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(page());
    m_panel = panel<SelectItemTool>(Enums::Tool::Select);
    QVERIFY(m_panel);
}

// Runs before each test and data row, so objects from the last one are gone and the select panel
// is shown.
void TestSelectItemTool::init()
{
    QVERIFY(openPicture(m_dir));
    setTool(Enums::Tool::Select);
    QVERIFY(m_panel->isVisible());
}

// Null means the object could not be made; the caller checks for it.
GraphicsItem *TestSelectItemTool::make(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Text:
        return typeText(QPointF(400, 300), QStringLiteral("Hello"));
    case ObjectKind::Rectangle:
        return drawRectangle(QRectF(300, 200, 200, 150));
    case ObjectKind::Picture: {
        QImage image(QSize(120, 80), QImage::Format_RGB32);
        image.fill(Qt::yellow);
        const QString path = m_dir.filePath(QStringLiteral("stamp.png"));
        // addImageFromFile is given a path, so the picture has to be on disk first. The new item
        // is then read as the scene's current one.
        if (!image.save(path))
            return nullptr;
        document()->addImageFromFile(path);
        return document()->scene()->currentItem();
    }
    case ObjectKind::Sticker:
        return document()->addStickerItem(writeSticker(m_dir));
    }
    return nullptr;
}

// The shapes panel, still current after drawing, shows the new shape's
// settings through a provider of its own.
ObjectSettingsProvider *TestSelectItemTool::showShapeSettingsElsewhere()
{
    // Works only while the shapes tool is current, so call it after drawing or after
    // setTool(Draw). Otherwise the result is null, which the callers check.
    auto *shapes = panel<DrawTool>(Enums::Tool::Draw);
    if (!shapes || document()->tool() != Enums::Tool::Draw || !shapes->isVisible())
        return nullptr;
    return shapes->findChild<ObjectSettingsProvider *>();
}

void TestSelectItemTool::titleNamesTheSelectedObject_data()
{
    QTest::addColumn<ObjectKind>("kind");
    QTest::addColumn<int>("settings");
    QTest::addColumn<QString>("namePattern");
    QTest::newRow("text") << ObjectKind::Text << int(Enums::TextSetting) << "^Text \\d+$";
    QTest::newRow("rectangle") << ObjectKind::Rectangle << int(Enums::PolygonSetting) << "^Rectangle \\d+$";
    // A picture from a file gets no name of its own.
    QTest::newRow("picture") << ObjectKind::Picture << int(Enums::ImageSetting) << "^Item$";
    QTest::newRow("sticker") << ObjectKind::Sticker << int(Enums::StickerSetting) << "^Sticker \\d+$";
}

void TestSelectItemTool::titleNamesTheSelectedObject()
{
    QFETCH(ObjectKind, kind);
    QFETCH(int, settings);
    QFETCH(QString, namePattern);
    ObjectSettingsProvider *provider = m_panel->provider();
    QCOMPARE(m_panel->shownTitle(), QString("Выбор объектов"));
    QVERIFY(!provider->currentPanel());

    QPointer<GraphicsItem> item = make(kind);
    QVERIFY(item);
    QVERIFY(pick(item));
    const QString name = item->object()->name();
    QVERIFY2(QRegularExpression(namePattern).match(name).hasMatch(), qPrintable(name));
    QCOMPARE(m_panel->shownTitle(), QString("Настройки объекта \"%1\"").arg(name));
    // title() is empty with and without a selection; the text naming the object comes from
    // shownTitle().
    QCOMPARE(m_panel->title(), QString());
    AbstractSettings *shown = provider->panel(Enums::SettingsType(settings));
    QCOMPARE(provider->currentPanel(), shown);
    QVERIFY(shown->isVisible());
    QVERIFY(m_panel->isAncestorOf(shown));
    // The side bar makes room for the whole panel.
    QTRY_VERIFY(shownInFullWidth(shown));

    // (30, 30) lies clear of the rectangle and the text made above, so the click hits bare canvas
    // and drops the selection.
    clickEmptyCanvas(QPointF(30, 30));
    QTRY_VERIFY(!document()->selectedObject());
    QCOMPARE(m_panel->shownTitle(), QString("Выбор объектов"));
    QCOMPARE(m_panel->title(), QString());
    QVERIFY(!provider->currentPanel());
    QVERIFY(!shown->isVisible());
    // The settings are taken out of the panel's widget tree and not just hidden in it.
    QVERIFY(!m_panel->isAncestorOf(shown));
}

void TestSelectItemTool::opacityDragFromTheSelectPanel()
{
    GraphicsItem *shape = drawRectangle(QRectF(300, 200, 200, 150));
    QVERIFY(shape);
    QVERIFY(pick(shape));
    // Looked up after pick, since the settings are in the panel only while an object is selected.
    IntSelector *opacity = selectorTitled(m_panel, "Непрозрачность");
    QVERIFY(opacity);
    const int done = history()->count();

    dragHandle(opacity, 40);
    QCOMPARE(shape->object()->value(OpacityKey).toInt(), 40);
    // The whole drag counts as one step, however many values it passes.
    QCOMPARE(history()->count(), done + 1);
    QTRY_VERIFY(shownInFullWidth(m_panel->provider()->currentPanel()));
    QVERIFY(mainWindow()->grab().save(QStringLiteral(SCREENSHOT_DIR "/select-panel.png")));

    history()->undo();
    QCOMPARE(shape->object()->value(OpacityKey).toInt(), 100);
    // The panel shows the undone value. The drag made 40 the look of the
    // next shape too: back to 100 for the tests after this one.
    QCOMPARE(opacity->value(), 100);
    // The selector already shows 100, so going straight to 100 would change nothing; stopping at
    // 99 makes the second drag a real change.
    dragHandle(opacity, 99);
    dragHandle(opacity, 100);
}

void TestSelectItemTool::opacityDragWhileTheSelectPanelIsHidden()
{
    // A new shape stays selected under the shapes tool.
    GraphicsItem *shape = drawRectangle(QRectF(300, 200, 200, 150));
    QVERIFY(shape);
    QCOMPARE(document()->selectedObject(), shape->object());
    QVERIFY(!m_panel->isVisible());
    ObjectSettingsProvider *provider = showShapeSettingsElsewhere();
    QVERIFY(provider);
    provider->setObject(shape->object());
    QVERIFY(provider->currentPanel()->isVisible());
    IntSelector *opacity = selectorTitled(provider, "Непрозрачность");
    QVERIFY(opacity);
    const int done = history()->count();

    dragHandle(opacity, 40);
    QCOMPARE(shape->object()->value(OpacityKey).toInt(), 40);
    QCOMPARE(history()->count(), done + 1);
    history()->undo();
    QCOMPARE(shape->object()->value(OpacityKey).toInt(), 100);
    // QUndoStack keeps an undone command for redo and only moves its index back, so the count does
    // not drop.
    QCOMPARE(history()->count(), done + 1);
    QCOMPARE(opacity->value(), 100);
    dragHandle(opacity, 99);
    dragHandle(opacity, 100);
}

void TestSelectItemTool::panelFollowsUndoAndRedo()
{
    GraphicsItem *shape = drawRectangle(QRectF(300, 200, 200, 150));
    QVERIFY(shape);
    QVERIFY(pick(shape));
    IntSelector *opacity = selectorTitled(m_panel, "Непрозрачность");
    ColorSelector *fill = nullptr;
    // The caption is checked together with visibility, because hidden colour selectors in the
    // panel are to be left out.
    for (ColorSelector *selector : m_panel->findChildren<ColorSelector *>()) {
        const CWidgetText *caption = selector->findChild<CWidgetText *>();
        if (selector->isVisible() && caption && caption->text() == QString("Цвет заливки"))
            fill = selector;
    }
    QVERIFY(opacity && fill);
    const QColor noFill = fill->color();

    dragHandle(opacity, 30);
    // Raising the dialog's signal picks the colour without opening the dialog.
    emit fill->findChild<ColorDialog *>()->colorSelected(QColor(Qt::cyan));
    QCOMPARE(shape->object()->fillColor(), QColor(Qt::cyan));

    // Undone and redone by the keys, as a user does: the panel shows what
    // the shape has at every step.
    const auto undo = [] { QTest::keyClick(page(), Qt::Key_Z, Qt::ControlModifier); };
    const auto redo = [] { QTest::keyClick(page(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); };
    // History now holds the opacity change, then the fill. The first undo takes back the fill
    // alone, so the opacity still reads 30; the second brings it to 100.
    undo();
    QCOMPARE(shape->object()->fillColor(), noFill);
    QCOMPARE(fill->color(), noFill);
    QCOMPARE(opacity->value(), 30);
    undo();
    QCOMPARE(shape->object()->value(OpacityKey).toInt(), 100);
    QCOMPARE(opacity->value(), 100);
    QVERIFY(mainWindow()->grab().save(QStringLiteral(SCREENSHOT_DIR "/select-panel-undone.png")));
    // Two steps were undone, so it takes two to get both the opacity and the fill back.
    redo();
    redo();
    QCOMPARE(opacity->value(), 30);
    QCOMPARE(fill->color(), QColor(Qt::cyan));
    QVERIFY(mainWindow()->grab().save(QStringLiteral(SCREENSHOT_DIR "/select-panel-redone.png")));
    // The next shapes drawn with the first run's look.
    dragHandle(opacity, 100);
    emit fill->findChild<ColorDialog *>()->colorSelected(noFill);
}

void TestSelectItemTool::stackingStepIsDeliveredOnce_data()
{
    // Both rows of data end in the middle, at row 1 of 0 to 2. A step delivered twice would carry
    // the bottom shape on to row 0, or the top one down to row 2.
    QTest::addColumn<bool>("fromTheSelectPanel");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("fromRow");
    // Rows count from the top of the layer list; the last shape drawn is on top.
    QTest::newRow("select panel, bottom shape to the front") << true << "Вперёд" << 2;
    QTest::newRow("shape settings elsewhere, new shape to the back") << false << "Назад" << 0;
}

void TestSelectItemTool::stackingStepIsDeliveredOnce()
{
    QFETCH(bool, fromTheSelectPanel);
    QFETCH(QString, button);
    QFETCH(int, fromRow);
    QList<GraphicsItem *> shapes;
    for (int i = 0; i < 3; ++i) {
        // Left edges at 100, 250 and 400 with a width of 120 leave gaps of 30, so picking one
        // shape cannot hit another.
        shapes << drawRectangle(QRectF(100 + 150 * i, 150, 120, 120));
        QVERIFY(shapes.last());
    }
    LayerWidget *layers = LayerWidget::instance();
    QCOMPARE(layers->count(), 3);
    // Row i of n holds "ZIndex" n - i + 2.
    const auto rowOf = [layers](GraphicsItem *item) { return layers->count() + 2 - item->object()->zIndex(); };
    GraphicsItem *moved = nullptr;
    QWidget *settingsShownBy = nullptr;
    if (fromTheSelectPanel) {
        moved = shapes.first();
        QVERIFY(pick(moved));
        settingsShownBy = m_panel;
    } else {
        moved = shapes.last();
        QCOMPARE(document()->selectedObject(), moved->object());
        ObjectSettingsProvider *provider = showShapeSettingsElsewhere();
        QVERIFY(provider);
        provider->setObject(moved->object());
        settingsShownBy = provider;
    }
    // With three layers the rows 0, 1 and 2 hold ZIndex 5, 4 and 3, so the first shape drawn gives
    // 3 + 2 - 3 = 2.
    QCOMPARE(rowOf(moved), fromRow);
    const int done = history()->count();
    const QVariant kept = DrawObjectSettings::instance()->values().value(ZIndexKey);

    CButton *step = stackingButton(settingsShownBy, button);
    QVERIFY(step && step->isVisible());
    // Where the side bar has made room for the settings.
    QTRY_VERIFY(shownInFullWidth(DrawObjectSettings::instance()));
    // The button may be scrolled out of sight, where a click would miss it.
    scrollTo(step);
    QSignalSpy clicked(step, &CButton::clicked);
    WidgetTest::click(step);
    QTRY_COMPARE(clicked.count(), 1);
    // Every provider relays the click; the document hears it once.
    QCOMPARE(rowOf(moved), 1);
    // A stacking step adds nothing to the undo history.
    QCOMPARE(history()->count(), done);
    QCOMPARE(DrawObjectSettings::instance()->values().value(ZIndexKey), kept);
}

void TestSelectItemTool::withNothingSelectedOnlyTheKeptValueChanges()
{
    GraphicsItem *shape = drawRectangle(QRectF(300, 200, 200, 150));
    QVERIFY(shape);
    // Going to the select tool and back drops the selection a new shape has, so the shapes panel
    // shows settings with no object behind them.
    setTool(Enums::Tool::Select);
    QVERIFY(!document()->selectedObject());
    setTool(Enums::Tool::Draw);
    ObjectSettingsProvider *provider = showShapeSettingsElsewhere();
    QVERIFY(provider);
    IntSelector *opacity = selectorTitled(provider, "Непрозрачность");
    QVERIFY(opacity);
    QTRY_VERIFY(opacity->isVisible());
    const int done = history()->count();

    dragHandle(opacity, 60);
    QCOMPARE(DrawObjectSettings::instance()->values().value(OpacityKey).toInt(), 60);
    // The shape drawn before is not selected, so it keeps 100 and no undo step is made.
    QCOMPARE(shape->object()->value(OpacityKey).toInt(), 100);
    QCOMPARE(history()->count(), done);

    GraphicsItem *next = drawRectangle(QRectF(100, 100, 100, 100));
    QVERIFY(next);
    QCOMPARE(next->object()->value(OpacityKey).toInt(), 60);
    // Puts the kept opacity back for whatever is drawn later in this run.
    DrawObjectSettings::instance()->setValue(OpacityKey, 100);
}

EDITOR_PICTURE_TEST_MAIN(TestSelectItemTool)
#include "tst_selectitemtool.moc"
