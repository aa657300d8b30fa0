/*
 * Pins down the conversions between QImage and cv::Mat and two colour corrections, largely by
 * exact pixel values. The conversion tests settle which formats pair up, when the pixels are
 * shared and when they are copied. autoLevels() is compared with values worked out by hand and
 * with stepByStep(), which spells out the same correction through imageToMat(),
 * brightnessContrast() and matToImage(). brightnessContrast() is also tested alone for its
 * preconditions, clipping, alpha and flat input. The test pictures are computed and come out the
 * same in each run.
 */
#include "tools/opencv_tools.h"

#include <QtTest>

#include <opencv2/imgproc.hpp>

class TestOpenCvTools : public QObject
{
    Q_OBJECT

private slots:
    void imageToMatFormats_data();
    void imageToMatFormats();
    void imageToMatSwapsRgb888InPlace();
    void matToImageFormats_data();
    void matToImageFormats();
    void matToImageCopiesPixels();

    void autoLevelsStretchesCommonRange();
    void autoLevelsStretchExact_data();
    void autoLevelsStretchExact();
    void autoLevelsMatchesStepByStep_data();
    void autoLevelsMatchesStepByStep();
    void autoLevelsCorrectsHandedOverCopyInPlace();
    void autoLevelsLeavesSingleColour();
    void autoLevelsComesBackOpaque();
    void autoLevelsOfNullIsNull();

    void brightnessContrastPreconditions();
    void brightnessContrastWithoutClipping();
    void brightnessContrastClipsHalfPercentEachEnd();
    void brightnessContrastKeepsAlpha_data();
    void brightnessContrastKeepsAlpha();
    void brightnessContrastLeavesSingleGreyValue();
};

void TestOpenCvTools::imageToMatFormats_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("type"); // -1: empty matrix
    QTest::newRow("Indexed8") << int(QImage::Format_Indexed8) << CV_8UC1;
    QTest::newRow("RGB32") << int(QImage::Format_RGB32) << CV_8UC4;
    QTest::newRow("ARGB32") << int(QImage::Format_ARGB32) << CV_8UC4;
    QTest::newRow("ARGB32_Premultiplied") << int(QImage::Format_ARGB32_Premultiplied) << CV_8UC4;
    QTest::newRow("RGB888") << int(QImage::Format_RGB888) << CV_8UC3;
    // One byte per pixel like Indexed8, yet this format has no matrix counterpart and gives an
    // empty matrix.
    QTest::newRow("Grayscale8") << int(QImage::Format_Grayscale8) << -1;
    QTest::newRow("RGB16") << int(QImage::Format_RGB16) << -1;
    QTest::newRow("null") << int(QImage::Format_Invalid) << -1;
}

void TestOpenCvTools::imageToMatFormats()
{
    QFETCH(int, format);
    QFETCH(int, type);
    // An odd width, so rows are padded in the 8- and 24-bit formats.
    QImage image = format == QImage::Format_Invalid ? QImage() : QImage(5, 3, QImage::Format(format));
    if (!image.isNull())
        image.fill(0);
    const cv::Mat mat = imageToMat(image, false);
    if (type < 0) {
        QVERIFY(mat.empty());
        return;
    }
    QCOMPARE(mat.type(), type);
    QCOMPARE(mat.rows, 3);
    QCOMPARE(mat.cols, 5);
    // QImage pads its rows to four bytes: five RGB888 pixels are 15 bytes in a row of 16, so the
    // step has to come from the picture and not from the width.
    QCOMPARE(int(mat.step), image.bytesPerLine());
    // A view, not a copy.
    QCOMPARE(static_cast<const void *>(mat.data), static_cast<const void *>(image.constBits()));
}

void TestOpenCvTools::imageToMatSwapsRgb888InPlace()
{
    QImage image(2, 1, QImage::Format_RGB888);
    image.setPixel(0, 0, qRgb(10, 20, 30));
    image.setPixel(1, 0, qRgb(40, 50, 60));
    const cv::Mat mat = imageToMat(image, true);
    // Vec3b reads the bytes in memory order. RGB888 stores red first, so the swap turns 10, 20, 30
    // into 30, 20, 10.
    QCOMPARE(mat.at<cv::Vec3b>(0, 0), cv::Vec3b(30, 20, 10));
    // The picture's own bytes were turned round.
    QCOMPARE(image.pixel(1, 0), qRgb(60, 50, 40));
}

