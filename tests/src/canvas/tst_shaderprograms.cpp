// Compiles and links the seven programs of one shader folder and compares what
// they draw with CPU references. SHADER_DIALECT=es selects the OpenGL ES folder
// and an OpenGL ES 2 context; anything else the desktop folder.
#include "glrunner.h"
#include "shaderreference.h"

#include <QFile>
#include <QtTest>

using namespace ShaderReference;


// QtTest runs initTestCase first and pairs a slot with the one of the same name ending in _data,
// which supplies its rows. The picture tests share one runner: it draws an input with a named
// program, and the result is held against a function of ShaderReference or against numbers worked
// out by hand. Renaming a slot without its _data partner leaves it without rows.
class TestShaderPrograms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fileHeaders_data();
    void fileHeaders();
    void compileAndLink_data();
    void compileAndLink();

    void shaderMatchesReference_data();
    void shaderMatchesReference();
    void shaderAtZeroOnlyBrightensSlightly();
    void saturationMinusOneGivesGrey();

    void baseMatchesReference_data();
    void baseMatchesReference();
    void blurMatchesReference_data();
    void blurMatchesReference();
    void blurOfSizeZeroScalesBy65Over64();
    void pixelateMatchesReference();
    void pixelateCellWidth_data();
    void pixelateCellWidth();
    void fishEyeMatchesReference();
    void fishEyeKeepsCentre();
    void oldMoviesMatchesReference();
    void waterColorMatchesReference();
    void waterColorKeepsHardEdge();

private:
    // Set once in initTestCase. It decides which headers fileHeaders expects and how much rounding
    // blurOfSizeZeroScalesBy65Over64 allows.
    bool m_es = false;
    GlRunner m_runner;
};

// Base names: fileHeaders adds .vert and .frag, while the runner gets the bare name. A program
// missing here loses its header and compile checks, though its own picture test still runs.
static const char *const ProgramNames[] = {
    "shader", "base", "blur", "pixelate", "fish_eye", "old_movies", "water_color"
};

// 16 x 16 with every channel varying, a transparent and a half-transparent column.
static QImage testPicture()
{
    // ARGB32 is not premultiplied, so the transparent column 3 keeps its colours and a shader that
    // mishandles them can be caught. A premultiplied format would turn them black.
    QImage image(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int alpha = x == 3 ? 0 : x == 5 ? 128 : 255;
            // Red and green climb in steps of 17, reaching exactly 255 at 15. Blue jumps about: at
            // x 4, y 3 it is (28 + 33) * 5 = 305, which wraps to 49.
            image.setPixel(x, y, qRgba(x * 17, y * 17, ((x * 7 + y * 11) * 5) % 256, alpha));
        }
    }
    return image;
}

static QImage opaque(const QImage &image)
{
    // Works on a copy, so the caller's picture stays as it was. The format is fixed because
    // setting the alpha byte alone is right only when the colours are not premultiplied.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x)
            result.setPixel(x, y, result.pixel(x, y) | 0xff000000u);
    return result;
}

static GlRunner::Uniforms imageSettings(const ImageSettings &s)
{
    // The settings are captured by value because callers pass temporaries; the returned function
    // must not refer back to them. Uniforms go to the bound program, so it has to be called while
    // that program is bound. A name the program does not have is skipped without an error, and
    // shows up only as wrong colours.
    return [s](QOpenGLShaderProgram &program) {
        program.setUniformValue("aExposure", s.exposure);
        program.setUniformValue("aContrast", s.contrast);
        program.setUniformValue("aSaturation", s.saturation);
        program.setUniformValue("aTemperature", s.temperature);
        program.setUniformValue("aTint", s.tint);
        program.setUniformValue("aHighlights", s.highlights);
        program.setUniformValue("aShadows", s.shadows);
    };
}

// A macro rather than a function, because QVERIFY2 returns from the function it stands in and so
// ends the test itself. Two steps of 255 pass, three fail. The lambda is a macro argument: a comma
// outside round brackets, as in a capture list [a, b], would split it in two.
#define COMPARE_WITH_REFERENCE(gpu, reference)                                              \
    do {                                                                                    \
        QPoint worst;                                                                       \
        const int difference = maxDifference(gpu, reference, &worst);                       \
        QVERIFY2(difference <= 2, qPrintable(QStringLiteral("off by %1 at %2,%3")          \
                                                 .arg(difference).arg(worst.x()).arg(worst.y()))); \
    } while (false)

