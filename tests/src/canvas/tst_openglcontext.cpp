/*
 * Runs the engine OpenGLContext on pictures and checks the pixels it returns and what it keeps or
 * releases between passes. One engine, made in initTestCase(), serves the tests in turn, so each
 * has to leave it usable for the next. Calls such as applyFilterObject() and gpuBlur() are whole
 * passes that let go of their frame buffer themselves. A run is opened with prepareFramebuffer()
 * and bindImageTexture(), draws with applyImageSettings() as often as needed, and ends with
 * releaseGlResources(). Many expected pixels come from ShaderReference, which repeats the shader
 * arithmetic in C++, with a tolerance of 2.
 */
#include "canvas/gl/openglcontext.h"
#include "document/filterpresets.h"
#include "document/graphicsobject.h"
#include "document/imagesettings.h"
#include "blurcomparison.h"
#include "shaderreference.h"
#include "uploadwithoutmemory.h"

#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QScopeGuard>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace ShaderReference;

EDITOR_ALLOCATIONS_MAY_FAIL

class TestOpenGLContext : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void constructed();
    void everyProgramLoads();
    void keepsOrientationAndSize();
    void keepsTransparentPixels();
    void presetMatchesReference_data();
    void presetMatchesReference();
    void rustyAddsCorrectedTexture();
    void effectWinsOverTexture();
    void applyFilterUsesPreview();
    void refusesBadInput_data();
    void refusesBadInput();
    void passesReleaseTheirFramebuffer();
    void enhancementRunReusesFramebuffer();
    void enhancementRunDrawsAtOtherSizes();
    void prepareFramebufferBySize();
    void bindImageTextureSlots();
    void blurImageOnGpu();
    void partOfTheBlur_data();
    void partOfTheBlur();
    void errorStateGivesNull_data();
    void errorStateGivesNull();
    void pictureAboveTextureLimitFails();
    void uploadWithoutMemoryFails();
    void keepsFramebufferPerSize();
    void keepsLinkedPrograms();
    void heldResultsStayIntact();
    void uploadsStraightColours_data();
    void uploadsStraightColours();
    void resultsOutliveTheEngine();

private:
    GraphicsObject *preset(const QString &name) const;

    std::unique_ptr<OpenGLContext> m_engine;
    // Filled once in initTestCase(). preset() hands out pointers to its objects, which callers
    // must not delete.
    FilterPresets m_presets;
};

// 3 x 2 with no symmetry: a flip or a turn changes some pixel.
static QImage asymmetricPicture()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    const QRgb colours[] = { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                             qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(40, 40, 40) };
    // Row by row: i = 4 gives x = 4 % 3 = 1 and y = 4 / 3 = 1, the cyan pixel in the middle of the
    // lower row.
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, colours[i]);
    return image;
}

// Opaque, with red rising along x, green along y and blue fixed, so a pixel's colour tells its
// place. The integer division stays below 255: at a width of 16 the last column has red 15 * 255 /
// 16 = 239.
static QImage photo(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 255) / width, (y * 255) / height, 128));
    return image;
}

void TestOpenGLContext::initTestCase()
{
    m_engine = std::make_unique<OpenGLContext>();
    m_presets.create();
}

void TestOpenGLContext::cleanupTestCase()
{
    m_engine.reset();
}

// Finds a preset by its exact name, or gives null. applyFilterObject() answers null with a null
// picture, so a misspelt name shows up as a failed pass rather than a crash.
GraphicsObject *TestOpenGLContext::preset(const QString &name) const
{
    for (GraphicsObject *filter : m_presets.filters()) {
        if (filter->name() == name)
            return filter;
    }
    return nullptr;
}

void TestOpenGLContext::constructed()
{
    QVERIFY(!m_engine->hasError);
    // The engine is itself the context and makes itself current when constructed, so the tests can
    // call GL through it at once.
    QCOMPARE(QOpenGLContext::currentContext(), m_engine.get());
    QCOMPARE(m_engine->shaderFolder(), QStringLiteral(":/shaders/gl/"));
    QVERIFY(!m_engine->framebuffer());
    QVERIFY(!m_engine->program());
    QVERIFY(!m_engine->texture(0));
    QVERIFY(!m_engine->texture(1));
}

