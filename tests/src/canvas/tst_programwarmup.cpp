/*
 * Runs an engine's blur and colour passes, starts a ProgramWarmUp and destroys it, then runs the
 * same passes again and compares the images. One engine context and one generated picture are made
 * in initTestCase and shared by both rows, so whatever the first row does to the context is still
 * there for the second.
 */
#include "canvas/gl/openglcontext.h"
#include "canvas/gl/programwarmup.h"
#include "document/imagesettings.h"

#include <QtTest>

#include <memory>

// The warm-up's own context lives on its thread and goes on the GUI thread:
// the engine stays the current context there, and its passes give what they
// gave before.
class TestProgramWarmUp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void engineKeepsWorking_data();
    void engineKeepsWorking();

private:
    QImage blurred() const;
    QImage corrected() const;
    std::unique_ptr<OpenGLContext> m_engine;
    QImage m_picture;
};

void TestProgramWarmUp::initTestCase()
{
    m_engine = std::make_unique<OpenGLContext>();
    QVERIFY(!m_engine->hasError);
    m_picture = QImage(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < m_picture.height(); ++y) {
        for (int x = 0; x < m_picture.width(); ++x)
            m_picture.setPixel(x, y, qRgb(x % 256, (y * 3) % 256, (x * y) % 256));
    }
}

QImage TestProgramWarmUp::blurred() const
{
    return m_engine->blurImage(m_picture, 50, QRect(64, 64, 128, 128), QRect(96, 64, 32, 64));
}

QImage TestProgramWarmUp::corrected() const
{
    m_engine->prepareFramebuffer(m_picture.size());
    // A texture that cannot be bound gives a null image, which fails the check on the first
    // results before the warm-up starts.
    const QImage result = m_engine->bindImageTexture(m_picture, 0)
        ? m_engine->applyImageSettings(ImageSettings(0.3f, 0.2f, -0.4f, 0.1f, 0, 0, 0))
        : QImage();
    m_engine->releaseGlResources();
    return result;
}

void TestProgramWarmUp::engineKeepsWorking_data()
{
    QTest::addColumn<bool>("finishes");
    QTest::newRow("finished") << true;
    // Dropped at once: the program quits while the first draw compiles.
    QTest::newRow("dropped while drawing") << false;
}

void TestProgramWarmUp::engineKeepsWorking()
{
    QFETCH(bool, finishes);
    const QImage blurBefore = blurred();
    const QImage correctedBefore = corrected();
    QVERIFY(!blurBefore.isNull() && !correctedBefore.isNull());
    {
        // The block ends the warm-up before the comparisons; in the dropped row its destructor
        // runs right after start().
        ProgramWarmUp warmUp;
        QSignalSpy done(&warmUp, &ProgramWarmUp::finished);
        warmUp.start();
        if (finishes) {
            // wait() needs a signal that comes during the wait; the count covers one that came
            // earlier.
            QVERIFY(done.wait(120000) || done.count() == 1);
            QVERIFY(warmUp.isFinished());
        }
    }
    QCOMPARE(QOpenGLContext::currentContext(), m_engine.get());
    // The part compared is the second rectangle of blurred(), counted from the corner of the
    // first: 96 - 64 = 32 and 64 - 64 = 0.
    QCOMPARE(blurred().copy(32, 0, 32, 64), blurBefore.copy(32, 0, 32, 64));
    QCOMPARE(corrected(), correctedBefore);
}

QTEST_MAIN(TestProgramWarmUp)
#include "tst_programwarmup.moc"