void TestOpenCvTools::matToImageFormats_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("format");
    QTest::newRow("CV_8UC1") << CV_8UC1 << int(QImage::Format_Indexed8);
    QTest::newRow("CV_8UC3") << CV_8UC3 << int(QImage::Format_RGB888);
    QTest::newRow("CV_8UC4") << CV_8UC4 << int(QImage::Format_ARGB32);
    // Floating point and two-channel matrices have no matching picture format and give a null
    // picture.
    QTest::newRow("CV_32FC1") << CV_32FC1 << int(QImage::Format_Invalid);
    QTest::newRow("CV_8UC2") << CV_8UC2 << int(QImage::Format_Invalid);
}

void TestOpenCvTools::matToImageFormats()
{
    QFETCH(int, type);
    QFETCH(int, format);
    // cv::Mat takes rows before columns while QSize takes the width first: 4 rows by 3 columns
    // become QSize(3, 4).
    const cv::Mat mat(4, 3, type, cv::Scalar::all(7));
    const QImage image = matToImage(mat, false);
    QCOMPARE(int(image.format()), format);
    if (format != QImage::Format_Invalid)
        QCOMPARE(image.size(), QSize(3, 4));
    else
        QVERIFY(image.isNull());
    QVERIFY(matToImage(cv::Mat(), false).isNull());
}

void TestOpenCvTools::matToImageCopiesPixels()
{
    // A region of a larger matrix: its rows are further apart than its width.
    cv::Mat big(4, 6, CV_8UC3, cv::Scalar(1, 2, 3));
    // A region shares the memory of the large matrix. Its rows hold 9 bytes but start 18 bytes
    // apart, so they have to be copied one by one.
    cv::Mat region = big(cv::Rect(1, 1, 3, 2));
    const QImage straight = matToImage(region, false);
    const QImage swapped = matToImage(region, true);
    // Overwriting the source after the conversion shows whether the pictures have pixels of their
    // own.
    big.setTo(cv::Scalar(200, 200, 200));
    QCOMPARE(straight.size(), QSize(3, 2));
    QCOMPARE(straight.pixel(2, 1), qRgb(1, 2, 3));
    QCOMPARE(swapped.pixel(2, 1), qRgb(3, 2, 1));

    cv::Mat four(2, 2, CV_8UC4, cv::Scalar(10, 20, 30, 40));
    const QImage argb = matToImage(four, false);
    four.setTo(cv::Scalar::all(0));
    // The four bytes stand for blue, green, red and alpha, so 10, 20, 30, 40 read back as red 30,
    // green 20, blue 10 and alpha 40.
    QCOMPARE(argb.pixel(1, 1), qRgba(30, 20, 10, 40));
}

// Lays the values out row by row: index i lands in column i % width of row i / width. Their number
// has to be a multiple of the width, as the height is an integer division and a partial last row
// would fall outside the picture.
static QImage greyPicture(const QVector<int> &values, int width)
{
    QImage image(width, values.size() / width, QImage::Format_RGB32);
    for (int i = 0; i < values.size(); ++i)
        image.setPixel(i % width, i / width, qRgb(values[i], values[i], values[i]));
    return image;
}

