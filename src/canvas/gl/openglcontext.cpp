#include "canvas/gl/openglcontext.h"

#include "document/graphicsobject.h"
#include "document/imagesettings.h"

#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLBuffer>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QPainter>
#include <QVector2D>
#include <QtWidgets/qtwidgetsglobal.h>

// Exported by QtWidgets, declared in no header.
extern Q_WIDGETS_EXPORT void qt_blurImage(QPainter *p, QImage &blurImage, qreal radius,
                                          bool quality, bool alphaOnly, int transposed);

Q_LOGGING_CATEGORY(lcOpenGl, "editor.opengl", QtInfoMsg)

namespace {

// Full-screen quad: x, y, u, v per vertex.
const float QuadVertices[] = {
    -1.f,  1.f, 0.f, 1.f,
     1.f,  1.f, 1.f, 1.f,
    -1.f, -1.f, 0.f, 0.f,
     1.f, -1.f, 1.f, 0.f,
};
const GLuint QuadIndices[] = { 0, 1, 2, 3 };
const int VertexStride = 4 * sizeof(float);

const QLatin1String KeyShaderName("Shader_Name");
const QLatin1String KeyTexture("Texture");
const QLatin1String KeyImageSettings("ImageSettings");
const QLatin1String KeyTextureSettings("TextureSettings");
const QLatin1String KeyPercent("Percent");
const QLatin1String KeyImage("Image");

} // namespace

class OpenGLContext::Private
{
public:
    QString shaderFolder;
    QOpenGLBuffer vertexBuffer { QOpenGLBuffer::VertexBuffer };
    QOpenGLBuffer indexBuffer { QOpenGLBuffer::IndexBuffer };
    QOpenGLFramebufferObject *framebuffer = nullptr;
    QOpenGLShaderProgram *program = nullptr;
    QOpenGLTexture *textures[2] = { nullptr, nullptr };
    QOffscreenSurface *surface = nullptr;

    // The pass's program, made when there is none and loaded with name. One that
    // failed to load is not kept: a later pass of the same size would draw with it.
    bool loadProgram(OpenGLContext *engine, const QString &name)
    {
        if (!program)
            program = new QOpenGLShaderProgram(engine);
        if (engine->loadShaderProgram(name, program))
            return true;
        delete program;
        program = nullptr;
        return false;
    }
};

static QImage fail(const char *reason)
{
    qCDebug(lcOpenGl) << reason;
    return QImage();
}

OpenGLContext::OpenGLContext(QObject *parent)
    : QOpenGLContext(parent)
    , d(new Private)
{
    auto setupFailed = [this](const char *reason) {
        qCWarning(lcOpenGl) << reason;
        hasError = true;
    };

    if (!create())
        setupFailed("Can't create GL context.");
    if (!isValid())
        setupFailed("Context !isValid.");

    d->surface = new QOffscreenSurface(nullptr, this);
    d->surface->setFormat(format());
    d->surface->create();
    if (!d->surface->isValid())
        setupFailed("Surface not valid.");

    // Stays current from now on: every pass relies on it.
    if (!makeCurrent(d->surface))
        setupFailed("Can't make context current.");

    d->shaderFolder = openGLModuleType() == QOpenGLContext::LibGLES
        ? QStringLiteral(":/shaders/es/") : QStringLiteral(":/shaders/gl/");

    if (!d->vertexBuffer.create())
        setupFailed("Can't create vertex buffer.");
    else if (!d->vertexBuffer.bind())
        setupFailed("Can't bind vertex buffer.");

    if (hasError)
        return;
    d->vertexBuffer.allocate(QuadVertices, sizeof(QuadVertices));
    if (!d->indexBuffer.create())
        setupFailed("Can't create index buffer.");
    else if (!d->indexBuffer.bind())
        setupFailed("Can't bind index buffer.");
    if (!hasError)
        d->indexBuffer.allocate(QuadIndices, sizeof(QuadIndices));
}

OpenGLContext::~OpenGLContext()
{
    // GL objects can only be deleted with their context current.
    if (isValid() && QOpenGLContext::currentContext() != this && d->surface->isValid())
        makeCurrent(d->surface);
    delete d->textures[1];
    delete d->textures[0];
    delete d->program;
    delete d->framebuffer;
    d->vertexBuffer.destroy();
    d->indexBuffer.destroy();
}

QString OpenGLContext::shaderFolder() const
{
    return d->shaderFolder;
}

QOpenGLFramebufferObject *OpenGLContext::framebuffer() const
{
    return d->framebuffer;
}

QOpenGLShaderProgram *OpenGLContext::program() const
{
    return d->program;
}