void TestOpenGLContext::everyProgramLoads()
{
    QOpenGLShaderProgram program;
    for (const char *name : { "shader", "base", "blur", "pixelate", "fish_eye", "old_movies", "water_color" })
        QVERIFY2(m_engine->loadShaderProgram(name, &program), name);
    // The program object was linked successfully just before, so this also shows that an earlier
    // success does not hide a failed load.
    QVERIFY(!m_engine->loadShaderProgram("no_such_program", &program));
}

void TestOpenGLContext::keepsOrientationAndSize()
{
    const QImage input = asymmetricPicture();
    // One colour correction and one effect, since the two draw with different programs.
    for (const QString &name : { QStringLiteral("Saturation"), QStringLiteral("Pixelate") }) {
        const QImage result = m_engine->applyFilterObject(input, preset(name));
        QCOMPARE(result.size(), QSize(3, 2));
        // Upside down, yellow would stand where red belongs, 255 off in green: far more than the
        // tolerance of 12.
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                // Saturation pushes the pure colours further, which they are already.
                QVERIFY2(channelDifference(result.pixel(x, y), input.pixel(x, y)) <= 12,
                         qPrintable(QStringLiteral("%1 at %2,%3").arg(name).arg(x).arg(y)));
            }
        }
    }
}

void TestOpenGLContext::keepsTransparentPixels()
{
    // The programs write straight alpha; reading it back as premultiplied would
    // wipe the colour of transparent pixels and darken half-transparent ones.
    QImage input(2, 1, QImage::Format_ARGB32);
    input.setPixel(0, 0, qRgba(200, 40, 90, 0));
    // Multiplied by its alpha, the 100 would drop to about 50, while the check below allows a
    // difference of 1.
    input.setPixel(1, 0, qRgba(100, 150, 200, 128));
    GraphicsObject neutral(GraphicsObject::Filter, QStringLiteral("neutral"), nullptr);
    // Default settings change no colour, so the input itself is the expected result.
    neutral.setValue(QLatin1String("ImageSettings"), ImageSettings().toVariant());
    const QImage result = m_engine->applyFilterObject(input, &neutral).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(result.pixel(0, 0), qRgba(200, 40, 90, 0));
    QVERIFY(channelDifference(result.pixel(1, 0), qRgba(100, 150, 200, 128)) <= 1);
}

void TestOpenGLContext::presetMatchesReference_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : { "Black and white", "Saturation", "Low contrast", "Hot", "Frosty" })
        QTest::newRow(name) << QString(name);
}

void TestOpenGLContext::presetMatchesReference()
{
    QFETCH(QString, name);
    GraphicsObject *filter = preset(name);
    QVERIFY(filter);
    // The expected colours use the preset's own settings: new numbers in a preset leave this test
    // valid, while a change to the shader's arithmetic breaks it.
    const ImageSettings settings = ImageSettings::fromVariant(filter->value(QLatin1String("ImageSettings")));
    const QImage input = photo(16, 16);
    const QImage result = m_engine->applyFilterObject(input, filter);
    const Picture picture(input);
    QCOMPARE(maxDifference(result, [&](QVector2D uv, float bias) {
        return Candidates { shader(picture, uv, settings, bias) };
    }) <= 2, true);
}

