#pragma once

// What the tests of the filter tiles, the filter panel and the save dialog
// share: a main() with the editor's application object and its filter
// engine, and a picture opened into the one document the way the editor
// opens it, shown on the canvas view.

#include "applicationtestmain.h"
#include "app/application.h"
#include "canvas/workplaceview.h"
#include "document/document.h"
#include "document/graphicsobject.h"

#include <QDir>
#include <QImage>
#include <QtTest>

#define EDITOR_PICTURE_TEST_MAIN(TestObject) EDITOR_APPLICATION_TEST_MAIN_WHEN(TestObject, app.init())

namespace OpenedPicture {

// Writes the picture to path and opens it; false when that failed.
inline bool open(const QImage &picture, const QString &path)
{
    Application *app = Application::instance();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !picture.save(path, "PNG"))
        return false;
    static const QMetaObject::Connection scene =
        QObject::connect(app, &Application::fileChanged, [app] {
            if (!app->document()->scene()) {
                WorkplaceView::instance()->resize(1000, 800);
                app->document()->createScene(WorkplaceView::instance());
            }
        });
    Q_UNUSED(scene);
    app->openImage(path, false);
    return app->document() && QFileInfo(app->document()->filePath()) == QFileInfo(path);
}

inline Document *document()
{
    return Application::instance()->document();
}

inline QImage rootImage()
{
    return document()->rootObject()->value(QLatin1String("Image")).value<QImage>();
}

} // namespace OpenedPicture
