#include "canvas/gl/openglcontext.h"

#include "canvas/gl/picturebuffers.h"

#include "document/graphicsobject.h"
#include "document/imagesettings.h"

#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLBuffer>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLPixelTransferOptions>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QPainter>
#include <QSysInfo>
#include <QVector2D>
#include <QtWidgets/qtwidgetsglobal.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Exported by QtWidgets, declared in no header.
extern Q_WIDGETS_EXPORT void qt_blurImage(QPainter *p, QImage &blurImage, qreal radius,
                                          bool quality, bool alphaOnly, int transposed);

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
#ifndef GL_UNSIGNED_INT_8_8_8_8_REV
#define GL_UNSIGNED_INT_8_8_8_8_REV 0x8367
#endif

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

// OpenGL reports a failed call only through flags that stay set until read:
// an upload, draw or read-back that failed leaves its target undefined.
// Reads and clears them all; true when any was set.
bool takeGlErrors(QOpenGLContext *context)
{
    QOpenGLFunctions *gl = context->functions();
    bool failed = false;
    // Bounded: a lost context may keep answering with an error.
    for (int i = 0; i < 32; ++i) {
        const GLenum error = gl->glGetError();
        if (error == GL_NO_ERROR)
            break;
        qCDebug(lcOpenGl) << "OpenGL error" << Qt::hex << error;
        failed = true;
    }
    return failed;
}

// The blur program's disc has this share of the picture's sides per unit of
// its size.
constexpr float BlurDiscShare = 1.f / 5000.f;

