// The area selection on the program's window, as a user walks it: "invert"
// with nothing selected selects nothing, so a click on the picture brings no
// bar and Delete removes nothing; a drawn selection is still removed by it.

#include "app/application.h"
#include "app/hotkey.h"
#include "app/mainwindow.h"
#include "canvas/controls/controlareaselection.h"
#include "canvas/renderengine.h"
#include "canvas/workplaceview.h"
#include "document/commandmanager.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "pages/editor/editorpage.h"
#include "pages/editor/sidebar.h"
#include "pages/home/homepage.h"
#include "pages/home/mainhomewidget.h"
#include "toolpanels/abstracttool.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/cdialog.h"
#include "uilib/windows/cdialogmessage.h"

#include "roadsupport.h"
#include "../src/widgettest.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>

#include <memory>

namespace {

using namespace Road;

QImage picture(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(60 + x % 150, 90 + y % 120, 170));
    }
    return image;
}

QImage rootImage()
{
    return document()->rootObject()->valueAs<QImage>(QLatin1String("Image"));
}

// A key typed into the widget that has the keyboard focus.
void typeKey(Qt::Key key)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key);
}

} // namespace

class RoadSelection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void invertingNothingSelectsNothing();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ProgramWindow> m_program;
};

void RoadSelection::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath("meadow.png");
    QVERIFY(picture(QSize(800, 600)).save(path));
    QVERIFY(app()->init());
    m_program.reset(new ProgramWindow);
    QVERIFY(m_program->window && m_program->page);
    QVERIFY(showProgram(m_program->window));

    // Opened from the start page, as a user starts.
    bool asked = false;
    WhenFileDialogShown choose(pickFile(path, &asked));
    CButton *open = m_program->window->homePage()->dropArea()->buttons().value(0);
    QVERIFY(open);
    WidgetTest::click(open);
    QTRY_VERIFY(asked);
    QTRY_COMPARE(m_program->currentPage(), static_cast<QWidget *>(m_program->page.data()));
    QCOMPARE(QDir::cleanPath(document()->filePath()), QDir::cleanPath(path));
    backToTheWindow(m_program->window);
}

void RoadSelection::invertingNothingSelectsNothing()
{
    const QImage before = rootImage();
    WidgetTest::click(toolButton(m_program->page, HotKey::KI_Selection_Area));
    QTRY_COMPARE(document()->tool(), Enums::Tool::SelectionArea);
    AbstractTool *panel = m_program->page->findChild<SideBar *>()->tools().value(int(Enums::Tool::SelectionArea));
    QTRY_VERIFY(panel->isVisible());
    auto *area = qobject_cast<ControlAreaSelection *>(
        document()->scene()->control(AbstractControl::ControlAreaSelectionId));
    QVERIFY(area);
    QVERIFY(!area->isVisible());

    CButton *invert = buttonNamed(panel, "Инвертировать выделение");
    QVERIFY(invert && invert->isVisible());
    QSignalSpy inverted(invert, &CButton::clicked);
    WidgetTest::click(invert);
    QTRY_COMPARE(inverted.count(), 1);

    // A click on the picture selects nothing, and Delete has nothing to
    // remove from it: with no selection the key offers to delete the file,
    // which the user declines.
    WorkplaceView *view = WorkplaceView::instance();
    QUndoStack *history = document()->commandManager()->mainStack();
    const int done = history->index();
    WidgetTest::click(view->viewport(), view->mapFromScene(QPointF(400, 300)));
    QVERIFY(!area->isVisible());
    QVERIFY(!area->isBarVisible());
    QStringList asked;
    CDialog::setExecAnswer([&asked](CDialog *dialog) {
        auto *box = qobject_cast<CDialogMessage *>(dialog);
        asked << (box ? box->messageLabel()->text() : QString());
        return 1;
    });
    typeKey(Qt::Key_Delete);
    CDialog::setExecAnswer(nullptr);
    QCOMPARE(history->index(), done);
    QCOMPARE(rootImage(), before);
    for (const QString &question : asked)
        QVERIFY2(question.contains(QStringLiteral("удалить этот файл")), qPrintable(question));
    QVERIFY(QFileInfo::exists(document()->filePath()));
    QVERIFY(Road::screenshot(m_program->window, "roadselection-invertednothing.png"));

    // The same key removes a selection drawn on the picture.
    dragInSteps(view->viewport(), view->mapFromScene(QPointF(200, 150)), view->mapFromScene(QPointF(500, 400)), 6);
    QTRY_VERIFY(area->isBarVisible());
    typeKey(Qt::Key_Delete);
    QTRY_COMPARE(history->index(), done + 1);
    QCOMPARE(qAlpha(rootImage().pixel(350, 275)), 0);
    QCOMPARE(rootImage().pixel(100, 100), before.pixel(100, 100));
}

ROAD_TEST_MAIN(RoadSelection)

#include "tst_roadselection.moc"
