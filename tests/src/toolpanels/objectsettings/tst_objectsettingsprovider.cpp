/*
 * Tests how ObjectSettingsProvider widgets share one set of settings panels, with the main window
 * as the place where unshown panels wait. An object's "SettingType" picks the panel, a visible
 * provider takes it as a child, and an edit on the panel goes out through the valueChanged signal
 * of the providers. The polygon panel also keeps a table of values, read from the settings store
 * when the panel is made and written back on destruction if it changed. Deleting a provider
 * destroys the shared panels even if another provider is still alive, so the order of construction
 * and deletion matters in these tests.
 */
#include "document/graphicsobject.h"
#include "toolpanels/objectsettings/drawobjectsettings.h"
#include "toolpanels/objectsettings/imageobjectsettings.h"
#include "toolpanels/objectsettings/objectsettingsprovider.h"
#include "toolpanels/objectsettings/stickerobjectsettings.h"
#include "toolpanels/objectsettings/textobjectsettings.h"
#include "toolpanels/selectors/intselector.h"

#include "panelstest.h"

#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The store entry behind the polygon panel's kept values. A value left here by one test would
// become the starting table of the next.
const QString settingsKey = QStringLiteral("GraphicsObjectSettings");

// Wraps the pointer without copying the text, so the argument must outlive the result. The string
// literals passed here do.
QLatin1String key(const char *name)
{
    return QLatin1String(name);
}

// Takes a QVariant rather than the enum so that a test can also store a plain int, a text or an
// invalid value, which setObject() has to sort out.
void setSettingType(GraphicsObject *object, const QVariant &type)
{
    object->setValue(key("SettingType"), type);
}

// findChild() searches nested widgets too and returns the first match, so this holds only while
// the opacity selector is the first IntSelector found in the panel.
IntSelector *opacitySelector(AbstractSettings *panel)
{
    return panel->findChild<IntSelector *>();
}

} // namespace

class TestObjectSettingsProvider : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void panelsAreShared();
    void typeOfAnObject_data();
    void typeOfAnObject();
    void panelMovesBetweenProviders();
    void editsReachEveryProvider();
    void shutdownOrder_data();
    void shutdownOrder();
    void keptValuesWrittenOnlyWhenChanged();
    void storedTable_data();
    void storedTable();
};

void TestObjectSettingsProvider::initTestCase()
{
    // QSignalSpy records signal arguments as QVariants by their meta type, so the type of the key
    // argument has to be registered before a spy can hold it.
    qRegisterMetaType<QLatin1String>();
}

void TestObjectSettingsProvider::init()
{
    // Has to run before a test makes its provider, since the panel takes its kept values from this
    // entry when it is created.
    settingsProvider()->remove(settingsKey);
}

// Compares pointers, not contents: both providers must hand out the very object that the panel
// class returns from instance(), and NonSetting must give null.
void TestObjectSettingsProvider::panelsAreShared()
{
    ObjectSettingsProvider first;
    ObjectSettingsProvider second;
    QCOMPARE(first.type(), Enums::NonSetting);
    QVERIFY(!first.currentPanel());
    QVERIFY(!first.panel(Enums::NonSetting));
    QCOMPARE(first.panel(Enums::ImageSetting), ImageObjectSettings::instance());
    QCOMPARE(first.panel(Enums::StickerSetting), StickerObjectSettings::instance());
    QCOMPARE(first.panel(Enums::PolygonSetting), DrawObjectSettings::instance());
    QCOMPARE(first.panel(Enums::TextSetting), TextObjectSettings::instance());
    for (auto type : {Enums::ImageSetting, Enums::StickerSetting, Enums::PolygonSetting, Enums::TextSetting}) {
        QCOMPARE(second.panel(type), first.panel(type));
        // Nobody shows it yet: it waits in the main window.
        QCOMPARE(first.panel(type)->parentWidget(), CSystemTools::instance()->mainWindow());
        QVERIFY(first.panel(type)->isHidden());
    }
    first.setType(Enums::PolygonSetting);
    QCOMPARE(first.currentPanel(), DrawObjectSettings::instance());
    // Setting the type shows nothing by itself.
    QVERIFY(first.currentPanel()->isHidden());
}

