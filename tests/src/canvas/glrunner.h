#pragma once

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>

#include <functional>

// Runs one program of a shader folder over a picture the way the engine does
// (the same quad, uploads and read-back), for testing either dialect.
class GlRunner
{
public:
    // OpenGL ES 2 when es is true, else the default desktop context.
    bool init(bool es);
    bool isOpenGLES() const { return m_context.isOpenGLES(); }
    QString folder() const { return m_folder; }

    // Compiles and links folder + name + ".vert"/".frag"; the log on failure.
    bool load(QOpenGLShaderProgram &program, const QString &name, QString *log);

    using Uniforms = std::function<void(QOpenGLShaderProgram &)>;
    QImage run(const QString &name, const QImage &picture, const Uniforms &uniforms = {},
               const QImage &second = QImage());

private:
    QOpenGLContext m_context;
    QOffscreenSurface m_surface;
    QOpenGLBuffer m_vertices { QOpenGLBuffer::VertexBuffer };
    QOpenGLBuffer m_indices { QOpenGLBuffer::IndexBuffer };
    QString m_folder;
};
