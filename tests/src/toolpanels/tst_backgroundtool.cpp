// The background change panel as the editor page's side bar shows it.

#include "toolpanels/background/backgroundpage1.h"
#include "toolpanels/background/backgroundpage2.h"
#include "toolpanels/background/backgroundtool.h"
#include "toolpanels/filters/previewwidget.h"
#include "toolpanels/selectors/intselector.h"
#include "uilib/widgets/cwidgettexticon.h"

#include "../pages/editor/editorapptest.h"
#include "../pages/editor/editorfixture.h"
#include "../filedialogshown.h"
#include "../widgettest.h"

#include <QFileDialog>
#include <QStackedWidget>
#include <QUndoStack>

#include <memory>

using namespace EditorTest;

namespace {

// Answers the next file dialog shown: picks path, or cancels for an empty one.
class NextFileDialog
{
public:
    // The handler is in place as soon as the object exists, so build it before the click that
    // opens the dialog. The lambda keeps this object's address, so the object must stay where it
    // was built until the dialog is answered.
    explicit NextFileDialog(const QString &path)
        : m_shown([this, path](QFileDialog *dialog) {
            // Title and filters are read while the dialog is still waiting for its answer.
            caption = dialog->windowTitle();
            filters = dialog->nameFilters();
            WidgetTest::pickOrCancel(dialog, path);
            // Set last, so whoever waits for it finds caption and filters already filled.
            answered = true;
        })
    {
    }

    bool answered = false;
    QString caption;
    QStringList filters;

private:
    // Declared last on purpose: members are built in order and destroyed in reverse, so the fields
    // the lambda writes exist for as long as the handler does.
    WidgetTest::WhenFileDialogShown m_shown;
};

} // namespace

// The slots run in the order declared and share one window and one panel, so each starts from the
// state the one before left. stepsBackAndForth() ends on the first step, which
// backgroundPictureLoadedAndRemoved() needs because it clicks the continue button at once.
class TestBackgroundTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stepsBackAndForth();
    void backgroundPictureLoadedAndRemoved();
    void controlsPushNothing();

private:
    // Looks the panel up by its tool number on each call, and gives null when there is no such
    // entry or it is of another type. initTestCase() checks for that once; the other tests use the
    // result unchecked.
    BackgroundTool *panel() const
    {
        return qobject_cast<BackgroundTool *>(f->sideBar->tools().value(int(Enums::Tool::BackgroundChange)));
    }
    void load(const QString &path);

    // Empty until initTestCase() fills it; panel() and load() dereference it without a check.
    std::unique_ptr<Fixture> f;
};

void TestBackgroundTool::initTestCase()
{
    f.reset(new Fixture);
    QVERIFY(QTest::qWaitForWindowExposed(&f->window));
    f->open("p.png");
    // No tool-bar button leads here: the document's tool does.
    document()->setTool(Enums::Tool::BackgroundChange);
    QVERIFY(panel());
    QTRY_VERIFY(panel()->isVisible());
    QCOMPARE(f->sideBar->currentTool(), int(Enums::Tool::BackgroundChange));
    QCOMPARE(panel()->title(), QString("Изменение фона"));
    QCOMPARE(panel()->subtitle()->text(), QString("Выделить передний план"));
    QCOMPARE(panel()->stepIndicator()->subText(), QString("/2"));
}

void TestBackgroundTool::stepsBackAndForth()
{
    BackgroundTool *tool = panel();
    // The casts give both sides of the comparison the same type, which QCOMPARE needs.
    QCOMPARE(tool->pages()->currentWidget(), static_cast<QWidget *>(tool->selectionPage()));
    QVERIFY(tool->backButton()->isHidden());
    QCOMPARE(tool->stepIndicator()->text(), QString("1"));

    CButton *next = tool->selectionPage()->continueButton();
    QCOMPARE(next->text(), QString("Продолжить"));
    // The second round shows that coming back leaves the continue button working.
    for (int round = 0; round < 2; ++round) {
        WidgetTest::click(next);
        QTRY_COMPARE(tool->pages()->currentWidget(), static_cast<QWidget *>(tool->backgroundPage()));
        QVERIFY(tool->backButton()->isVisible());
        QCOMPARE(tool->stepIndicator()->text(), QString("2"));
        QCOMPARE(tool->subtitle()->text(), QString("Выделить передний план"));

        WidgetTest::click(tool->backButton());
        QTRY_COMPARE(tool->pages()->currentWidget(), static_cast<QWidget *>(tool->selectionPage()));
        QVERIFY(tool->backButton()->isHidden());
        QCOMPARE(tool->stepIndicator()->text(), QString("1"));
    }
}