void TestOpenGLContext::rustyAddsCorrectedTexture()
{
    GraphicsObject *rusty = preset("Rusty");
    QVERIFY(rusty);
    const QImage input = photo(64, 26);
    const QImage result = m_engine->applyFilterObject(input, rusty);
    QCOMPARE(result.size(), input.size());

    // The texture is stretched over the whole photo whatever its proportions, so the reference
    // scales it the same way before sampling.
    const QImage texture = qvariant_cast<QImage>(rusty->value(QLatin1String("Texture")))
        .scaled(input.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const ImageSettings photoSettings = ImageSettings::fromVariant(rusty->value(QLatin1String("ImageSettings")));
    const ImageSettings textureSettings = ImageSettings::fromVariant(rusty->value(QLatin1String("TextureSettings")));
    const Picture photoPicture(input), texturePicture(texture);
    // Both corrections land in 8 bits before the blend, as in the engine.
    auto quantised = [](QVector4D c) {
        // For example 0.5 becomes round(127.5) / 255 = 128 / 255, about 0.502, and 1.2 is cut to
        // 1.
        for (int i = 0; i < 4; ++i)
            c[i] = std::round(qBound(0.f, c[i], 1.f) * 255) / 255;
        return c;
    };
    const int difference = maxDifference(result, [&](QVector2D uv, float bias) {
        const QVector4D a = quantised(shader(photoPicture, uv, photoSettings, bias));
        const QVector4D b = quantised(shader(texturePicture, uv, textureSettings, bias));
        // The texture is added at 0.3 of its strength, times its own alpha: a photo value of 100
        // under an opaque texture value of 200 gives 100 + 60 = 160. The result is opaque.
        return Candidates { QVector4D(a.toVector3D() + b.toVector3D() * 0.3f * b.w(), 1) };
    });
    QVERIFY2(difference <= 2, qPrintable(QString::number(difference)));

    // The texture lightens somewhere and never darkens.
    bool lighter = false;
    for (int y = 0; y < input.height(); ++y) {
        for (int x = 0; x < input.width(); ++x) {
            // Sampled at pixel centres: in a width of 64 the first column lies at 0.5 / 64. Only
            // red is compared, against the corrected photo without its texture.
            const QVector4D corrected = shaderColour(photoPicture.sample(
                QVector2D((x + 0.5f) / input.width(), (y + 0.5f) / input.height()), 0), photoSettings);
            const int base = int(std::lround(qBound(0.f, corrected.x(), 1.f) * 255));
            // One step down is allowed for rounding; the 5 steps asked for below are more than
            // rounding could add.
            QVERIFY(qRed(result.pixel(x, y)) >= base - 1);
            lighter = lighter || qRed(result.pixel(x, y)) > base + 5;
        }
    }
    QVERIFY(lighter);
    QVERIFY(!m_engine->framebuffer());
    QVERIFY(!m_engine->texture(0) && !m_engine->texture(1));
}

void TestOpenGLContext::effectWinsOverTexture()
{
    GraphicsObject both(GraphicsObject::Filter, QStringLiteral("both"), nullptr);
    // The object names a program and carries a texture, so either way of drawing could apply; the
    // named program has to win.
    both.setValue(QLatin1String("Shader_Name"), QStringLiteral("pixelate"));
    both.setValue(QLatin1String("Texture"), QImage(4, 4, QImage::Format_RGB32));
    both.setValue(QLatin1String("Percent"), 1.0);
    QImage input(4, 4, QImage::Format_ARGB32);
    // A single colour comes through pixelation unchanged, which leaves alpha as the sign of which
    // way was taken.
    input.fill(qRgba(10, 20, 30, 0));
    // pixelate writes alpha 1; the texture blend would keep alpha 0.
    const QImage result = m_engine->applyFilterObject(input, &both);
    QCOMPARE(result.pixel(1, 1), qRgba(10, 20, 30, 255));
}

void TestOpenGLContext::applyFilterUsesPreview()
{
    GraphicsObject root(GraphicsObject::Root, QString(), nullptr);
    root.setValue(QLatin1String("Image"), photo(520, 292));
    // applyFilter() is given no picture: it draws the preview stored in the preset, so the
    // previews have to be made first.
    m_presets.updatePreviews(&root);
    GraphicsObject *blackAndWhite = preset("Black and white");
    const QImage result = m_engine->applyFilter(blackAndWhite);
    // The preview of a 520 x 292 picture is half as wide and high.
    QCOMPARE(result.size(), QSize(260, 146));
    // In the photo this place is strongly coloured, with red near 196, green near 52 and blue 128,
    // so equal channels can only come from the filter.
    const QRgb p = result.pixel(200, 30);
    QVERIFY(qAbs(qRed(p) - qGreen(p)) <= 1 && qAbs(qGreen(p) - qBlue(p)) <= 1);
    QVERIFY(m_engine->applyFilter(nullptr).isNull());
}

void TestOpenGLContext::refusesBadInput_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("null picture") << "null picture";
    QTest::newRow("null preset") << "null preset";
    QTest::newRow("not a filter") << "not a filter";
    QTest::newRow("unknown program") << "unknown program";
}

