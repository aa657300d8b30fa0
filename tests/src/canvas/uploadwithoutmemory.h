#pragma once

// The engine's upload of a picture when memory has run out, into a frame
// buffer of the picture's size made while memory lasted.

#include "canvas/gl/openglcontext.h"
#include "../addressspacelimit.h"

#include <QtTest>

// The frame buffer is made first: only the upload meets the limit, and it
// must fail without leaving a texture behind.
inline void checkUploadFailsWithoutMemory(OpenGLContext &engine, const QImage &picture)
{
    engine.prepareFramebuffer(picture.size());
    bool bound = true;
    {
        AddressSpaceLimit limit(4 * 1024 * 1024);
        QVERIFY(limit.isActive());
        bound = engine.bindImageTexture(picture, 0);
    }
    QVERIFY(!bound);
    QVERIFY(!engine.texture(0));
}
