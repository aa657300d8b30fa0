/*
 * Wraps each input as a collage item's drag payload, decodes it and traps on a half-filled result:
 * an index below -1, or -1 beside a name or path.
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
    mime.setData(QStringLiteral("keshstudio/collageitem"),
                 QByteArray(reinterpret_cast<const char *>(data), int(size)));
    const CollageItemDragData item = decodeCollageItemMime(&mime);
    if (item.index < -1 || (item.index == -1 && !(item.name.isEmpty() && item.path.isEmpty())))
        __builtin_trap();
    return 0;
}