// Clicks the load button and answers the dialog with path; an empty path cancels it. The answer
// lives only for this call, so each load has its own.
void TestBackgroundTool::load(const QString &path)
{
    NextFileDialog answer(path);
    WidgetTest::click(panel()->backgroundPage()->loadButton());
    QTRY_VERIFY(answer.answered);
    QCOMPARE(answer.caption, QString("Open File"));
    QCOMPARE(answer.filters, QStringList{"Image Files (*.png *.jpg *.bmp)"});
    // The dialog may have taken the activation, so the window gets it back before the caller
    // clicks again.
    f->window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f->window));
}

void TestBackgroundTool::backgroundPictureLoadedAndRemoved()
{
    BackgroundTool *tool = panel();
    WidgetTest::click(tool->selectionPage()->continueButton());
    QTRY_VERIFY(tool->backgroundPage()->isVisible());
    BackgroundPage2 *page = tool->backgroundPage();
    CButton *loadButton = page->loadButton();
    PreviewWidget *preview = page->preview();
    QCOMPARE(loadButton->text(), QString("Загрузить изображение"));
    QVERIFY(preview->isHidden() && page->removeButton()->isHidden());

    // A cancelled dialog changes nothing.
    load(QString());
    QVERIFY(preview->isHidden() && page->removeButton()->isHidden());
    QCOMPARE(loadButton->text(), QString("Загрузить изображение"));

    // The sizes differ, 300 x 150 against 100 x 200, so the size alone tells which picture the
    // preview holds. That also suits the JPEG, whose pixels need not survive saving exactly.
    QImage wide(300, 150, QImage::Format_RGB32);
    wide.fill(Qt::darkGreen);
    QImage tall(100, 200, QImage::Format_RGB32);
    tall.fill(Qt::darkRed);
    const QString widePath = f->dir.filePath("wide.png");
    const QString tallPath = f->dir.filePath("tall.jpg");
    QVERIFY(wide.save(widePath) && tall.save(tallPath));

    load(widePath);
    QTRY_VERIFY(preview->isVisible());
    QVERIFY(page->removeButton()->isVisible());
    QCOMPARE(loadButton->text(), QString("Загрузить заново"));
    QCOMPARE(preview->image().size(), wide.size());
    QVERIFY(preview->isChecked());

    // Another picture replaces the first.
    load(tallPath);
    // The preview was already visible, so waiting for that would prove nothing: the new picture
    // has to be there when load() returns.
    QCOMPARE(preview->image().size(), tall.size());
    QVERIFY(f->window.grab().save(QStringLiteral(SCREENSHOT_DIR "/backgroundtool-step2.png")));

    WidgetTest::click(page->removeButton());
    QTRY_VERIFY(preview->isHidden());
    QVERIFY(page->removeButton()->isHidden());
    QVERIFY(preview->image().isNull());
    QCOMPARE(loadButton->text(), QString("Загрузить изображение"));

    // What does not read as a picture still shows the preview, empty.
    const QString notes = f->dir.filePath("notes.png");
    // The name passes the dialog's filter while the content is plain text, so only the reading
    // fails.
    QFile file(notes);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a picture") > 0);
    // Closing writes out the buffered bytes before the page reads the file.
    file.close();
    load(notes);
    QTRY_VERIFY(preview->isVisible());
    QVERIFY(preview->image().isNull());
    QCOMPARE(loadButton->text(), QString("Загрузить заново"));
    WidgetTest::click(page->removeButton());
    QTRY_VERIFY(preview->isHidden());
}

void TestBackgroundTool::controlsPushNothing()
{
    BackgroundTool *tool = panel();
    // A later change to the document's image leaves this copy as it was, since QImage detaches on
    // writing.
    const QImage before = document()->rootObject()->value(QLatin1String("Image")).value<QImage>();
    QUndoStack *undo = document()->commandManager()->mainStack();
    const int steps = undo->count();
    for (QWidget *page : {static_cast<QWidget *>(tool->selectionPage()), static_cast<QWidget *>(tool->backgroundPage())}) {
        for (IntSelector *selector : page->findChildren<IntSelector *>())
            selector->setIntValue(7);
        for (CButton *button : page->findChildren<CButton *>()) {
            // The load button's dialog is cancelled; continue changes the step.
            if (button == tool->backgroundPage()->loadButton() || button == tool->selectionPage()->continueButton())
                continue;
            // The signal is emitted directly because one of the two pages is always hidden, and a
            // mouse click would not reach its buttons.
            emit button->clicked();
        }
    }
    // Gives changes that arrive through the event loop a chance to show up before the comparisons.
    QTest::qWait(50);
    QCOMPARE(undo->count(), steps);
    QVERIFY(!document()->isModified());
    // The pixels are compared as well, since a change made past the undo stack would leave the
    // count alone.
    QCOMPARE(document()->rootObject()->value(QLatin1String("Image")).value<QImage>(), before);
    QCOMPARE(document()->tool(), Enums::Tool::BackgroundChange);
}

EDITOR_APP_TEST_MAIN(TestBackgroundTool)

#include "tst_backgroundtool.moc"
