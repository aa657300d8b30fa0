#include "tools/opencv_tools.h"

#include "tools/hugepages.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <vector>

cv::Mat wrapImageAsMat(QImage &image, int type)
{
    return cv::Mat(image.height(), image.width(), type, image.bits(),
                   size_t(image.bytesPerLine()));
}

cv::Mat imageToMat(QImage &image, bool swapRgb)
{
    if (image.isNull())
        return cv::Mat();
    switch (image.format()) {
    case QImage::Format_Indexed8:
        return wrapImageAsMat(image, CV_8UC1);
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return wrapImageAsMat(image, CV_8UC4);
    case QImage::Format_RGB888: {
        cv::Mat mat = wrapImageAsMat(image, CV_8UC3);
        if (swapRgb)
            cv::cvtColor(mat, mat, cv::COLOR_RGB2BGR);
        return mat;
    }
    default:
        return cv::Mat();
    }
}

QImage matToImage(const cv::Mat &mat, bool swapRgb)
{
    if (mat.empty())
        return QImage();
    const int width = mat.cols;
    const int height = mat.rows;
    const int step = int(mat.step);
    switch (mat.type()) {
    case CV_8UC1:
        return QImage(mat.data, width, height, step, QImage::Format_Indexed8).copy();
    case CV_8UC3: {
        const QImage view(mat.data, width, height, step, QImage::Format_RGB888);
        return swapRgb ? view.rgbSwapped() : view.copy();
    }
    case CV_8UC4:
        return QImage(mat.data, width, height, step, QImage::Format_ARGB32).copy();
    default:
        return QImage();
    }
}

namespace {

const int HistSize = 256;

// The grey cuts of brightnessContrast from a histogram of the grey values:
// clipHistPercent / 2 of the pixels lie below minGray and above maxGray.
void histogramCuts(const float *hist, float clipHistPercent, int &minGray, int &maxGray)
{
    float accumulator[HistSize];
    accumulator[0] = hist[0];
    for (int i = 1; i < HistSize; ++i)
        accumulator[i] = accumulator[i - 1] + hist[i];
    const float total = accumulator[HistSize - 1];
    const float clip = float(float(total / 100.0 * clipHistPercent) * 0.5);

    minGray = 0;
    while (minGray < HistSize - 1 && accumulator[minGray] < clip)
        ++minGray;
    maxGray = HistSize - 1;
    while (maxGray > 0 && accumulator[maxGray] >= total - clip)
        --maxGray;
}

// The gain and offset that stretch minGray..maxGray onto 0..255; false when the
// cuts meet or cross (one grey value, or nearly so): an infinite or negative
// gain would wipe the picture, so nothing is stretched then.
bool stretch(int minGray, int maxGray, float &alpha, float &beta)
{
    if (maxGray <= minGray)
        return false;
    const float range = float(maxGray - minGray);
    alpha = float(HistSize - 1) / range;
    beta = float(-minGray * alpha);
    return true;
}

} // namespace

void brightnessContrast(const cv::Mat &src, cv::Mat &dst, float clipHistPercent)
{
    CV_Assert(clipHistPercent >= 0);
    CV_Assert((src.type() == CV_8UC1) || (src.type() == CV_8UC3) || (src.type() == CV_8UC4));

    cv::Mat gray;
    if (src.type() == CV_8UC1)
        gray = src;
    else if (src.type() == CV_8UC3)
        cv::cvtColor(src, gray, cv::COLOR_BGR2GRAY);
    else
        cv::cvtColor(src, gray, cv::COLOR_BGRA2GRAY);

    int minGray = 0;
    int maxGray = 0;
    if (clipHistPercent == 0) {
        double minValue = 0;
        double maxValue = 0;
        cv::minMaxLoc(gray, &minValue, &maxValue);
        minGray = int(minValue);
        maxGray = int(maxValue);
    } else {
        const float range[] = { 0, HistSize };
        const float *histRange = range;
        const int channels[] = { 0 };
        cv::Mat hist;
        cv::calcHist(&gray, 1, channels, cv::noArray(), hist, 1, &HistSize, &histRange,
                     true, false);
        histogramCuts(hist.ptr<float>(), clipHistPercent, minGray, maxGray);
    }

    float alpha = 1;
    float beta = 0;
    if (!stretch(minGray, maxGray, alpha, beta)) {
        if (dst.data != src.data)
            src.copyTo(dst);
        return;
    }

    // Kept aside first: when dst is src, the conversion overwrites the alpha too.
    cv::Mat transparency;
    if (src.type() == CV_8UC4)
        cv::extractChannel(src, transparency, 3);

    src.convertTo(dst, -1, alpha, beta);

    if (dst.type() == CV_8UC4) {
        const int fromTo[] = { 0, 3 };
        cv::mixChannels(&transparency, 1, &dst, 1, fromTo, 1);
    }
}

namespace {

// Both steps of autoLevels act on every colour byte through its value alone,
// so they fold into one table, applied in one pass over the picture; only the
// grey histogram between them needs the stretched pixels, a row at a time.
// The pixels are either 32-bit (RGB32, ARGB32) or RGB888.
struct Pixels
{
    const uchar *bits;
    qsizetype bytesPerLine;
    int width;
    int height;
    bool rgb888;

