/*
 * Checks the picture settings panel: which selectors it shows for a picture's shape and source,
 * what it keeps from one run to the next, and how a change reaches a selected picture. The tests
 * use the panel alone, except one that puts it in an EditingDocument, where a click on a shape
 * button has to become one undo step. Destroying a changed panel writes its values to the settings
 * under ImageObjectSettings and a new panel reads them back, so destroying and recreating it plays
 * a restart of the program. For the same reason init() and cleanup() both clear that entry.
 */
#include "document/commandmanager.h"
#include "document/graphicsitem.h"
#include "document/graphicsobject.h"
#include "document/shadow.h"
#include "toolpanels/objectsettings/imageobjectsettings.h"
#include "toolpanels/selectors/colorselector.h"
#include "toolpanels/selectors/intselector.h"
#include "toolpanels/selectors/shadowselector.h"
#include "toolpanels/selectors/shapetypeselector.h"
#include "toolpanels/selectors/zindexselector.h"
#include "uilib/widgets/cbutton.h"

#include "../../widgettest.h"
#include "editingdocument.h"
#include "panelstest.h"
#include "selectorsbykey.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

QLatin1String key(const char *name)
{
    return QLatin1String(name);
}

// The panel's selectors by the key each one shows.
struct ImageSelectors : PanelsTest::SelectorsByKey
{
    // The indexes follow the order in which the panel creates its direct IntSelectors, so a
    // selector added between them shifts the ones after it. The other kinds are found by type
    // alone, which relies on the panel itself having just one of each.
    explicit ImageSelectors(ImageObjectSettings *panel)
    {
        const auto ints = panel->findChildren<IntSelector *>(QString(), Qt::FindDirectChildrenOnly);
        opacity = ints.at(0);
        roundedCorners = ints.at(1);
        count = ints.at(2);
        outlineSize = ints.at(3);
        shape = panel->findChild<ShapeTypeSelector *>();
        outlineColor = panel->findChild<ColorSelector *>();
        shadow = panel->findChild<ShadowSelector *>();
        zIndex = panel->findChild<ZIndexSelector *>();
        byKey = {{"Opacity", opacity},         {"RoundedCorners", roundedCorners}, {"Count", count},
                 {"OutlineSize", outlineSize}, {"ShapeType", shape},               {"OutlineColor", outlineColor},
                 {"Shadow", shadow},           {"ZIndex", zIndex}};
    }

    // The shape buttons: rectangle, ellipse, polygon, star.
    QList<CButton *> shapeButtons() const { return shape->findChildren<CButton *>(); }

    IntSelector *opacity, *roundedCorners, *count, *outlineSize;
    ShapeTypeSelector *shape;
    ColorSelector *outlineColor;
    ShadowSelector *shadow;
    ZIndexSelector *zIndex;
};

QImage imageTestPicture()
{
    // A new QImage of a given size starts with undefined pixels, hence the fill. The tests compare
    // properties, not the picture's content.
    QImage picture(80, 60, QImage::Format_ARGB32);
    picture.fill(Qt::yellow);
    return picture;
}

} // namespace

class TestImageObjectSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstRun();
    void selectorsForAPicture_data();
    void selectorsForAPicture();
    void keptShapeShowsItsSelectors();
    void shapeOfASelectedPictureIsUndoable();
    void shadowLastsOneRun();

private:
    // Some tests destroy this panel and create another, so selectors found earlier must not be
    // used after that.
    ImageObjectSettings *panel = nullptr;
};

void TestImageObjectSettings::initTestCase()
{
    qRegisterMetaType<QLatin1String>();
}

void TestImageObjectSettings::init()
{
    settingsProvider()->remove(QStringLiteral("ImageObjectSettings"));
    panel = ImageObjectSettings::instance();
}

void TestImageObjectSettings::cleanup()
{
    // Destroying comes first because it can write the kept values; clearing the entry before it
    // would leave them for the next test. After firstRun() the panel is already gone, so
    // destroyInstance() has to accept a second call.
    ImageObjectSettings::destroyInstance();
    settingsProvider()->remove(QStringLiteral("ImageObjectSettings"));
}