void TestShaderPrograms::initTestCase()
{
    m_es = qgetenv("SHADER_DIALECT") == "es";
    // When initTestCase fails, QtTest runs none of the other tests, so a machine without a context
    // gives one clear message instead of many.
    QVERIFY2(m_runner.init(m_es), "no OpenGL context");
    // The driver may hand out another kind of context than the one asked for, and the shaders of
    // one dialect would then be judged on the other.
    QCOMPARE(m_runner.isOpenGLES(), m_es);
}

void TestShaderPrograms::fileHeaders_data()
{
    QTest::addColumn<QString>("file");
    for (const char *name : ProgramNames) {
        QTest::newRow(qPrintable(QString(name) + ".vert")) << QString(name) + ".vert";
        QTest::newRow(qPrintable(QString(name) + ".frag")) << QString(name) + ".frag";
    }
}

void TestShaderPrograms::fileHeaders()
{
    QFETCH(QString, file);
    QFile source(m_runner.folder() + file);
    QVERIFY(source.open(QIODevice::ReadOnly));
    // Splitting at the line feed alone means a file with Windows line ends keeps a carriage return
    // on each line and fails the exact comparisons below.
    const QList<QByteArray> lines = source.readAll().split('\n');
    // Makes indexes 0 to 2 valid for the checks that follow.
    QVERIFY(lines.size() > 3);
    if (!m_es) {
        QCOMPARE(lines[0], QByteArray("#version 120"));
    } else if (file.endsWith(".vert")) {
        // Without a #version line a shader is GLSL ES 1.00, the language of an OpenGL ES 2
        // context. Vertex shaders have a default float precision, so nothing else is required of
        // them here.
        QVERIFY(!lines[0].startsWith("#version"));
    } else {
        // Fragment shaders in OpenGL ES have no default float precision and do not compile without
        // this statement. The blur is the one program in lowp, which is why its size-zero test is
        // more lenient on OpenGL ES.
        const QByteArray precision = file == "blur.frag" ? "lowp" : "highp";
        QCOMPARE(lines[0], QByteArray("#ifdef GL_ES"));
        QCOMPARE(lines[1], "precision " + precision + " float;");
        QCOMPARE(lines[2], QByteArray("#endif"));
    }
}

void TestShaderPrograms::compileAndLink_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : ProgramNames)
        QTest::newRow(name) << QString(name);
}

void TestShaderPrograms::compileAndLink()
{
    QFETCH(QString, name);
    QOpenGLShaderProgram program;
    QString log;
    // The log is filled by the failed load and becomes the failure message, so the compiler's or
    // linker's words reach the test output.
    QVERIFY2(m_runner.load(program, name, &log), qPrintable(log));
    // The location is -1 for an attribute that is missing and also for one declared but unused,
    // since linking drops it. Both must therefore really take part in the vertex shader.
    QVERIFY(program.attributeLocation("aPosition") >= 0);
    QVERIFY(program.attributeLocation("aTexCoord") >= 0);
}