// The type may be stored as the enum or as its int value. A missing or non-numeric value falls
// back to the image panel, whereas an explicit NonSetting is respected and leaves the provider
// without a panel.
void TestObjectSettingsProvider::typeOfAnObject_data()
{
    QTest::addColumn<QVariant>("settingType");
    QTest::addColumn<int>("type");
    QTest::newRow("shape") << QVariant::fromValue(Enums::PolygonSetting) << int(Enums::PolygonSetting);
    QTest::newRow("text") << QVariant::fromValue(Enums::TextSetting) << int(Enums::TextSetting);
    QTest::newRow("sticker as int") << QVariant(int(Enums::StickerSetting)) << int(Enums::StickerSetting);
    QTest::newRow("none given") << QVariant() << int(Enums::ImageSetting);
    QTest::newRow("not a number") << QVariant(QStringLiteral("shape")) << int(Enums::ImageSetting);
    QTest::newRow("no panel") << QVariant::fromValue(Enums::NonSetting) << int(Enums::NonSetting);
}

void TestObjectSettingsProvider::typeOfAnObject()
{
    QFETCH(QVariant, settingType);
    QFETCH(int, type);
    ObjectSettingsProvider provider;
    // Needed for the visibility check below: a child widget never counts as visible while its
    // parent is hidden.
    provider.show();
    GraphicsObject object(GraphicsObject::Item);
    setSettingType(&object, settingType);
    provider.setObject(&object);
    QCOMPARE(int(provider.type()), type);
    AbstractSettings *panel = provider.currentPanel();
    QCOMPARE(panel, provider.panel(Enums::SettingsType(type)));
    if (panel) {
        QCOMPARE(panel->parentWidget(), &provider);
        QVERIFY(panel->isVisible());
    }
}

// Follows the polygon panel by its parent widget, which tells who holds it: select after
// setObject(), then whichever page the stack shows, and the main window once the visible provider
// has no use for it.
void TestObjectSettingsProvider::panelMovesBetweenProviders()
{
    // Two tool panels in a stack, as in the side bar: one shown at a time.
    QWidget window;
    auto *stack = new QStackedWidget;
    auto *select = new ObjectSettingsProvider;
    auto *shapes = new ObjectSettingsProvider;
    stack->addWidget(select);
    stack->addWidget(shapes);
    (new QVBoxLayout(&window))->addWidget(stack);
    // The type is set without an object. As the second page, shapes stays hidden, so it only takes
    // the panel later, when the stack turns to it.
    shapes->setType(Enums::PolygonSetting);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    AbstractSettings *panel = select->panel(Enums::PolygonSetting);
    GraphicsObject shape(GraphicsObject::Item);
    setSettingType(&shape, QVariant::fromValue(Enums::PolygonSetting));
    shape.setValue(key("DrawingType"), QVariant::fromValue(Enums::RectangleDrawing));
    shape.setValue(key("Opacity"), 40);
    select->setObject(&shape);
    QCOMPARE(panel->parentWidget(), select);
    QVERIFY(panel->isVisible());
    QCOMPARE(opacitySelector(panel)->value(), 40);

    // A hidden provider does not take a panel that a visible one shows.
    ObjectSettingsProvider hidden;
    hidden.setObject(&shape);
    QCOMPARE(panel->parentWidget(), select);

    // Changing the page shows and hides the providers within this call, so the new parent can be
    // checked without waiting for events.
    stack->setCurrentWidget(shapes);
    QCOMPARE(panel->parentWidget(), shapes);
    QVERIFY(panel->isVisible());
    stack->setCurrentWidget(select);
    QCOMPARE(panel->parentWidget(), select);
    QVERIFY(panel->isVisible());

    // No object: the panel goes home and shows its kept values again.
    select->setObject(nullptr);
    QCOMPARE(select->type(), Enums::NonSetting);
    QVERIFY(!select->currentPanel());
    QCOMPARE(panel->parentWidget(), CSystemTools::instance()->mainWindow());
    QVERIFY(panel->isHidden());
    QCOMPARE(opacitySelector(panel)->value(), panel->values().value(key("Opacity")).toInt());
    // shapes still has the type it got at the start, so being shown is enough for it to fetch the
    // panel, this time from the main window instead of from select.
    stack->setCurrentWidget(shapes);
    QCOMPARE(panel->parentWidget(), shapes);
}