void TestOpenGLContext::refusesBadInput()
{
    QFETCH(QString, kind);
    // An object of the kind Item, which is refused although it is not null.
    GraphicsObject item(GraphicsObject::Item, QString(), nullptr);
    GraphicsObject unknown(GraphicsObject::Filter, QString(), nullptr);
    unknown.setValue(QLatin1String("Shader_Name"), QStringLiteral("no_such_program"));
    const QImage picture = photo(8, 8);
    // Another program drew last: a pass must not draw with what it left current.
    QVERIFY(!m_engine->applyFilterObject(picture, preset("Pixelate")).isNull());
    QImage result;
    if (kind == "null picture")
        result = m_engine->applyFilterObject(QImage(), preset("Hot"));
    else if (kind == "null preset")
        result = m_engine->applyFilterObject(picture, nullptr);
    else if (kind == "not a filter")
        result = m_engine->applyFilterObject(picture, &item);
    else
        result = m_engine->applyFilterObject(picture, &unknown);
    QVERIFY(result.isNull());
    // Whatever an early return left behind, the next pass of either size is right.
    for (const QImage &next : { picture, photo(5, 5) }) {
        // The 8 x 8 picture can meet a frame buffer left by the refused call; the 5 x 5 one needs
        // another size.
        const Picture reference(next);
        const ImageSettings hot = ImageSettings::fromVariant(preset("Hot")->value(QLatin1String("ImageSettings")));
        QVERIFY(maxDifference(m_engine->applyFilterObject(next, preset("Hot")), [&](QVector2D uv, float bias) {
            return Candidates { shader(reference, uv, hot, bias) };
        }) <= 2);
    }
}

void TestOpenGLContext::passesReleaseTheirFramebuffer()
{
    // The second round starts from what the first left behind. framebuffer() and program() tell
    // what a pass in progress uses, so both are null between passes, even when the engine keeps
    // the objects for later.
    for (int pass = 0; pass < 2; ++pass) {
        QVERIFY(!m_engine->applyFilterObject(photo(8, 8), preset("Frosty")).isNull());
        QVERIFY(!m_engine->framebuffer());
        QVERIFY(!m_engine->program());
    }
    QVERIFY(!m_engine->gpuBlur(photo(8, 8), 10).isNull());
    QVERIFY(!m_engine->framebuffer());
}

void TestOpenGLContext::enhancementRunReusesFramebuffer()
{
    const QImage input = photo(16, 16);
    // The frame buffer comes before the texture, because preparing another size drops the texture
    // already bound.
    m_engine->prepareFramebuffer(input.size());
    QVERIFY(m_engine->bindImageTexture(input, 0));
    QOpenGLFramebufferObject *framebuffer = m_engine->framebuffer();
    QVERIFY(framebuffer);

    const QImage first = m_engine->applyImageSettings(ImageSettings(0, 0, -1, 0, 0, 0, 0));
    QOpenGLShaderProgram *program = m_engine->program();
    const QImage second = m_engine->applyImageSettings(ImageSettings(0, 0.5f, 0, 0, 0, 0, 0));
    QCOMPARE(m_engine->framebuffer(), framebuffer);
    QCOMPARE(m_engine->program(), program);
    QVERIFY(!first.isNull() && !second.isNull());
    // Equal pictures would mean that the second call drew with the first call's settings.
    QVERIFY(first != second);

    const Picture picture(input);
    // The expected colours come from the input, not from the first result: the settings of a run
    // replace each other and do not add up.
    QVERIFY(maxDifference(second, [&](QVector2D uv, float bias) {
        return Candidates { shader(picture, uv, ImageSettings(0, 0.5f, 0, 0, 0, 0, 0), bias) };
    }) <= 2);

    m_engine->releaseGlResources();
    QVERIFY(!m_engine->framebuffer() && !m_engine->program() && !m_engine->texture(0));
    // Nothing to draw into any more.
    QVERIFY(m_engine->applyImageSettings(ImageSettings()).isNull());
}