void TestShaderPrograms::shaderMatchesReference_data()
{
    // Several rows move a single setting away from zero, so a mismatch points to one step of the
    // shader. The last row moves all seven with mixed signs, where a wrong order of the steps
    // shows as well.
    QTest::addColumn<ImageSettings>("settings");
    QTest::newRow("zero") << ImageSettings();
    QTest::newRow("Saturation") << ImageSettings(0, 0, 1, 0, 0, 0.1f, -0.1f);
    QTest::newRow("Black and white") << ImageSettings(0, 0, -1, 0, 0, 0, 0);
    QTest::newRow("Low contrast") << ImageSettings(0, -1, 0, 0, 0, 0, 0);
    QTest::newRow("Frosty") << ImageSettings(0, 0, 0, -0.5f, 0, 0, 0);
    QTest::newRow("Hot") << ImageSettings(0, 0, 0.1f, 0.5f, 0.1f, 0, 0);
    QTest::newRow("Rusty photo") << ImageSettings(0, 0, 0.1f, 0.1f, 0, -0.1f, 0);
    QTest::newRow("Rusty texture") << ImageSettings(0.8f, 0, 0, 0, 0, 0, 0.8f);
    QTest::newRow("dark exposure") << ImageSettings(-0.7f, 0, 0, 0, 0, 0, 0);
    QTest::newRow("high contrast") << ImageSettings(0, 0.6f, 0, 0, 0, 0, 0);
    QTest::newRow("cold tint") << ImageSettings(0, 0, 0, -1, -0.5f, 0, 0);
    QTest::newRow("highlights") << ImageSettings(0, 0, 0, 0, 0, 0.6f, 0.2f);
    QTest::newRow("everything") << ImageSettings(0.3f, -0.4f, 0.5f, 0.7f, 0.2f, -0.3f, 0.4f);
}

void TestShaderPrograms::shaderMatchesReference()
{
    QFETCH(ImageSettings, settings);
    const QImage input = testPicture();
    const QImage gpu = m_runner.run("shader", input, imageSettings(settings));
    // Checked first, so a picture of the wrong size is reported as such and not as a colour
    // difference somewhere.
    QCOMPARE(gpu.size(), input.size());
    const Picture picture(input);
    COMPARE_WITH_REFERENCE(gpu, [&](QVector2D uv, float bias) {
        return Candidates { shader(picture, uv, settings, bias) };
    });
}

void TestShaderPrograms::shaderAtZeroOnlyBrightensSlightly()
{
    QImage input(2, 1, QImage::Format_ARGB32);
    input.setPixel(0, 0, qRgba(128, 128, 128, 255));
    input.setPixel(1, 0, qRgba(200, 40, 90, 0));
    const QImage gpu = m_runner.run("shader", input, imageSettings(ImageSettings()));
    const QRgb grey = gpu.pixel(0, 0);
    // Exposure 0 still lightens by a fraction of a step (0.009 of the way to white).
    QCOMPARE(qAlpha(grey), 255);
    // The value may rise by one step but not fall: 127 is already a failure.
    for (int channel : { qRed(grey), qGreen(grey), qBlue(grey) })
        QVERIFY2(channel >= 128 && channel <= 129, qPrintable(QString::number(channel)));
    // Compared exactly: a fully transparent pixel has to come through with its colour intact,
    // which also rules out premultiplying on the way to the card or back.
    QCOMPARE(gpu.pixel(1, 0), qRgba(200, 40, 90, 0));
}

void TestShaderPrograms::saturationMinusOneGivesGrey()
{
    // Made opaque first because transparent pixels pass through unchanged, as the test above
    // shows. Column 3 would otherwise stay coloured, with red 51 against green 0 in the top row,
    // and fail.
    const QImage input = opaque(testPicture());
    const QImage gpu = m_runner.run("shader", input, imageSettings(ImageSettings(0, 0, -1, 0, 0, 0, 0)));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb p = gpu.pixel(x, y);
            // One step of rounding between neighbouring channels is allowed, so red and blue may
            // end up two apart.
            QVERIFY(qAbs(qRed(p) - qGreen(p)) <= 1 && qAbs(qGreen(p) - qBlue(p)) <= 1);
        }
    }
}

void TestShaderPrograms::baseMatchesReference_data()
{
    QTest::addColumn<float>("percent");
    // The f suffix is needed: QtTest checks that the data has the type of the column, and a plain
    // 0.3 would be a double.
    QTest::newRow("0") << 0.f;
    QTest::newRow("0.3") << 0.3f;
    QTest::newRow("1") << 1.f;
}