QOpenGLTexture *OpenGLContext::texture(int slot) const
{
    return slot == 0 || slot == 1 ? d->textures[slot] : nullptr;
}

void OpenGLContext::prepareFramebuffer(const QSize &size)
{
    if (d->framebuffer && d->framebuffer->size() == size)
        return;
    releaseGlResources();
    // Without our current context there is nothing to draw into.
    if (QOpenGLContext::currentContext() != this)
        return;
    d->framebuffer = new QOpenGLFramebufferObject(size, GL_TEXTURE_2D);
    functions()->glViewport(0, 0, size.width(), size.height());
}

bool OpenGLContext::bindImageTexture(const QImage &picture, int slot)
{
    if (slot != 0 && slot != 1)
        return true;

    delete d->textures[slot];
    d->textures[slot] = nullptr;
    if (picture.isNull() || QOpenGLContext::currentContext() != this)
        return false;

    auto *texture = new QOpenGLTexture(QOpenGLTexture::Target2D);
    texture->setData(picture, QOpenGLTexture::DontGenerateMipMaps);
    // Smooth sampling for the blur and lens programs, no bleeding in from the
    // opposite edge, and complete without mipmaps on OpenGL ES 2 as well.
    texture->setMinMagFilters(QOpenGLTexture::Linear, QOpenGLTexture::Linear);
    texture->setWrapMode(QOpenGLTexture::ClampToEdge);
    if (texture->isCreated()) {
        texture->bind();
        if (texture->isBound()) {
            d->textures[slot] = texture;
            return true;
        }
    }
    delete texture;
    return false;
}

bool OpenGLContext::loadShaderProgram(const QString &name, QOpenGLShaderProgram *program)
{
    program->removeAllShaders();
    if (!program->addShaderFromSourceFile(QOpenGLShader::Vertex, d->shaderFolder + name + ".vert"))
        return false;
    if (!program->addShaderFromSourceFile(QOpenGLShader::Fragment, d->shaderFolder + name + ".frag"))
        return false;
    return program->link() && program->bind();
}

static void setupAttributes(QOpenGLShaderProgram *program)
{
    program->setAttributeBuffer("aPosition", GL_FLOAT, 0, 2, VertexStride);
    program->setAttributeBuffer("aTexCoord", GL_FLOAT, 2 * sizeof(float), 2, VertexStride);
    program->enableAttributeArray("aPosition");
    program->enableAttributeArray("aTexCoord");
}

// The programs write straight alpha: the read-back bytes are not premultiplied,
// whatever format toImage labels them with.
static QImage readBack(QOpenGLFramebufferObject *framebuffer)
{
    QImage image = framebuffer->toImage(false);
    if (image.format() == QImage::Format_ARGB32_Premultiplied)
        image.reinterpretAsFormat(QImage::Format_ARGB32);
    else if (image.format() == QImage::Format_RGBA8888_Premultiplied)
        image.reinterpretAsFormat(QImage::Format_RGBA8888);
    return image;
}

static QImage drawAndReadBack(QOpenGLContext *context, QOpenGLFramebufferObject *framebuffer)
{
    context->functions()->glDrawElements(GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_INT, nullptr);
    return readBack(framebuffer);
}

static void setImageSettingsUniforms(QOpenGLShaderProgram *program, const ImageSettings &values)
{
    program->setUniformValue("aExposure", values.exposure);
    program->setUniformValue("aContrast", values.contrast);
    program->setUniformValue("aSaturation", values.saturation);
    program->setUniformValue("aTemperature", values.temperature);
    program->setUniformValue("aTint", values.tint);
    program->setUniformValue("aHighlights", values.highlights);
    program->setUniformValue("aShadows", values.shadows);
    program->setUniformValue("texture", 0);
}

QImage OpenGLContext::applyImageSettings(const ImageSettings &values)
{
    if (!d->framebuffer || hasError)
        return QImage();
    if (!d->program && !d->loadProgram(this, QStringLiteral("shader")))
        return fail("Error shader");
    setImageSettingsUniforms(d->program, values);
    setupAttributes(d->program);
    return drawAndReadBack(this, d->framebuffer);
}

