/*
 * Gives a test a ready document: the view is shown and exposed first, then the scene is created on
 * it, then a plain picture is opened.
 */
#pragma once

#include "canvas/workplaceview.h"
#include "document/document.h"
#include "pages/layers/layerwidget.h"

#include <QImage>
#include <QtTest>

// A document with its scene on a shown view and a picture opened into it.
struct DocumentFixture
{
    explicit DocumentFixture(const QSize &picture = QSize(400, 300))
    {
        // The layer widget is shared by all fixtures, so entries from an earlier test are cleared.
        LayerWidget::instance()->clear();
        view.resize(1000, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        document.createScene(&view);
        open(picture);
    }

    void open(const QSize &size, const QString &path = QStringLiteral("/pictures/photo.png"))
    {
        QImage picture(size, QImage::Format_ARGB32);
        picture.fill(QColor(40, 120, 200));
        document.openImage(path, picture, false);
    }

    RenderEngine *scene() const { return document.scene(); }

    // Declared before the document, so it is destroyed after it.
    WorkplaceView view;
    Document document;
};
