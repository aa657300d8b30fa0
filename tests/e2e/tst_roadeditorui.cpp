// The editor page as a user touches it: the colour pop-up of a panel's colour
// row opens beside the side bar, and a picture opened from the collage maker
// gives the tool bar back its copy and save and the file menu its saving.

#include "roadsupport.h"

#include "app/application.h"
#include "app/hotkey.h"
#include "app/mainwindow.h"
#include "dialogs/color/colorbutton.h"
#include "document/document.h"
#include "pages/editor/editorpage.h"
#include "pages/editor/maintoolbar.h"
#include "pages/editor/sidebar.h"
#include "toolpanels/selectors/colorselector.h"
#include "toolpanels/widgets/shrinkablebutton.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cbuttonmenuitem.h"
#include "uilib/windows/cwindowmenu.h"

#include "../src/colordialogshown.h"
#include "../src/widgettest.h"

#include <QDir>
#include <QScreen>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace Road;
using WidgetTest::shownColorDialog;

// Returns the path of the written file, or an empty string when saving failed, so callers test the
// result with isEmpty().
QString writePicture(const QTemporaryDir &dir, const QString &name, const QColor &colour)
{
    QImage image(QSize(900, 600), QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    return image.save(path) ? path : QString();
}

} // namespace

// The slots run in the order declared and share one program window, so the second test starts with
// whatever picture and tool the first one left.
class RoadEditorUi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void colourPopupBesideTheSideBar();
    void nextPictureLeavesCollageMode();

private:
    // Looked up through the page at each call, so these need m_program, which initTestCase() sets.
    MainToolBar *toolBar() const { return m_program->page->findChild<MainToolBar *>(); }
    SideBar *sideBar() const { return m_program->page->findChild<SideBar *>(); }
    // Of the bar's right end, not the file menu's rows of the same name.
    CButton *saveAreaButton(const QString &text) const
    {
        // The tooltip is compared as well, so a button whose text() is not the full name can still
        // be found. Both comparisons are exact: "Сохранить" does not match "Сохранить коллаж".
        // Hidden buttons are found too, and null means no match.
        for (ShrinkableButton *button : toolBar()->findChildren<ShrinkableButton *>()) {
            if (button->text() == text || button->toolTip() == text)
                return button;
        }
        return nullptr;
    }

    // Declared before the program and so destroyed after it, which keeps the pictures on disk for
    // as long as the program lives.
    QTemporaryDir m_dir;
    std::unique_ptr<ProgramWindow> m_program;
};

void RoadEditorUi::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString first = writePicture(m_dir, "first.png", QColor(60, 120, 190));
    QVERIFY(!first.isEmpty());
    QVERIFY(app()->init());
    m_program.reset(new ProgramWindow);
    QVERIFY(m_program->window && m_program->page);
    // The size a first run gets.
    QVERIFY(WidgetTest::showAndActivate(m_program->window));
    app()->openFile(first);
    QTRY_VERIFY(m_program->page->isVisible());
}

// Runs after each test function, a failed one included, so a colour dialog left open by a check
// that returned early doesn't stand in the way of the next test.
void RoadEditorUi::cleanup()
{
    if (ColorDialog *dialog = shownColorDialog())
        dialog->close();
    CDialog::setExecAnswer(nullptr);
}

void RoadEditorUi::colourPopupBesideTheSideBar()
{
    WidgetTest::click(toolButton(m_program->page, HotKey::KI_Pen_Tool));
    QTRY_COMPARE(sideBar()->currentTool(), int(Enums::Tool::Pen));
    ColorSelector *row = nullptr;
    // The side bar can hold colour rows that are not on show, so visibility picks the one the user
    // sees. With several visible, the last one found is used.
    for (ColorSelector *selector : sideBar()->findChildren<ColorSelector *>()) {
        if (selector->isVisible())
            row = selector;
    }
    QVERIFY(row);
    // The custom colour button, made before the palette's.
    ColorButton *custom = row->findChild<ColorButton *>();
    QVERIFY(custom && custom->isVisible());

    WidgetTest::openColorDialogBeside(custom, sideBar());
    // A failure in the helper returns only from the helper. Without this stop, the next line could
    // call geometry() on a dialog that never opened.
    if (QTest::currentTestFailed())
        return;
    // Both are geometries of windows in screen coordinates, so they compare directly: the pop-up
    // must lie wholly within the program's window.
    QVERIFY(m_program->window->geometry().contains(shownColorDialog()->geometry()));
    // The pop-up is a window of its own: the screen shows it with the program.
    QVERIFY(QDir().mkpath(QStringLiteral(SCREENSHOT_DIR)));
    const QString shot = QStringLiteral(SCREENSHOT_DIR "/roadeditorui-colour-popup.png");
    // Window 0 stands for the whole screen, so the picture holds both windows.
    QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(shot));
}

void RoadEditorUi::nextPictureLeavesCollageMode()
{
    const QString next = writePicture(m_dir, "next.png", QColor(200, 120, 60));
    QVERIFY(!next.isEmpty());
    // All three are fetched before the mode changes, since hidden buttons can be found as well.
    // The rest of the test then watches the visibility of the same objects.
    CButton *saveCollage = saveAreaButton("Сохранить коллаж");
    CButton *save = saveAreaButton("Сохранить");
    CButton *copy = saveAreaButton("Копировать");
    QVERIFY(saveCollage && save && copy);

    WidgetTest::click(toolButton(m_program->page, HotKey::KI_Collage_Maker));
    QTRY_COMPARE(document()->tool(), Enums::Tool::CollageMaker);
    QTRY_VERIFY(saveCollage->isVisible());
    // Collage mode swaps the buttons: this proves that the plain save was really away, so that its
    // return further down means something.
    QVERIFY(!save->isVisible());

    openPictureByKey(m_program->page, m_program->window, next);
    // Compared at once, without waiting: the tool must already be Select when openPictureByKey()
    // returns.
    QCOMPARE(document()->tool(), Enums::Tool::Select);
    QTRY_VERIFY(save->isVisible());
    QVERIFY(copy->isVisible());
    QVERIFY(!saveCollage->isVisible());

    CButtonMenuItem *fileButton = nullptr;
    for (CButtonMenuItem *item : toolBar()->findChildren<CButtonMenuItem *>()) {
        if (item->text() == "Файл")
            fileButton = item;
    }
    QVERIFY(fileButton);
    WidgetTest::click(fileButton);
    CWindowMenu *menu = fileButton->menu();
    QTRY_VERIFY(menu->isVisible());
    // Searched within the menu only, and it has to be enabled as well as visible, since a row can
    // be on show and still refuse a click.
    CButton *saveAs = buttonNamed(menu, "Сохранить как…");
    QVERIFY(saveAs && saveAs->isVisible());
    QVERIFY(saveAs->isEnabled());
    const QString shot = QStringLiteral(SCREENSHOT_DIR "/roadeditorui-file-menu.png");
    QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(shot));
    // A second click on the same button closes the menu, so the test doesn't end with it open over
    // the window.
    WidgetTest::click(fileButton);
    QTRY_VERIFY(!menu->isVisible());
}

ROAD_TEST_MAIN(RoadEditorUi)
#include "tst_roadeditorui.moc"