void TestOpenGLContext::enhancementRunDrawsAtOtherSizes()
{
    const QImage input = photo(16, 16);
    const ImageSettings settings(0.3f, 0.2f, 0, 0, 0, 0, 0);
    m_engine->prepareFramebuffer(input.size());
    QVERIFY(m_engine->bindImageTexture(input, 0));
    QOpenGLFramebufferObject *framebuffer = m_engine->framebuffer();
    QOpenGLTexture *texture = m_engine->texture(0);
    const QImage full = m_engine->applyImageSettings(settings);
    QOpenGLShaderProgram *program = m_engine->program();

    // Two sizes besides the run's own: the run's frame buffer is never the one dropped.
    const Picture picture(input);
    // 4 x 4 comes twice, with 8 x 5 between, so that a size is also drawn again after the engine
    // has turned to another one.
    for (const QSize &size : { QSize(4, 4), QSize(8, 5), QSize(4, 4) }) {
        const QImage small = m_engine->applyImageSettings(settings, size);
        QCOMPARE(small.size(), size);
        // Still computed from the 16 x 16 input: the size changes what is drawn into, not the
        // texture that is read.
        QVERIFY(maxDifference(small, [&](QVector2D uv, float bias) {
            return Candidates { shader(picture, uv, settings, bias) };
        }) <= 2);
        QCOMPARE(m_engine->framebuffer(), framebuffer);
        QCOMPARE(m_engine->texture(0), texture);
        QCOMPARE(m_engine->program(), program);
    }
    // The run goes on at its own size, without a new upload.
    QCOMPARE(m_engine->applyImageSettings(settings), full);
    // Giving the run's own size is the same as leaving it out, while a default QSize, which is
    // invalid, gives a null picture.
    QCOMPARE(m_engine->applyImageSettings(settings, input.size()), full);
    QVERIFY(m_engine->applyImageSettings(settings, QSize()).isNull());
    m_engine->releaseGlResources();
    // Even with a size of its own a call needs an open run.
    QVERIFY(m_engine->applyImageSettings(settings, QSize(4, 4)).isNull());
}

void TestOpenGLContext::prepareFramebufferBySize()
{
    m_engine->prepareFramebuffer(QSize(10, 6));
    QOpenGLFramebufferObject *framebuffer = m_engine->framebuffer();
    QVERIFY(m_engine->bindImageTexture(photo(10, 6), 0));
    // The same size again is no new start: the buffer and the bound texture both stay.
    m_engine->prepareFramebuffer(QSize(10, 6));
    QCOMPARE(m_engine->framebuffer(), framebuffer);
    QVERIFY(m_engine->texture(0));
    // 6 x 10 has the same 60 pixels as 10 x 6, yet it counts as another size.
    m_engine->prepareFramebuffer(QSize(6, 10));
    QCOMPARE(m_engine->framebuffer()->size(), QSize(6, 10));
    // A new size starts a new pass: the old texture went with the old buffer.
    QVERIFY(!m_engine->texture(0));
    m_engine->releaseGlResources();
}

void TestOpenGLContext::bindImageTextureSlots()
{
    QVERIFY(m_engine->bindImageTexture(photo(4, 4), 1));
    QVERIFY(m_engine->texture(1));
    // A failed bind also empties the slot, so a later pass cannot draw with the picture bound
    // there before.
    QVERIFY(!m_engine->bindImageTexture(QImage(), 1));
    QVERIFY(!m_engine->texture(1));
    // Slot 2 accepts a null picture that slot 1 refuses, so true does not prove a bound texture
    // there.
    QVERIFY(m_engine->bindImageTexture(QImage(), 2));
    m_engine->releaseGlResources();
}

void TestOpenGLContext::blurImageOnGpu()
{
    const QImage input = photo(16, 16);
    const QImage same = m_engine->blurImage(input, 0);
    QCOMPARE(same.size(), input.size());
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb in = input.pixel(x, y);
            const QRgb out = same.pixel(x, y);
            // Even with a radius of 0 the blur brightens by 65 / 64, capped at 255: red 239 in the
            // last column becomes round(242.7) = 243.
            QVERIFY(qAbs(qRed(out) - qMin(255, int(std::lround(qRed(in) * 65.0 / 64)))) <= 1);
            QCOMPARE(qAlpha(out), 255);
        }
    }
    const Picture picture(input);
    QVERIFY(maxDifference(m_engine->blurImage(input, 1000), [&](QVector2D uv, float bias) {
        return Candidates { blur(picture, uv, 1000, bias) };
    }) <= 2);
    QVERIFY(m_engine->blurImage(QImage(), 10).isNull());
}

