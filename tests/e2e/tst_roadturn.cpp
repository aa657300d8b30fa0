// Turning a camera's JPEG in the gallery's viewer by its turn button, as a
// user does: the file on disk is turned, and keeps its tags and its colour
// profile; turned round, it is the picture it was.

#include "roadsupport.h"

#include "app/application.h"
#include "app/mainwindow.h"
#include "pages/gallery/librarypage.h"
#include "pages/gallery/loader/imagemanager.h"
#include "pages/gallery/viewer/viewimagebar.h"
#include "pages/gallery/viewer/viewimagewidget.h"
#include "uilib/widgets/cbutton.h"

#include "../src/pages/gallery/taggedjpeg.h"
#include "../src/pages/gallery/testpictures.h"
#include "../src/widgettest.h"

#include <QDir>
#include <QFileInfo>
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

// Red or blue at the centres of the picture's quarters, left to right and
// top to bottom: how the red and blue halves lie.
QString quarters(const QImage &image)
{
    QStringList names;
    for (const QPointF &at : {QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.75)}) {
        const QColor colour = image.pixelColor(int(image.width() * at.x()), int(image.height() * at.y()));
        names << (TestPictures::isRed(colour) ? "red" : TestPictures::isBlue(colour) ? "blue" : "other");
    }
    return names.join(' ');
}

// Shown at another scale, in the same proportions.
bool sameShape(const QSize &size, const QSize &other)
{
    return qAbs(double(size.width()) / size.height() - double(other.width()) / other.height()) < 0.01;
}

} // namespace

class RoadTurn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void turnButtonTurnsTheFileAndKeepsItsTags();
    void fourTurnsGiveThePhotoBack();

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
    QVERIFY(showProgram(m_program->window));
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

    // Turned right: the red half is on top, by the orientation tag as a camera turns it.
    QTRY_COMPARE_WITH_TIMEOUT(readUpright(file("camera.jpg")).size(), QSize(480, 640), 10000);
    const QImage turned = readUpright(file("camera.jpg"));
    QVERIFY(TestPictures::isRed(TestPictures::upperColour(turned)));
    QVERIFY(TestPictures::isBlue(TestPictures::lowerColour(turned)));
    TaggedJpeg::Metadata tags = TaggedJpeg::cameraTags();
    tags.orientation = 6;
    QCOMPARE(TaggedJpeg::read(file("camera.jpg")), tags);

    // The viewer shows it turned.
    QTRY_COMPARE_WITH_TIMEOUT(viewer->currentImage().size().scaled(640, 640, Qt::KeepAspectRatio), QSize(480, 640),
                              10000);
    QVERIFY(TestPictures::isRed(TestPictures::upperColour(viewer->currentImage())));
    QVERIFY(screenshot(m_program->window, "roadturn-turned.png"));
}

void RoadTurn::fourTurnsGiveThePhotoBack()
{
    // A camera's size: its rows of 16-pixel blocks do not fill the picture.
    const QString path = file("photo.jpg");
    QVERIFY(TaggedJpeg::write(path, TestPictures::halves(QSize(896, 600)), TaggedJpeg::cameraTags()));
    const QImage before = readUpright(path);
    const qint64 bytes = QFileInfo(path).size();
    emit app()->openGallery(path);
    QTRY_VERIFY(library()->isViewerOpen());
    ViewImageWidget *viewer = library()->viewer();
    QTRY_COMPARE_WITH_TIMEOUT(quarters(viewer->currentImage()), QStringLiteral("red blue red blue"), 10000);

    CButton *turnRight = library()->viewerBar()->button(ViewImageBar::RotateRight);
    QTRY_VERIFY(turnRight->isEnabled());
    // The red half goes round: top, right, bottom, left.
    const QStringList turns = {"red red blue blue", "blue red blue red", "blue blue red red", "red blue red blue"};
    for (int i = 0; i < turns.size(); ++i) {
        WidgetTest::click(turnRight);
        const QSize shown = i % 2 ? QSize(896, 600) : QSize(600, 896);
        QTRY_COMPARE_WITH_TIMEOUT(readUpright(path).size(), shown, 10000);
        QCOMPARE(quarters(readUpright(path)), turns.at(i));
        // The viewer and the folder's thumbnail show it as the file is now.
        QTRY_COMPARE_WITH_TIMEOUT(quarters(viewer->currentImage()), turns.at(i), 10000);
        QVERIFY(sameShape(viewer->currentImage().size(), shown));
        QTRY_COMPARE_WITH_TIMEOUT(quarters(library()->loader()->cachedPreview(path)), turns.at(i), 10000);
        QVERIFY(sameShape(library()->loader()->cachedPreview(path).size(), shown));
        if (i == 0)
            QVERIFY(screenshot(m_program->window, "roadturn-photo-turned.png"));
    }
    // Every pixel as it was, and no larger a file.
    QCOMPARE(readUpright(path), before);
    QVERIFY(QFileInfo(path).size() <= bytes + bytes / 50 + 1024);
    QCOMPARE(TaggedJpeg::read(path), TaggedJpeg::cameraTags());
}

ROAD_TEST_MAIN(RoadTurn)

#include "tst_roadturn.moc"