    template<typename Visit>
    void row(int y, Visit visit) const
    {
        const uchar *line = bits + y * bytesPerLine;
        if (rgb888) {
            for (int x = 0; x < width; ++x, line += 3)
                visit(x, line[0], line[1], line[2]);
        } else {
            const auto *pixels = reinterpret_cast<const QRgb *>(line);
            for (int x = 0; x < width; ++x)
                visit(x, qRed(pixels[x]), qGreen(pixels[x]), qBlue(pixels[x]));
        }
    }
};

// Row bands for the worker threads, each reporting into its own slot.
int bandCount(int height)
{
    return std::max(1, std::min(height, 64));
}

template<typename Body>
void forBands(int height, Body body)
{
    const int bands = bandCount(height);
    cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range &range) {
        for (int band = range.start; band < range.end; ++band)
            body(band, int(qint64(height) * band / bands), int(qint64(height) * (band + 1) / bands));
    });
}

void byteRange(const Pixels &pixels, int &minValue, int &maxValue)
{
    std::vector<std::pair<int, int>> ranges(size_t(bandCount(pixels.height)), { 255, 0 });
    forBands(pixels.height, [&](int band, int top, int bottom) {
        int low = 255;
        int high = 0;
        for (int y = top; y < bottom; ++y) {
            pixels.row(y, [&](int, int r, int g, int b) {
                low = std::min(low, std::min(r, std::min(g, b)));
                high = std::max(high, std::max(r, std::max(g, b)));
            });
        }
        ranges[size_t(band)] = { low, high };
    });
    minValue = 255;
    maxValue = 0;
    for (const auto &range : ranges) {
        minValue = std::min(minValue, range.first);
        maxValue = std::max(maxValue, range.second);
    }
}

// The histogram of the grey values (COLOR_BGR2GRAY) of the picture with every
// byte passed through levels, as calcHist counts them.
void greyHistogram(const Pixels &pixels, const uchar *levels, float *hist)
{
    std::vector<std::array<int, HistSize>> counts(size_t(bandCount(pixels.height)));
    forBands(pixels.height, [&](int band, int top, int bottom) {
        std::array<int, HistSize> &count = counts[size_t(band)];
        count.fill(0);
        cv::Mat bgr(1, pixels.width, CV_8UC3);
        cv::Mat grey;
        for (int y = top; y < bottom; ++y) {
            uchar *out = bgr.ptr<uchar>();
            pixels.row(y, [&](int x, int r, int g, int b) {
                out[3 * x] = levels[b];
                out[3 * x + 1] = levels[g];
                out[3 * x + 2] = levels[r];
            });
            cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
            const uchar *values = grey.ptr<uchar>();
            for (int x = 0; x < pixels.width; ++x)
                ++count[values[x]];
        }
    });
    for (int i = 0; i < HistSize; ++i) {
        int total = 0;
        for (const auto &count : counts)
            total += count[size_t(i)];
        hist[i] = float(total);
    }
}

} // namespace

QImage autoLevels(QImage image)
{
    if (image.isNull())
        return QImage();

    // Works on the colour bytes alone: the picture converted to RGB888 holds
    // those of RGB32 and ARGB32 as they are.
    const bool direct = image.format() == QImage::Format_RGB32
        || image.format() == QImage::Format_ARGB32;
    const bool inPlace = direct && image.isDetached();
    QImage source;
    if (!direct)
        source = image.convertToFormat(QImage::Format_RGB888);
    else if (!inPlace)
        source = image;
    QImage result = inPlace ? std::move(image) : QImage(image.size(), QImage::Format_ARGB32);
    if (result.isNull() || (!inPlace && source.isNull()))
        return QImage();
    uchar *target = result.bits();
    if (!inPlace)
        adviseHugePages(target, size_t(result.sizeInBytes()));
    const QImage &read = inPlace ? result : source;
    const Pixels pixels { inPlace ? target : read.constBits(), read.bytesPerLine(),
                          read.width(), read.height(), !direct };

    // Level stretch with one range for the three channels:
    // (v - min) * 255 / (max - min), cut toward zero.
    int minValue = 0;
    int maxValue = 0;
    byteRange(pixels, minValue, maxValue);
    uchar levels[HistSize];
    for (int v = 0; v < HistSize; ++v) {
        levels[v] = maxValue > minValue
            ? uchar(qBound(0, int((v - minValue) * 255.0 / (maxValue - minValue)), 255))
            : uchar(v);
    }

    // Then brightnessContrast with 1 %: its gain through convertTo itself, for
    // its rounding and saturation.
    float hist[HistSize];
    greyHistogram(pixels, levels, hist);
    int minGray = 0;
    int maxGray = 0;
    histogramCuts(hist, 1.0f, minGray, maxGray);
    cv::Mat table(1, HistSize, CV_8UC1, levels);
    float alpha = 1;
    float beta = 0;
    if (stretch(minGray, maxGray, alpha, beta))
        table.convertTo(table, -1, alpha, beta);

    const qsizetype targetBytesPerLine = result.bytesPerLine();
    forBands(pixels.height, [&](int, int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
            auto *out = reinterpret_cast<QRgb *>(target + y * targetBytesPerLine);
            pixels.row(y, [&](int x, int r, int g, int b) {
                out[x] = qRgb(levels[r], levels[g], levels[b]);
            });
        }
    });

    if (inPlace) {
        result.reinterpretAsFormat(QImage::Format_ARGB32);
        // A new picture, as far as painting goes.
        result.setDevicePixelRatio(1);
    }
    return result;
}
