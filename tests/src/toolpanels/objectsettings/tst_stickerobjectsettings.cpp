/*
 * Tests the sticker panel, first alone and then joined to a document. It shows either the object
 * given to setObject() or, with none, its kept values, which start empty and grow with the user's
 * edits. Those kept values are applied to the next sticker added, while edits made with a sticker
 * selected change that sticker through the undo stack. A new panel is made for each test and
 * destroyed afterwards, so nothing kept leaks from one to the next.
 */
#include "document/commandmanager.h"
#include "document/graphicsitem.h"
#include "document/graphicsobject.h"
#include "document/shadow.h"
#include "toolpanels/objectsettings/stickerobjectsettings.h"
#include "toolpanels/selectors/intselector.h"
#include "toolpanels/selectors/shadowselector.h"
#include "toolpanels/selectors/zindexselector.h"
#include "uilib/widgets/cbutton.h"

#include "../../widgettest.h"
#include "editingdocument.h"
#include "panelstest.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

QLatin1String key(const char *name)
{
    return QLatin1String(name);
}

// Returns the shadow in the form objects store it; fields not set here keep the defaults of
// Shadow::Data.
QVariant enabledShadow(int blurRadius)
{
    Shadow::Data shadow;
    shadow.enabled = true;
    shadow.blurRadius = blurRadius;
    return Shadow::toVariant(shadow);
}

// Holds plain pointers to widgets owned by the panel, so it must not be used after the panel is
// destroyed.
struct StickerSelectors
{
    explicit StickerSelectors(StickerObjectSettings *panel)
    {
        // Looks at direct children only, so an IntSelector nested inside another selector cannot
        // be taken for the opacity one.
        opacity = panel->findChild<IntSelector *>(QString(), Qt::FindDirectChildrenOnly);
        shadow = panel->findChild<ShadowSelector *>();
        zIndex = panel->findChild<ZIndexSelector *>();
    }

    // The shadow's on and off box.
    CButton *shadowToggle() const { return shadow->findChildren<CButton *>().first(); }

    IntSelector *opacity;
    ShadowSelector *shadow;
    ZIndexSelector *zIndex;
};

} // namespace

class TestStickerObjectSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void aStickerShowsOnlyItsOpacity();
    void noStickerShowsTheKeptValues();
    void keptValuesGoToTheNextSticker();

private:
    StickerObjectSettings *panel = nullptr;
};

void TestStickerObjectSettings::initTestCase()
{
    qRegisterMetaType<QLatin1String>();
}

void TestStickerObjectSettings::init()
{
    panel = StickerObjectSettings::instance();
}

void TestStickerObjectSettings::cleanup()
{
    StickerObjectSettings::destroyInstance();
}

// The sticker's opacity of 40 reaches the selector, but its enabled shadow must not tick the
// shadow box. Showing an object is not an edit, so nothing is reported or kept.
void TestStickerObjectSettings::aStickerShowsOnlyItsOpacity()
{
    StickerSelectors s(panel);
    QVERIFY(panel->values().isEmpty());
    QCOMPARE(s.opacity->value(), 100);
    QSignalSpy changed(panel, &AbstractSettings::changedValue);

    GraphicsObject sticker(GraphicsObject::Item);
    sticker.setValue(key("Opacity"), 40);
    sticker.setValue(key("Shadow"), enabledShadow(16));
    panel->setObject(&sticker);
    QCOMPARE(s.opacity->value(), 40);
    QVERIFY(!s.shadowToggle()->isChecked());

    // A sticker without an opacity of its own leaves the selector as it was.
    GraphicsObject bare(GraphicsObject::Item);
    panel->setObject(&bare);
    QCOMPARE(s.opacity->value(), 40);
    // Runs pending events first, so a report that arrives late is counted too.
    QTest::qWait(0);
    QCOMPARE(changed.count(), 0);
    QVERIFY(panel->values().isEmpty());
}

// The selector goes from the kept 70 to the sticker's 20 and back to 70, which shows that
// selecting a sticker does not overwrite the kept value.
void TestStickerObjectSettings::noStickerShowsTheKeptValues()
{
    StickerSelectors s(panel);
    panel->setValue(key("Opacity"), 70);
    panel->setValue(key("Shadow"), enabledShadow(8));
    GraphicsObject sticker(GraphicsObject::Item);
    sticker.setValue(key("Opacity"), 20);
    panel->setObject(&sticker);
    QCOMPARE(s.opacity->value(), 20);

    panel->setObject(nullptr);
    QCOMPARE(s.opacity->value(), 70);
    QVERIFY(s.shadowToggle()->isChecked());
}

void TestStickerObjectSettings::keptValuesGoToTheNextSticker()
{
    EditingDocument f;
    // The rest depends on the document's provider using the same panel as this test.
    QCOMPARE(f.provider.panel(Enums::StickerSetting), panel);
    StickerSelectors s(panel);

    QWidget window;
    (new QVBoxLayout(&window))->addWidget(panel);
    window.resize(340, 600);
    panel->show();
    QVERIFY(WidgetTest::showAndActivate(&window));

    QSignalSpy changed(panel, &AbstractSettings::changedValue);
    s.opacity->setIntValue(70);
    WidgetTest::click(s.shadowToggle());
    QTRY_COMPARE(changed.count(), 2);
    QCOMPARE(changed.last().at(0).value<QLatin1String>(), key("Shadow"));
    // Emits the button's signal directly, without a mouse event. The z-order step is reported like
    // an edit but must stay out of the kept values.
    emit s.zIndex->findChildren<CButton *>().at(1)->clicked();
    QCOMPARE(changed.last().at(0).value<QLatin1String>(), key("ZIndex"));
    QVERIFY(!panel->values().contains(key("ZIndex")));

    GraphicsItem *item = f.document.addStickerItem(QStringLiteral(":/svg/stickers/yes.svg"));
    GraphicsObject *sticker = item->object();
    QCOMPARE(sticker->value(key("Opacity")).toInt(), 70);
    QVERIFY(Shadow::fromVariant(sticker->value(key("Shadow"))).enabled);

    // Edits of a selected sticker are undoable.
    item->setSelected(true);
    QCOMPARE(f.document.selectedObject(), sticker);
    panel->setObject(sticker);
    QUndoStack *stack = f.document.commandManager()->mainStack();
    const int steps = stack->count();
    // One edit from 70 to 25 must add exactly one undo step, and undoing it below brings 70 back.
    s.opacity->setIntValue(25);
    QCOMPARE(sticker->value(key("Opacity")).toInt(), 25);
    QCOMPARE(stack->count(), steps + 1);

    QVERIFY(PanelsTest::saveSettledGrab(&window, QStringLiteral("stickerobjectsettings.png")));
    stack->undo();
    QCOMPARE(sticker->value(key("Opacity")).toInt(), 70);
    // The local window deletes its children when it goes out of scope, so the panel is moved out
    // of it first.
    panel->setParent(CSystemTools::instance()->mainWindow());
}

OBJECT_SETTINGS_TEST_MAIN(TestStickerObjectSettings)
#include "tst_stickerobjectsettings.moc"