void TestOpenGLContext::partOfTheBlur_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<int>("format");
    QTest::newRow("inside") << QRect(101, 61, 64, 50) << int(QImage::Format_ARGB32);
    QTest::newRow("top left corner") << QRect(0, 0, 40, 30) << int(QImage::Format_ARGB32);
    // Reaches beyond the picture: 250 + 80 = 330 is past the width of 301, and 170 + 60 = 230 past
    // the height of 203.
    QTest::newRow("over the bottom right corner") << QRect(250, 170, 80, 60) << int(QImage::Format_ARGB32);
    QTest::newRow("whole") << QRect(0, 0, 301, 203) << int(QImage::Format_ARGB32);
    QTest::newRow("opaque") << QRect(0, 150, 90, 53) << int(QImage::Format_RGB32);
    // At three bytes a pixel a row takes 903 bytes, which QImage pads to 904, so rows do not
    // follow each other without a gap.
    QTest::newRow("three bytes") << QRect(200, 0, 101, 70) << int(QImage::Format_RGB888);
}

void TestOpenGLContext::partOfTheBlur()
{
    QFETCH(QRect, area);
    QFETCH(int, format);
    // The disc reaches a fifth of each side: far past the edges.
    const float radius = 1000;
    QImage input = photo(301, 203);
    // Every second row gets a pattern unlike the smooth photo rows, with alpha from 128 to 255, so
    // neighbouring rows differ sharply. Opaque formats lose the alpha in the conversion below.
    for (int y = 0; y < input.height(); y += 2)
        for (int x = 0; x < input.width(); ++x)
            input.setPixel(x, y, qRgba(x % 256, 255 - y, (x * 7) % 256, 128 + (x + y) % 128));
    input = input.convertToFormat(QImage::Format(format));
    comparePartOfTheBlur(m_engine.get(), input, radius, area);
}

void TestOpenGLContext::errorStateGivesNull_data()
{
    QTest::addColumn<QString>("pass");
    QTest::newRow("effect") << "Pixelate";
    QTest::newRow("texture") << "Rusty";
    QTest::newRow("correction") << "Hot";
    QTest::newRow("gpu blur") << QString();
}

void TestOpenGLContext::errorStateGivesNull()
{
    // A context that works with buffers that failed to set up: no pass may draw.
    QFETCH(QString, pass);
    m_engine->hasError = true;
    // A failing check returns early; the guard still clears the flag, or every later test would
    // meet an engine that refuses to draw.
    const auto restore = qScopeGuard([this] { m_engine->hasError = false; });
    const QImage picture = photo(8, 8);
    const QImage result = pass.isEmpty() ? m_engine->gpuBlur(picture, 10)
                                         : m_engine->applyFilterObject(picture, preset(pass));
    QVERIFY(result.isNull());
}

void TestOpenGLContext::pictureAboveTextureLimitFails()
{
    GLint largest = 0;
    m_engine->functions()->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // If the query had left 0, the sizes below would start at 1 x 2, which is no picture above the
    // limit.
    QVERIFY(largest > 0);
    // The last one, still within the pixels a file may have, brought the
    // driver down when asked for a frame buffer of its size.
    for (const QSize &size : { QSize(largest + 1, 2), QSize(2, largest + 1), QSize(1 << 26, 1) }) {
        // One bit a pixel keeps the pictures small in memory: 1 << 26 pixels take 8 MB, where four
        // bytes a pixel would take 256 MB.
        QImage picture(size, QImage::Format_Mono);
        picture.fill(1);

        // The steps the enhancement layer takes: nothing may pass for bound.
        m_engine->prepareFramebuffer(size);
        QVERIFY(!m_engine->bindImageTexture(picture, 0));
        QVERIFY(!m_engine->texture(0));
        QVERIFY(m_engine->applyImageSettings(ImageSettings()).isNull());
        m_engine->releaseGlResources();

        // One preset for each way of drawing: an effect, a texture blend and a plain correction.
        for (const char *name : { "Pixelate", "Rusty", "Hot" })
            QVERIFY2(m_engine->applyFilterObject(picture, preset(name)).isNull(), name);
        QVERIFY(m_engine->gpuBlur(picture, 10).isNull());
    }

    // The failure stays with its pass: the next one renders.
    const QImage input = photo(16, 16);
    const Picture reference(input);
    const ImageSettings hot = ImageSettings::fromVariant(preset("Hot")->value(QLatin1String("ImageSettings")));
    QVERIFY(maxDifference(m_engine->applyFilterObject(input, preset("Hot")), [&](QVector2D uv, float bias) {
        return Candidates { shader(reference, uv, hot, bias) };
    }) <= 2);
    m_engine->prepareFramebuffer(input.size());
    QVERIFY(m_engine->bindImageTexture(input, 0));
    m_engine->releaseGlResources();
}