void TestOpenCvTools::autoLevelsStretchesCommonRange()
{
    // 40 % at 50, 40 % at 200, the rest at 125, and one coloured pixel: one
    // range for all channels, so the colour keeps its balance.
    QVector<int> values(100, 125);
    // In a picture ten wide this fills rows 0 to 3 with 50 and rows 6 to 9 with 200; rows 4 and 5
    // keep 125.
    for (int i = 0; i < 40; ++i) {
        values[i] = 50;
        values[99 - i] = 200;
    }
    QImage image = greyPicture(values, 10);
    image.setPixel(5, 5, qRgb(50, 125, 200));

    const QImage result = autoLevels(image);
    QCOMPARE(result.format(), QImage::Format_ARGB32);
    QCOMPARE(result.size(), image.size());
    // 50 -> 0, 200 -> 255 and 125 -> 127 (127.5 cut); the 1 % correction that
    // follows cuts its top at 254 here, a gain of 255/254: 127 may become 128.
    QCOMPARE(result.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(result.pixel(9, 9), qRgb(255, 255, 255));
    // Index 54, one of the pixels left at 125.
    const int middle = qRed(result.pixel(4, 5));
    QVERIFY2(middle == 127 || middle == 128, qPrintable(QString::number(middle)));
    const QRgb colour = result.pixel(5, 5);
    QCOMPARE(qRed(colour), 0);
    // Green started at 125 like the grey pixel beside it, so a common range must bring both to the
    // same value.
    QCOMPARE(qGreen(colour), middle);
    QCOMPARE(qBlue(colour), 255);
}

void TestOpenCvTools::autoLevelsStretchExact_data()
{
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("range");
    QTest::newRow("25") << 30 << 25;
    QTest::newRow("50") << 10 << 50;
    QTest::newRow("100") << 100 << 100;
}

void TestOpenCvTools::autoLevelsStretchExact()
{
    // Every grey value of the range once, and 200 pixels at each end: the 1 %
    // correction then cuts at 0 and 254 and multiplies by 255/254.
    QFETCH(int, low);
    QFETCH(int, range);
    QVector<int> values;
    for (int v = low; v <= low + range; ++v)
        values << v;
    for (int i = 0; i < 200; ++i)
        values << low << low + range;
    // Fills up the last row of three. A range of 50 gives 51 + 400 = 451 values and needs two
    // more; a range of 25 gives 426 and needs none.
    while (values.size() % 3)
        values << low;
    const QImage result = autoLevels(greyPicture(values, 3));

    const float gain = 255.0f / 254;
    for (int i = 0; i <= range; ++i) {
        // (v - min) x 255 / (max - min), exact in integers; a gain of 255/(max - min)
        // taken first comes out just below the whole number at 5/25, 10/50, 20/100.
        const int stretched = i * 255 / range;
        // The cast rounds to the nearest whole number and holds it within 0 to 255. For the range
        // 25, i = 5 gives 51, then 51.2 and 51; i = 20 gives 204, then 204.8 and 205.
        const int expected = cv::saturate_cast<uchar>(stretched * gain);
        // The values were listed in rising order before the extra ones, so low + i sits at index
        // i.
        const QRgb pixel = result.pixel(i % 3, i / 3);
        QVERIFY2(qRed(pixel) == expected && qGreen(pixel) == expected && qBlue(pixel) == expected,
                 qPrintable(QStringLiteral("%1 gave %2, not %3").arg(low + i).arg(qRed(pixel)).arg(expected)));
    }
}

// The correction as its steps read: RGB888 in blue-green-red, one range over
// all bytes, a copy stretched byte by byte, brightnessContrast, ARGB32.
static QImage stepByStep(const QImage &image)
{
    QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // The matrix uses the bytes of rgb, which has to stay alive as long as the matrix is read.
    const cv::Mat view = imageToMat(rgb, true);
    double minValue = 0;
    double maxValue = 0;
    // Without pointers for the positions, minMaxLoc() accepts three channels and gives one range
    // over all of them.
    cv::minMaxLoc(view, &minValue, &maxValue);
    cv::Mat levels;
    view.copyTo(levels);
    // A flat picture has no range to divide by, so its bytes stay as they are.
    if (maxValue > minValue) {
        for (int y = 0; y < levels.rows; ++y) {
            uchar *row = levels.ptr<uchar>(y);
            // Runs over bytes, three for each pixel, and so treats the channels alike.
            for (int x = 0; x < levels.cols * 3; ++x)
                row[x] = uchar(int((row[x] - minValue) * 255.0 / (maxValue - minValue)));
        }
    }
    brightnessContrast(levels, levels, 1.0f);
    // The swap back to red first happens in the conversion; the change to ARGB32 then adds an
    // opaque alpha.
    return matToImage(levels, true).convertToFormat(QImage::Format_ARGB32);
}

// A ramp from low on the left to high on the right, with each colour channel shifted by -12 to 11
// and held within the two limits. The fixed seed makes equal arguments give equal pictures.
static QImage noise(int width, int height, int low, int high, QImage::Format format)
{
    QImage image(width, height, QImage::Format_ARGB32);
    quint32 seed = 7;
    auto next = [&] {
        // Unsigned arithmetic wraps at 32 bits by definition. The top eight bits are used because
        // the low bits of such a generator repeat after short periods.
        seed = seed * 1664525u + 1013904223u;
        return int(seed >> 24);
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // qMax() avoids a division by zero for a width of one. With width 37 and the range 40
            // to 180, column 18 gives 40 + 140 x 18 / 36 = 110.
            const int base = low + (high - low) * x / qMax(1, width - 1);
            auto channel = [&] { return qBound(low, base + next() % 24 - 12, high); };
            // Separate statements fix the order of the draws; C++ leaves the order of function
            // arguments open, so the picture could vary between compilers.
            const int r = channel();
            const int g = channel();
            const int b = channel();
            image.setPixel(x, y, qRgba(r, g, b, next()));
        }
    }
    return image.convertToFormat(format);
}

