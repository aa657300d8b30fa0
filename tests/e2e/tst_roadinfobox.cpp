// The gallery's file information box as a user meets it, with the X
// server's own pointer and keyboard: Ctrl+I in the viewer opens it, a press
// on the picture behind it closes it, and so does Escape pressed at once.

#include "roadsupport.h"

#include "app/application.h"
#include "app/mainwindow.h"
#include "dialogs/fileinfodialog.h"
#include "pages/gallery/librarypage.h"
#include "pages/gallery/viewer/viewimagewidget.h"

#include "../src/realinput.h"
#include "../src/widgettest.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

using namespace Road;

FileInfoDialog *shownFileInfo()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<FileInfoDialog *>(widget);
        if (dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Runs act inside the box's own event loop once the box is on the screen;
// shown tells that it came. A box that act leaves open is closed after it,
// so that the run goes on and the checks tell.
class WhenFileInfoShown
{
public:
    WhenFileInfoShown(bool *shown, std::function<void(FileInfoDialog *)> act)
    {
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, [this, shown, act] {
            FileInfoDialog *dialog = shownFileInfo();
            if (!dialog || !QTest::qWaitForWindowExposed(dialog))
                return;
            m_poll.stop();
            *shown = true;
            act(dialog);
            if (dialog->isVisible())
                dialog->done(0);
        });
        m_poll.start();
    }

private:
    QTimer m_poll;
};

bool closesSoon(FileInfoDialog *dialog)
{
    return QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 5000);
}

} // namespace

class RoadInfoBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void aPressOnThePictureBehindCloses();
    void escapeAtOnceCloses();

private:
    LibraryPage *library() const { return m_program->window->libraryPage(); }
    void pressCtrlI();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramWindow> m_program;
    WidgetTest::ServerInput m_input;
};

void RoadInfoBox::initTestCase()
{
    QVERIFY(m_input.isValid());
    QVERIFY(QDir::home().mkpath(QStringLiteral("Pictures")));
    m_dir.reset(new QTemporaryDir(QDir::homePath() + QStringLiteral("/Pictures/road-XXXXXX")));
    QVERIFY(m_dir->isValid());
    QImage picture(QSize(900, 600), QImage::Format_RGB32);
    picture.fill(QColor(60, 120, 190));
    QVERIFY(picture.save(m_dir->filePath("harbour.jpg")));
    QVERIFY(app()->init());
    m_program.reset(new ProgramWindow);
    QVERIFY(m_program->window && library());
    QVERIFY(showProgram(m_program->window));

    // As a picture given to the program opens it.
    emit app()->openGallery(m_dir->filePath("harbour.jpg"));
    QTRY_VERIFY(library()->isViewerOpen());
    QTRY_VERIFY_WITH_TIMEOUT(!library()->viewer()->currentImage().isNull(), 10000);
}

void RoadInfoBox::pressCtrlI()
{
    backToTheWindow(m_program->window);
    QVERIFY(m_input.keys({XK_Control_L, XK_i}));
}

void RoadInfoBox::aPressOnThePictureBehindCloses()
{
    bool shown = false;
    bool keptByInsidePress = false;
    bool closed = false;
    QString text;
    WhenFileInfoShown watch(&shown, [&](FileInfoDialog *dialog) {
        text = texts(dialog).join('|');
        screenshot(dialog, "roadinfobox-shown.png");
        // Presses on the box itself keep it.
        m_input.click(dialog->mapToGlobal(QPoint(dialog->width() / 2, dialog->height() / 2)));
        QTest::qWait(200);
        keptByInsidePress = dialog->isVisible();
        // The viewer's left edge, beside the box.
        ViewImageWidget *viewer = library()->viewer();
        const QPoint behind = viewer->mapToGlobal(QPoint(40, viewer->height() / 2));
        if (dialog->geometry().contains(behind))
            return;
        m_input.click(behind);
        closed = closesSoon(dialog);
    });
    pressCtrlI();
    QTRY_VERIFY(shown);
    QTRY_VERIFY(!shownFileInfo());
    QVERIFY2(text.contains("harbour.jpg"), qPrintable(text));
    QVERIFY(keptByInsidePress);
    QVERIFY(closed);
    // The press went to the box, not to the viewer, which would have closed.
    QVERIFY(library()->isViewerOpen());
}

void RoadInfoBox::escapeAtOnceCloses()
{
    bool shown = false;
    bool closed = false;
    WhenFileInfoShown watch(&shown, [&](FileInfoDialog *dialog) {
        m_input.keys({XK_Escape});
        closed = closesSoon(dialog);
    });
    pressCtrlI();
    QTRY_VERIFY(shown);
    QTRY_VERIFY(!shownFileInfo());
    QVERIFY(closed);
    QVERIFY(library()->isViewerOpen());
}

ROAD_TEST_MAIN(RoadInfoBox)

#include "tst_roadinfobox.moc"
