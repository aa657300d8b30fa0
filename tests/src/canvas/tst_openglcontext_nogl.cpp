// Runs without a display, where no OpenGL context can be made: the engine
// must still come up, with its error flag set and its fallbacks in place.
#include "blurcomparison.h"
#include "canvas/gl/openglcontext.h"
#include "document/filterpresets.h"
#include "document/graphicsobject.h"
#include "document/imagesettings.h"

#include <QPainter>
#include <QtTest>
#include <QtWidgets/qtwidgetsglobal.h>

// Qt's widgets library exports this function but no public header declares it, so it is declared
// here by hand; the signature has to match the library's or the test won't link.
extern Q_WIDGETS_EXPORT void qt_blurImage(QPainter *p, QImage &blurImage, qreal radius,
                                          bool quality, bool alphaOnly, int transposed);

class TestOpenGLContextWithoutGl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void errorFlagSet();
    void passesGiveNull();
    void blurFallsBackToCpu();
    void partOfTheBlur_data();
    void partOfTheBlur();

private:
    // Made once in initTestCase and shared by the tests after it.
    std::unique_ptr<OpenGLContext> m_engine;
};

static QImage checker(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, ((x / 10 + y / 10) % 2) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}

// Gives the reference picture for the fallback. The blur takes its source by non-const reference,
// so it gets a copy and the caller's picture stays as it was.
static QImage cpuBlur(const QImage &input, qreal radius)
{
    QImage result(input.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QImage source = input;
    QPainter painter(&result);
    qt_blurImage(&painter, source, radius, true, false, 0);
    return result;
}

void TestOpenGLContextWithoutGl::initTestCase()
{
    // Holds for an unset and for an empty variable. A failure here makes Qt Test skip the other
    // tests, which mean nothing where a context could be made.
    QVERIFY(qEnvironmentVariableIsEmpty("DISPLAY"));
    m_engine = std::make_unique<OpenGLContext>();
}

void TestOpenGLContextWithoutGl::errorFlagSet()
{
    QVERIFY(m_engine->hasError);
    QVERIFY(!m_engine->framebuffer());
}

void TestOpenGLContextWithoutGl::passesGiveNull()
{
    FilterPresets presets;
    presets.create();
    const QImage picture = checker(20);
    for (GraphicsObject *preset : presets.filters())
        QVERIFY2(m_engine->applyFilterObject(picture, preset).isNull(), qPrintable(preset->name()));

    // Without a context this call has to return quietly; the bind after it is what reports the
    // failure.
    m_engine->prepareFramebuffer(picture.size());
    QVERIFY(!m_engine->bindImageTexture(picture, 0));
    QVERIFY(m_engine->applyImageSettings(ImageSettings()).isNull());
    QVERIFY(m_engine->gpuBlur(picture, 10).isNull());
}

void TestOpenGLContextWithoutGl::blurFallsBackToCpu()
{
    const QImage input = checker(100);
    const QImage blurred = m_engine->blurImage(input, 50);
    QCOMPARE(blurred.size(), QSize(100, 100));
    QCOMPARE(blurred.format(), QImage::Format_ARGB32_Premultiplied);
    // Half the radius: the CPU blur's radius is its own, wider measure.
    QCOMPARE(blurred, cpuBlur(input, 25));
    // These two rule out a radius passed on unhalved and a picture merely converted, not blurred.
    QVERIFY(blurred != cpuBlur(input, 50));
    QVERIFY(blurred != input.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    QVERIFY(m_engine->blurImage(QImage(), 50).isNull());
}

void TestOpenGLContextWithoutGl::partOfTheBlur_data()
{
    QTest::addColumn<QRect>("area");
    QTest::newRow("inside") << QRect(101, 61, 64, 50);
    QTest::newRow("top left corner") << QRect(0, 0, 40, 30);
    // Covers x 250 to 329 and y 170 to 229, so 29 columns and 27 rows lie beyond the 301 by 203
    // picture.
    QTest::newRow("over the bottom right corner") << QRect(250, 170, 80, 60);
    QTest::newRow("whole") << QRect(0, 0, 301, 203);
}

void TestOpenGLContextWithoutGl::partOfTheBlur()
{
    QFETCH(QRect, area);
    // Odd sides: the CPU blur leaves the last column and row out.
    QImage input(301, 203, QImage::Format_ARGB32);
    // Red peaks at 200 + 300 / 6 = 250 and green at 202, so no channel overflows.
    for (int y = 0; y < input.height(); ++y)
        for (int x = 0; x < input.width(); ++x)
            input.setPixel(x, y, qRgb(((x / 10 + y / 10) % 2) * 200 + x / 6, y, (x * 7 + y * 3) % 256));
    comparePartOfTheBlur(m_engine.get(), input, 50, area);
}

QTEST_MAIN(TestOpenGLContextWithoutGl)
#include "tst_openglcontext_nogl.moc"
