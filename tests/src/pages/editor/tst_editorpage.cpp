/*
 * Runs the editor page through real documents and checks what reaches its side bar, footer, recent
 * files, layer list and save dialogs. One fixture, built in initTestCase, serves the whole run, so
 * the page, the document and the added panels carry over from test to test. Opening a picture
 * makes the application emit fileChanged, which the fixture passes to the page's setDocument; the
 * tests then read the results from the widgets. The slots run in declaration order, and the panel
 * check must come first, before bindsOnce adds a panel of its own. Boxes are answered through the
 * dialog seam, which cleanup resets.
 */
#include "app/recentsmodel.h"
#include "app/settingsprovider.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/graphicsitem.h"
#include "pages/editor/mainfooter.h"
#include "pages/layers/layeritemwidget.h"
#include "pages/layers/layerwidget.h"
#include "toolpanels/abstracttool.h"

#include "editorapptest.h"
#include "editorfixture.h"

#include <QSignalSpy>

using namespace EditorTest;

namespace {

// Counts its activations.
class CountingPanel : public AbstractTool
{
public:
    explicit CountingPanel(Enums::Tool tool)
        : AbstractTool(tool)
    {
    }
    void retranslate() override {}
    QString title() const override { return QString(); }
    void activate() override { ++activations; }

    int activations = 0;
};

// Gathers the text of every label under the footer, so a test can look for a name or size without
// knowing which label shows it. The match is on the whole text of a label.
QStringList footerTexts(EditorPage *page)
{
    QStringList texts;
    for (CWidgetText *label : page->findChild<MainFooter *>()->findChildren<CWidgetText *>())
        texts << label->text();
    return texts;
}

} // namespace

class TestEditorPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void panelsWithoutFilterEngine();
    void bindsOnce();
    void openedPictureReachesFooterAndRecents_data();
    void openedPictureReachesFooterAndRecents();
    void savedPictureReachesFooterAndRecents();
    void handToolDragsTheView();
    void layerRowSelectsItsObject();
    void layerRowOfObjectBeingMade();
    void saveCollage_data();
    void saveCollage();

private:
    std::unique_ptr<Fixture> f;
};

// Mouse and visibility checks need a window that is really on screen, so the run stops here if it
// is not exposed.
void TestEditorPage::initTestCase()
{
    f.reset(new Fixture);
    QVERIFY(QTest::qWaitForWindowExposed(&f->window));
}

// The answer handler is global to CDialog. A failed check leaves its test early, so the handler is
// dropped here and not at the end of each test.
void TestEditorPage::cleanup()
{
    CDialog::setExecAnswer(nullptr);
}

// Checks the side bar before any picture is opened: which panels exist without the filter engine,
// and what is shown for a tool that has none.
void TestEditorPage::panelsWithoutFilterEngine()
{
    const QMap<int, AbstractTool *> tools = f->sideBar->tools();
    QList<int> expected;
    for (Enums::Tool tool :
         {Enums::Tool::Select, Enums::Tool::Hand, Enums::Tool::SelectionArea, Enums::Tool::Draw,
          Enums::Tool::SmartEraser, Enums::Tool::AddImage, Enums::Tool::BackgroundChange, Enums::Tool::Retouching,
          Enums::Tool::Crop, Enums::Tool::Flip, Enums::Tool::Resize, Enums::Tool::Text, Enums::Tool::Blur,
          Enums::Tool::CollageMaker, Enums::Tool::Pen})
        expected << int(tool);
    // QMap returns its keys in ascending order, so the list above must follow the numeric order of
    // the enum, not the order of the buttons.
    QCOMPARE(tools.keys(), expected);
    for (auto panel = tools.cbegin(); panel != tools.cend(); ++panel)
        QCOMPARE(int(panel.value()->toolType()), panel.key());
    QCOMPARE(f->sideBar->currentTool(), int(Enums::Tool::Select));
    QVERIFY(tools.value(int(Enums::Tool::Select))->isVisible());

    // Filters without a panel: the empty page, and the layer list hidden.
    f->sideBar->setTool(int(Enums::Tool::Filters));
    QCOMPARE(f->sideBar->currentTool(), 0);
    // Later tests share this side bar, so it is left on a tool that has a panel.
    f->sideBar->setTool(int(Enums::Tool::Select));
}

