#pragma once

#include <QImage>

#include <opencv2/core.hpp>

// Conversions between pictures and OpenCV matrices, and the automatic correction
// behind the enhancement tool's automatic button. Three-channel matrices are in
// blue-green-red order, as OpenCV's colour conversions expect.

// A matrix header over the picture's own pixels; no copy.
cv::Mat wrapImageAsMat(QImage &image, int type);

// Indexed8 -> CV_8UC1, RGB32/ARGB32/ARGB32_Premultiplied -> CV_8UC4, RGB888 -> CV_8UC3
// (turned into blue-green-red in place when swapRgb); anything else gives an empty
// matrix. The result shares the picture's pixels.
cv::Mat imageToMat(QImage &image, bool swapRgb);

// CV_8UC1 -> Indexed8, CV_8UC3 -> RGB888 (red and blue exchanged when swapRgb),
// CV_8UC4 -> ARGB32; other types and empty matrices give a null picture. The
// picture owns a copy of the pixels.
QImage matToImage(const cv::Mat &mat, bool swapRgb);

// Stretches the grey range between the clipHistPercent/2 darkest and brightest
// pixels onto 0..255. src and dst may be the same matrix. Throws cv::Exception
// for a negative percentage or a type other than CV_8UC1, CV_8UC3 and CV_8UC4.
void brightnessContrast(const cv::Mat &src, cv::Mat &dst, float clipHistPercent);

// Level stretch with one range for all three channels, then brightnessContrast
// with 1 %. The result is opaque, in QImage::Format_ARGB32. An RGB32 or ARGB32
// picture that nothing else shares (a copy handed over) is corrected in place.
QImage autoLevels(QImage image);
