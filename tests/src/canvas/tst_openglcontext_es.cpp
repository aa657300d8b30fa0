// The engine on an OpenGL ES context, as a system with OpenGL ES only gives
// it: pictures go up as RGBA bytes converted on the CPU.
#include "canvas/gl/openglcontext.h"
#include "uploadwithoutmemory.h"

#include <QGuiApplication>
#include <QSurfaceFormat>
#include <QtTest>

#include <memory>

EDITOR_ALLOCATIONS_MAY_FAIL

class TestOpenGLContextEs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void uploadWithoutMemoryForTheConversionFails();

private:
    std::unique_ptr<OpenGLContext> m_engine;
};

void TestOpenGLContextEs::initTestCase()
{
    m_engine = std::make_unique<OpenGLContext>();
    QVERIFY(!m_engine->hasError);
    QVERIFY(m_engine->isOpenGLES());
}

void TestOpenGLContextEs::uploadWithoutMemoryForTheConversionFails()
{
    // 4 MB of grey, 16 MB as RGBA bytes.
    QImage picture(2048, 2048, QImage::Format_Grayscale8);
    picture.fill(200);

    // A first run of this size keeps its texture for the next, as the filter
    // previews and the enhancement layer's runs do.
    m_engine->prepareFramebuffer(picture.size());
    QVERIFY(m_engine->bindImageTexture(picture, 0));
    m_engine->releaseGlResources();

    checkUploadFailsWithoutMemory(*m_engine, picture);
    if (QTest::currentTestFailed())
        return;
    m_engine->releaseGlResources();

    // With the memory back, the same picture goes up.
    m_engine->prepareFramebuffer(picture.size());
    QVERIFY(m_engine->bindImageTexture(picture, 0));
    m_engine->releaseGlResources();
}

int main(int argc, char **argv)
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGLES);
    format.setVersion(2, 0);
    QSurfaceFormat::setDefaultFormat(format);
    QGuiApplication app(argc, argv);
    TestOpenGLContextEs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_openglcontext_es.moc"