// Binds the same document to the page several times and then counts the effect of one tool change.
// A connection made again at each binding would show as more than one activation.
void TestEditorPage::bindsOnce()
{
    f->open("photo.png");
    Document *doc = document();
    RenderEngine *scene = doc->scene();
    QVERIFY(scene);
    QCOMPARE(WorkplaceView::instance()->renderEngine(), scene);
    QCOMPARE(doc->tool(), Enums::Tool::Select);
    for (AbstractTool *panel : f->sideBar->tools())
        QCOMPARE(panel->document(), doc);

    // Binding directly and then by reopening the file covers both ways in; the second goes through
    // fileChanged.
    f->page->setDocument(doc);
    f->open("photo.png");

    // One tool change reaches the side bar once.
    auto *counting = new CountingPanel(Enums::Tool::PhotoFrame);
    f->sideBar->addTool(counting);
    doc->setTool(Enums::Tool::PhotoFrame);
    QCOMPARE(counting->activations, 1);
    // The scene must be the same object as before: reopening a picture reuses it, and the view
    // stays attached to it.
    doc->setTool(Enums::Tool::Select);
    QCOMPARE(doc->scene(), scene);
    QCOMPARE(WorkplaceView::instance()->renderEngine(), scene);
}

void TestEditorPage::openedPictureReachesFooterAndRecents_data()
{
    QTest::addColumn<bool>("programMade");
    QTest::newRow("file") << false;
    QTest::newRow("program-made picture") << true;
}

void TestEditorPage::openedPictureReachesFooterAndRecents()
{
    QFETCH(bool, programMade);

    RecentsModel *recents = app()->recentsModel();
    // The list is compared whole below, so entries from earlier tests must go first.
    recents->clear(true);
    f->open(programMade ? "New_image_1.png" : "holiday.png", programMade);
    QVERIFY(footerTexts(f->page).contains(programMade ? "New_image_1" : "holiday"));
    QVERIFY(footerTexts(f->page).contains("400x300"));
    const QStringList files = [&] {
        QStringList paths;
        for (const QFileInfo &file : recents->files())
            paths << file.absoluteFilePath();
        return paths;
    }();
    // A picture made by the program leaves the recent files empty; an ordinary file is their
    // single entry.
    QCOMPARE(files, programMade ? QStringList() : QStringList{f->picture("holiday.png")});

    // A new picture size reaches the footer at once.
    emit document()->resized(QSize(64, 48), false);
    QVERIFY(footerTexts(f->page).contains("64x48"));
}

void TestEditorPage::savedPictureReachesFooterAndRecents()
{
    f->open("holiday.png");
    // The "saved" folder is not made here, so saveTo has to create it.
    const QString target = f->dir.filePath("saved/evening.jpg");
    QVERIFY(app()->saveTo(target, "jpg", 85));
    QVERIFY(footerTexts(f->page).contains("evening"));
    QVERIFY(!footerTexts(f->page).contains("holiday"));
    // Earlier entries may still be in the list, so only the newest, at the front, is compared. On
    // an empty list value(0) gives an empty path and the check fails without a crash.
    QCOMPARE(app()->recentsModel()->files().value(0).absoluteFilePath(), target);
}

void TestEditorPage::handToolDragsTheView()
{
    f->open("photo.png");
    WorkplaceView *view = WorkplaceView::instance();
    QCOMPARE(view->dragMode(), QGraphicsView::NoDrag);
    // False means the page used the key itself and did not hand it on to its parent. The tool is
    // then waited for, as it may change a little later.
    QVERIFY(!f->keyReachesParent(Qt::Key_V));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Hand);
    QCOMPARE(view->dragMode(), QGraphicsView::ScrollHandDrag);
    QVERIFY(!f->keyReachesParent(Qt::Key_S));
    QTRY_COMPARE(document()->tool(), Enums::Tool::Select);
    QCOMPARE(view->dragMode(), QGraphicsView::NoDrag);
}

