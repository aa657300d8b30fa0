/*
 * Runs a named shader pair over a picture in an offscreen context and returns the pixels. init()
 * must succeed first: it makes the context current, picks the shader folder and fills the two
 * buffers, which stay bound for later draws. run() then compiles through load(), uploads one or
 * two textures, draws the quad into a framebuffer of the picture's size and reads it back.
 */
#include "glrunner.h"

#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLTexture>

#include <memory>

bool GlRunner::init(bool es)
{
    QSurfaceFormat format;
    if (es) {
        format.setRenderableType(QSurfaceFormat::OpenGLES);
        format.setVersion(2, 0);
    }
    m_context.setFormat(format);
    if (!m_context.create())
        return false;
    // The surface takes the format the context really got, which may differ from the one asked
    // for; makeCurrent() needs the two to be compatible.
    m_surface.setFormat(m_context.format());
    m_surface.create();
    if (!m_surface.isValid() || !m_context.makeCurrent(&m_surface))
        return false;
    m_folder = es ? QStringLiteral(":/shaders/es/") : QStringLiteral(":/shaders/gl/");

    // Each vertex is x, y, u, v. The bottom of the quad (y -1) has v 0, where the upload put the
    // image's first row, so with the unflipped read-back row 0 goes in and comes out as row 0.
    const float quad[] = { -1, 1, 0, 1, 1, 1, 1, 1, -1, -1, 0, 0, 1, -1, 1, 0 };
    const GLuint indices[] = { 0, 1, 2, 3 };
    if (!m_vertices.create() || !m_vertices.bind() || !m_indices.create() || !m_indices.bind())
        return false;
    m_vertices.allocate(quad, sizeof(quad));
    m_indices.allocate(indices, sizeof(indices));
    return true;
}

bool GlRunner::load(QOpenGLShaderProgram &program, const QString &name, QString *log)
{
    // The chain stops at the first failure, so the log tells of the step that failed.
    const bool ok = program.addShaderFromSourceFile(QOpenGLShader::Vertex, m_folder + name + ".vert")
        && program.addShaderFromSourceFile(QOpenGLShader::Fragment, m_folder + name + ".frag")
        && program.link();
    if (log)
        *log = program.log();
    return ok;
}

QImage GlRunner::run(const QString &name, const QImage &picture, const Uniforms &uniforms,
                     const QImage &second)
{
    QOpenGLShaderProgram program;
    if (!load(program, name, nullptr) || !program.bind())
        return QImage();

    QOpenGLFramebufferObject framebuffer(picture.size(), GL_TEXTURE_2D);
    QOpenGLFunctions *gl = m_context.functions();
    gl->glViewport(0, 0, picture.width(), picture.height());

    auto upload = [](const QImage &image) {
        auto texture = std::make_unique<QOpenGLTexture>(QOpenGLTexture::Target2D);
        texture->setData(image, QOpenGLTexture::DontGenerateMipMaps);
        texture->setMinMagFilters(QOpenGLTexture::Linear, QOpenGLTexture::Linear);
        texture->setWrapMode(QOpenGLTexture::ClampToEdge);
        return texture;
    };
    const auto first = upload(picture);
    std::unique_ptr<QOpenGLTexture> other;
    gl->glActiveTexture(GL_TEXTURE0);
    first->bind();
    // The sampler names depend on the number of pictures: "texture" for one, "texture1" and
    // "texture2" for two. The active unit goes back to 0 either way.
    if (!second.isNull()) {
        other = upload(second);
        gl->glActiveTexture(GL_TEXTURE1);
        other->bind();
        gl->glActiveTexture(GL_TEXTURE0);
        program.setUniformValue("texture1", 0);
        program.setUniformValue("texture2", 1);
    } else {
        program.setUniformValue("texture", 0);
    }
    // Called while the program is bound, as setUniformValue() needs, and after the samplers are
    // set.
    if (uniforms)
        uniforms(program);

    // The stride is 16 bytes, four floats a vertex: the position at byte 0 and the texture
    // coordinate at byte 8.
    program.setAttributeBuffer("aPosition", GL_FLOAT, 0, 2, 16);
    program.setAttributeBuffer("aTexCoord", GL_FLOAT, 8, 2, 16);
    program.enableAttributeArray("aPosition");
    program.enableAttributeArray("aTexCoord");
    gl->glDrawElements(GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_INT, nullptr);

    QImage result = framebuffer.toImage(false);
    // Straight alpha, whatever the read-back's label says.
    if (result.format() == QImage::Format_ARGB32_Premultiplied)
        result.reinterpretAsFormat(QImage::Format_ARGB32);
    else if (result.format() == QImage::Format_RGBA8888_Premultiplied)
        result.reinterpretAsFormat(QImage::Format_RGBA8888);
    if (other) {
        // A texture is released from the active unit, so unit 1 is selected for the second one and
        // unit 0 again for the first.
        gl->glActiveTexture(GL_TEXTURE1);
        other->release();
        gl->glActiveTexture(GL_TEXTURE0);
    }
    first->release();
    framebuffer.release();
    return result;
}
