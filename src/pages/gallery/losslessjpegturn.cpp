#include "pages/gallery/losslessjpegturn.h"

#include "pages/gallery/jpegoptimalcoding.h"

#include <turbojpeg.h>

#include <memory>

namespace LosslessJpegTurn {

namespace {

int operationFor(QImageIOHandler::Transformations transformation)
{
    switch (int(transformation)) {
    case QImageIOHandler::TransformationMirror:
        return TJXOP_HFLIP;
    case QImageIOHandler::TransformationFlip:
        return TJXOP_VFLIP;
    case QImageIOHandler::TransformationRotate180:
        return TJXOP_ROT180;
    case QImageIOHandler::TransformationRotate90:
        return TJXOP_ROT90;
    case QImageIOHandler::TransformationRotate270:
        return TJXOP_ROT270;
    // Mirrored, then turned right: flipped over the axis from top right to bottom left.
    case QImageIOHandler::TransformationMirrorAndRotate90:
        return TJXOP_TRANSVERSE;
    // Flipped, then turned right: flipped over the axis from top left to bottom right.
    case QImageIOHandler::TransformationFlipAndRotate90:
        return TJXOP_TRANSPOSE;
    default:
        return TJXOP_NONE;
    }
}

// Whether the frame header met before the first scan is a progressive one.
bool isProgressive(const QByteArray &jpeg)
{
    const auto byteAt = [&jpeg](int at) { return uchar(jpeg.at(at)); };
    int at = 2;
    while (at + 4 <= jpeg.size() && byteAt(at) == 0xFF) {
        const uchar marker = byteAt(at + 1);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE)
            return true;
        const bool otherFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (otherFrame || marker == 0xDA || marker == 0xD9)
            return false;
        at += 2 + ((byteAt(at + 2) << 8) | byteAt(at + 3));
    }
    return false;
}

struct HandleCloser
{
    void operator()(void *handle) const { tjDestroy(handle); }
};

} // namespace

QByteArray transformed(const QByteArray &jpeg, QImageIOHandler::Transformations transformation)
{
    const std::unique_ptr<void, HandleCloser> handle(tjInitTransform());
    if (!handle || jpeg.isEmpty())
        return QByteArray();
    tjtransform transform = {};
    transform.op = operationFor(transformation);
    transform.options = TJXOPT_PERFECT;
    // Else the blocks come out in one sequential scan, a larger file.
    const bool progressive = isProgressive(jpeg);
    if (progressive)
        transform.options |= TJXOPT_PROGRESSIVE;
    unsigned char *output = nullptr;
    unsigned long outputSize = 0;
    const int failed = tjTransform(handle.get(), reinterpret_cast<const unsigned char *>(jpeg.constData()),
                                   static_cast<unsigned long>(jpeg.size()), 1, &output, &outputSize, &transform, 0);
    QByteArray result;
    if (!failed && output)
        result = QByteArray(reinterpret_cast<const char *>(output), int(outputSize));
    tjFree(output);
    // A sequential scan comes out with the standard tables, larger than the
    // file's own optimised ones; a progressive one has its tables made for it.
    if (!result.isEmpty() && !progressive) {
        const QByteArray smaller = JpegOptimalCoding::optimized(result);
        if (!smaller.isEmpty())
            result = smaller;
    }
    return result;
}

bool fillsWholeBlocks(const QByteArray &jpeg)
{
    const std::unique_ptr<void, HandleCloser> handle(tjInitDecompress());
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourSpace = 0;
    if (!handle || jpeg.isEmpty()
        || tjDecompressHeader3(handle.get(), reinterpret_cast<const unsigned char *>(jpeg.constData()),
                               static_cast<unsigned long>(jpeg.size()), &width, &height, &subsampling, &colourSpace)
               != 0
        || subsampling < 0 || subsampling >= TJ_NUMSAMP)
        return false;
    return width % tjMCUWidth[subsampling] == 0 && height % tjMCUHeight[subsampling] == 0;
}

} // namespace LosslessJpegTurn