QImage cpuBlur(const QImage &picture, float radius)
{
    QImage result(picture.size(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return result;
    result.setDevicePixelRatio(picture.devicePixelRatio());
    result.fill(Qt::transparent);
    QImage source = picture;
    QPainter painter(&result);
    qt_blurImage(&painter, source, radius * 0.5, true, false, 0);
    return result;
}

// The picture at box, with the nearest edge pixel wherever the box leaves
// it: what a clamp-to-edge texture of the whole picture samples there. Four
// bytes a pixel, as the upload takes them without a conversion of its own.
QImage clampedPart(const QImage &picture, const QRect &box)
{
    const QRect inside = box & picture.rect();
    if (inside.isEmpty())
        return QImage();
    const QImage::Format format =
        picture.format() == QImage::Format_RGB32 ? QImage::Format_RGB32 : QImage::Format_ARGB32;
    // Only the part is converted: the picture may be large.
    const bool same = picture.format() == format;
    const QImage from = same ? picture : picture.copy(inside).convertToFormat(format);
    const QPoint origin = same ? QPoint(0, 0) : inside.topLeft();
    QImage part(box.size(), format);
    if (from.isNull() || part.isNull())
        return QImage();
    const int before = inside.left() - box.left();
    const int after = box.right() - inside.right();
    for (int y = 0; y < box.height(); ++y) {
        const int row = qBound(inside.top(), box.top() + y, inside.bottom()) - origin.y();
        const auto *in = reinterpret_cast<const quint32 *>(from.constScanLine(row)) + (inside.left() - origin.x());
        auto *out = reinterpret_cast<quint32 *>(part.scanLine(y));
        std::fill_n(out, before, in[0]);
        std::memcpy(out + before, in, size_t(inside.width()) * 4);
        std::fill_n(out + before + inside.width(), after, in[inside.width() - 1]);
    }
    return part;
}

} // namespace

class OpenGLContext::Private
{
public:
    // The document's size, the preview size and the blur brush's passes.
    static const int MaxKeptSizes = 3;
    // Enough for a texture pass with nothing held by callers.
    static const int MaxSparePictures = 2;
    static const int MaxKeptTextures = 2;

    // The GL objects of one picture size, kept between passes: making a frame
    // buffer, texture storage or read-back picture of a large size costs
    // several times the pass itself, and the enhancement layer and the filter
    // previews run pass after pass at one size.
    struct Kept
    {
        explicit Kept(const QSize &size) : size(size), pictures(size, MaxSparePictures) {}
        QSize size;
        std::unique_ptr<QOpenGLFramebufferObject> framebuffer;
        // Not in a slot now.
        std::vector<std::unique_ptr<QOpenGLTexture>> textures;
        PictureBuffers pictures;
    };
    QString shaderFolder;
    QOpenGLBuffer vertexBuffer { QOpenGLBuffer::VertexBuffer };
    QOpenGLBuffer indexBuffer { QOpenGLBuffer::IndexBuffer };
    // The open pass's; the frame buffer belongs to its kept size.
    QOpenGLFramebufferObject *framebuffer = nullptr;
    QOpenGLShaderProgram *program = nullptr;
    QString programName;
    QOpenGLTexture *textures[2] = { nullptr, nullptr };
    QOffscreenSurface *surface = nullptr;

    // Most recently used first.
    std::vector<std::unique_ptr<Kept>> kept;
    // Linked programs by name, not in use now.
    QHash<QString, QOpenGLShaderProgram *> programs;
    // Desktop OpenGL takes and gives ARGB32 pixels as they are (BGRA).
    bool directTransfers = false;
    // ARGB32 pixels go up as bytes in their memory order, red and blue put
    // back by the texture's swizzle: the software renderer converts an upload
    // of BGRA pixels at a fifth of the speed of a copy (30 ms for 24 MP).
    bool swappedUploads = false;
    // The largest side of a texture, and so of a frame buffer; larger ones
    // are never asked for: drivers may fail them in worse ways than an error.
    int maxTextureSize = 0;

    bool fits(const QSize &size) const
    {
        return size.width() <= maxTextureSize && size.height() <= maxTextureSize;
    }

    Kept *keptFor(const QSize &size) const
    {
        for (const auto &entry : kept) {
            if (entry->size == size)
                return entry.get();
        }
        return nullptr;
    }

    Kept &keep(const QSize &size)
    {
        auto found = std::find_if(kept.begin(), kept.end(),
                                  [&](const std::unique_ptr<Kept> &entry) { return entry->size == size; });
        if (found != kept.end()) {
            std::rotate(kept.begin(), found, found + 1);
            return *kept.front();
        }
        kept.insert(kept.begin(), std::make_unique<Kept>(size));
        // The least recently used goes, never the open pass's own.
        while (int(kept.size()) > MaxKeptSizes) {
            const auto victim = std::find_if(kept.rbegin(), kept.rend() - 1,
                                             [&](const std::unique_ptr<Kept> &entry) {
                                                 return entry->framebuffer.get() != framebuffer;
                                             });
            if (victim == kept.rend() - 1)
                break;
            kept.erase(std::next(victim).base());
        }
        return *kept.front();
    }

    QOpenGLTexture *takeTexture(const QSize &size)
    {
        Kept *entry = keptFor(size);
        if (entry && !entry->textures.empty()) {
            QOpenGLTexture *texture = entry->textures.back().release();
            entry->textures.pop_back();
            return texture;
        }
        auto texture = std::make_unique<QOpenGLTexture>(QOpenGLTexture::Target2D);
        const QOpenGLContext *context = QOpenGLContext::currentContext();
        texture->setFormat(context->isOpenGLES() && context->format().majorVersion() < 3
                               ? QOpenGLTexture::RGBAFormat : QOpenGLTexture::RGBA8_UNorm);
        texture->setSize(size.width(), size.height());
        texture->setMipLevels(1);
        if (directTransfers && !swappedUploads)
            texture->allocateStorage(QOpenGLTexture::BGRA, QOpenGLTexture::UInt32_RGBA8_Rev);
        else
            texture->allocateStorage(QOpenGLTexture::RGBA, QOpenGLTexture::UInt8);
        if (!texture->isStorageAllocated())
            return nullptr;
        // Smooth sampling for the blur and lens programs, no bleeding in from the
        // opposite edge, and complete without mipmaps on OpenGL ES 2 as well.
        texture->setMinMagFilters(QOpenGLTexture::Linear, QOpenGLTexture::Linear);
        texture->setWrapMode(QOpenGLTexture::ClampToEdge);
        return texture.release();
    }

    void putBack(QOpenGLTexture *&texture)
    {
        if (!texture)
            return;
        texture->release();
        Kept *entry = keptFor(QSize(texture->width(), texture->height()));
        if (entry && int(entry->textures.size()) < MaxKeptTextures)
            entry->textures.emplace_back(texture);
        else
            delete texture;
        texture = nullptr;
    }

    // Straight (not premultiplied) colours, as the programs expect.
    bool upload(QOpenGLTexture *texture, const QImage &picture) const
    {
        if (!directTransfers) {
            const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
            if (rgba.isNull())
                return false;
            // Rows of four-byte pixels meet the default alignment. Transfer
            // options would have Qt set pixel-store states OpenGL ES lacks,
            // which fails every upload with an error of its own.
            texture->setData(0, QOpenGLTexture::RGBA, QOpenGLTexture::UInt8, rgba.constBits());
            return true;
        }
        QOpenGLPixelTransferOptions options;
        QImage source = picture;
        const bool swizzle = QOpenGLTexture::hasFeature(QOpenGLTexture::Swizzle);
        bool opaque = false;
        if (picture.format() == QImage::Format_RGB32 && swizzle)
            opaque = true;
        else if (picture.format() != QImage::Format_ARGB32)
            source = picture.convertToFormat(QImage::Format_ARGB32);
        if (source.isNull())
            return false;
        // RGB32's fourth byte is not read as alpha. Swapped uploads store the
        // bytes as they lie in memory (blue first) and sample them back in
        // their places.
        const QOpenGLTexture::SwizzleValue alpha = opaque ? QOpenGLTexture::OneValue : QOpenGLTexture::AlphaValue;
        if (swappedUploads) {
            texture->setSwizzleMask(QOpenGLTexture::BlueValue, QOpenGLTexture::GreenValue,
                                    QOpenGLTexture::RedValue, alpha);
        } else if (swizzle) {
            texture->setSwizzleMask(QOpenGLTexture::RedValue, QOpenGLTexture::GreenValue,
                                    QOpenGLTexture::BlueValue, alpha);
        }
        options.setRowLength(source.bytesPerLine() / 4);
        if (swappedUploads)
            texture->setData(0, QOpenGLTexture::RGBA, QOpenGLTexture::UInt8, source.constBits(), &options);
        else
            texture->setData(0, QOpenGLTexture::BGRA, QOpenGLTexture::UInt32_RGBA8_Rev, source.constBits(), &options);
        return true;
    }

    // The programs write straight alpha: the bytes read are not premultiplied,
    // whatever format toImage labels them with. Null when the pass's set-up,
    // draw or read-back failed: the picture would hold whatever was there.
    QImage readBack(QOpenGLContext *context) const
    {
        QImage image = framebuffer && framebuffer->isValid() ? readPixels(context) : QImage();
        if (takeGlErrors(context))
            return QImage();
        return image;
    }

    QImage readPixels(QOpenGLContext *context) const
    {
        if (!directTransfers) {
            QImage image = framebuffer->toImage(false);
            if (image.format() == QImage::Format_ARGB32_Premultiplied)
                image.reinterpretAsFormat(QImage::Format_ARGB32);
            else if (image.format() == QImage::Format_RGBA8888_Premultiplied)
                image.reinterpretAsFormat(QImage::Format_RGBA8888);
            return image;
        }
        Kept *entry = keptFor(framebuffer->size());
        QImage image = entry ? entry->pictures.picture()
                             : QImage(framebuffer->size(), QImage::Format_ARGB32);
        if (image.isNull())
            return image;
        context->functions()->glReadPixels(0, 0, image.width(), image.height(), GL_BGRA,
                                           GL_UNSIGNED_INT_8_8_8_8_REV, image.bits());
        return image;
    }

    // The pass's program, by name: the one of the pass when it has that name,
    // else a kept one, else a new one loaded with it. One that failed to load is
    // not kept.
    bool useProgram(OpenGLContext *engine, const QString &name)
    {
        if (program && programName == name)
            return program->bind();
        putBackProgram();
        program = programs.take(name);
        if (!program) {
            program = new QOpenGLShaderProgram(engine);
            if (!engine->loadShaderProgram(name, program)) {
                delete program;
                program = nullptr;
                return false;
            }
        } else if (!program->bind()) {
            delete program;
            program = nullptr;
            return false;
        }
        programName = name;
        return true;
    }

    void putBackProgram()
    {
        if (!program)
            return;
        program->release();
        delete programs.value(programName);
        programs.insert(programName, program);
        program = nullptr;
    }
};

static QImage fail(const char *reason)
{
    qCDebug(lcOpenGl) << reason;
    return QImage();
}

OpenGLContext::OpenGLContext(QObject *parent)
    : OpenGLContext(ForAnotherThread, parent)
{
    // Stays current from now on: every pass relies on it.
    makeReady();
}

OpenGLContext::OpenGLContext(ForAnotherThreadTag, QObject *parent)
    : QOpenGLContext(parent)
    , d(new Private)
{
    if (!create())
        setupFailed("Can't create GL context.");
    if (!isValid())
        setupFailed("Context !isValid.");

    d->surface = new QOffscreenSurface(nullptr, this);
    d->surface->setFormat(format());
    d->surface->create();
    if (!d->surface->isValid())
        setupFailed("Surface not valid.");
}

void OpenGLContext::setupFailed(const char *reason)
{
    qCWarning(lcOpenGl) << reason;
    hasError = true;
}

bool OpenGLContext::makeReady()
{
    if (!makeCurrent(d->surface))
        setupFailed("Can't make context current.");

    d->shaderFolder = openGLModuleType() == QOpenGLContext::LibGLES
        ? QStringLiteral(":/shaders/es/") : QStringLiteral(":/shaders/gl/");
    d->directTransfers = !isOpenGLES();
    if (!hasError)
        functions()->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &d->maxTextureSize);
    d->swappedUploads = d->directTransfers && !hasError && QSysInfo::ByteOrder == QSysInfo::LittleEndian
                        && QOpenGLTexture::hasFeature(QOpenGLTexture::Swizzle);

    if (!d->vertexBuffer.create())
        setupFailed("Can't create vertex buffer.");
    else if (!d->vertexBuffer.bind())
        setupFailed("Can't bind vertex buffer.");

    if (hasError)
        return false;
    d->vertexBuffer.allocate(QuadVertices, sizeof(QuadVertices));
    if (!d->indexBuffer.create())
        setupFailed("Can't create index buffer.");
    else if (!d->indexBuffer.bind())
        setupFailed("Can't bind index buffer.");
    if (!hasError)
        d->indexBuffer.allocate(QuadIndices, sizeof(QuadIndices));
    return !hasError;
}