void TestShaderPrograms::baseMatchesReference()
{
    QFETCH(float, percent);
    const QImage photo = testPicture();
    // Mirrored left to right, the transparent column moves from 3 to 12 and the half-transparent
    // one from 5 to 10, so there are columns where just one of the two pictures is see-through.
    const QImage texture = testPicture().mirrored(true, false);
    const QImage gpu = m_runner.run("base", photo, [percent](QOpenGLShaderProgram &program) {
        program.setUniformValue("aPercent", percent);
    }, texture);
    const Picture a(photo), b(texture);
    COMPARE_WITH_REFERENCE(gpu, [&](QVector2D uv, float bias) {
        return Candidates { base(a, b, uv, percent, bias) };
    });
    if (percent == 0) {
        // Only the photo: colour times alpha, alpha squared.
        const QRgb half = photo.pixel(5, 2);
        // Independent of the reference: red 85 at alpha 128 gives 85 * 128 / 255 = 42, and alpha
        // gives 128 * 128 / 255 = 64. The integer division rounds down, hence the tolerance of
        // one.
        const QRgb out = gpu.pixel(5, 2);
        QVERIFY(qAbs(qRed(out) - qRed(half) * 128 / 255) <= 1);
        QVERIFY(qAbs(qAlpha(out) - 128 * 128 / 255) <= 1);
    }
}

void TestShaderPrograms::blurMatchesReference_data()
{
    QTest::addColumn<float>("size");
    QTest::addColumn<QVector2D>("scale");
    QTest::newRow("300") << 300.f << QVector2D(1, 1);   // just under one texel of 16
    QTest::newRow("1000") << 1000.f << QVector2D(1, 1); // about three texels
    // A pass over a part of a picture: wider than tall, and taller than the part.
    QTest::newRow("1000, part") << 1000.f << QVector2D(2, 0.5f);
}

void TestShaderPrograms::blurMatchesReference()
{
    QFETCH(float, size);
    QFETCH(QVector2D, scale);
    const QImage input = testPicture();
    const QImage gpu = m_runner.run("blur", input, [size, scale](QOpenGLShaderProgram &program) {
        // Size and scale go to the reference below as well; a change to one side alone makes the
        // two pictures differ.
        program.setUniformValue("aSize", size);
        program.setUniformValue("aScale", scale);
    });
    const Picture picture(input);
    COMPARE_WITH_REFERENCE(gpu, [&](QVector2D uv, float bias) {
        return Candidates { blur(picture, uv, size, bias, scale) };
    });
}

void TestShaderPrograms::blurOfSizeZeroScalesBy65Over64()
{
    // At size zero the samples all fall on the pixel itself, so what remains is the sum of their
    // weights, 65/64. No neighbour may leak in, and each channel, alpha included, is scaled
    // separately.
    const QImage input = testPicture();
    const QImage gpu = m_runner.run("blur", input, [](QOpenGLShaderProgram &program) {
        program.setUniformValue("aSize", 0.f);
        program.setUniformValue("aScale", QVector2D(1, 1));
    });
    // The OpenGL ES program sums its 65 samples in low precision.
    const int tolerance = m_es ? 2 : 1;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb in = input.pixel(x, y);
            const QRgb out = gpu.pixel(x, y);
            // For example 64 becomes 65 and 128 becomes 130. From 251 upwards the result is
            // clipped to 255, as the frame buffer does.
            auto expected = [](int v) { return qMin(255, int(std::lround(v * 65.0 / 64.0))); };
            QVERIFY(qAbs(qRed(out) - expected(qRed(in))) <= tolerance);
            QVERIFY(qAbs(qGreen(out) - expected(qGreen(in))) <= tolerance);
            QVERIFY(qAbs(qBlue(out) - expected(qBlue(in))) <= tolerance);
            QVERIFY(qAbs(qAlpha(out) - expected(qAlpha(in))) <= tolerance);
        }
    }
}

void TestShaderPrograms::pixelateMatchesReference()
{
    const QImage input = testPicture();
    const QImage gpu = m_runner.run("pixelate", input);
    const Picture picture(input);
    COMPARE_WITH_REFERENCE(gpu, [&](QVector2D uv, float bias) {
        return Candidates { pixelate(picture, uv, bias) };
    });
}

void TestShaderPrograms::pixelateCellWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("cell");
    // Both rows amount to a hundred cells across the picture: 1000 / 100 = 10 and 200 / 100 = 2.
    QTest::newRow("1000") << 1000 << 10;
    QTest::newRow("200") << 200 << 2;
}