// Neither provider is shown or has a type, yet both must pass on what the shared panel reports.
// Two setValue() calls give two signals in each spy, in call order: Opacity with 40, then ZIndex
// with -1.
void TestObjectSettingsProvider::editsReachEveryProvider()
{
    ObjectSettingsProvider first;
    ObjectSettingsProvider second;
    QSignalSpy firstSpy(&first, &ObjectSettingsProvider::valueChanged);
    QSignalSpy secondSpy(&second, &ObjectSettingsProvider::valueChanged);
    AbstractSettings *panel = first.panel(Enums::StickerSetting);
    panel->setValue(key("Opacity"), 40);
    panel->setValue(key("ZIndex"), -1);
    for (QSignalSpy *spy : {&firstSpy, &secondSpy}) {
        QCOMPARE(spy->count(), 2);
        QCOMPARE(spy->at(0).at(0).value<QLatin1String>(), key("Opacity"));
        QCOMPARE(spy->at(0).at(1).toInt(), 40);
        QCOMPARE(spy->at(1).at(0).value<QLatin1String>(), key("ZIndex"));
        QCOMPARE(spy->at(1).at(1).toInt(), -1);
    }
    // A z-order step is never kept.
    QCOMPARE(panel->values(), Properties({{key("Opacity"), 40}}));
}

// The text in "first" picks the branch in shutdownOrder(). "main window" is the one handled by the
// final else, so a new row needs its own branch ahead of it.
void TestObjectSettingsProvider::shutdownOrder_data()
{
    QTest::addColumn<QString>("first");
    QTest::newRow("the provider showing the panel") << "holder";
    QTest::newRow("another provider") << "other";
    QTest::newRow("the main window") << "main window";
    QTest::newRow("the main window holding the providers") << "main window with providers";
}

// Destroys the widgets in different orders while a panel is in use. Whatever goes first, the four
// panels must end up deleted, the surviving providers must still accept calls, and the kept values
// must be written exactly once.
void TestObjectSettingsProvider::shutdownOrder()
{
    QFETCH(QString, first);
    // As in the program, the providers may sit in the main window beside the
    // panels that wait there.
    QWidget *parent = first == "main window with providers" ? CSystemTools::instance()->mainWindow() : nullptr;
    auto *other = new ObjectSettingsProvider(parent);
    auto *holder = new ObjectSettingsProvider(parent);
    holder->show();
    GraphicsObject shape(GraphicsObject::Item);
    setSettingType(&shape, QVariant::fromValue(Enums::PolygonSetting));
    holder->setObject(&shape);
    QPointer<AbstractSettings> panel = holder->panel(Enums::PolygonSetting);
    QCOMPARE(panel->parentWidget(), holder);
    // A QPointer turns null when its object is destroyed, which lets the test detect deleted
    // panels without touching freed memory.
    QList<QPointer<AbstractSettings>> panels;
    for (auto type : {Enums::ImageSetting, Enums::StickerSetting, Enums::PolygonSetting, Enums::TextSetting})
        panels.append(holder->panel(type));
    // Makes the kept table differ from the loaded one. An untouched panel writes nothing, so
    // without this edit the write count at the end would be 0 instead of 1.
    panel->setValue(key("Opacity"), 55);
    QSignalSpy written(settingsProvider(), &SettingsProvider::GraphicsObjectSettingsChanged);

    if (first == "holder") {
        delete holder;
        // The panels went with holder, and a surviving provider answers null instead of creating
        // new ones. The calls that follow have to work with no panel at all.
        QVERIFY(!other->panel(Enums::PolygonSetting));
        other->setObject(&shape);
        other->resetPanels();
        other->retranslate();
        delete other;
    } else if (first == "other") {
        delete other;
        // other was not showing anything, but its deletion still destroys the panel sitting inside
        // holder.
        QVERIFY(!holder->currentPanel());
        holder->setObject(nullptr);
        holder->resetPanels();
        delete holder;
    } else if (first == "main window with providers") {
        // Here both providers are children of the main window and die with it, so this branch must
        // not delete them itself.
        QPointer<ObjectSettingsProvider> gone = holder;
        delete CSystemTools::instance()->mainWindow();
        QVERIFY(!gone);
        CSystemTools::instance()->createMainWindow();
    } else {
        // Sends the panel back to the main window, so that deleting the window next destroys the
        // panel as its child while both providers live on.
        holder->setObject(nullptr);
        delete CSystemTools::instance()->mainWindow();
        QVERIFY(!panel);
        holder->resetPanels();
        delete holder;
        delete other;
        // The main window is shared by the tests, so it has to be rebuilt for the panels of later
        // ones to wait in.
        CSystemTools::instance()->createMainWindow();
        QVERIFY(CSystemTools::instance()->mainWindow());
    }
    for (const QPointer<AbstractSettings> &p : qAsConst(panels))
        QVERIFY(!p);
    // The kept values were written once, by whoever deleted the panel.
    QCOMPARE(written.count(), 1);
    QCOMPARE(written.at(0).at(0).value<Properties>().value(key("Opacity")).toInt(), 55);
}

