#pragma once

#include "document/imagesettings.h"

#include <QImage>
#include <QVector>
#include <QVector2D>
#include <QVector4D>

#include <functional>

// CPU versions of the seven shader programs, for comparing the GPU's output.
// Sampling is bilinear and clamped to the edge, as the engine's textures are.
// bias shifts every sample by that fraction of a texel; callers accept a pixel
// that matches the reference at either a small negative or positive bias, for
// the programs whose result jumps (a cell or window chosen by a comparison).
namespace ShaderReference {

class Picture
{
public:
    explicit Picture(const QImage &image);
    QVector4D sample(QVector2D uv, float bias) const;
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    int m_width = 0;
    int m_height = 0;
    QVector<QVector4D> m_pixels;
};

// Every program: the colours a fragment at texture coordinate uv may get
// (more than one only where the program's choice is a near tie).
using Candidates = QVector<QVector4D>;

QVector4D shader(const Picture &picture, QVector2D uv, const ImageSettings &settings, float bias);
QVector4D shaderColour(QVector4D colour, const ImageSettings &settings);
QVector4D base(const Picture &photo, const Picture &texture, QVector2D uv, float percent, float bias);
// scale: the program's aScale.
QVector4D blur(const Picture &picture, QVector2D uv, float size, float bias, QVector2D scale = QVector2D(1, 1));
QVector4D pixelate(const Picture &picture, QVector2D uv, float bias);
QVector4D fishEye(const Picture &picture, QVector2D uv, float bias);
QVector4D oldMovies(const Picture &picture, QVector2D uv, float bias);
Candidates waterColor(const Picture &picture, QVector2D uv, float bias);

// Largest difference in 0..255 steps between a GPU pixel and the nearest
// candidate, over both biases; compare(...) runs a reference over a picture.
using Reference = std::function<Candidates(QVector2D uv, float bias)>;
int maxDifference(const QImage &gpu, const Reference &reference, QPoint *worst = nullptr);

float lum(QVector3D c);

} // namespace ShaderReference