void TestEditorPage::layerRowSelectsItsObject()
{
    f->open("photo.png");
    QImage sticker(60, 40, QImage::Format_ARGB32);
    sticker.fill(Qt::red);
    GraphicsItem *item = document()->addImageItem(sticker, Enums::Path, f->picture("photo.png"));
    QVERIFY(item);
    LayerItemWidget *row = LayerWidget::instance()->findChild<LayerItemWidget *>();
    QVERIFY(row);
    // findChild returns the first row it meets, so this makes sure it belongs to the new item.
    QCOMPARE(row->object(), item);
    // Deselecting the item and leaving the Select tool makes the checks below depend on the row
    // alone.
    item->setSelected(false);
    document()->setTool(Enums::Tool::Crop);

    // Emitted by hand in place of a click on the row.
    emit LayerWidget::instance()->itemSelected(row);
    QCOMPARE(document()->tool(), Enums::Tool::Select);
    QCOMPARE(f->sideBar->currentTool(), int(Enums::Tool::Select));
    QVERIFY(item->isSelected());
}

void TestEditorPage::layerRowOfObjectBeingMade()
{
    f->open("photo.png");
    QImage picture(60, 40, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    GraphicsItem *item = document()->addImageItem(picture, Enums::Path, QString());
    LayerItemWidget *row = LayerWidget::instance()->findChild<LayerItemWidget *>();
    QCOMPARE(row->object(), item);
    item->setSelected(false);
    // With this flag set the row must do nothing: neither the tool nor the selection changes.
    // Without it, the same steps select the object, as in the test above.
    item->object()->setValue(QLatin1String("NewObjectFlag"), true);
    document()->setTool(Enums::Tool::Crop);

    emit LayerWidget::instance()->itemSelected(row);
    QCOMPARE(document()->tool(), Enums::Tool::Crop);
    QVERIFY(!item->isSelected());
}

// Each row gives the remembered answer, the answers to press and the class names of the dialogs
// expected, in order. An invalid QVariant means nothing is remembered, so the question comes
// first. The remembered 3 acts like pressing 3: it leads straight to the overwrite question
// without the NotificationWidget.
void TestEditorPage::saveCollage_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QStringList>("seen");

    QTest::newRow("save as") << QVariant() << QList<Answer>{press(2)}
                             << QStringList{"NotificationWidget", "SaveDialog"};
    QTest::newRow("into the file") << QVariant() << QList<Answer>{press(3)}
                                   << QStringList{"NotificationWidget", "CDialogMessage"};
    QTest::newRow("cancelled") << QVariant() << QList<Answer>{press(1)} << QStringList{"NotificationWidget"};
    // Its own remembered answer, apart from the save button's.
    QTest::newRow("remembered") << QVariant(3) << QList<Answer>{} << QStringList{"CDialogMessage"};
    // Its writer would drop the metadata: a new file at once.
    QTest::newRow("heic") << QVariant(3) << QList<Answer>{press(1)} << QStringList{"SaveDialog"};
}

void TestEditorPage::saveCollage()
{
    QFETCH(QVariant, stored);
    QFETCH(QList<Answer>, answers);
    QFETCH(QStringList, seen);

    f->open(QTest::currentDataTag() == QByteArray("heic") ? "phone.heic" : "photo.png");
    // The setting outlives a row, so each one starts without it and stores its own value if it has
    // one.
    settingsProvider()->remove("showDialogSaveOriginalFile");
    // The save button's remembered answer is set to a different value on purpose. If the collage
    // read this key, the first three rows would not see the NotificationWidget.
    settingsProvider()->setValue("showDialogSaveFile", 2);
    if (stored.isValid())
        settingsProvider()->setValue("showDialogSaveOriginalFile", stored);

    Answers asked(answers);
    emit f->toolBar->saveCollageClicked();
    QCOMPARE(asked.seen, seen);
    if (seen.last() == "CDialogMessage")
        QVERIFY(asked.texts.last().contains("Перезаписать существующий файл?"));
    settingsProvider()->remove("showDialogSaveFile");
}

EDITOR_APP_TEST_MAIN(TestEditorPage)

#include "tst_editorpage.moc"