// Each provider's lifetime stands for one run of the program: the panel loads its table, may be
// edited, and is destroyed with the provider.
void TestObjectSettingsProvider::keptValuesWrittenOnlyWhenChanged()
{
    QSignalSpy written(settingsProvider(), &SettingsProvider::GraphicsObjectSettingsChanged);
    { ObjectSettingsProvider untouched; }
    QCOMPARE(written.count(), 0);
    QVERIFY(!PanelsTest::storedInFile(settingsKey).isValid());

    Properties expected = DrawObjectSettings::defaultValues();
    expected.insert(key("Opacity"), 70);
    {
        ObjectSettingsProvider provider;
        // Changes the value through the control, as a user would, so the path from the selector to
        // the kept table is covered too.
        opacitySelector(provider.panel(Enums::PolygonSetting))->setIntValue(70);
    }
    // The write happens when the provider is destroyed, so this check has to stay outside the
    // block above.
    QCOMPARE(written.count(), 1);
    QCOMPARE(written.at(0).at(0).value<Properties>(), expected);
    const QVariant stored = PanelsTest::storedInFile(settingsKey);
    QVERIFY(stored.canConvert<Properties>());
    QCOMPARE(stored.value<Properties>(), expected);

    // The next run starts from it, and quitting untouched writes nothing.
    {
        ObjectSettingsProvider provider;
        AbstractSettings *panel = provider.panel(Enums::PolygonSetting);
        QCOMPARE(panel->values(), expected);
        QCOMPARE(opacitySelector(panel)->value(), 70);
        // Back and forth ends where it started.
        opacitySelector(panel)->setIntValue(20);
        // The kept opacity goes 70, 20, 70. The table again equals the loaded one, so nothing is
        // written and the count stays at 1; a flag raised by the first edit would fail here.
        opacitySelector(panel)->setIntValue(70);
    }
    QCOMPARE(written.count(), 1);
}

// Only a value that holds a Properties table counts as stored; nothing, a text or a number leaves
// the panel with its defaults.
void TestObjectSettingsProvider::storedTable_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<Properties>("kept");
    QTest::newRow("nothing") << QVariant() << DrawObjectSettings::defaultValues();
    QTest::newRow("a text") << QVariant(QStringLiteral("Opacity=30")) << DrawObjectSettings::defaultValues();
    QTest::newRow("a number") << QVariant(30) << DrawObjectSettings::defaultValues();
    // A stored table replaces the defaults as a whole.
    const Properties partial{{key("Opacity"), 30}, {key("FillColor"), QColor(Qt::red)}};
    QTest::newRow("a table") << QVariant::fromValue(partial) << partial;
}

void TestObjectSettingsProvider::storedTable()
{
    QFETCH(QVariant, stored);
    QFETCH(Properties, kept);
    // The row without a value relies on init() having removed the entry.
    if (stored.isValid())
        settingsProvider()->setValue(settingsKey, stored);
    ObjectSettingsProvider provider;
    AbstractSettings *panel = provider.panel(Enums::PolygonSetting);
    QCOMPARE(panel->values(), kept);
    // The loaded table must reach the control as well: 30 for the stored table, the default
    // opacity for the other rows.
    QCOMPARE(opacitySelector(panel)->value(), kept.value(key("Opacity")).toInt());
}

OBJECT_SETTINGS_TEST_MAIN(TestObjectSettingsProvider)
#include "tst_objectsettingsprovider.moc"