void TestOpenCvTools::autoLevelsMatchesStepByStep_data()
{
    QTest::addColumn<QImage>("image");
    // Odd widths: padded RGB888 rows, and row ends that OpenCV's vector loops
    // finish one by one.
    QTest::newRow("RGB32") << noise(37, 23, 40, 180, QImage::Format_RGB32);
    QTest::newRow("ARGB32 with transparency") << noise(64, 9, 0, 255, QImage::Format_ARGB32);
    QTest::newRow("premultiplied") << noise(31, 17, 20, 220, QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("RGB888") << noise(33, 15, 60, 90, QImage::Format_RGB888);
    // imageToMat() has no matrix for this format, so the picture passes only if it is converted
    // first, as stepByStep() does.
    QTest::newRow("grayscale") << noise(21, 21, 5, 250, QImage::Format_Grayscale8);
    QTest::newRow("large") << noise(1501, 301, 30, 200, QImage::Format_RGB32);
}

void TestOpenCvTools::autoLevelsMatchesStepByStep()
{
    QFETCH(QImage, image);
    const QImage expected = stepByStep(image);
    const QImage result = autoLevels(image);
    QCOMPARE(result.format(), QImage::Format_ARGB32);
    QCOMPARE(result, expected);
}

void TestOpenCvTools::autoLevelsCorrectsHandedOverCopyInPlace()
{
    const QImage picture = noise(40, 30, 50, 150, QImage::Format_RGB32);
    // A deep copy, so that a write into the pixels of picture could not change both alike.
    const QImage kept = picture.copy();
    const QImage expected = stepByStep(picture);

    // A picture still held elsewhere is left as it was.
    QCOMPARE(autoLevels(picture), expected);
    QCOMPARE(picture, kept);

    QImage copy = picture.copy();
    // Set apart from the default so that the last check can show that a reused picture comes back
    // with a ratio of 1.
    copy.setDevicePixelRatio(2);
    // constBits() does not detach the picture, so the address stays comparable with that of the
    // result.
    const uchar *pixels = copy.constBits();
    // Moving hands over the sole reference to the pixels, which is what allows them to be
    // corrected in place.
    const QImage result = autoLevels(std::move(copy));
    QCOMPARE(result.constBits(), pixels);
    QCOMPARE(result, expected);
    QCOMPARE(result.devicePixelRatio(), 1.0);
}

void TestOpenCvTools::autoLevelsLeavesSingleColour()
{
    // Both ends of the scale and a value between them; each has a range of zero and has to come
    // back unchanged.
    for (int value : { 0, 90, 255 }) {
        QImage image(7, 5, QImage::Format_RGB32);
        image.fill(qRgb(value, value, value));
        const QImage result = autoLevels(image);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                QCOMPARE(result.pixel(x, y), qRgb(value, value, value));
    }
}

void TestOpenCvTools::autoLevelsComesBackOpaque()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    // The picture mixes fully and half transparent pixels, and the result has to be opaque for
    // both.
    image.fill(qRgba(0, 0, 0, 0));
    image.setPixel(1, 1, qRgba(255, 255, 255, 128));
    const QImage result = autoLevels(image);
    QCOMPARE(result.format(), QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            QCOMPARE(qAlpha(result.pixel(x, y)), 255);
}

void TestOpenCvTools::autoLevelsOfNullIsNull()
{
    QVERIFY(autoLevels(QImage()).isNull());
}

void TestOpenCvTools::brightnessContrastPreconditions()
{
    // Two channels are not supported, so the first call breaks both conditions and its message
    // shows which one is tested first.
    cv::Mat twoChannels(2, 2, CV_8UC2, cv::Scalar::all(3));
    cv::Mat out;
    // The percentage is checked before the type.
    try {
        brightnessContrast(twoChannels, out, -1);
        QFAIL("no exception");
    } catch (const cv::Exception &e) {
        // -215 is the code with which CV_Assert throws. The err field holds the condition as
        // written in the source, so rewording that condition changes the text compared here.
        QCOMPARE(e.code, -215);
        QCOMPARE(QString::fromStdString(e.err), QStringLiteral("clipHistPercent >= 0"));
        QVERIFY(QString::fromStdString(e.func).contains("brightnessContrast"));
    }
    try {
        brightnessContrast(twoChannels, out, 1);
        QFAIL("no exception");
    } catch (const cv::Exception &e) {
        QCOMPARE(e.code, -215);
        QCOMPARE(QString::fromStdString(e.err),
                 QStringLiteral("(src.type() == CV_8UC1) || (src.type() == CV_8UC3) || (src.type() == CV_8UC4)"));
    }
}

void TestOpenCvTools::brightnessContrastWithoutClipping()
{
    // Grey 10..110 in one channel: the exact range goes onto 0..255.
    cv::Mat grey(1, 101, CV_8UC1);
    for (int i = 0; i <= 100; ++i)
        grey.at<uchar>(0, i) = uchar(10 + i);
    cv::Mat out;
    // With nothing clipped the range is 110 - 10 = 100, which makes the gain 2.55 and the shift
    // -25.5.
    brightnessContrast(grey, out, 0);
    QCOMPARE(int(out.at<uchar>(0, 0)), 0);
    QCOMPARE(int(out.at<uchar>(0, 100)), 255);
    // 60 * 2.55 - 25.5 = 127.5
    QVERIFY(qAbs(int(out.at<uchar>(0, 50)) - 128) <= 1);
}

void TestOpenCvTools::brightnessContrastClipsHalfPercentEachEnd()
{
    // 400 pixels: one outlier at each end and 398 spread over 100..150. Half a
    // percent is 2 pixels per end, so the outliers do not hold the range open.
    cv::Mat grey(1, 400, CV_8UC1);
    grey.at<uchar>(0, 0) = 0;
    grey.at<uchar>(0, 399) = 255;
    // (i - 1) x 51 / 398 runs from 0 at i = 1 to 50 at i = 398 in whole numbers, which gives 100
    // to 150.
    for (int i = 1; i < 399; ++i)
        grey.at<uchar>(0, i) = uchar(100 + (i - 1) * 51 / 398);
    cv::Mat out;
    brightnessContrast(grey, out, 1);
    QCOMPARE(int(out.at<uchar>(0, 0)), 0);
    QCOMPARE(int(out.at<uchar>(0, 399)), 255);
    // The margin of 8 allows for cuts that fall on whole grey values. Had the outliers kept the
    // range at 0 to 255, this pixel would have stayed at 100.
    QVERIFY(out.at<uchar>(0, 1) <= 8);
    QVERIFY(out.at<uchar>(0, 398) >= 247);
}

void TestOpenCvTools::brightnessContrastKeepsAlpha_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("separate") << false;
    QTest::newRow("in place") << true;
}

