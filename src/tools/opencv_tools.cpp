#include "tools/opencv_tools.h"

#include <opencv2/imgproc.hpp>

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

void brightnessContrast(const cv::Mat &src, cv::Mat &dst, float clipHistPercent)
{
    CV_Assert(clipHistPercent >= 0);
    CV_Assert((src.type() == CV_8UC1) || (src.type() == CV_8UC3) || (src.type() == CV_8UC4));

    const int histSize = 256;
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
        const float range[] = { 0, 256 };
        const float *histRange = range;
        const int channels[] = { 0 };
        cv::Mat hist;
        cv::calcHist(&gray, 1, channels, cv::noArray(), hist, 1, &histSize, &histRange,
                     true, false);

        float accumulator[histSize];
        accumulator[0] = hist.at<float>(0);
        for (int i = 1; i < histSize; ++i)
            accumulator[i] = accumulator[i - 1] + hist.at<float>(i);
        const float total = accumulator[histSize - 1];
        const float clip = float(float(total / 100.0 * clipHistPercent) * 0.5);

        while (minGray < histSize - 1 && accumulator[minGray] < clip)
            ++minGray;
        maxGray = histSize - 1;
        while (maxGray > 0 && accumulator[maxGray] >= total - clip)
            --maxGray;
    }

    // Cuts that meet or cross (one grey value, or nearly so) leave nothing to
    // stretch: an infinite or negative gain would wipe the picture.
    if (maxGray <= minGray) {
        if (dst.data != src.data)
            src.copyTo(dst);
        return;
    }

    const float range = float(maxGray - minGray);
    const float alpha = float(histSize - 1) / range;
    const float beta = float(-minGray * alpha);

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

QImage autoLevels(const QImage &image)
{
    QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const cv::Mat view = imageToMat(rgb, true);
    if (view.empty())
        return QImage();

    double minValue = 0;
    double maxValue = 0;
    cv::minMaxLoc(view, &minValue, &maxValue);

    cv::Mat levels;
    view.copyTo(levels);
    if (maxValue > minValue) {
        // One table for every byte: (v - min) * 255 / (max - min), cut toward zero.
        const double scale = 255.0 / (maxValue - minValue);
        uchar table[256];
        for (int v = 0; v < 256; ++v)
            table[v] = uchar(qBound(0, int((v - minValue) * scale), 255));
        for (int y = 0; y < levels.rows; ++y) {
            uchar *row = levels.ptr<uchar>(y);
            for (int x = 0; x < levels.cols * 3; ++x)
                row[x] = table[row[x]];
        }
    }

    brightnessContrast(levels, levels, 1.0f);
    return matToImage(levels, true).convertToFormat(QImage::Format_ARGB32);
}
