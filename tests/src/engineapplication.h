#pragma once

#include "app/application.h"
#include "canvas/gl/openglcontext.h"
#include "canvas/workplaceview.h"
#include "document/document.h"
#include "document/imagesettings.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

// The application with its filter engine but without the editor's services:
// no main window, no theme, no message boxes.
class EngineApplication : public Application
{
public:
    using Application::Application;
    CSystemTools *createSystemTools() override { return nullptr; }
};

// The view every picture of the test process is shown on.
inline WorkplaceView *testView()
{
    static WorkplaceView *view = [] {
        auto *v = new WorkplaceView;
        v->resize(1000, 800);
        v->show();
        if (!QTest::qWaitForWindowExposed(v))
            qWarning("the canvas view was not exposed");
        return v;
    }();
    return view;
}

// Opens the picture into the application's document (made on the first
// call, with its scene on the test view), as opening a file does.
inline Document *openInApplication(const QImage &picture)
{
    static QTemporaryDir folder;
    static int count = 0;
    Application *app = Application::instance();
    if (!app->document()) {
        QObject::connect(app, &Application::fileChanged, app, [app] {
            if (!app->document()->scene())
                app->document()->createScene(testView());
        });
    }
    const QString path = folder.filePath(QStringLiteral("picture%1.png").arg(++count));
    if (!picture.save(path))
        return nullptr;
    app->openImage(path, false);
    return app->document();
}

inline OpenGLContext *engine()
{
    return Application::instance()->openGLContext();
}

// The correction pass over the picture, made by the engine alone.
inline QImage correctionPass(const QImage &picture, const ImageSettings &settings)
{
    engine()->prepareFramebuffer(picture.size());
    if (!engine()->bindImageTexture(picture, 0))
        return QImage();
    const QImage result = engine()->applyImageSettings(settings);
    engine()->releaseGlResources();
    return result;
}

// Smooth colours with no two pixels alike.
inline QImage gradientPicture(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(40 + x * 150 / size.width(), 60 + y * 100 / size.height(), 90));
    return image;
}