void TestOpenCvTools::brightnessContrastKeepsAlpha()
{
    QFETCH(bool, inPlace);
    cv::Mat bgra(1, 4, CV_8UC4);
    // Alpha spans 0 to 255 while the greys span 50 to 150. If alpha counted towards the range,
    // there would be nothing to stretch.
    bgra.at<cv::Vec4b>(0, 0) = cv::Vec4b(50, 50, 50, 0);
    bgra.at<cv::Vec4b>(0, 1) = cv::Vec4b(100, 100, 100, 90);
    bgra.at<cv::Vec4b>(0, 2) = cv::Vec4b(150, 150, 150, 180);
    bgra.at<cv::Vec4b>(0, 3) = cv::Vec4b(150, 150, 150, 255);
    cv::Mat out;
    // In the second row source and target are the same matrix, so the alpha has to survive while
    // its own pixels are overwritten.
    cv::Mat &target = inPlace ? bgra : out;
    brightnessContrast(bgra, target, 0);
    QCOMPARE(target.at<cv::Vec4b>(0, 0), cv::Vec4b(0, 0, 0, 0));
    // The grey of this pixel is left out, since (100 - 50) x 2.55 = 127.5 depends on rounding.
    QCOMPARE(target.at<cv::Vec4b>(0, 1)[3], uchar(90));
    QCOMPARE(target.at<cv::Vec4b>(0, 2), cv::Vec4b(255, 255, 255, 180));
}

void TestOpenCvTools::brightnessContrastLeavesSingleGreyValue()
{
    // Range 0 (or below, with clipping): nothing to stretch, nothing changes.
    for (float percent : { 0.f, 1.f }) {
        // The three channels differ, but each pixel has the same grey, and it is the grey range
        // that counts.
        cv::Mat bgr(3, 3, CV_8UC3, cv::Scalar(70, 80, 90));
        cv::Mat out;
        brightnessContrast(bgr, out, percent);
        // This norm is the largest difference in any channel, so 0 means that the matrices are
        // equal.
        QCOMPARE(cv::norm(out, bgr, cv::NORM_INF), 0.0);
        brightnessContrast(bgr, bgr, percent);
        QCOMPARE(bgr.at<cv::Vec3b>(2, 2), cv::Vec3b(70, 80, 90));
    }
}

QTEST_MAIN(TestOpenCvTools)
#include "tst_opencvtools.moc"
