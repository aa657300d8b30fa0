// A sticker added through the add-image panel's picker while an image object
// is selected on the canvas, seen on the screen as a user sees it.

#include "../editorprogram.h"

#include "toolpanels/addimage/additemtool.h"
#include "toolpanels/addimage/selectitemwidget.h"
#include "toolpanels/addimage/stickerstackedwidget.h"
#include "uilib/widgets/cbuttongroup.h"

#include <QScreen>
#include <QStackedWidget>

using namespace EditorProgram;

namespace {

// The canvas as the screen shows it now.
QImage canvasOnScreen()
{
    QWidget *canvas = WorkplaceView::instance()->viewport();
    const QPoint at = canvas->mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), canvas->width(), canvas->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The canvas painted afresh.
QImage canvasPainted()
{
    return WorkplaceView::instance()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestStickerOverSelection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void handlesGoWithTheSelection();

private:
    QTemporaryDir m_dir;
};

void TestStickerOverSelection::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(page());
    QVERIFY(openPicture(m_dir));
}

void TestStickerOverSelection::handlesGoWithTheSelection()
{
    setTool(Enums::Tool::AddImage);
    auto *tool = panel<AddItemTool>(Enums::Tool::AddImage);
    QVERIFY(tool);
    QTRY_VERIFY(tool->isVisible());
    QImage photo(QSize(300, 200), QImage::Format_RGB32);
    photo.fill(QColor(30, 160, 60));
    GraphicsItem *image = document()->addImageItem(photo, Enums::Clipboard, QString());
    QVERIFY(image);
    QTRY_VERIFY(document()->selectedObject() == image->object());
    QTRY_VERIFY(canvasOnScreen() == canvasPainted());

    WidgetTest::click(tool->choicePage()->stickerButton());
    QTRY_COMPARE(tool->pages()->currentWidget(), static_cast<QWidget *>(tool->stickerPage()));
    CButton *fire = tool->stickerPage()->stickerGroup()->buttonByData(QStringLiteral(":/svg/stickers/fire.svg"));
    QVERIFY(fire);
    QTRY_VERIFY(fire->isVisible());
    WidgetTest::click(fire);
    QTRY_VERIFY(document()->selectedObject() && document()->selectedObject() != image->object());
    QTRY_COMPARE(tool->pages()->currentIndex(), 0);
    // No dot of the image's frame is left on the screen.
    QTRY_VERIFY(canvasOnScreen() == canvasPainted());
    QVERIFY(QGuiApplication::primaryScreen()->grabWindow(mainWindow()->winId()).save(
        QStringLiteral(SCREENSHOT_DIR "/sticker-over-selection.png")));
}

EDITOR_PICTURE_TEST_MAIN(TestStickerOverSelection)
#include "tst_stickeroverselection.moc"
