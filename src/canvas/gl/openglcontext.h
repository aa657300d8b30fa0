#pragma once

#include <QImage>
#include <QOpenGLContext>

#include <memory>

class GraphicsObject;
class QOpenGLFramebufferObject;
class QOpenGLShaderProgram;
class QOpenGLTexture;
struct ImageSettings;

// The editor's one off-screen OpenGL engine: draws a picture through one shader
// program into a frame buffer of the picture's size and reads the result back.
// Made once at start-up and current on the GUI thread for the whole run. When
// OpenGL is unusable it still exists with hasError set: passes then give null
// pictures and blurImage blurs on the CPU.
class OpenGLContext : public QOpenGLContext
{
    Q_OBJECT

public:
    explicit OpenGLContext(QObject *parent = nullptr);
    // An engine for a thread of its own: made here, where its surface must be
    // made, and current nowhere until makeReady() on the thread it is moved to.
    enum ForAnotherThreadTag { ForAnotherThread };
    explicit OpenGLContext(ForAnotherThreadTag, QObject *parent = nullptr);
    // Makes it current on the deleting thread for a moment, then makes the
    // context current there before current again. Used on another thread,
    // it is released there (doneCurrent) before it is deleted elsewhere.
    ~OpenGLContext() override;

    // Makes the engine current on the calling thread, where it lives, and
    // readies what every pass uses; false, with hasError set, when it can't.
    bool makeReady();

    // Decided once, at construction; the tool bar switches the filter and
    // enhancement tools off when it is set.
    bool hasError = false;

    // Renders a filter preset (effect, texture or correction) over the picture.
    QImage applyFilterObject(const QImage &picture, const GraphicsObject *preset);
    // The preset over its own preview picture ("Image").
    QImage applyFilter(const GraphicsObject *preset);

    // GPU blur on desktop OpenGL; Qt's CPU blur with half the radius otherwise.
    QImage blurImage(const QImage &picture, float radius);
    // The same blur at area only, made from that part of the picture and the
    // reach around it: the pixels inside the picture equal those of the whole
    // picture's blur there. Those outside the picture mean nothing. With
    // needed, a part of area, only needed is blurred and the rest of the
    // result means nothing either: the pass keeps area's size, and so its
    // frame buffer, and does the work of needed alone.
    QImage blurImage(const QImage &picture, float radius, const QRect &area, const QRect &needed = QRect());
    // How far, in each direction, the picture's pixels bear on a pixel of its
    // blur.
    QSize blurReach(const QSize &pictureSize, float radius) const;
    QImage gpuBlur(const QImage &picture, float radius);

    // One pass, step by step: the enhancement layer keeps a run open with these.
    void prepareFramebuffer(const QSize &size);
    bool bindImageTexture(const QImage &picture, int slot);
    QImage applyImageSettings(const ImageSettings &values);
    // The same pass drawn at another size: the bound picture scaled over a
    // kept frame buffer of that size. The open pass stays as it was.
    QImage applyImageSettings(const ImageSettings &values, const QSize &size);
    bool loadShaderProgram(const QString &name, QOpenGLShaderProgram *program);
    void releaseGlResources();

    // ":/shaders/es/" on OpenGL ES, else ":/shaders/gl/".
    QString shaderFolder() const;
    // The resources of the open pass; null between passes.
    QOpenGLFramebufferObject *framebuffer() const;
    QOpenGLShaderProgram *program() const;
    QOpenGLTexture *texture(int slot) const;

private:
    void setupFailed(const char *reason);
    bool blursOnGpu() const;
    // The blur program over texture, its disc scaled by scale: the picture's
    // size over the texture's when the texture is a part of the picture.
    // Only drawn, when valid, is blurred.
    QImage blurPass(const QImage &texture, float radius, const QSizeF &scale, const QRect &drawn);

    class Private;
    std::unique_ptr<Private> d;
};
