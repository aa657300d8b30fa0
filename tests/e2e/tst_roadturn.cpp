// Turning a camera's JPEG in the gallery's viewer by its turn button, as a
// user does: the file on disk is turned, and keeps its tags and its colour
// profile.

#include "roadsupport.h"

#include "app/application.h"
#include "app/mainwindow.h"
#include "pages/gallery/librarypage.h"
#include "pages/gallery/viewer/viewimagebar.h"
#include "pages/gallery/viewer/viewimagewidget.h"
#include "uilib/widgets/cbutton.h"

#include "../src/pages/gallery/taggedjpeg.h"
#include "../src/pages/gallery/testpictures.h"
#include "../src/widgettest.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace Road;

QImage readUpright(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace

class RoadTurn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void turnButtonTurnsTheFileAndKeepsItsTags();

private:
    LibraryPage *library() const { return m_program->window->libraryPage(); }
    QString file(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramWindow> m_program;
};

void RoadTurn::initTestCase()
{
    QVERIFY(QDir::home().mkpath(QStringLiteral("Pictures")));
    m_dir.reset(new QTemporaryDir(QDir::homePath() + QStringLiteral("/Pictures/road-XXXXXX")));
    QVERIFY(m_dir->isValid());
    // Left half red, right half blue.
    QVERIFY(TaggedJpeg::write(file("camera.jpg"), TestPictures::halves(QSize(640, 480)), TaggedJpeg::cameraTags()));
    QVERIFY(app()->init());
    m_program.reset(new ProgramWindow);
    QVERIFY(m_program->window && library());
    m_program->window->resize(1600, 900);
    QVERIFY(WidgetTest::showAndActivate(m_program->window));
}

void RoadTurn::turnButtonTurnsTheFileAndKeepsItsTags()
{
    // As a picture given to the program opens it.
    emit app()->openGallery(file("camera.jpg"));
    QTRY_VERIFY(library()->isViewerOpen());
    ViewImageWidget *viewer = library()->viewer();
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->currentImage().isNull(), 10000);
    // Shown at the screen's size, in the picture's proportions.
    QCOMPARE(viewer->currentImage().size().scaled(640, 640, Qt::KeepAspectRatio), QSize(640, 480));

    CButton *turnRight = library()->viewerBar()->button(ViewImageBar::RotateRight);
    QTRY_VERIFY(turnRight->isEnabled());
    WidgetTest::click(turnRight);

    // Turned right: the red half is on top.
    QTRY_COMPARE_WITH_TIMEOUT(QImageReader(file("camera.jpg")).size(), QSize(480, 640), 10000);
    const QImage turned = readUpright(file("camera.jpg"));
    QCOMPARE(turned.size(), QSize(480, 640));
    QVERIFY(TestPictures::isRed(TestPictures::upperColour(turned)));
    QVERIFY(TestPictures::isBlue(TestPictures::lowerColour(turned)));
    QCOMPARE(TaggedJpeg::read(file("camera.jpg")), TaggedJpeg::cameraTags());

    // The viewer shows it turned.
    QTRY_COMPARE_WITH_TIMEOUT(viewer->currentImage().size().scaled(640, 640, Qt::KeepAspectRatio), QSize(480, 640),
                              10000);
    QVERIFY(TestPictures::isRed(TestPictures::upperColour(viewer->currentImage())));
    QVERIFY(screenshot(m_program->window, "roadturn-turned.png"));
}

ROAD_TEST_MAIN(RoadTurn)

#include "tst_roadturn.moc"
