/*
 * Recomputes image effects on the CPU, one fragment at a time, and measures how far a rendered
 * image is from them. Picture unpacks an image into float texels, and the effects read it through
 * sample. Their results may leave 0..1; maxDifference clamps and rounds them only when it
 * compares. It evaluates the given reference at each pixel centre with two biases and keeps the
 * closest candidate. No state is kept between calls, and the pseudo-random numbers depend only on
 * fixed seeds and uv, so the same input gives the same result.
 */
#include "shaderreference.h"

#include <QVector3D>

#include <algorithm>
#include <cmath>
#include <functional>

namespace ShaderReference {

Picture::Picture(const QImage &image)
{
    // ARGB32 is not premultiplied, so the stored colours are independent of alpha and the effects
    // apply alpha themselves.
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    m_width = straight.width();
    m_height = straight.height();
    m_pixels.reserve(m_width * m_height);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            const QRgb p = straight.pixel(x, y);
            m_pixels.append(QVector4D(qRed(p), qGreen(p), qBlue(p), qAlpha(p)) / 255.f);
        }
    }
}

// Texel centres lie at half steps, hence the 0.5: with a width of 4, uv.x 0.5 gives x = 1.5, an
// equal mix of texels 1 and 2. The picture must have at least one texel for the clamping to have a
// valid range.
QVector4D Picture::sample(QVector2D uv, float bias) const
{
    // Bilinear between the four nearest texel centres, clamped to the edge.
    const double x = double(uv.x()) * m_width - 0.5 + bias;
    const double y = double(uv.y()) * m_height - 0.5 + bias;
    // floor, not a plain cast: at uv 0 x is about -0.5, which must give texel -1 and a fraction of
    // 0.5. A cast would give 0 and a negative weight.
    const int x0 = int(std::floor(x));
    const int y0 = int(std::floor(y));
    const float fx = float(x - x0);
    const float fy = float(y - y0);
    auto texel = [this](int i, int j) {
        i = std::clamp(i, 0, m_width - 1);
        j = std::clamp(j, 0, m_height - 1);
        return m_pixels[j * m_width + i];
    };
    const QVector4D top = texel(x0, y0) * (1 - fx) + texel(x0 + 1, y0) * fx;
    const QVector4D bottom = texel(x0, y0 + 1) * (1 - fx) + texel(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

namespace {

QVector3D rgbOf(QVector4D c) { return c.toVector3D(); }
QVector3D splat(float v) { return QVector3D(v, v, v); }
float mixf(float a, float b, float t) { return a + (b - a) * t; }
QVector3D mix3(QVector3D a, QVector3D b, float t) { return a + (b - a) * t; }
float minChannel(QVector3D c) { return std::min({ c.x(), c.y(), c.z() }); }
float maxChannel(QVector3D c) { return std::max({ c.x(), c.y(), c.z() }); }
float sat(QVector3D c) { return maxChannel(c) - minChannel(c); }
QVector3D max3(QVector3D c, float v) { return QVector3D(std::max(c.x(), v), std::max(c.y(), v), std::max(c.z(), v)); }
QVector3D min3(QVector3D c, float v) { return QVector3D(std::min(c.x(), v), std::min(c.y(), v), std::min(c.z(), v)); }
QVector3D pow3(QVector3D c, float e) { return QVector3D(std::pow(c.x(), e), std::pow(c.y(), e), std::pow(c.z(), e)); }

// Brings channels back into 0..1 by shrinking their distance from the luminance, which stays the
// same. (1.2, 0.5, 0.5) has luminance 0.709 and becomes about (1, 0.585, 0.585). All three
// measures are taken before either step changes c.
QVector3D clipColor(QVector3D c)
{
    const float l = lum(c);
    const float n = minChannel(c);
    const float x = maxChannel(c);
    if (n < 0)
        c = splat(l) + (c - splat(l)) * l / (l - n);
    if (x > 1)
        c = splat(l) + (c - splat(l)) * (1 - l) / (x - l);
    return c;
}

QVector3D setLum(QVector3D c, float l)
{
    return clipColor(c + splat(l - lum(c)));
}

// Moves the smallest channel to 0 and the largest to s, and keeps the middle one's relative place:
// (0.2, 0.6, 1.0) with s = 0.4 gives (0, 0.2, 0.4). Luminance changes, so callers follow with
// setLum.
QVector3D setSat(QVector3D c, float s)
{
    const float r = c.x(), g = c.y(), b = c.z();
    // A grey has no spread to scale and would divide by zero below. Black is enough, as setLum
    // then lifts it to the wanted grey.
    if (maxChannel(c) <= minChannel(c))
        return QVector3D();
    if (r <= g && g <= b)
        return QVector3D(0, (g - r) * s / (b - r), s);
    if (r <= b && b <= g)
        return QVector3D(0, s, (b - r) * s / (g - r));
    if (g <= r && r <= b)
        return QVector3D((r - g) * s / (b - g), 0, s);
    if (g <= b && b <= r)
        return QVector3D(s, 0, (b - g) * s / (r - g));
    if (b <= g && g <= r)
        return QVector3D(s, (g - b) * s / (r - b), 0);
    // Only b < r < g is left here, so the divisor is positive.
    return QVector3D((r - b) * s / (g - b), s, 0);
}

QVector3D lighten(QVector3D rgb, float amt)
{
    const QVector3D res = mix3(rgb, splat(1), amt);
    // Negative channels are cut first, since a fractional power of them is not a number.
    const QVector3D blend = mix3(splat(1), pow3(max3(rgb, 0), 1 / 0.7f), amt);
    return max3(splat(1) - (splat(1) - res) / blend, 0);
}

float overlay(float a, float b)
{
    return a < 0.5f ? 2 * a * b : 1 - 2 * (1 - a) * (1 - b);
}

// Row-major 3 x 3 products.
using Matrix = double[3][3];
const Matrix RgbToXyz = {
    { 0.4123907992659595, 0.3575843393838780, 0.1804807884018343 },
    { 0.2126390058715104, 0.7151686787677559, 0.0721923153607337 },
    { 0.0193308187155918, 0.1191947797946260, 0.9505321522496606 } };
const Matrix XyzToRgb = {
    { 3.2409699419045213, -1.5373831775700935, -0.4986107602930033 },
    { -0.9692436362808798, 1.8759675015077206, 0.0415550574071756 },
    { 0.0556300796969936, -0.2039769588889766, 1.0569715142428786 } };
const Matrix Bradford = {
    { 0.8951, 0.2664, -0.1614 },
    { -0.7502, 1.7135, 0.0367 },
    { 0.0389, -0.0685, 1.0296 } };
const Matrix BradfordInverse = {
    { 0.9869929054667121, -0.1470542564209901, 0.1599626516637312 },
    { 0.4323052697233945, 0.5183602715367776, 0.0492912282128556 },
    { -0.0085286645751773, 0.0400428216540849, 0.9684866957875500 } };

QVector3D apply(const Matrix &m, QVector3D v)
{
    return QVector3D(float(m[0][0] * v.x() + m[0][1] * v.y() + m[0][2] * v.z()),
                     float(m[1][0] * v.x() + m[1][1] * v.y() + m[1][2] * v.z()),
                     float(m[2][0] * v.x() + m[2][1] * v.y() + m[2][2] * v.z()));
}

const QVector3D WhiteD65(0.968774f, 1.0f, 1.121774f);
const QVector3D White4K(1.009802f, 1.0f, 0.644496f);
const QVector3D White20K(0.995451f, 1.0f, 1.886109f);

} // namespace

// The weights add up to 1, so adding the same amount to all channels raises the luminance by
// exactly that amount; setLum relies on this.
float lum(QVector3D c)
{
    return 0.299f * c.x() + 0.587f * c.y() + 0.114f * c.z();
}

QVector4D shaderColour(QVector4D colour, const ImageSettings &s)
{
    QVector3D rgb = rgbOf(colour);

    // The luminance is that of a fixed mid grey, not of the pixel, so amt is the mean of the two
    // settings: highlights 0.2 and shadows -0.6 give -0.2, doubled to -0.4 below.
    float amt = mixf(s.highlights, s.shadows, 1 - lum(splat(0.5f)));
    if (amt < 0)
        amt *= 2;
    QVector3D res = lighten(rgb, amt);
    // Only saturation and luminance are taken from the lightened colour; the hue stays that of
    // rgb.
    rgb = setLum(setSat(rgb, sat(res)), lum(res));

    const float exposure = std::clamp(s.exposure, -1.1f, 1.1f);
    // mixf extrapolates here: exposure 0 gives 0.009, still a slight lightening, and -1.1 gives
    // about -1.06.
    amt = mixf(0.009f, 0.98f, exposure);
    if (amt < 0) {
        res = mix3(QVector3D(), rgb, amt + 1);
        const QVector3D blend = mix3(rgb, QVector3D(), amt + 1);
        // The factor 0.9 keeps the divisor at 0.1 when blend reaches 1.
        res = min3(res / (splat(1) - 0.9f * blend), 1);
    } else {
        res = lighten(rgb, amt);
    }
    rgb = setLum(setSat(rgb, sat(res)), lum(res));

    const float luminance = lum(rgb);
    const QVector3D target = s.temperature < 0 ? White20K : White4K;
    // The shift fades with brightness and is zero at luminance 1. The max keeps pow away from a
    // negative base.
    const float t = std::abs(s.temperature) * (1 - std::pow(std::max(luminance, 0.f), 2.72f));
    const QVector3D white(mixf(WhiteD65.x(), target.x(), t), mixf(1.0f, 0.9f, s.tint),
                          mixf(WhiteD65.z(), target.z(), t));
    const QVector3D to = apply(Bradford, white);
    const QVector3D from = apply(Bradford, WhiteD65);
    QVector3D xyz = apply(RgbToXyz, rgb);
    // The white point is changed by scaling in Bradford space, channel by channel. With
    // temperature and tint at 0 the two whites are equal and the factor is 1.
    xyz = apply(BradfordInverse, apply(Bradford, xyz) * (to / from));
    xyz = apply(BradfordInverse, apply(Bradford, xyz));
    rgb = apply(XyzToRgb, xyz);
    rgb *= 1 + (t + s.tint) / 10;

    const float amount = s.contrast < 0 ? s.contrast / 2 : s.contrast;
    // Amount 0 gives 0.5, which overlay treats as no change. Amount 1 overlays the colour with
    // itself: 0.25 becomes 0.125 and 0.75 becomes 0.875.
    const QVector3D ov = mix3(splat(0.5f), rgb, amount);
    rgb = QVector3D(overlay(rgb.x(), ov.x()), overlay(rgb.y(), ov.y()), overlay(rgb.z(), ov.z()));

    // -1 gives grey, 0 no change, and 1 doubles the distance from grey.
    rgb = mix3(rgb, splat(lum(rgb)), -s.saturation);

    // Alpha weights the whole adjustment, so a fully transparent pixel keeps its colour.
    return QVector4D(mix3(rgbOf(colour), rgb, colour.w()), colour.w());
}

QVector4D shader(const Picture &picture, QVector2D uv, const ImageSettings &settings, float bias)
{
    return shaderColour(picture.sample(uv, bias), settings);
}

// Both layers are multiplied by their own alpha and added, alpha included. An opaque photo and
// texture at percent 0.5 give alpha 1.25, which is clamped only in the comparison.
QVector4D base(const Picture &photo, const Picture &texture, QVector2D uv, float percent, float bias)
{
    const QVector4D src = photo.sample(uv, bias);
    QVector4D dst = texture.sample(uv, bias);
    dst.setW(dst.w() * percent);
    return QVector4D(rgbOf(src) * src.w() + rgbOf(dst) * dst.w(), src.w() * src.w() + dst.w() * dst.w());
}

QVector4D blur(const Picture &picture, QVector2D uv, float size, float bias, QVector2D scale)
{
    // The radius is in texture coordinates, not pixels: size 50 reaches 0.01 of the picture on an
    // axis with scale 1.
    const QVector2D radius = size / 5000.f * scale;
    QVector4D sum = picture.sample(uv, bias);
    for (int d = 0; d < 16; ++d) {
        const float a = float(d) * (6.28318530718f / 16.f);
        const QVector2D direction(std::cos(a), std::sin(a));
        for (int ring = 1; ring <= 4; ++ring)
            sum += picture.sample(uv + direction * radius * (ring / 4.f), bias);
    }
    return sum / 64.f;
}

// Cells are 0.01 wide in uv: 0.237 falls in cell 23 and reads its centre, 0.235. The cell depends
// on uv alone; bias only moves the sample taken there.
QVector4D pixelate(const Picture &picture, QVector2D uv, float bias)
{
    const QVector2D centre(std::floor(uv.x() / 0.01f) * 0.01f + 0.005f,
                           std::floor(uv.y() / 0.01f) * 0.01f + 0.005f);
    QVector4D c = picture.sample(centre, bias);
    c.setW(1);
    return c;
}

QVector4D fishEye(const Picture &picture, QVector2D uv, float bias)
{
    const QVector2D m(0.5f, 0.5f);
    const QVector2D d = uv - m;
    const float r = d.length();
    // At the exact centre there is no direction, and dividing by r would be 0 / 0.
    const QVector2D direction = r > 0 ? d / r : QVector2D();
    const float power = 1 / m.length();
    const float bind = m.length();
    // The centre and the corners stay in place, as bind * power is 1. Between them points are read
    // nearer the centre, which magnifies it: radius 0.25 reads at about 0.168.
    const QVector2D point = m + direction * std::tan(r * power) * bind / std::tan(bind * power);
    QVector4D c = picture.sample(point, bias);
    c.setW(1);
    return c;
}

namespace {

float fractf(float v) { return v - std::floor(v); }

// The large factor turns tiny differences in the sine into visible ones: 1e-7 there moves the
// result by about 0.004.
float rand2(QVector2D co)
{
    return fractf(std::sin(co.x() * 12.9898f + co.y() * 78.233f) * 43758.5453f);
}

float rand1(float c) { return rand2(QVector2D(c, 1.0f)); }

float randomLine(float seed, QVector2D uv)
{
    const float b = 0.01f * rand1(seed);
    const float a = rand1(seed + 1);
    const float c = rand1(seed + 2) - 0.5f;
    const float mu = rand1(seed + 3);
    // b is at most 0.01, so the line is nearly vertical. The eighth root rises steeply, which
    // keeps the effect narrow: on the line the factor is 0.5, or 1.5 for a bright one, and at 0.1
    // from it already 0.875 or 1.125.
    const float q = std::pow(std::abs(a * uv.x() + b * uv.y() + c), 1.f / 8.f);
    return mixf(0.5f, 1.0f, mu > 0.4f ? q : 2 - q);
}

float randomBlotch(float seed, QVector2D uv)
{
    const QVector2D centre(rand1(seed), rand1(seed + 1));
    const float z = 0.01f * rand1(seed + 2);
    QVector2D p = centre - uv;
    // Stretching x makes the blotch round on a 16:9 picture.
    p.setX(p.x() * 16.f / 9.f);
    const float angle = std::atan(p.y() / p.x());
    const float zz = z * z * (std::sin(6.2831f * angle * centre.x()) * 0.1f + 1);
    const float dist = QVector2D::dotProduct(p, p);
    // The test also keeps the base of pow from going negative.
    const float value = dist < zz ? 0.2f : std::pow(dist - zz, 1.f / 16.f);
    return mixf(0.3f + 0.2f * (1 - z / 0.02f), 1.0f, value);
}

} // namespace

QVector4D oldMovies(const Picture &picture, QVector2D uv, float bias)
{
    const QVector4D original = picture.sample(uv, bias);
    QVector3D colour = rgbOf(picture.sample(uv + 0.002f * QVector2D(rand1(0), rand1(23)), bias));
    // 1 in the middle of the picture and 0 at its edges, so the power below darkens the border to
    // black.
    const float v = 16 * uv.x() * (1 - uv.x()) * uv.y() * (1 - uv.y());
    float vI = v * mixf(0.7f, 1.0f, rand1(0.5f)) + 1 + 0.4f * rand1(8);
    vI *= std::pow(v, 0.4f);
    const int lines = int(8 * rand1(7));
    for (int k = 0; k < 8 && k < lines; ++k)
        vI *= randomLine(6 + 17.f * k, uv);
    const int blotches = int(std::max(8 * rand1(18) - 2, 0.f));
    for (int k = 0; k < 6 && k < blotches; ++k)
        vI *= randomBlotch(6 + 19.f * k, uv);
    // Grain from uv itself, between about -3% and +12%.
    colour *= vI * (1 + (rand2(uv) - 0.2f) * 0.15f);
    return QVector4D(colour, original.w());
}

// Takes the mean of the most even of four 3 x 3 windows, which overlap at uv. The steps are fixed
// at 1/640 and 1/360, whatever the picture's size.
Candidates waterColor(const Picture &picture, QVector2D uv, float bias)
{
    const QVector2D texel(1 / 640.f, 1 / 360.f);
    const QVector2D origins[] = { { -2, -2 }, { 0, -2 }, { -2, 0 }, { 0, 0 } };
    QVector3D means[4];
    double scores[4];
    for (int w = 0; w < 4; ++w) {
        QVector3D sum, squares;
        for (int j = 0; j <= 2; ++j) {
            for (int i = 0; i <= 2; ++i) {
                const QVector3D c = rgbOf(picture.sample(uv + (origins[w] + QVector2D(i, j)) * texel, bias));
                sum += c;
                squares += c * c;
            }
        }
        means[w] = sum / 9.f;
        const QVector3D variance = squares / 9.f - means[w] * means[w];
        scores[w] = double(variance.x()) + variance.y() + variance.z();
    }
    const double best = *std::min_element(scores, scores + 4);
    Candidates result;
    for (int w = 0; w < 4; ++w) {
        // Rounding may make the GPU choose another window in a near tie, so close scores are
        // accepted too: with 0.010, 0.012 and 0.020 the first two pass.
        if (scores[w] <= best + 3e-3)
            result.append(QVector4D(means[w], 1));
    }
    return result;
}

int maxDifference(const QImage &gpu, const Reference &reference, QPoint *worst)
{
    const QImage image = gpu.convertToFormat(QImage::Format_ARGB32);
    int result = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QVector2D uv((x + 0.5f) / image.width(), (y + 0.5f) / image.height());
            const QRgb p = image.pixel(x, y);
            // One more than any possible difference, so a pixel without candidates counts as 256.
            int best = 256;
            for (float bias : { -1e-3f, 1e-3f }) {
                for (const QVector4D &c : reference(uv, bias)) {
                    auto channel = [](float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
                    const int difference = std::max({ std::abs(qRed(p) - channel(c.x())),
                                                      std::abs(qGreen(p) - channel(c.y())),
                                                      std::abs(qBlue(p) - channel(c.z())),
                                                      std::abs(qAlpha(p) - channel(c.w())) });
                    best = std::min(best, difference);
                }
            }
            // Strictly greater, so worst holds the first such pixel in row order and is left
            // untouched when nothing differs.
            if (best > result) {
                result = best;
                if (worst)
                    *worst = QPoint(x, y);
            }
        }
    }
    return result;
}

} // namespace ShaderReference
