/*
 * Decodes each input as a cut-out image's drag payload and traps on a pixmap of more than
 * 268435456 pixels.
 */
#include "app/mimepayloads.h"
#include "fuzzsetup.h"

#include <QMimeData>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setUpFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QMimeData mime;
    mime.setData(QStringLiteral("keshstudio/cutoutimage"),
                 QByteArray(reinterpret_cast<const char *>(data), int(size)));
    const QPixmap pixmap = decodeCutOutImageMime(&mime);
    // Widened before multiplying: 65536 x 65536 would overflow an int.
    if (!pixmap.isNull() && qint64(pixmap.width()) * pixmap.height() > qint64(16384) * 16384)
        __builtin_trap();
    return 0;
}