OpenGLContext::~OpenGLContext()
{
    // GL objects can only be deleted with their context current; the context
    // current on this thread before is current again after.
    QOpenGLContext *previous = QOpenGLContext::currentContext();
    QSurface *previousSurface = previous ? previous->surface() : nullptr;
    if (isValid() && previous != this && d->surface->isValid())
        makeCurrent(d->surface);
    delete d->textures[1];
    delete d->textures[0];
    delete d->program;
    qDeleteAll(d->programs);
    d->kept.clear();
    d->vertexBuffer.destroy();
    d->indexBuffer.destroy();
    if (previous && previous != this)
        previous->makeCurrent(previousSurface);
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
    // A new pass: what earlier work left unread is not its failure.
    takeGlErrors(this);
    // Without a frame buffer every pass gives nothing.
    if (!d->fits(size))
        return;
    Private::Kept &kept = d->keep(size);
    if (!kept.framebuffer)
        kept.framebuffer = std::make_unique<QOpenGLFramebufferObject>(size, GL_TEXTURE_2D);
    d->framebuffer = kept.framebuffer.get();
    d->framebuffer->bind();
    functions()->glViewport(0, 0, size.width(), size.height());
}

bool OpenGLContext::bindImageTexture(const QImage &picture, int slot)
{
    if (slot != 0 && slot != 1)
        return true;

    d->putBack(d->textures[slot]);
    if (picture.isNull() || QOpenGLContext::currentContext() != this)
        return false;

    if (!d->fits(picture.size()))
        return false;
    takeGlErrors(this);
    QOpenGLTexture *texture = d->takeTexture(picture.size());
    if (!texture) {
        takeGlErrors(this);
        return false;
    }
    // An upload without memory for it fails here.
    if (d->upload(texture, picture)) {
        texture->bind();
        if (!takeGlErrors(this) && texture->isBound()) {
            d->textures[slot] = texture;
            return true;
        }
    }
    delete texture;
    takeGlErrors(this);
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

static void draw(QOpenGLContext *context)
{
    context->functions()->glDrawElements(GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_INT, nullptr);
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
    // Without its picture the program would draw whatever texture 0 holds.
    if (!d->framebuffer || !d->textures[0] || hasError)
        return QImage();
    if (!d->program && !d->useProgram(this, QStringLiteral("shader")))
        return fail("Error shader");
    setImageSettingsUniforms(d->program, values);
    setupAttributes(d->program);
    draw(this);
    return d->readBack(this);
}

QImage OpenGLContext::applyImageSettings(const ImageSettings &values, const QSize &size)
{
    QOpenGLFramebufferObject *open = d->framebuffer;
    if (!open || size == open->size())
        return applyImageSettings(values);
    if (size.isEmpty() || !d->fits(size) || !d->textures[0] || hasError)
        return QImage();
    // The open frame buffer's size is never the one dropped for this one.
    Private::Kept &kept = d->keep(size);
    if (!kept.framebuffer) {
        kept.framebuffer = std::make_unique<QOpenGLFramebufferObject>(size, GL_TEXTURE_2D);
        // Making it took the picture off its unit.
        functions()->glActiveTexture(GL_TEXTURE0);
        d->textures[0]->bind();
    }
    d->framebuffer = kept.framebuffer.get();
    d->framebuffer->bind();
    functions()->glViewport(0, 0, size.width(), size.height());
    const QImage result = applyImageSettings(values);
    d->framebuffer = open;
    open->bind();
    functions()->glViewport(0, 0, open->width(), open->height());
    return result;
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
        if (!d->useProgram(this, preset->value(KeyShaderName).toString()))
            return fail("Error shader");
        setupAttributes(d->program);
        d->program->setUniformValue("texture", 0);
        draw(this);
        const QImage result = d->readBack(this);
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
        if (!d->useProgram(this, QStringLiteral("base")))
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
        draw(this);
        gl->glBindTexture(GL_TEXTURE_2D, 0);
        gl->glActiveTexture(GL_TEXTURE0);
        gl->glBindTexture(GL_TEXTURE_2D, 0);
        const QImage result = d->readBack(this);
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

bool OpenGLContext::blursOnGpu() const
{
    return openGLModuleType() != QOpenGLContext::LibGLES && !hasError;
}

QImage OpenGLContext::blurImage(const QImage &picture, float radius)
{
    if (blursOnGpu())
        return gpuBlur(picture, radius);
    if (picture.isNull())
        return QImage();
    return cpuBlur(picture, radius);
}

QImage OpenGLContext::blurImage(const QImage &picture, float radius, const QRect &area, const QRect &needed)
{
    if (picture.isNull() || !area.intersects(picture.rect()))
        return QImage();
    const QSize reach = blurReach(picture.size(), radius);
    QRect box = area.adjusted(-reach.width(), -reach.height(), reach.width(), reach.height());
    if (blursOnGpu()) {
        // The texture stays the same size at the picture's edges: the size
        // of a pass keeps its frame buffer, and the caller asks for one size.
        const QImage part = clampedPart(picture, box);
        if (part.isNull())
            return fail("Error no memory for the part");
        const QSizeF scale(double(picture.width()) / part.width(), double(picture.height()) / part.height());
        const QRect drawn = needed.isValid() ? (needed & area).translated(-box.topLeft()) : QRect();
        const QImage result = blurPass(part, radius, scale, drawn);
        return result.isNull() ? result : result.copy(QRect(QPoint(reach.width(), reach.height()), area.size()));
    }
    // The CPU blur halves the picture in pairs of pixels first: the part's
    // pairs are the picture's. Its edges are those of the picture, where the
    // part reaches them.
    box.setLeft(box.left() & ~1);
    box.setTop(box.top() & ~1);
    box &= picture.rect();
    const QImage part = picture.copy(box);
    const QImage result = part.isNull() ? part : cpuBlur(part, radius);
    return result.isNull() ? result : result.copy(area.translated(-box.topLeft()));
}

QSize OpenGLContext::blurReach(const QSize &pictureSize, float radius) const
{
    if (blursOnGpu()) {
        // The disc's edge, and the texel beyond it that smooth sampling reads.
        auto reach = [radius](int side) { return int(std::ceil(radius * BlurDiscShare * side + 0.01f)) + 1; };
        return QSize(reach(pictureSize.width()), reach(pictureSize.height()));
    }
    // The CPU blur's weights fall off exponentially: beyond its radius they
    // are far below a level. Even, as the part's corner must be.
    const int reach = (int(std::ceil(radius)) + 5) & ~1;
    return QSize(reach, reach);
}

QImage OpenGLContext::gpuBlur(const QImage &picture, float radius)
{
    return blurPass(picture, radius, QSizeF(1, 1), QRect());
}

QImage OpenGLContext::blurPass(const QImage &texture, float radius, const QSizeF &scale, const QRect &drawn)
{
    if (texture.isNull())
        return fail("Error Image isNULL");
    if (hasError)
        return fail("Error state");
    prepareFramebuffer(texture.size());
    if (!d->useProgram(this, QStringLiteral("blur")))
        return fail("Error shader");
    if (!bindImageTexture(texture, 0))
        return fail("Error texture bind");
    setupAttributes(d->program);
    d->program->setUniformValue("texture", 0);
    d->program->setUniformValue("aResolution", QVector2D(texture.width(), texture.height()));
    d->program->setUniformValue("aSize", radius);
    d->program->setUniformValue("aScale", QVector2D(float(scale.width()), float(scale.height())));
    // The frame buffer's rows run as the picture's: its first row is the
    // texture's, which is the picture's top one.
    QOpenGLFunctions *gl = functions();
    if (drawn.isValid()) {
        gl->glEnable(GL_SCISSOR_TEST);
        gl->glScissor(drawn.x(), drawn.y(), drawn.width(), drawn.height());
    }
    draw(this);
    if (drawn.isValid())
        gl->glDisable(GL_SCISSOR_TEST);
    const QImage result = d->readBack(this);
    releaseGlResources();
    return result;
}

void OpenGLContext::releaseGlResources()
{
    for (QOpenGLTexture *&texture : d->textures)
        d->putBack(texture);
    d->putBackProgram();
    if (d->framebuffer) {
        d->framebuffer->release();
        d->framebuffer = nullptr;
    }
}