void TestImageObjectSettings::firstRun()
{
    ImageSelectors s(panel);
    QCOMPARE(panel->values(), ImageObjectSettings::defaultValues());
    QCOMPARE(s.opacity->value(), 100);
    QCOMPARE(s.count->value(), 3);
    QCOMPARE(s.outlineSize->value(), 0);
    QCOMPARE(s.outlineColor->color(), QColor(Qt::transparent));
    QVERIFY(s.shapeButtons().at(0)->isChecked());
    // An untouched panel leaves the settings file as it was.
    QSignalSpy written(settingsProvider(), &SettingsProvider::ImageObjectSettingsChanged);
    // Destroying is the moment when values are written, so the spy and the file are checked after
    // it. Nothing was edited, so neither may show an entry.
    ImageObjectSettings::destroyInstance();
    QCOMPARE(written.count(), 0);
    QVERIFY(!PanelsTest::storedInFile(QStringLiteral("ImageObjectSettings")).isValid());
}

void TestImageObjectSettings::selectorsForAPicture_data()
{
    QTest::addColumn<QVariant>("shape");
    QTest::addColumn<int>("source");
    QTest::addColumn<QStringList>("visible");
    const QStringList always{"Opacity", "ShapeType", "Shadow", "ZIndex"};
    const QStringList outline{"OutlineSize", "OutlineColor"};
    QTest::newRow("rectangle") << QVariant::fromValue(Enums::RectangleShape) << int(Enums::Path)
                               << always + outline + QStringList{"RoundedCorners"};
    // The box and polygon rows also vary the source: WebCam and Clipboard leave the selectors to
    // the shape, just as Path does.
    QTest::newRow("box") << QVariant::fromValue(Enums::BoxShape) << int(Enums::WebCam)
                         << always + outline + QStringList{"RoundedCorners"};
    QTest::newRow("ellipse") << QVariant::fromValue(Enums::EllipseShape) << int(Enums::Path) << always + outline;
    QTest::newRow("polygon") << QVariant::fromValue(Enums::PolygonShape) << int(Enums::Clipboard)
                             << always + outline + QStringList{"Count"};
    QTest::newRow("star") << QVariant::fromValue(Enums::StarShape) << int(Enums::Path)
                          << always + outline + QStringList{"Count"};
    QTest::newRow("no shape") << QVariant::fromValue(Enums::None) << int(Enums::Path) << always;
    QTest::newRow("custom shape") << QVariant::fromValue(Enums::CustomShape) << int(Enums::Path) << always;
    QTest::newRow("shape missing") << QVariant() << int(Enums::Path) << always;
    // The source wins over the shape here. A star from a file would show ShapeType, Count and the
    // outline pair, but a cut-out shows none of them, so this row cannot build on the common list.
    QTest::newRow("cut-out star") << QVariant::fromValue(Enums::StarShape) << int(Enums::CutOut)
                                  << QStringList{"Opacity", "Shadow", "ZIndex"};
}

