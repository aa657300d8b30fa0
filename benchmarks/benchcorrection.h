#pragma once

// One correction pass of the filter engine, the unit the slider rows are
// measured against.

#include "canvas/gl/openglcontext.h"
#include "document/imagesettings.h"

#include <QImage>

// Every correction moved a little, as the presets move them.
inline ImageSettings correctionSettings()
{
    return ImageSettings(0.2f, 0.1f, 0.3f, 0.2f, 0.1f, 0.1f, 0.1f);
}

// What the correction presets do: upload, correction program and read-back,
// released at its end.
inline QImage correctionPass(OpenGLContext *engine, const QImage &picture)
{
    engine->prepareFramebuffer(picture.size());
    engine->bindImageTexture(picture, 0);
    QImage result = engine->applyImageSettings(correctionSettings());
    engine->releaseGlResources();
    return result;
}
