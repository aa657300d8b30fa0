// The blur tool left and picked again, as a user walks it: a stroke, the
// select tool, the blur tool again, a second stroke, the select tool; the
// canvas still shows the picture, with both strokes in it.

#include "roadsupport.h"

#include "app/application.h"
#include "app/hotkey.h"
#include "app/mainwindow.h"
#include "canvas/workplaceview.h"
#include "document/document.h"
#include "document/graphicsobject.h"
#include "pages/editor/editorpage.h"
#include "pages/editor/mainfooter.h"
#include "uilib/widgets/cbutton.h"

#include "../src/widgettest.h"

#include <QTemporaryDir>

#include <memory>

namespace {

using namespace Road;

const QSize kPictureSize(900, 600);
const QColor kGround(230, 140, 60);
// Rows of one-pixel black and white squares where the strokes go: any blur
// turns them grey.
const int kBands[] = {150, 450};
const int kBandHalf = 30;

QImage picture()
{
    QImage image(kPictureSize, QImage::Format_RGB32);
    image.fill(kGround);
    for (int band : kBands) {
        for (int y = band - kBandHalf; y < band + kBandHalf; ++y)
            for (int x = 0; x < kPictureSize.width(); ++x)
                image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
    return image;
}

QImage rootImage()
{
    return document()->rootObject()->valueAs<QImage>(QLatin1String("Image"));
}

// How many points along the band's middle lost their sharp black or white.
int blurredAlong(const QImage &image, int band)
{
    int count = 0;
    for (int x = 300; x < 600; x += 10) {
        const int grey = qGray(image.pixel(x, band));
        if (grey > 40 && grey < 215)
            ++count;
    }
    return count;
}

} // namespace

class RoadBlur : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void blurToolLeftAndPickedAgain();

private:
    void strokeAcross(int band);

    QTemporaryDir m_dir;
    std::unique_ptr<ProgramWindow> m_program;
};

void RoadBlur::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(picture().save(m_dir.filePath("bands.png")));
    QVERIFY(app()->init());
    m_program.reset(new ProgramWindow);
    QVERIFY(m_program->window && m_program->page);
    QVERIFY(showProgram(m_program->window));
    openInEditor(*m_program, m_dir.filePath("bands.png"));
}

void RoadBlur::strokeAcross(int band)
{
    WorkplaceView *view = WorkplaceView::instance();
    const QPoint from = view->mapFromScene(QPointF(200, band));
    const QPoint to = view->mapFromScene(QPointF(700, band));
    dragInSteps(view->viewport(), from, to, 8);
}

void RoadBlur::blurToolLeftAndPickedAgain()
{
    const QImage original = rootImage();
    QCOMPARE(original.size(), kPictureSize);

    QVERIFY(pickTool(m_program->page, HotKey::KI_Blur, Enums::Tool::Blur));
    strokeAcross(kBands[0]);
    QVERIFY(pickTool(m_program->page, HotKey::KI_Select, Enums::Tool::Select));
    QVERIFY(pickTool(m_program->page, HotKey::KI_Blur, Enums::Tool::Blur));
    strokeAcross(kBands[1]);
    QVERIFY(pickTool(m_program->page, HotKey::KI_Select, Enums::Tool::Select));

    const QImage blurred = rootImage();
    QCOMPARE(blurred.size(), kPictureSize);
    QVERIFY2(blurredAlong(original, kBands[0]) == 0 && blurredAlong(original, kBands[1]) == 0,
             "the bands start sharp");
    QCOMPARE(blurredAlong(blurred, kBands[0]), 30);
    QCOMPARE(blurredAlong(blurred, kBands[1]), 30);
    // Away from the strokes the picture is as it was.
    QCOMPARE(blurred.pixel(450, 300), original.pixel(450, 300));

    QStringList footer = texts(m_program->page->findChild<MainFooter *>());
    QVERIFY2(footer.contains("900x600"), qPrintable(footer.join(", ")));

    // The canvas shows the picture: its plain ground between the bands.
    WorkplaceView *view = WorkplaceView::instance();
    QTRY_COMPARE(view->viewport()->grab().toImage().pixelColor(view->mapFromScene(QPointF(450, 300))), kGround);
    QVERIFY(screenshot(m_program->window, QStringLiteral("roadblur.png")));
}

ROAD_TEST_MAIN(RoadBlur)

#include "tst_roadblur.moc"