void TestImageObjectSettings::selectorsForAPicture()
{
    QFETCH(QVariant, shape);
    QFETCH(int, source);
    QFETCH(QStringList, visible);
    ImageSelectors s(panel);
    QSignalSpy changed(panel, &AbstractSettings::changedValue);
    GraphicsObject picture(GraphicsObject::Item);
    if (shape.isValid())
        picture.setValue(key("ShapeType"), shape);
    picture.setValue(key("ImageSource"), QVariant::fromValue(Enums::ImageSource(source)));
    picture.setValue(key("Opacity"), 40);
    picture.setValue(key("Count"), 7);
    picture.setValue(key("OutlineColor"), QColor(Qt::blue));
    panel->setObject(&picture);

    QCOMPARE(s.visibleKeys(panel), PanelsTest::sortedKeys(visible));
    QCOMPARE(s.opacity->value(), 40);
    // Count is loaded even in rows where its selector is hidden, so it is right as soon as a
    // change of shape shows it.
    QCOMPARE(s.count->value(), 7);
    QCOMPARE(s.outlineColor->color(), QColor(Qt::blue));
    // Lets pending events run, so that a report sent late would still be counted.
    QTest::qWait(0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(panel->values(), ImageObjectSettings::defaultValues());
}

void TestImageObjectSettings::keptShapeShowsItsSelectors()
{
    // The panel made by init() has already read its settings, so it is replaced by one that starts
    // after the polygon and the count of 9 are stored.
    ImageObjectSettings::destroyInstance();
    Properties kept = ImageObjectSettings::defaultValues();
    kept.insert(key("ShapeType"), QVariant::fromValue(Enums::PolygonShape));
    kept.insert(key("Count"), 9);
    settingsProvider()->setImageObjectSettings(kept);
    panel = ImageObjectSettings::instance();
    ImageSelectors s(panel);

    // A picture first, then back to the kept values.
    GraphicsObject picture(GraphicsObject::Item);
    picture.setValue(key("ShapeType"), QVariant::fromValue(Enums::EllipseShape));
    picture.setValue(key("Count"), 4);
    panel->setObject(&picture);
    panel->setObject(nullptr);
    // The selectors follow the kept polygon, not the ellipse shown just before: Count is visible
    // again and reads 9 instead of the picture's 4.
    QCOMPARE(s.visibleKeys(panel),
             PanelsTest::sortedKeys({"Opacity", "ShapeType", "Shadow", "ZIndex", "Count", "OutlineSize", "OutlineColor"}));
    QCOMPARE(s.count->value(), 9);
    QVERIFY(s.shapeButtons().at(2)->isChecked());
}

void TestImageObjectSettings::shapeOfASelectedPictureIsUndoable()
{
    EditingDocument f;
    QCOMPARE(f.provider.panel(Enums::ImageSetting), panel);
    ImageSelectors s(panel);

    // Kept values are what the panel shows without a picture; new pictures keep their defaults.
    s.opacity->setIntValue(30);
    GraphicsItem *item = f.document.addImageItem(imageTestPicture(), Enums::Path, QStringLiteral("/pictures/a.png"));
    GraphicsObject *picture = item->object();
    QCOMPARE(picture->value(key("Opacity")).toInt(), 100);

    item->setSelected(true);
    QCOMPARE(f.document.selectedObject(), picture);
    panel->setObject(picture);
    QVERIFY(s.roundedCorners->isVisibleTo(panel));
    // The panel shows the picture's own 100, not the 30 kept a few steps earlier.
    QCOMPARE(s.opacity->value(), 100);

    QWidget window;
    (new QVBoxLayout(&window))->addWidget(panel);
    window.resize(340, 900);
    panel->show();
    QVERIFY(WidgetTest::showAndActivate(&window));
    QUndoStack *stack = f.document.commandManager()->mainStack();
    const int steps = stack->count();
    WidgetTest::click(s.shapeButtons().at(3));
    // The click may take effect only through the event loop, so the value is polled. Going from
    // rectangle to star then swaps RoundedCorners for Count, adds one undo command and becomes the
    // kept shape.
    QTRY_COMPARE(picture->value(key("ShapeType")).toInt(), int(Enums::StarShape));
    QVERIFY(s.count->isVisibleTo(panel));
    QVERIFY(!s.roundedCorners->isVisibleTo(panel));
    QCOMPARE(stack->count(), steps + 1);
    QCOMPARE(panel->values().value(key("ShapeType")).toInt(), int(Enums::StarShape));

    QVERIFY(PanelsTest::saveSettledGrab(&window, QStringLiteral("imageobjectsettings.png")));

    stack->undo();
    QCOMPARE(picture->value(key("ShapeType")).toInt(), int(Enums::RectangleShape));
    // Taken out of the local window before that window is destroyed, as it would delete the panel
    // with its other children.
    panel->setParent(CSystemTools::instance()->mainWindow());
}

// Opacity and an enabled shadow are both changed, and destroying the panel writes once. The stored
// opacity is the new 40, but the shadow is stored as 0, so a shadow set in one run does not come
// back in the next.
void TestImageObjectSettings::shadowLastsOneRun()
{
    ImageSelectors s(panel);
    s.opacity->setIntValue(40);
    Shadow::Data shadow;
    shadow.enabled = true;
    panel->setValue(key("Shadow"), Shadow::toVariant(shadow));
    QSignalSpy written(settingsProvider(), &SettingsProvider::ImageObjectSettingsChanged);
    ImageObjectSettings::destroyInstance();
    QCOMPARE(written.count(), 1);

    const Properties stored = PanelsTest::storedInFile(QStringLiteral("ImageObjectSettings")).value<Properties>();
    QCOMPARE(stored.value(key("Opacity")).toInt(), 40);
    QCOMPARE(stored.value(key("Shadow")), QVariant(0));

    // A second panel plays the next run and has to start with the stored 40 instead of the default
    // 100.
    panel = ImageObjectSettings::instance();
    QCOMPARE(ImageSelectors(panel).opacity->value(), 40);
}

// The class declares Q_OBJECT in a .cpp file, so the moc output has to be included after it for
// the test slots to be found.
OBJECT_SETTINGS_TEST_MAIN(TestImageObjectSettings)
#include "tst_imageobjectsettings.moc"