void TestOpenGLContext::uploadWithoutMemoryFails()
{
    // 16 MB of texture, the frame buffer made while memory lasts.
    const QImage picture = photo(2048, 2048);
    checkUploadFailsWithoutMemory(*m_engine, picture);
    // A failed check inside the helper returns only from the helper, so the test has to stop here
    // by itself.
    if (QTest::currentTestFailed())
        return;
    // Without an uploaded picture there is nothing to read, so the run gives a null picture.
    QVERIFY(m_engine->applyImageSettings(ImageSettings()).isNull());
    m_engine->releaseGlResources();

    // With the memory back, the same picture renders.
    QVERIFY(!m_engine->applyFilterObject(picture, preset("Hot")).isNull());
}

void TestOpenGLContext::keepsFramebufferPerSize()
{
    // The enhancement layer and the previews run pass after pass at one size:
    // the frame buffer of a size outlives its pass, also across a pass of
    // another size.
    m_engine->prepareFramebuffer(QSize(12, 7));
    QOpenGLFramebufferObject *framebuffer = m_engine->framebuffer();
    // Ends the run, but the engine keeps the buffer in store under its size.
    m_engine->releaseGlResources();
    QVERIFY(!m_engine->applyFilterObject(photo(9, 9), preset("Hot")).isNull());
    QVERIFY(!m_engine->applyFilterObject(photo(12, 7), preset("Pixelate")).isNull());
    m_engine->prepareFramebuffer(QSize(12, 7));
    QCOMPARE(m_engine->framebuffer(), framebuffer);
    // Only the buffer comes back. Texture and program belong to a run and have to be set again.
    QVERIFY(!m_engine->texture(0));
    QVERIFY(!m_engine->program());
    m_engine->releaseGlResources();
}

void TestOpenGLContext::keepsLinkedPrograms()
{
    // A software renderer takes a second to compile the blur program: each
    // later pick of the blur tool, with filter passes between, links none again.
    auto programs = [this] {
        // The pointer is paired with the GL name because a program that was deleted and built anew
        // may happen to get the old address. Sorting takes the order of the children out of the
        // comparison.
        QList<QPair<QOpenGLShaderProgram *, GLuint>> all;
        for (QOpenGLShaderProgram *program : m_engine->findChildren<QOpenGLShaderProgram *>())
            all.append({ program, program->programId() });
        std::sort(all.begin(), all.end());
        return all;
    };
    // The passes differ in program and in size, so each round also makes the engine change its
    // frame buffer. The first round links what is needed; the two after it must leave the list as
    // it was.
    auto passes = [this] {
        return !m_engine->blurImage(photo(64, 48), 50, QRect(0, 0, 16, 16)).isNull()
               && !m_engine->applyFilterObject(photo(9, 9), preset("Hot")).isNull()
               && !m_engine->gpuBlur(photo(12, 7), 20).isNull();
    };
    QVERIFY(passes());
    const auto linked = programs();
    QVERIFY(!linked.isEmpty());
    QVERIFY(passes());
    QVERIFY(passes());
    QCOMPARE(programs(), linked);
}

void TestOpenGLContext::heldResultsStayIntact()
{
    // Passes of one size read back into pictures handed out before: none may
    // land in a picture a caller still holds, or see what a caller drew into one.
    const QImage input = photo(16, 16);
    const Picture reference(input);
    const ImageSettings hot = ImageSettings::fromVariant(preset("Hot")->value(QLatin1String("ImageSettings")));
    auto isHot = [&](const QImage &result) {
        return maxDifference(result, [&](QVector2D uv, float bias) {
            return Candidates { shader(reference, uv, hot, bias) };
        }) <= 2;
    };

    QImage first = m_engine->applyFilterObject(input, preset("Black and white"));
    // A deep copy: a plain QImage assignment shares the pixels, so an overwrite by the engine
    // would change both and go unnoticed.
    const QImage firstCopy = first.copy();
    QImage second = m_engine->applyFilterObject(input, preset("Hot"));
    QCOMPARE(first, firstCopy);
    QVERIFY(isHot(second));

    // The caller draws into its picture while holding it; the next pass must neither show this red
    // nor paint over it.
    second.fill(Qt::red);
    const QImage third = m_engine->applyFilterObject(input, preset("Black and white"));
    QCOMPARE(third, firstCopy);
    // Gives up the one holder of the first result, so its memory may serve again. The pictures
    // still held, second and third, have to come through the next pass unchanged.
    first = QImage();
    QVERIFY(isHot(m_engine->applyFilterObject(input, preset("Hot"))));
    QCOMPARE(second.pixel(3, 3), qRgb(255, 0, 0));
    QCOMPARE(third, firstCopy);

    // A run of the enhancement layer: each new result replaces the last.
    m_engine->prepareFramebuffer(input.size());
    QVERIFY(m_engine->bindImageTexture(input, 0));
    QImage shown = m_engine->applyImageSettings(ImageSettings(0, 0, -1, 0, 0, 0, 0));
    for (int change = 0; change < 3; ++change) {
        const QImage before = shown.copy();
        // The last result is still held while the next is drawn, so the two need separate memory.
        // Repeating this gives memory released in one round the chance to return in a later one.
        const QImage next = m_engine->applyImageSettings(hot);
        QCOMPARE(shown, before);
        shown = next;
        QVERIFY(isHot(shown));
    }
    m_engine->releaseGlResources();
}