QImage OpenGLContext::applyFilterObject(const QImage &picture, const GraphicsObject *preset)
{
    if (picture.isNull())
        return fail("Error Image isNULL");
    if (!preset)
        return fail("Filter isNULL");
    if (preset->objectType() != GraphicsObject::Filter)
        return fail("GraphicsObject is not filter");

    if (preset->contains(KeyShaderName)) {
        // Without the quad's buffers a draw would read from no buffer at all.
        if (hasError)
            return fail("Error state");
        prepareFramebuffer(picture.size());
        if (!bindImageTexture(picture, 0))
            return fail("Error texture bind");
        if (!d->loadProgram(this, preset->value(KeyShaderName).toString()))
            return fail("Error shader");
        setupAttributes(d->program);
        d->program->setUniformValue("texture", 0);
        const QImage result = drawAndReadBack(this, d->framebuffer);
        releaseGlResources();
        return result;
    }

    if (preset->contains(KeyTexture)) {
        if (hasError)
            return fail("Error state");
        const ImageSettings photoSettings = ImageSettings::fromVariant(preset->value(KeyImageSettings));
        const double percent = preset->value(KeyPercent).toDouble();
        const ImageSettings textureSettings = ImageSettings::fromVariant(preset->value(KeyTextureSettings));
        const QImage texture = qvariant_cast<QImage>(preset->value(KeyTexture));

        prepareFramebuffer(picture.size());
        if (!bindImageTexture(picture, 0))
            return fail("Error texture bind");
        const QImage photo = applyImageSettings(photoSettings);

        const QImage scaled = texture.scaled(picture.size(), Qt::IgnoreAspectRatio,
                                             Qt::SmoothTransformation);
        if (!bindImageTexture(scaled, 0))
            return fail("Error texture bind");
        const QImage correctedTexture = applyImageSettings(textureSettings);

        if (!bindImageTexture(photo, 0) || !bindImageTexture(correctedTexture, 1))
            return fail("Error texture bind");
        if (!d->loadProgram(this, QStringLiteral("base")))
            return fail("Error shader");

        QOpenGLFunctions *gl = functions();
        d->program->setUniformValue("aPercent", float(percent));
        gl->glActiveTexture(GL_TEXTURE0);
        gl->glBindTexture(GL_TEXTURE_2D, d->textures[0]->textureId());
        gl->glActiveTexture(GL_TEXTURE1);
        gl->glBindTexture(GL_TEXTURE_2D, d->textures[1]->textureId());
        setupAttributes(d->program);
        d->program->setUniformValue("texture1", 0);
        d->program->setUniformValue("texture2", 1);
        gl->glDrawElements(GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_INT, nullptr);
        gl->glBindTexture(GL_TEXTURE_2D, 0);
        gl->glActiveTexture(GL_TEXTURE0);
        gl->glBindTexture(GL_TEXTURE_2D, 0);
        const QImage result = readBack(d->framebuffer);
        releaseGlResources();
        return result;
    }

    const ImageSettings settings = ImageSettings::fromVariant(preset->value(KeyImageSettings));
    prepareFramebuffer(picture.size());
    if (!bindImageTexture(picture, 0))
        return fail("Error texture bind");
    const QImage result = applyImageSettings(settings);
    releaseGlResources();
    return result;
}

QImage OpenGLContext::applyFilter(const GraphicsObject *preset)
{
    if (!preset)
        return fail("Filter isNULL");
    return applyFilterObject(qvariant_cast<QImage>(preset->value(KeyImage)), preset);
}

QImage OpenGLContext::blurImage(const QImage &picture, float radius)
{
    if (openGLModuleType() != QOpenGLContext::LibGLES && !hasError)
        return gpuBlur(picture, radius);

    if (picture.isNull())
        return QImage();
    QImage result(picture.size(), QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(picture.devicePixelRatio());
    result.fill(Qt::transparent);
    QImage source = picture;
    QPainter painter(&result);
    qt_blurImage(&painter, source, radius * 0.5, true, false, 0);
    return result;
}

QImage OpenGLContext::gpuBlur(const QImage &picture, float radius)
{
    if (picture.isNull())
        return fail("Error Image isNULL");
    if (hasError)
        return fail("Error state");
    prepareFramebuffer(picture.size());
    if (!d->loadProgram(this, QStringLiteral("blur")))
        return fail("Error shader");
    if (!bindImageTexture(picture, 0))
        return fail("Error texture bind");
    setupAttributes(d->program);
    d->program->setUniformValue("texture", 0);
    d->program->setUniformValue("aResolution", QVector2D(picture.width(), picture.height()));
    d->program->setUniformValue("aSize", radius);
    const QImage result = drawAndReadBack(this, d->framebuffer);
    releaseGlResources();
    return result;
}

void OpenGLContext::releaseGlResources()
{
    for (QOpenGLTexture *&texture : d->textures) {
        if (!texture)
            continue;
        texture->release();
        delete texture;
        texture = nullptr;
    }
    if (d->program) {
        d->program->release();
        delete d->program;
        d->program = nullptr;
    }
    if (d->framebuffer) {
        d->framebuffer->release();
        delete d->framebuffer;
        d->framebuffer = nullptr;
    }
}