void TestShaderPrograms::pixelateCellWidth()
{
    QFETCH(int, width);
    QFETCH(int, cell);
    // Every column its own colour.
    QImage input(width, 4, QImage::Format_ARGB32);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < 4; ++y)
            input.setPixel(x, y, qRgb(x & 255, x >> 8, 7));
    const QImage gpu = m_runner.run("pixelate", input);
    for (int x = 0; x < width; ++x) {
        // Checks both directions: with cells of 10, column 10 must differ from column 9, while 11
        // to 19 must equal their left neighbour. A cell edge off by one pixel fails at once.
        const bool cellStart = x % cell == 0;
        if (x > 0)
            QCOMPARE(gpu.pixel(x, 1) != gpu.pixel(x - 1, 1), cellStart);
    }
}

void TestShaderPrograms::fishEyeMatchesReference()
{
    const QImage input = testPicture();
    const QImage gpu = m_runner.run("fish_eye", input);
    const Picture picture(input);
    COMPARE_WITH_REFERENCE(gpu, [&](QVector2D uv, float bias) {
        return Candidates { fishEye(picture, uv, bias) };
    });
}

void TestShaderPrograms::fishEyeKeepsCentre()
{
    // Odd size: the middle pixel sits exactly on the lens centre.
    QImage input(15, 15, QImage::Format_ARGB32);
    input.fill(qRgb(0, 0, 255));
    // The only pixel that is not blue, so a lens centre shifted even slightly would pick up or
    // blend in blue.
    input.setPixel(7, 7, qRgb(250, 20, 10));
    const QImage gpu = m_runner.run("fish_eye", input);
    QCOMPARE(gpu.pixel(7, 7), qRgb(250, 20, 10));
    QCOMPARE(gpu.pixel(0, 0), qRgb(0, 0, 255));
}

void TestShaderPrograms::oldMoviesMatchesReference()
{
    const QImage input = testPicture();
    const QImage gpu = m_runner.run("old_movies", input);
    const Picture picture(input);
    COMPARE_WITH_REFERENCE(gpu, [&](QVector2D uv, float bias) {
        return Candidates { oldMovies(picture, uv, bias) };
    });
}

void TestShaderPrograms::waterColorMatchesReference()
{
    // 64 x 36: the fixed 640 x 360 texel grid steps a tenth of a pixel here.
    QImage input(64, 36, QImage::Format_ARGB32);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 64; ++x)
            input.setPixel(x, y, qRgb((x * 37) % 256, (y * 53) % 256, (x * y) % 256));
    // One picture has transparency and smooth ramps, the other is opaque with strong jumps between
    // neighbours.
    for (const QImage &picture : { testPicture(), input }) {
        const QImage gpu = m_runner.run("water_color", picture);
        const Picture reference(picture);
        COMPARE_WITH_REFERENCE(gpu, [&](QVector2D uv, float bias) {
            // Returned without the Candidates braces of the other tests: this reference already
            // delivers its answer in the form the comparison takes.
            return waterColor(reference, uv, bias);
        });
    }
}

void TestShaderPrograms::waterColorKeepsHardEdge()
{
    // At 640 x 360 the texel step is one pixel: each side of the edge keeps its colour.
    QImage input(640, 360, QImage::Format_ARGB32);
    input.fill(Qt::black);
    for (int y = 0; y < 360; ++y)
        for (int x = 320; x < 640; ++x)
            input.setPixel(x, y, qRgb(255, 255, 255));
    const QImage gpu = m_runner.run("water_color", input);
    // Rows 4, 54 and so on to 354 stay clear of the top and bottom borders. Across, twenty columns
    // on either side of the edge at 320 are compared exactly, so a single blended pixel fails.
    for (int y = 4; y < 356; y += 50) {
        for (int x = 300; x < 340; ++x)
            QCOMPARE(gpu.pixel(x, y), x < 320 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
}

// The class is declared in a .cpp file, so its meta-object code comes in through the .moc include
// below, which has to carry the name of this file.
QTEST_MAIN(TestShaderPrograms)
#include "tst_shaderprograms.moc"