void TestOpenGLContext::uploadsStraightColours_data()
{
    QImage straight(6, 2, QImage::Format_ARGB32);
    for (int x = 0; x < 6; ++x) {
        straight.setPixel(x, 0, qRgba(40 * x, 200 - 30 * x, 90, 255));
        // The lower row runs from nearly transparent to opaque: alpha is 5 at x = 0 and 50 * 5 + 5
        // = 255 at x = 5.
        straight.setPixel(x, 1, qRgba(250 - 40 * x, 20 * x, 160, 50 * x + 5));
    }
    // An RGB32 picture over bytes whose fourth byte is not 0xff.
    QImage zeroAlpha(6, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y) {
        // Written straight into the rows, since setPixel() would store 0xff in the fourth byte.
        // Read as alpha, the zero would make the picture transparent.
        auto *line = reinterpret_cast<QRgb *>(zeroAlpha.scanLine(y));
        for (int x = 0; x < 6; ++x)
            line[x] = qRgb(30 * x, 100 + 20 * y, 250 - 40 * x) & 0x00ffffff;
    }

    QTest::addColumn<QImage>("picture");
    QTest::newRow("RGB32") << straight.convertToFormat(QImage::Format_RGB32);
    QTest::newRow("RGB32 with a zero fourth byte") << zeroAlpha;
    QTest::newRow("premultiplied") << straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("RGB888") << straight.convertToFormat(QImage::Format_RGB888);
    QTest::newRow("RGBA8888") << straight.convertToFormat(QImage::Format_RGBA8888);
    QTest::newRow("grayscale") << straight.convertToFormat(QImage::Format_Grayscale8);
}

void TestOpenGLContext::uploadsStraightColours()
{
    // Whatever the format, the programs see the picture's straight colours.
    QFETCH(QImage, picture);
    GraphicsObject neutral(GraphicsObject::Filter, QStringLiteral("neutral"), nullptr);
    neutral.setValue(QLatin1String("ImageSettings"), ImageSettings().toVariant());
    // Converting the same picture first puts the losses of its format on both sides. For example
    // 250 at alpha 5 is stored premultiplied as 5 and comes back as about 255. What remains to
    // compare is the upload, so the two have to be equal without tolerance.
    const QImage expected = m_engine->applyFilterObject(
        picture.convertToFormat(QImage::Format_ARGB32), &neutral);
    QVERIFY(!expected.isNull());
    QCOMPARE(m_engine->applyFilterObject(picture, &neutral), expected);
}

void TestOpenGLContext::resultsOutliveTheEngine()
{
    // The editor deletes its engine before its document's pictures.
    QImage result = m_engine->applyFilterObject(photo(10, 10), preset("Frosty"));
    const QImage copy = result.copy();
    // From here on the result must not depend on memory that went with the engine: it is read,
    // written and finally released.
    m_engine.reset();
    QCOMPARE(result, copy);
    result.fill(Qt::blue);
    result = QImage();
    // The other tests share this member, so a working engine is put back. This also shows that a
    // second one can be set up after the first is gone.
    m_engine = std::make_unique<OpenGLContext>();
    QVERIFY(!m_engine->hasError);
}

QTEST_MAIN(TestOpenGLContext)
#include "tst_openglcontext.moc"
